/*
 * Keeps an INI file as a list of byte lines and edits those lines in place, so lines it never
 * touches, those without a key included, are written back as read. Loading strips byte-order
 * marks, splits at CR, LF or CR LF and records the joined CR LF text; IsModified compares the
 * lines against that record, and UpdateFile tidies the lines, renews the record and writes, as the
 * destructor does when the text changed. Section and key lookups are linear scans from a header to
 * the next one. The two free helpers wrap one read or write in the shared file lock.
 */
#include "core/TAnsiIniFile.h"

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/TextCodec.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace ov {

namespace {

const QByteArray kCrLf("\r\n");

// The unsigned cast keeps UTF-8 bytes (0x80 and up) from counting as blank; space and control
// bytes do.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// Trims blanks and control characters at both ends.
QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-blind for ASCII letters only; other bytes (UTF-8 sequences) must be
// equal.
bool equalsAsciiCaseBlind(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// A section header (and the end of the previous section's keys) is a line
// that, trimmed, begins with "[". The same test serves finding and ending a
// section, so an indented header never lets one section's keys be read as
// another's.
bool isHeaderLine(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    return !t.isEmpty() && t[0] == '[';
}

void stripByteOrderMarks(QByteArray &bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    // Removing one mark can join the bytes around it into another
    // ("EF EF BB BF BB BF"); none may remain.
    while (bytes.contains(utf8Bom))
        bytes.replace(utf8Bom, QByteArray());
    // An explicit size is needed because these marks hold zero bytes, which would end a C-string
    // early.
    static const QByteArray utf32Le("\xFF\xFE\x00\x00", 4);
    static const QByteArray utf32Be("\x00\x00\xFE\xFF", 4);
    static const QByteArray utf16Le("\xFF\xFE");
    static const QByteArray utf16Be("\xFE\xFF");
    // UTF-32 LE is tested before UTF-16 LE, whose mark is its prefix; only one leading mark is
    // removed.
    for (const QByteArray *bom : { &utf32Le, &utf32Be, &utf16Le, &utf16Be }) {
        if (bytes.startsWith(*bom)) {
            bytes.remove(0, bom->size());
            break;
        }
    }
}

} // namespace

TAnsiIniFile::TAnsiIniFile(const QString &fileName)
    : m_fileName(fileName)
{
    // Without a file, m_lines and m_savedText stay empty, so an object never written to is
    // unmodified and its destructor writes nothing.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    QByteArray bytes;
    if (ReadFileBytes(fileName, bytes))
        LoadFromBytes(bytes);
}

TAnsiIniFile::~TAnsiIniFile()
{
    if (IsModified())
        UpdateFile();
}

void TAnsiIniFile::LoadFromBytes(const QByteArray &input)
{
    QByteArray bytes = input;
    stripByteOrderMarks(bytes);
    m_lines.clear();
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    // Example: "a\r\nb\n\nc" gives "a", "b", "" and "c"; a lone CR also ends a line.
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n') {
            m_lines.append(bytes.sliced(start, i - start));
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line break is a line; a final line break does not
    // start another one.
    if (start < n)
        m_lines.append(bytes.sliced(start));
    // The record is the rebuilt CR LF text, so a file with LF endings or a byte-order mark is not
    // rewritten just for those.
    m_savedText = Text();
}

QByteArray TAnsiIniFile::joined(const QList<QByteArray> &lines)
{
    qsizetype total = 0;
    for (const QByteArray &line : lines)
        total += line.size() + 2;
    QByteArray text;
    text.reserve(total);
    for (const QByteArray &line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

QByteArray TAnsiIniFile::Text() const
{
    return joined(m_lines);
}

// No empty lines; one empty line before every section header that is not
// the first line.
QList<QByteArray> TAnsiIniFile::tidied(const QList<QByteArray> &lines)
{
    QList<QByteArray> tidy;
    tidy.reserve(lines.size() * 2);
    // Example: "", "[a]", "x=1", " ", "[b]" become "[a]", "x=1", "", "[b]".
    for (const QByteArray &line : lines) {
        if (trimmed(line).isEmpty())
            continue;
        if (!tidy.isEmpty() && isHeaderLine(line))
            tidy.append(QByteArray());
        tidy.append(line);
    }
    return tidy;
}

bool TAnsiIniFile::IsModified() const
{
    // The second test compares the tidied lines, the form UpdateFile writes, so lines that would
    // tidy into the recorded text count as unchanged; && skips the tidying when the text already
    // matches.
    return Text() != m_savedText && joined(tidied(m_lines)) != m_savedText;
}

qsizetype TAnsiIniFile::findSection(const QByteArray &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArrayView t = trimmed(m_lines[i]);
        if (t.isEmpty() || t[0] != '[')
            continue;
        // The characters between the first and the last of the trimmed line.
        const QByteArrayView inner = t.size() >= 2 ? t.sliced(1, t.size() - 2) : QByteArrayView();
        if (equalsAsciiCaseBlind(inner, section))
            return i;
    }
    return -1;
}

qsizetype TAnsiIniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && !isHeaderLine(m_lines[i]))
        ++i;
    return i;
}

qsizetype TAnsiIniFile::findKey(qsizetype header, const QByteArray &key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QByteArray &line = m_lines[i];
        // Only the first "=" splits: "path=a=b" is key "path" with value "a=b".
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) // no "=", or nothing before it: no key
            continue;
        if (equalsAsciiCaseBlind(QByteArrayView(line).first(eq), key))
            return i;
    }
    return -1;
}

