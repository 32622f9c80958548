#include "core/Crc32.h"

#include <array>

namespace ov {

namespace {

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> kTable = makeTable();

quint32 advance(quint32 state, QByteArrayView data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.data());
    for (qsizetype i = 0, n = data.size(); i < n; ++i)
        state = kTable[(state ^ p[i]) & 0xFFu] ^ (state >> 8);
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
