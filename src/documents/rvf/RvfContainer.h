#pragma once

// The outer layer of ".rvf" files: the header line and the sections (name,
// byte count, CRC-32, payload). Knows nothing of documents; the writer, the
// reader and the plain-text extractor share it.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace ov {

// Longest header or section line a reader looks at, line end included.
inline constexpr int kRvfMaxLineLength = 256;

struct RvfSectionHeader
{
    QByteArray name;
    qint64 length = 0;
    quint32 crc = 0;
};

struct RvfSection
{
    QByteArray name;
    QByteArrayView data; // what is present of the payload (may be short)
    bool intact = false; // whole payload present and its CRC matches
};

struct RvfContainer
{
    enum Error { NoError, NotRvf, FutureVersion };
    Error error = NotRvf;
    int version = 0;
    QList<RvfSection> sections; // in file order, damaged ones included
    bool complete = false; // the end line was reached with nothing damaged before it
    QString damage; // first damage found, for the load result

    const RvfSection *find(QByteArrayView name) const;
};

// "OVRVF 1\n".
QByteArray RvfHeaderLine();
// Appends one section: "<name> <length> <crc as 8 hex digits>\n", the
// payload and "\n".
void AppendRvfSection(QByteArray &out, QByteArrayView name, QByteArrayView payload);
// Appends the end line "end 0 00000000\n".
void AppendRvfEnd(QByteArray &out);

// The version of a header line (without its line end); NotRvf or
// FutureVersion when it is none we can read.
RvfContainer::Error ParseRvfHeaderLine(QByteArrayView line, int &version);
// A section line without its line end, or nothing when it is malformed.
std::optional<RvfSectionHeader> ParseRvfSectionLine(QByteArrayView line);
// Splits a whole file; never fails on damage, it records it and stops at the
// first point from which the rest cannot be found.
RvfContainer ParseRvfContainer(QByteArrayView bytes);

// A section name is 1 to 100 of [A-Za-z0-9._:-].
bool IsValidRvfSectionName(QByteArrayView name);

} // namespace ov
