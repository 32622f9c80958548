#include "core/Crc32.h"

#include <array>

namespace ov {

namespace {

// Eight tables, eight bytes a step ("slicing by eight"): several times the
// speed of one table, which notes of megabytes feel on every open and save.
// Table k gives the checksum of a byte followed by k zero bytes.
using Tables = std::array<std::array<quint32, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        t[0][n] = c;
    }
    for (size_t k = 1; k < 8; ++k) {
        for (size_t n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
    }
    return t;
}

constexpr Tables kTables = makeTables();

quint32 load32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint32 advance(quint32 state, QByteArrayView data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.data());
    qsizetype n = data.size();
    for (; n >= 8; n -= 8, p += 8) {
        const quint32 one = load32(p) ^ state;
        const quint32 two = load32(p + 4);
        state = kTables[7][one & 0xFFu] ^ kTables[6][(one >> 8) & 0xFFu] ^ kTables[5][(one >> 16) & 0xFFu]
            ^ kTables[4][one >> 24] ^ kTables[3][two & 0xFFu] ^ kTables[2][(two >> 8) & 0xFFu]
            ^ kTables[1][(two >> 16) & 0xFFu] ^ kTables[0][two >> 24];
    }
    for (; n > 0; --n, ++p)
        state = kTables[0][(state ^ *p) & 0xFFu] ^ (state >> 8);
    return state;
}

} // namespace

quint32 Crc32(QByteArrayView data)
{
    return ~advance(0xFFFFFFFFu, data);
}

QString Crc32Text(QByteArrayView data)
{
    return data.isEmpty() ? QString() : QString::number(Crc32(data));
}

void Crc32Accumulator::reset()
{
    m_state = 0xFFFFFFFFu;
    m_size = 0;
}

void Crc32Accumulator::update(QByteArrayView data)
{
    m_state = advance(m_state, data);
    m_size += data.size();
}

QString Crc32Accumulator::text() const
{
    return m_size == 0 ? QString() : QString::number(value());
}

} // namespace ov
