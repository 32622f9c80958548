#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Encrypted text notes (".rvfenc"). The layout of every version is defined in
// docs/formats.md. In short: a header of text lines ending in CR LF, then the
// payload up to the end of the file.
//
// Versions 1 and 2 (read only) hold a Blowfish-encrypted, scrambled copy of
// the note under a key taken straight from the password, with the CRC-32 of
// the plain note in the clear. Version 3, the only one written, derives the
// key with Argon2id and seals the note with XChaCha20-Poly1305; the header is
// bound to the ciphertext, so neither the note nor its header can be changed
// unnoticed, and nothing about the content is stored in the clear.
//
// Passwords and derived keys are wiped from our own buffers after use and
// are never logged or written anywhere.

namespace ov {

// The first line of every encrypted note file (34 single-byte characters).
inline constexpr char kEncryptedFileHeader[] = "*** Ostravelina encrypted file ***";

// --- the processing chain of versions 1 and 2 --------------------------------
// Each step is a pure function. "Text" here is single-byte text held in a
// QByteArray. Writing: payload = EncryptText(ScrambleToHex(plain,
// ScrambleKey(password)), UTF-8 bytes of password); reading reverses it.

// The key text of the scrambling step. It depends only on the password's
// length in UTF-16 units: that length plus a constant, written in base 32
// (least significant digit first) with our alphabet, filled at the front with
// the fill character up to 7 characters.
QByteArray ScrambleKey(const QString &password);
// Each data byte XOR the key text's character at its position (cycling), as
// two lower-case hexadecimal digits. Empty key text: plain hexadecimal.
QByteArray ScrambleToHex(QByteArrayView data, QByteArrayView keyText);
// Blowfish ECB over the framed text: the key is filled up to 16 bytes with the
// filler and cut to 56; the text is prefixed by its length as 8 upper-case
// hexadecimal digits, padded with random bytes to 64 bytes and with the filler
// to a multiple of 8. Empty when a step fails (a text of 4 GiB or more).
QByteArray EncryptText(QByteArrayView text, QByteArrayView key);
// The reverse: every whole 8-byte block decrypted (a trailing partial block is
// ignored), the 8-digit length read and that many characters kept (fewer when
// the data ends first). Empty when the length is not hexadecimal, which is
// the usual outcome of a wrong key.
QByteArray DecryptText(QByteArrayView bytes, QByteArrayView key);
// The reverse of ScrambleToHex: each pair of characters (a trailing odd one is
// ignored) as a hexadecimal number, 32 when it is none, XOR the key text's
// character at the pair's index.
QByteArray UnscrambleFromHex(QByteArrayView text, QByteArrayView keyText);

// True when path is a regular file that can be read and whose first 34 bytes
// are kEncryptedFileHeader. False on any error. Used to recognise encrypted
// notes stored under another extension.
bool IsEncryptedNoteFile(const QString &path);

// --- reading -----------------------------------------------------------------

enum class EncryptedNoteStatus {
    Ok, // plain holds the note
    // The file could not be read (ReadEncryptedNoteFile only), or the key
    // could not be derived (out of memory): unload the note and show
    // "ERROR: Could not open note!".
    Unreadable,
    // Versions 1 and 2: line 3 is no "checksum=" line. Unload the note and
    // fail without a message.
    NotAChecksumFile,
    // The payload does not match its "checksum2=" line, or a version 3 header
    // is malformed or asks for key-derivation limits out of range. Unload the
    // note and ask the question of texts 2110 and 2349 (Yes/No/Cancel); on Yes
    // call RestoreEncryptedNoteFromBackup and open the file again from the
    // password question on. The attempt fails whatever the answer.
    PayloadDamaged,
    // No password encoding gives the stored checksum (versions 1, 2), or the
    // authentication of version 3 fails (also when its header was altered).
    // Unload the note and show the information message of text 2082.
    WrongPassword,
};

// The Argon2id cost written into a new file. Production code uses Moderate
// (libsodium's "moderate" limits: 3 passes, 256 MiB); the minimum exists only
// so tests and the fuzz target run fast.
enum class EncryptedNoteKdfCost { Moderate, MinimumForTestsOnly };

// A version 3 key, derived from a password, together with the salt and the
// limits it was derived with. An open note keeps it so that every save does
// not pay for Argon2id again (about a second and 256 MiB): each save seals
// with the same key under a fresh random nonce, which XChaCha20-Poly1305 is
// made for. The key bytes are wiped when it is cleared, replaced or
// destroyed; it cannot be copied.
class EncryptedNoteKey
{
public:
    EncryptedNoteKey() = default;
    ~EncryptedNoteKey();
    EncryptedNoteKey(EncryptedNoteKey &&other) noexcept;
    EncryptedNoteKey &operator=(EncryptedNoteKey &&other) noexcept;
    EncryptedNoteKey(const EncryptedNoteKey &) = delete;
    EncryptedNoteKey &operator=(const EncryptedNoteKey &) = delete;

