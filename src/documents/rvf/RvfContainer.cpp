#include "documents/rvf/RvfContainer.h"

#include "core/Crc32.h"
#include "core/FileOps.h"
#include "core/HexDigit.h"
#include "documents/rvf/Rvf.h"

#include <QFile>
#include <QMutexLocker>

namespace ov {

namespace {

constexpr QByteArrayView kEndName = "end";
constexpr QByteArrayView kTextName = "text";

bool IsDigits(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// One line from pos (without "\n"); nothing when no line end follows within
// the longest allowed line.
std::optional<QByteArrayView> LineAt(QByteArrayView bytes, qsizetype pos)
{
    const QByteArrayView rest = bytes.sliced(pos);
    const qsizetype limit = qMin<qsizetype>(rest.size(), kRvfMaxLineLength);
    const qsizetype eol = rest.first(limit).indexOf('\n');
    if (eol < 0)
        return std::nullopt;
    return rest.first(eol);
}

QString Utf8Text(QByteArrayView data)
{
    return QString::fromUtf8(data);
}

} // namespace

const RvfSection *RvfContainer::find(QByteArrayView name) const
{
    for (const RvfSection &s : sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool IsValidRvfSectionName(QByteArrayView name)
{
    if (name.isEmpty() || name.size() > 100)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == ':' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

QByteArray RvfHeaderLine()
{
    return QByteArray(kRvfMagic) + ' ' + QByteArray::number(kRvfVersion) + '\n';
}

void AppendRvfSection(QByteArray &out, QByteArrayView name, QByteArrayView payload)
{
    Q_ASSERT(IsValidRvfSectionName(name));
    out += name;
    out += ' ';
    out += QByteArray::number(payload.size());
    out += ' ';
    out += QByteArray::number(Crc32(payload), 16).rightJustified(8, '0');
    out += '\n';
    out += payload;
    out += '\n';
}

void AppendRvfEnd(QByteArray &out)
{
    out += kEndName;
    out += " 0 00000000\n";
}

RvfContainer::Error ParseRvfHeaderLine(QByteArrayView line, int &version)
{
    version = 0;
    const QByteArrayView magic(kRvfMagic);
    if (!line.startsWith(magic) || line.size() < magic.size() + 2 || line[magic.size()] != ' ')
        return RvfContainer::NotRvf;
    const QByteArrayView number = line.sliced(magic.size() + 1);
    if (!IsDigits(number) || number.size() > 9)
        return RvfContainer::NotRvf;
    version = number.toInt();
    if (version < 1)
        return RvfContainer::NotRvf;
    if (version > kRvfVersion)
        return RvfContainer::FutureVersion;
    return RvfContainer::NoError;
}

std::optional<RvfSectionHeader> ParseRvfSectionLine(QByteArrayView line)
{
    const qsizetype s1 = line.indexOf(' ');
    if (s1 < 0)
        return std::nullopt;
    const qsizetype s2 = line.indexOf(' ', s1 + 1);
    if (s2 < 0)
        return std::nullopt;
    const QByteArrayView name = line.first(s1);
    const QByteArrayView length = line.sliced(s1 + 1, s2 - s1 - 1);
    const QByteArrayView crc = line.sliced(s2 + 1);
    if (!IsValidRvfSectionName(name) || !IsDigits(length) || length.size() > 15 || crc.size() != 8)
        return std::nullopt;
    RvfSectionHeader h;
    h.name = name.toByteArray();
    h.length = length.toLongLong();
    for (char c : crc) {
        const int v = HexDigitValue(c);
        if (v < 0)
            return std::nullopt;
        h.crc = (h.crc << 4) | quint32(v);
    }
    return h;
}

RvfContainer ParseRvfContainer(QByteArrayView bytes)
{
    RvfContainer c;
    const std::optional<QByteArrayView> header = LineAt(bytes, 0);
    if (!header) {
        c.error = RvfContainer::NotRvf;
        return c;
    }
    c.error = ParseRvfHeaderLine(*header, c.version);
    if (c.error != RvfContainer::NoError)
        return c;

    qsizetype pos = header->size() + 1;
    while (true) {
        if (pos >= bytes.size()) {
            c.damage = QStringLiteral("file ends before its end line");
            return c;
        }
        const std::optional<QByteArrayView> line = LineAt(bytes, pos);
        const std::optional<RvfSectionHeader> h = line ? ParseRvfSectionLine(*line) : std::nullopt;
        if (!h) {
            c.damage = QStringLiteral("unreadable section line at byte %1").arg(pos);
            return c;
        }
        pos += line->size() + 1;
        if (h->name == kEndName) {
            c.complete = h->length == 0;
            if (!c.complete)
                c.damage = QStringLiteral("malformed end line");
            return c;
        }
        RvfSection s;
        s.name = h->name;
        const qint64 available = bytes.size() - pos;
        s.data = bytes.sliced(pos, qMin<qint64>(available, h->length));
        s.intact = s.data.size() == h->length && Crc32(s.data) == h->crc;
        c.sections.append(s);
        if (h->length > available) {
            c.damage = QStringLiteral("section \"%1\" is cut short").arg(QString::fromLatin1(h->name));
            return c;
        }
        pos += h->length;
        if (!s.intact && c.damage.isEmpty())
            c.damage = QStringLiteral("section \"%1\" is damaged").arg(QString::fromLatin1(h->name));
        if (pos >= bytes.size() || bytes[pos] != '\n') {
            c.damage = QStringLiteral("section \"%1\" has a wrong length").arg(QString::fromLatin1(h->name));
            return c;
        }
        ++pos;
    }
}

bool LooksLikeRvf(QByteArrayView bytes)
{
    const std::optional<QByteArrayView> header = LineAt(bytes, 0);
    int version = 0;
    return header && ParseRvfHeaderLine(*header, version) != RvfContainer::NotRvf;
}

std::optional<QString> ExtractRvfPlainText(QByteArrayView bytes)
{
    const RvfContainer c = ParseRvfContainer(bytes);
    if (c.error != RvfContainer::NoError)
        return std::nullopt;
    const RvfSection *text = c.find(kTextName);
    if (!text || !text->intact)
        return std::nullopt;
    return Utf8Text(text->data);
}

std::optional<QString> ExtractRvfPlainTextFromFile(const QString &path)
{
    // The file layer's lock, as every disk access holds it; the read itself
    // is short (header line, a section line and the text).
    QMutexLocker locker(&FileLock());
    // Only a regular file: a named pipe under a note's name would block the
    // open, and the read, for ever while every other disk access waits.
    const RegularFile regular = RegularFile::openForReading(path);
    QFile file;
    if (!regular.isOpen() || !file.open(regular.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    auto readLine = [&file]() -> std::optional<QByteArray> {
        QByteArray line = file.readLine(kRvfMaxLineLength + 1);
        if (!line.endsWith('\n'))
            return std::nullopt;
        line.chop(1);
        return line;
    };
    const std::optional<QByteArray> header = readLine();
    int version = 0;
    if (!header || ParseRvfHeaderLine(*header, version) != RvfContainer::NoError)
        return std::nullopt;
    while (true) {
        const std::optional<QByteArray> line = readLine();
        const std::optional<RvfSectionHeader> h = line ? ParseRvfSectionLine(*line) : std::nullopt;
        if (!h || h->name == kEndName)
            return std::nullopt;
        if (h->length > file.size() - file.pos())
            return std::nullopt;
        if (h->name == kTextName) {
            const QByteArray data = file.read(h->length);
            if (data.size() != h->length || Crc32(data) != h->crc)
                return std::nullopt;
            return Utf8Text(data);
        }
        if (!file.seek(file.pos() + h->length + 1))
            return std::nullopt;
    }
}

} // namespace ov
