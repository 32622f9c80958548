#include "documents/crypto/EncryptedNote.h"

#include "core/Crc32.h"
#include "core/FileOps.h"
#include "core/HexDigit.h"
#include "core/TextCodec.h"
#include "documents/crypto/Blowfish.h"
#include "documents/crypto/KeyDerivationObserver.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <atomic>
#include <limits>
#include <optional>
#include <sodium.h>
#include <utility>

namespace ov {

namespace {

// --- values that are part of the format (docs/formats.md) --------------------
// Changing any of them makes every existing version 1 and 2 file unreadable.
constexpr char kScrambleAlphabet[] = "K3QW7ZPM9XBRD2TFLVH8NJ4CYG6SE5UA";
constexpr int kScrambleLengthConstant = 37;
constexpr char kScrambleFill = 'Q';
// Pads short keys in PrepareKey and pads the framed text to a whole number of blocks in
// EncryptText.
constexpr char kKeyFiller = 'w';
constexpr int kMinKeySize = 16;
// Every version 1 and 2 payload is therefore at least 64 bytes, eight blocks.
constexpr int kMinFramedSize = 64;

constexpr QByteArrayView kCrLf("\r\n");
// Only this exact number goes to ReadVersion3; every other version number, higher ones included,
// is read by ReadLegacy.
constexpr int kVersionWritten = 3;

// sizeof counts the terminating NUL; ScrambleKey indexes the alphabet with n % 32, so it needs
// exactly 32 characters.
static_assert(sizeof kScrambleAlphabet == 33, "the scramble alphabet has 32 characters");
static_assert(sizeof kEncryptedFileHeader == 35, "the header line has 34 characters");

// Every libsodium use is gated on this; a failed sodium_init makes it false for the rest of the
// process.
bool SodiumReady()
{
    // sodium_init is safe to call from several threads; the static makes it
    // run once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Zeroes a buffer this code owns alone (a shared one would be copied first
// and the copy wiped, so callers only pass fresh arrays).
void Wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// A byte buffer holding key material, wiped when it goes out of scope.
class SecretBytes
{
public:
    // Copying is deleted so exactly one object wipes these bytes.
    explicit SecretBytes(QByteArray bytes)
        : m_bytes(std::move(bytes))
    { }
    ~SecretBytes() { Wipe(m_bytes); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    // The mutable accessor lets decryptEcb work in place inside the wiped buffer.
    QByteArray &bytes() { return m_bytes; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Cuts the key to 56 bytes, then pads it with the filler up to 16. A 5-byte key gains 11 filler
// bytes, a 60-byte key loses its last 4, and an empty key becomes 16 filler bytes, so the cipher
// always receives a usable key.
QByteArray PrepareKey(QByteArrayView key)
{
    QByteArray k(key.data(), qMin<qsizetype>(key.size(), Blowfish::kMaxKeySize));
    while (k.size() < kMinKeySize)
        k.append(kKeyFiller);
    return k;
}

// DecryptText that tells a decrypted empty text from a failure.
std::optional<QByteArray> DecryptTextChecked(QByteArrayView bytes, QByteArrayView key)
{
    const SecretBytes prepared(PrepareKey(key));
    const Blowfish cipher(prepared.bytes());
    // Only whole blocks are kept, so 21 bytes give 16 and decryptEcb never refuses the size.
    SecretBytes framed(QByteArray(bytes.data(), bytes.size() - bytes.size() % Blowfish::kBlockSize));
    // Less than one block leaves no room for the 8-digit length prefix.
    if (!cipher.decryptEcb(framed.bytes()) || framed.bytes().size() < 8)
        return std::nullopt;
    // The first 8 decrypted bytes are the length in hexadecimal, e.g. "0000001A" gives 26; eight
    // digits fit easily in 64 bits.
    quint64 length = 0;
    for (int i = 0; i < 8; ++i) {
        const int digit = HexDigitValue(framed.bytes().at(i));
        if (digit < 0)
            return std::nullopt;
        length = length * 16 + quint64(digit);
    }
    const qsizetype available = framed.bytes().size() - 8;
    // The length is clamped to what follows the prefix: 100 with 40 bytes left gives 40. A length
    // of 0 yields an empty array, which is still a value and so differs from a failure.
    return framed.bytes().mid(8, qsizetype(qMin<quint64>(length, quint64(available))));
}

// --- header lines --------------------------------------------------------------

struct LineReader
{
    QByteArrayView file;
    // Offset of the next unread byte; take() moves it past each line and its CR LF.
    qsizetype pos = 0;

    // The next line without its CR LF; a line that runs to the end of the
    // file has none (ended is then false).
    QByteArrayView take(bool *ended = nullptr)
    {
        // After the end every further take() returns an empty view with ended false.
        const qsizetype start = qMin(pos, file.size());
        const qsizetype end = file.indexOf(kCrLf, start);
        if (ended)
            *ended = end >= 0;
        if (end < 0) {
            pos = file.size();
            return file.sliced(start);
        }
        pos = end + kCrLf.size();
        return file.sliced(start, end - start);
    }
};

// The number formed by the line's decimal digits; saturates instead of
// overflowing.
int VersionOf(QByteArrayView line)
{
    // Non-digits are skipped: "version=2" gives 2, "v1.2" gives 12, a line without digits gives 0.
    // qint64 holds the largest int times 10 plus 9, so the product cannot overflow before qMin
    // caps it.
    qint64 value = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            continue;
        value = qMin<qint64>(value * 10 + (c - '0'), std::numeric_limits<int>::max());
    }
    return int(value);
}

// "name=" followed by 1 to 20 decimal digits that fit 64 bits.
std::optional<quint64> DecimalField(QByteArrayView line, QByteArrayView name)
{
    if (!line.startsWith(name))
        return std::nullopt;
    const QByteArrayView digits = line.sliced(name.size());
    // 20 digits is the length of the largest 64-bit value; leading zeros are accepted.
    if (digits.isEmpty() || digits.size() > 20)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const quint64 d = quint64(c - '0');
        // This is value * 10 + d > max rearranged so that the test itself cannot overflow.
        if (value > (std::numeric_limits<quint64>::max() - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

// "name=" followed by exactly 2 * size lower-case hexadecimal digits.
std::optional<QByteArray> HexField(QByteArrayView line, QByteArrayView name, qsizetype size)
{
    // The length test comes first, which keeps every at() below in range.
    if (!line.startsWith(name) || line.size() != name.size() + 2 * size)
        return std::nullopt;
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        const char hi = line.at(name.size() + 2 * i);
        const char lo = line.at(name.size() + 2 * i + 1);
        // Upper-case digits are refused here whatever HexDigitValue accepts, so only the
        // lower-case form LowerHex writes is read back.
        if ((hi >= 'A' && hi <= 'F') || (lo >= 'A' && lo <= 'F'))
            return std::nullopt;
        const int h = HexDigitValue(hi);
        const int l = HexDigitValue(lo);
        if (h < 0 || l < 0)
            return std::nullopt;
        out[i] = char(h * 16 + l);
    }
    return out;
}

QByteArray Crc32Bytes(QByteArrayView data)
{
    // The checksum fields are compared as text, so a match depends on Crc32Text's exact
    // formatting.
    return Crc32Text(data).toLatin1();
}

QByteArray LowerHex(QByteArrayView bytes)
{
    // toHex produces lower-case digits, the form HexField requires.
    return QByteArray(bytes.data(), bytes.size()).toHex();
}

// --- versions 1 and 2 ------------------------------------------------------------

EncryptedNoteReadResult ReadLegacy(LineReader &reader, int version, const QString &password)
{
    EncryptedNoteReadResult result;
    result.version = version;
    const QByteArrayView line3 = reader.take();
    if (!line3.startsWith(QByteArrayView("checksum="))) {
        result.status = EncryptedNoteStatus::NotAChecksumFile;
        return result;
    }
    // Skips the 9 characters of "checksum="; the rest is the CRC-32 text of the plain note.
    const QByteArrayView c1 = line3.sliced(9);
    QByteArrayView c2;
    if (version > 1) {
        const QByteArrayView line4 = reader.take();
        // The first 10 characters are taken as the field name; a line of 10 characters or fewer
        // gives an empty c2, and then no payload check is made.
        c2 = line4.size() > 10 ? line4.sliced(10) : QByteArrayView();
    }
    const QByteArrayView payload = reader.file.sliced(qMin(reader.pos, reader.file.size()));
    if (!c2.isEmpty() && Crc32Bytes(payload) != c2) {
        result.status = EncryptedNoteStatus::PayloadDamaged;
        return result;
    }

    // The key text depends only on the password's length, so one value serves both encodings.
    const QByteArray keyText = ScrambleKey(password);
    // A wrong key almost never yields a hexadecimal length; when it does, the
    // checksum decides. Requiring the length to be sound also keeps an empty
    // note (whose checksum is the empty text) from opening with any password.
    auto attempt = [&](QByteArrayView key) -> bool {
        std::optional<QByteArray> text = DecryptTextChecked(payload, key);
        if (!text)
            return false;
        // The scrambled text is wiped on leaving the lambda whether or not the checksum matches.
        SecretBytes scrambled(std::move(*text));
        QByteArray plain = UnscrambleFromHex(scrambled.bytes(), keyText);
        if (Crc32Bytes(plain) != c1) {
            // A rejected candidate is wiped before the next encoding is tried.
            Wipe(plain);
            return false;
        }
        result.plain = std::move(plain);
        return true;
    };

    const SecretBytes utf8(password.toUtf8());
    const SecretBytes ansi(EncodeWindows1252(password));
    // The second attempt runs only when the first fails and the Windows-1252 bytes differ; for an
    // ASCII password they are equal and one decryption is made.
    if (attempt(utf8.bytes()) || (ansi.bytes() != utf8.bytes() && attempt(ansi.bytes())))
        result.status = EncryptedNoteStatus::Ok;
    else
        result.status = EncryptedNoteStatus::WrongPassword;
    return result;
}

// --- version 3 -----------------------------------------------------------------

} // namespace

namespace {

// Process-wide; atomic so that setting and loading from different threads do not race. Null means
// no observer.
std::atomic<KeyDerivationObserver> g_derivationObserver { nullptr };

} // namespace

void SetKeyDerivationObserver(KeyDerivationObserver observer)
{
    // Called by every later derivation; passing nullptr removes it.
    g_derivationObserver.store(observer);
}

// Reaches into EncryptedNoteKey for this file only; nothing else sees the key
// bytes.
class EncryptedNoteKeyAccess
{
public:
    // Derives the key of the password under that salt and those limits; the
    // key is left invalid when that fails (out of memory).
    static bool derive(EncryptedNoteKey &key, const QString &password, const QByteArray &salt,
        quint64 opsLimit, quint64 memLimit)
    {
        // Cleared first so that a failed derivation leaves the key invalid instead of holding an
        // older key.
        key.clear();
        // crypto_pwhash takes the memory limit as size_t; on a 32-bit platform a larger value
        // would otherwise be truncated.
        if (!SodiumReady() || memLimit > std::numeric_limits<size_t>::max())
            return false;
        // The observer runs only after the precondition checks, just before memory is allocated.
        if (const KeyDerivationObserver observer = g_derivationObserver.load())
            observer();
        // Derived straight into locked memory: no copy of the key lies in
        // ordinary memory.
        auto *bytes = static_cast<unsigned char *>(sodium_malloc(crypto_aead_xchacha20poly1305_ietf_KEYBYTES));
        if (!bytes)
            return false;
        const SecretBytes utf8(password.toUtf8());
        // The salt must be crypto_pwhash_SALTBYTES long; both callers pass exactly that size. A
        // nonzero result means failure, typically because memLimit bytes could not be had.
        if (crypto_pwhash(bytes, crypto_aead_xchacha20poly1305_ietf_KEYBYTES, utf8.bytes().constData(),
                quint64(utf8.bytes().size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                opsLimit, size_t(memLimit), crypto_pwhash_ALG_ARGON2ID13)
            != 0) {
            sodium_free(bytes);
            return false;
        }
        (void)sodium_mprotect_readonly(bytes);
        // These fields are set only on success, so a valid key always carries its salt and limits.
        key.m_key = bytes;
        key.m_salt = salt;
        key.m_opsLimit = opsLimit;
        key.m_memLimit = memLimit;
        return true;
    }
    static const unsigned char *bytes(const EncryptedNoteKey &key) { return key.m_key; }
    static const QByteArray &salt(const EncryptedNoteKey &key) { return key.m_salt; }
    static quint64 opsLimit(const EncryptedNoteKey &key) { return key.m_opsLimit; }
    static quint64 memLimit(const EncryptedNoteKey &key) { return key.m_memLimit; }
};

namespace {

constexpr QByteArrayView kOpsLimitKey("opslimit=");
constexpr QByteArrayView kMemLimitKey("memlimit=");
constexpr QByteArrayView kSaltKey("salt=");
constexpr QByteArrayView kNonceKey("nonce=");
constexpr QByteArrayView kChecksum2Key("checksum2=");

EncryptedNoteReadResult ReadVersion3(LineReader &reader, const QString &password,
    const EncryptedNoteReadLimits &limits, EncryptedNoteKey *keyOut)
{
    EncryptedNoteReadResult result;
    result.version = kVersionWritten;
    // Every early return while parsing therefore reports PayloadDamaged.
    result.status = EncryptedNoteStatus::PayloadDamaged;

    // For each of the five lines, whether it ended in CR LF. All five are taken before any check,
    // so a truncated header shows up as a false entry.
    bool ended[5] = {};
    const std::optional<quint64> opsLimit = DecimalField(reader.take(&ended[0]), kOpsLimitKey);
    const std::optional<quint64> memLimit = DecimalField(reader.take(&ended[1]), kMemLimitKey);
    const std::optional<QByteArray> salt
        = HexField(reader.take(&ended[2]), kSaltKey, crypto_pwhash_SALTBYTES);
    const std::optional<QByteArray> nonce
        = HexField(reader.take(&ended[3]), kNonceKey, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    // Everything up to here is bound to the ciphertext.
    const QByteArrayView associated = reader.file.first(reader.pos);
    const QByteArrayView checksumLine = reader.take(&ended[4]);
    for (const bool e : ended) {
        if (!e)
            return result;
    }
    if (!opsLimit || !memLimit || !salt || !nonce || !checksumLine.startsWith(kChecksum2Key))
        return result;
    const QByteArrayView payload = reader.file.sliced(reader.pos);
    // The CRC is checked before any Argon2id work is spent.
    if (Crc32Bytes(payload) != checksumLine.sliced(kChecksum2Key.size()))
        return result;
    // Limits are checked before derive, so a header cannot demand more than the caps; the size_t
    // test matters on 32-bit platforms.
    if (*opsLimit < crypto_pwhash_OPSLIMIT_MIN || *opsLimit > limits.maxOpsLimit
        || *memLimit < crypto_pwhash_MEMLIMIT_MIN || *memLimit > limits.maxMemLimit
        || *memLimit > std::numeric_limits<size_t>::max())
        return result;
    // Shorter than the tag cannot be a sealed message, and it would make the plain size below
    // negative.
    if (payload.size() < qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES))
        return result;

    EncryptedNoteKey key;
    if (!EncryptedNoteKeyAccess::derive(key, password, *salt, *opsLimit, *memLimit)) {
        result.status = EncryptedNoteStatus::Unreadable;
        return result;
    }
    QByteArray plain(payload.size() - qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES), '\0');
    unsigned long long plainSize = 0;
    // Fails for a wrong password and for any change to the header bytes, nonce or payload, since
    // the tag covers all of them; all are reported as WrongPassword.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char *>(plain.data()),
            &plainSize, nullptr, reinterpret_cast<const unsigned char *>(payload.data()),
            quint64(payload.size()), reinterpret_cast<const unsigned char *>(associated.data()),
            quint64(associated.size()), reinterpret_cast<const unsigned char *>(nonce->constData()),
            EncryptedNoteKeyAccess::bytes(key))
        != 0) {
        result.status = EncryptedNoteStatus::WrongPassword;
        return result;
    }
    plain.truncate(qsizetype(plainSize));
    result.plain = std::move(plain);
    result.status = EncryptedNoteStatus::Ok;
    // The key is handed out only on success; otherwise it is wiped when it goes out of scope here.
    if (keyOut)
        *keyOut = std::move(key);
    return result;
}

} // namespace

// --- the chain -------------------------------------------------------------------

QByteArray ScrambleKey(const QString &password)
{
    // Example: a password of 5 UTF-16 units gives n = 42; 42 % 32 = 10 and 42 / 32 = 1, so the
    // digits are the alphabet characters at indices 10 and 1, then 5 fill characters are put in
    // front to reach 7.
    quint64 n = quint64(password.size()) + kScrambleLengthConstant;
    QByteArray digits;
    do {
        // Appending puts the least significant digit first, the reverse of the usual order.
        digits.append(kScrambleAlphabet[n % 32]);
        n /= 32;
    } while (n > 0);
    while (digits.size() < 7)
        digits.prepend(kScrambleFill);
    return digits;
}

QByteArray ScrambleToHex(QByteArrayView data, QByteArrayView keyText)
{
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray out(data.size() * 2, '\0');
    for (qsizetype i = 0; i < data.size(); ++i) {
        uchar b = uchar(data[i]);
        // The key cycles by byte index: with a 7-character key, byte 9 uses key character 2.
        if (!keyText.isEmpty())
            b ^= uchar(keyText[i % keyText.size()]);
        out[2 * i] = kHex[b >> 4];
        out[2 * i + 1] = kHex[b & 0x0F];
    }
    return out;
}

QByteArray EncryptText(QByteArrayView text, QByteArrayView key)
{
    // The length must fit 8 hexadecimal digits; randombytes_buf below needs libsodium ready.
    if (quint64(text.size()) > 0xFFFFFFFFull || !SodiumReady())
        return {};
    SecretBytes prepared(PrepareKey(key));
    const Blowfish cipher(prepared.bytes());

    // A 26-byte text gives "1A", padded to "0000001A".
    QByteArray framed = QByteArray::number(qulonglong(text.size()), 16).toUpper().rightJustified(8, '0');
    // Enough for the larger of the 64-byte minimum and prefix plus text plus up to one block of
    // filler.
    framed.reserve(qMax<qsizetype>(kMinFramedSize, 8 + text.size() + Blowfish::kBlockSize));
    framed.append(text.data(), text.size());
    // A 10-byte text makes 18 bytes, so 46 random bytes follow and 64 is already a block multiple;
    // a 60-byte text makes 68 bytes, and the filler brings it to 72.
    if (framed.size() < kMinFramedSize) {
        const qsizetype start = framed.size();
        framed.resize(kMinFramedSize);
        randombytes_buf(framed.data() + start, size_t(kMinFramedSize - start));
    }
    while (framed.size() % Blowfish::kBlockSize != 0)
        framed.append(kKeyFiller);
    if (!cipher.encryptEcb(framed)) {
        // A failure wipes the framed plain text before returning empty.
        Wipe(framed);
        return {};
    }
    return framed;
}

QByteArray DecryptText(QByteArrayView bytes, QByteArrayView key)
{
    // A failure becomes an empty array, indistinguishable from an empty text; ReadLegacy uses the
    // checked form for that reason.
    return DecryptTextChecked(bytes, key).value_or(QByteArray());
}

QByteArray UnscrambleFromHex(QByteArrayView text, QByteArrayView keyText)
{
    // A trailing odd character is dropped: 7 characters give 3 bytes.
    const qsizetype pairs = text.size() / 2;
    QByteArray out(pairs, '\0');
    for (qsizetype k = 0; k < pairs; ++k) {
        const int hi = HexDigitValue(text[2 * k]);
        const int lo = HexDigitValue(text[2 * k + 1]);
        // A pair that is not hexadecimal becomes 32 before the XOR.
        uchar b = (hi < 0 || lo < 0) ? uchar(32) : uchar(hi * 16 + lo);
        if (!keyText.isEmpty())
            b ^= uchar(keyText[k % keyText.size()]);
        out[k] = char(b);
    }
    return out;
}

// --- files -----------------------------------------------------------------------

bool IsEncryptedNoteFile(const QString &path)
{
    // Only regular files: opening a pipe or a device could block or have
    // side effects.
    const QMutexLocker locker(&FileLock());
    const RegularFile regular = RegularFile::openForReading(path);
    QFile file;
    // DontCloseHandle leaves the descriptor with RegularFile; the QFile only reads through it.
    if (!regular.isOpen() || !file.open(regular.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    constexpr qsizetype size = sizeof kEncryptedFileHeader - 1;
    // A short read returns fewer bytes and so compares unequal.
    return file.read(size) == QByteArrayView(kEncryptedFileHeader, size);
}

bool EncryptedNoteReadResult::isRtf() const
{
    // A plain text shorter than five bytes yields a shorter left() and never matches.
    return status == EncryptedNoteStatus::Ok && plain.left(5).toLower() == "{\\rtf";
}

EncryptedNoteReadResult ReadEncryptedNote(QByteArrayView file, const QString &password,
    const EncryptedNoteReadLimits &limits, EncryptedNoteKey *keyOut)
{
    // Cleared first so that a failed read never leaves an older key in keyOut.
    if (keyOut)
        keyOut->clear();
    LineReader reader { file };
    // The header line's text is not checked here.
    reader.take(); // the header line: the extension, not its text, made us read this
    const int version = VersionOf(reader.take());
    if (version == kVersionWritten)
        return ReadVersion3(reader, password, limits, keyOut);
    return ReadLegacy(reader, version, password);
}

EncryptedNoteReadResult ReadEncryptedNoteFile(
    const QString &path, const QString &password, EncryptedNoteKey *keyOut)
{
    if (keyOut)
        keyOut->clear();
    QByteArray bytes;
    // A default result: status Unreadable, version -1.
    if (!ReadFileBytes(path, bytes))
        return {};
    // Default limits, the production caps.
    return ReadEncryptedNote(bytes, password, {}, keyOut);
}

bool RestoreEncryptedNoteFromBackup(const QString &path)
{
    const QString generations[] = { path, path + QLatin1String("_bak"), path + QLatin1String("_bak2"),
        path + QLatin1String("_bak3") };
    bool allCopied = true;
    // The order matters: _bak must be copied over path before _bak2 overwrites _bak. Run
    // backwards, every generation would end up holding _bak3's content.
    for (int i = 0; i < 3; ++i) {
        const QString &source = generations[i + 1];
        // A missing source is skipped and does not count as a failure; a failed copy does not stop
        // the later ones.
        if (QFileInfo::exists(source) && !CopyFileReplacing(source, generations[i]))
            allCopied = false;
    }
    return allCopied;
}

// --- keys and writing ---------------------------------------------------------

EncryptedNoteKey::~EncryptedNoteKey()
{
    clear();
}

// The source is left empty and invalid, so only one destructor frees the key memory.
EncryptedNoteKey::EncryptedNoteKey(EncryptedNoteKey &&other) noexcept
    : m_key(std::exchange(other.m_key, nullptr))
    , m_salt(std::exchange(other.m_salt, {}))
    , m_opsLimit(std::exchange(other.m_opsLimit, 0))
    , m_memLimit(std::exchange(other.m_memLimit, 0))
{ }

EncryptedNoteKey &EncryptedNoteKey::operator=(EncryptedNoteKey &&other) noexcept
{
    // Without this guard, a self-move would clear the very key it is about to take.
    if (this != &other) {
        clear();
        m_key = std::exchange(other.m_key, nullptr);
        m_salt = std::exchange(other.m_salt, {});
        m_opsLimit = std::exchange(other.m_opsLimit, 0);
        m_memLimit = std::exchange(other.m_memLimit, 0);
    }
    return *this;
}

void EncryptedNoteKey::clear()
{
    // sodium_free wipes the bytes before it gives the pages back.
    if (m_key)
        sodium_free(std::exchange(m_key, nullptr));
    m_salt.clear();
    m_opsLimit = 0;
    m_memLimit = 0;
}

namespace {

struct KdfLimits
{
    quint64 opsLimit;
    quint64 memLimit;
};

KdfLimits LimitsOf(EncryptedNoteKdfCost cost)
{
    // Any cost other than Moderate gets the library's minimum limits.
    if (cost == EncryptedNoteKdfCost::Moderate)
        return { crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE };
    return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN };
}

} // namespace

bool EncryptedNoteKey::isAtLeast(EncryptedNoteKdfCost cost) const
{
    const KdfLimits wanted = LimitsOf(cost);
    // An invalid key never meets any cost.
    return isValid() && m_opsLimit >= wanted.opsLimit && m_memLimit >= wanted.memLimit;
}

EncryptedNoteKey DeriveEncryptedNoteKey(const QString &password, EncryptedNoteKdfCost cost)
{
    EncryptedNoteKey key;
    // An empty password gives an invalid key without any derivation.
    if (password.isEmpty() || !SodiumReady())
        return key;
    QByteArray salt(crypto_pwhash_SALTBYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    const KdfLimits limits = LimitsOf(cost);
    // A failed derivation leaves the key invalid, and it is returned as is.
    EncryptedNoteKeyAccess::derive(key, password, salt, limits.opsLimit, limits.memLimit);
    return key;
}

QByteArray EncodeEncryptedNote(QByteArrayView plain, const EncryptedNoteKey &key)
{
    if (!key.isValid() || !SodiumReady())
        return {};
    QByteArray nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, '\0');
    // A fresh random nonce on every call, so repeated saves under one key never share a nonce.
    randombytes_buf(nonce.data(), size_t(nonce.size()));

    QByteArray header;
    const auto addLine = [&header](QByteArrayView name, QByteArrayView value) {
        header.append(name).append(value).append(kCrLf);
    };
    // An empty value makes the bare header text the first line; every line gets CR LF.
    addLine(kEncryptedFileHeader, {});
    addLine("version=", QByteArray::number(kVersionWritten));
    addLine(kOpsLimitKey, QByteArray::number(EncryptedNoteKeyAccess::opsLimit(key)));
    addLine(kMemLimitKey, QByteArray::number(EncryptedNoteKeyAccess::memLimit(key)));
    addLine(kSaltKey, LowerHex(EncryptedNoteKeyAccess::salt(key)));
    addLine(kNonceKey, LowerHex(nonce));

    // Sealed size is the plain size plus the authentication tag.
    QByteArray sealed(plain.size() + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES), '\0');
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char *>(sealed.data()), &sealedSize,
        reinterpret_cast<const unsigned char *>(plain.data()), quint64(plain.size()),
        reinterpret_cast<const unsigned char *>(header.constData()), quint64(header.size()), nullptr,
        reinterpret_cast<const unsigned char *>(nonce.constData()),
        EncryptedNoteKeyAccess::bytes(key));
    sealed.truncate(qsizetype(sealedSize));

    // The checksum2 line follows the authenticated header and covers the sealed bytes, which
    // ReadVersion3 checks as the payload.
    QByteArray file = header;
    file.append(kChecksum2Key).append(Crc32Bytes(sealed)).append(kCrLf).append(sealed);
    return file;
}

QByteArray EncodeEncryptedNote(QByteArrayView plain, const QString &password, EncryptedNoteKdfCost cost)
{
    // The temporary key is wiped once the call returns.
    return EncodeEncryptedNote(plain, DeriveEncryptedNoteKey(password, cost));
}

bool SaveEncryptedNoteFile(const QString &path, QByteArrayView plain, const EncryptedNoteKey &key)
{
    const QByteArray content = EncodeEncryptedNote(plain, key);
    // Empty content means encoding failed, so nothing is written.
    return !content.isEmpty() && WriteFileBytes(path, content);
}

bool SaveEncryptedNoteFile(const QString &path, QByteArrayView plain, const QString &password)
{
    // Uses the default Moderate cost, so every save by password pays for a full Argon2id
    // derivation.
    return SaveEncryptedNoteFile(path, plain, DeriveEncryptedNoteKey(password));
}

} // namespace ov