    bool isValid() const { return m_key != nullptr; }
    // Derived with at least the limits of that cost (an older file's weaker
    // limits are not carried on to the next save).
    bool isAtLeast(EncryptedNoteKdfCost cost) const;
    void clear();

private:
    friend class EncryptedNoteKeyAccess;
    // Memory of its own, locked against swapping and fenced by guard pages
    // (sodium_malloc); wiped when freed. Null while the key is invalid.
    unsigned char *m_key = nullptr;
    QByteArray m_salt;
    quint64 m_opsLimit = 0;
    quint64 m_memLimit = 0;
};

// The version every save writes.
inline constexpr int kEncryptedNoteVersion = 3;

struct EncryptedNoteReadResult
{
    EncryptedNoteStatus status = EncryptedNoteStatus::Unreadable;
    // The plain note data; empty unless status is Ok.
    QByteArray plain;
    // The number formed by the decimal digits of line 2 (0 when it has none),
    // or -1 when the file was not read that far. Saving always writes
    // version 3, so a note opened from an older file is upgraded by its next
    // save.
    int version = -1;

    bool ok() const { return status == EncryptedNoteStatus::Ok; }
    // The plain data is RTF (its first five characters, lower-cased, are
    // "{\rtf") rather than our native format.
    bool isRtf() const;
};

// The largest Argon2id limits a version 3 header may ask for; a header beyond
// them (or below the library's minimum) is refused as damaged before anything
// is allocated, so a crafted file cannot make us reserve gigabytes. The
// defaults are the production caps (see docs/formats.md); the fuzz target
// lowers them to stay fast.
struct EncryptedNoteReadLimits
{
    quint64 maxOpsLimit = 16;
    quint64 maxMemLimit = quint64(1) << 30; // libsodium's "sensitive" memory
};

// Steps 5 to 8 of opening an encrypted note in one call: parses the header of
// the whole file's bytes, checks the payload checksum, decrypts with the
// typed password (versions 1 and 2: its UTF-8 bytes, then its Windows-1252
// bytes; version 3: its UTF-8 bytes) and checks the result. The caller then
// loads result.plain as RTF when result.isRtf(), else in the native format.
//
// For version 3, a successful read also hands out the derived key when keyOut
// is given, so that saving the note again needs no new derivation.
EncryptedNoteReadResult ReadEncryptedNote(QByteArrayView file, const QString &password,
    const EncryptedNoteReadLimits &limits = {}, EncryptedNoteKey *keyOut = nullptr);
// The same for a file on disk, read with the file layer's retries; a file that
// cannot be read gives Unreadable.
EncryptedNoteReadResult ReadEncryptedNoteFile(
    const QString &path, const QString &password, EncryptedNoteKey *keyOut = nullptr);

// Restores the backup generations after a damaged file: path + "_bak" is
// copied over path, path + "_bak2" over path + "_bak", path + "_bak3" over
// path + "_bak2", each only when its source exists. False when a copy that
// was attempted failed (the later ones are still made).
bool RestoreEncryptedNoteFromBackup(const QString &path);

// --- writing (version 3) -----------------------------------------------------

// Derives a key from the password under a fresh random salt; invalid on
// failure (empty password, out of memory).
EncryptedNoteKey DeriveEncryptedNoteKey(
    const QString &password, EncryptedNoteKdfCost cost = EncryptedNoteKdfCost::Moderate);

// The complete file content of a version 3 note: fresh random salt and nonce
// on every call. Empty on failure (empty password, out of memory).
QByteArray EncodeEncryptedNote(QByteArrayView plain, const QString &password,
    EncryptedNoteKdfCost cost = EncryptedNoteKdfCost::Moderate);
// The complete file content under a derived key: its salt and limits go into
// the header, with a fresh random nonce. Empty when the key is invalid.
QByteArray EncodeEncryptedNote(QByteArrayView plain, const EncryptedNoteKey &key);
// Encodes and writes with the file layer's safe (atomic, retried) write.
// The backup generations are the caller's (rotate them first).
bool SaveEncryptedNoteFile(const QString &path, QByteArrayView plain, const QString &password);
bool SaveEncryptedNoteFile(const QString &path, QByteArrayView plain, const EncryptedNoteKey &key);

} // namespace ov