bool TAnsiIniFile::ReadRaw(const QString &section, const QString &key, QByteArray &raw) const
{
    const qsizetype header = findSection(section.toUtf8());
    if (header < 0)
        return false;
    const qsizetype line = findKey(header, key.toUtf8());
    if (line < 0)
        return false;
    const QByteArray &text = m_lines[line];
    // findKey returns only lines with "=" after position 0, so indexOf cannot give -1 here.
    raw = text.sliced(text.indexOf('=') + 1);
    return true;
}

QByteArray TAnsiIniFile::UnescapeValue(QByteArray raw)
{
    // The order matters: it is the reverse of the escaping, so "\92" written
    // for a backslash never forms "\10" or "\13" with what follows.
    raw.replace("\\10", "\n");
    raw.replace("\\13", "\r");
    // Example: a stored "\9210" (a backslash followed by 10) holds no "\10" for the first pass and
    // only now becomes "\10", which stays text.
    raw.replace("\\92", "\\");
    return raw;
}

QByteArray TAnsiIniFile::EscapeValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    // Backslashes are escaped first so the ones added for line breaks are not escaped again: a
    // line feed becomes "\10", not "\9210".
    bytes.replace("\\", "\\92");
    bytes.replace("\n", "\\10");
    bytes.replace("\r", "\\13");
    return bytes;
}

QString TAnsiIniFile::ReadString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    QByteArray raw;
    if (!ReadRaw(section, key, raw))
        return defaultValue;
    const QByteArray value = UnescapeValue(raw);
    // A stored "key=" also gives the default; only ValueExists tells it from a missing key.
    if (value.isEmpty())
        return defaultValue;
    return DecodeUtf8OrAnsi(value);
}

bool TAnsiIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    QByteArray raw;
    if (!ReadRaw(section, key, raw))
        return defaultValue;
    // Only exactly "1" or "0" count; "true" or " 1" give the default.
    if (raw == "1")
        return true;
    if (raw == "0")
        return false;
    return defaultValue;
}

int TAnsiIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    QByteArray raw;
    if (!ReadRaw(section, key, raw))
        return defaultValue;
    bool ok = false;
    const int value = raw.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TAnsiIniFile::ValueExists(const QString &section, const QString &key) const
{
    QByteArray raw;
    return ReadRaw(section, key, raw);
}

void TAnsiIniFile::writeRaw(const QString &section, const QString &key, const QByteArray &value)
{
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    const QByteArray line = keyName + '=' + value;
    qsizetype header = findSection(sectionName);
    // A new section goes at the end after an empty line, which tidying removes when the section
    // ends up first.
    if (header < 0) {
        m_lines.append(QByteArray());
        m_lines.append('[' + sectionName + ']');
        m_lines.append(line);
        return;
    }
    const qsizetype existing = findKey(header, keyName);
    if (existing >= 0) {
        m_lines[existing] = line;
        return;
    }
    // sectionEnd points at the next header, so a new key lands after any empty lines ending the
    // section; tidying drops those later.
    m_lines.insert(sectionEnd(header), line);
}

void TAnsiIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    writeRaw(section, key, EscapeValue(value));
}

void TAnsiIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    writeRaw(section, key, value ? QByteArray("1") : QByteArray("0"));
}

void TAnsiIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    writeRaw(section, key, QByteArray::number(value));
}

void TAnsiIniFile::Clear()
{
    // m_savedText is kept, so IsModified still compares against the text loaded or last written.
    m_lines.clear();
}

bool TAnsiIniFile::UpdateFile()
{
    if (m_fileName.isEmpty()) {
        if (!m_suppressMissingName)
            ShowMessage(MessageKind::Information, QStringLiteral("TAnsiIniFile: missing filename"));
        return false;
    }
    // Recording before the write leaves the object unmodified, so the destructor does not write
    // again, even after a failed write.
    m_lines = tidied(m_lines);
    m_savedText = Text();
    WriteFileBytes(m_fileName, m_savedText, true);
    return true;
}

QString ReadIniValue(
    const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    QMutexLocker locker(&FileLock());
    const TAnsiIniFile ini(file);
    return ini.ReadString(section, key, defaultValue);
}

void WriteIniValue(const QString &file, const QString &section, const QString &key, const QString &value)
{
    // ini is destroyed before locker, so its destructor writes the file while the lock is still
    // held.
    QMutexLocker locker(&FileLock());
    TAnsiIniFile ini(file);
    ini.WriteString(section, key, value);
}

} // namespace ov
