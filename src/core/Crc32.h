#pragma once

#include <QByteArrayView>
#include <QString>

namespace ov {

// CRC-32 of IEEE 802.3 (the one of zlib and PNG): reflected polynomial
// 0xEDB88320, initial value all ones, final complement.
quint32 Crc32(QByteArrayView data);

// The checksum as it is stored in our files: unsigned decimal digits. Empty
// data gives an empty text, so "no data" never matches a stored checksum of
// real data by accident.
QString Crc32Text(QByteArrayView data);

// The same checksum over data that arrives in pieces.
class Crc32Accumulator
{
public:
    void reset();
    void update(QByteArrayView data);
    // Checksum of everything added since construction or the last reset.
    quint32 value() const { return ~m_state; }
    qint64 size() const { return m_size; }
    // As Crc32Text: empty while nothing was added.
    QString text() const;

private:
    quint32 m_state = 0xFFFFFFFFu;
    qint64 m_size = 0;
};

} // namespace ov
