#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <array>

namespace ov {

// The Blowfish block cipher: 64-bit blocks, 16 rounds, the initial P-array
// and S-boxes taken from the hexadecimal digits of pi, the standard key
// schedule that cycles through the key bytes. Only the older encrypted-note
// files use it; nothing new is written with it.
class Blowfish
{
public:
    static constexpr int kBlockSize = 8;
    static constexpr int kMaxKeySize = 56;

    // Keys of 1 to 72 bytes work with the schedule (the published limit is
    // 56); further bytes are never reached. An empty key leaves the cipher
    // unusable: isValid() is false and the buffer operations fail.
    explicit Blowfish(QByteArrayView key);
    // The key schedule is key material: it is wiped.
    ~Blowfish();
    Blowfish(const Blowfish &) = delete;
    Blowfish &operator=(const Blowfish &) = delete;

    bool isValid() const { return m_valid; }

    // One block as its two 32-bit halves.
    void encryptBlock(quint32 &left, quint32 &right) const;
    void decryptBlock(quint32 &left, quint32 &right) const;

    // ECB over a whole buffer: each 8-byte block is read as two big-endian
    // halves (left = bytes 0 to 3), transformed and written back the same
    // way. False, with the buffer untouched, when its size is not a multiple
    // of 8 or the cipher has no key.
    bool encryptEcb(QByteArray &data) const;
    bool decryptEcb(QByteArray &data) const;

private:
    quint32 f(quint32 x) const;

    std::array<quint32, 18> m_p {};
    std::array<std::array<quint32, 256>, 4> m_s {};
    bool m_valid = false;
};

} // namespace ov
