/*
 * Writes and reads the container layer of the format: a header line, then sections each made of a
 * "name length crc" line, the payload and a newline, closed by an "end" line of length 0. A writer
 * calls RvfHeaderLine, then AppendRvfSection for each section, then AppendRvfEnd.
 * ParseRvfContainer walks a whole byte view and records damage instead of failing, while
 * ReadRvfTextSection walks an open file through a FileWindow and reads only up to the text
 * section. Both readers parse lines with ParseRvfHeaderLine and ParseRvfSectionLine, so they
 * accept the same lines.
 */
#include "documents/rvf/RvfContainer.h"

#include "core/Crc32.h"
#include "core/RegularFile.h"
#include "core/HexDigit.h"
#include "documents/rvf/Rvf.h"

#include <cerrno>
#include <unistd.h>

namespace ov {

namespace {

constexpr QByteArrayView kEndName = "end";
constexpr QByteArrayView kTextName = "text";

// An empty field is refused, so toInt and toLongLong are only ever given at least one digit.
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
    // sliced(pos) needs pos <= bytes.size(); ParseRvfContainer only calls this with pos 0 or after
    // checking pos < size. For "OVRVF 2\n…" at pos 0, eol is 7 and the line is "OVRVF 2".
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
    // The first section with the name wins if names repeat; the pointer stays valid while sections
    // is not changed.
    for (const RvfSection &s : sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool IsValidRvfSectionName(QByteArrayView name)
{
    // Space and newline are not allowed, so a name can never break the space-separated section
    // line.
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
    // Only asserted: a release build writes an invalid name as it is.
    Q_ASSERT(IsValidRvfSectionName(name));
    out += name;
    out += ' ';
    out += QByteArray::number(payload.size());
    out += ' ';
    // Lower-case hex padded to eight digits, e.g. 0xabc becomes "00000abc", the exact width
    // ParseRvfSectionLine demands.
    out += QByteArray::number(Crc32(payload), 16).rightJustified(8, '0');
    out += '\n';
    out += payload;
    // This newline is not counted in the length; readers expect it right after the payload.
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
    // Needs the magic, one space and at least one more byte: "OVRVF" alone or "OVRVFX 2" is
    // NotRvf.
    if (!line.startsWith(magic) || line.size() < magic.size() + 2 || line[magic.size()] != ' ')
        return RvfContainer::NotRvf;
    const QByteArrayView number = line.sliced(magic.size() + 1);
    // Nine digits at most keep toInt within int range.
    if (!IsDigits(number) || number.size() > 9)
        return RvfContainer::NotRvf;
    version = number.toInt();
    // "OVRVF 0" is NotRvf but "OVRVF 3" is FutureVersion, so LooksLikeRvf still recognises a newer
    // file.
    if (version < 1)
        return RvfContainer::NotRvf;
    if (version > kRvfVersion)
        return RvfContainer::FutureVersion;
    return RvfContainer::NoError;
}

std::optional<RvfSectionHeader> ParseRvfSectionLine(QByteArrayView line)
{
    // The crc field is all text after the second space, so any further space makes it longer than
    // 8 and refuses the line; "text 5 1a2b3c4d" gives name "text", length 5, crc 0x1a2b3c4d.
    const qsizetype s1 = line.indexOf(' ');
    if (s1 < 0)
        return std::nullopt;
    const qsizetype s2 = line.indexOf(' ', s1 + 1);
    if (s2 < 0)
        return std::nullopt;
    const QByteArrayView name = line.first(s1);
    const QByteArrayView length = line.sliced(s1 + 1, s2 - s1 - 1);
    const QByteArrayView crc = line.sliced(s2 + 1);
    // Fifteen digits at most keep toLongLong from overflowing.
    if (!IsValidRvfSectionName(name) || !IsDigits(length) || length.size() > 15 || crc.size() != 8)
        return std::nullopt;
    RvfSectionHeader h;
    h.name = name.toByteArray();
    h.length = length.toLongLong();
    // The crc is built four bits at a time, most significant digit first; any non-hex digit
    // refuses the line.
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

    // The first section line starts just past the header's newline.
    qsizetype pos = header->size() + 1;
    while (true) {
        if (pos >= bytes.size()) {
            c.damage = QStringLiteral("file ends before its end line");
            return c;
        }
        const std::optional<QByteArrayView> line = LineAt(bytes, pos);
        // Unlike ReadRvfTextSection, this reader keeps the sections already read and reports
        // damage rather than an error.
        const std::optional<RvfSectionHeader> h = line ? ParseRvfSectionLine(*line) : std::nullopt;
        if (!h) {
            c.damage = QStringLiteral("unreadable section line at byte %1").arg(pos);
            return c;
        }
        pos += line->size() + 1;
        if (h->name == kEndName) {
            // Any bytes after the end line are ignored.
            c.complete = h->length == 0;
            if (!c.complete)
                c.damage = QStringLiteral("malformed end line");
            return c;
        }
        RvfSection s;
        s.name = h->name;
        const qint64 available = bytes.size() - pos;
        // The slice is clamped to what the file holds, so a cut-short section still keeps its
        // bytes for recovery.
        s.data = bytes.sliced(pos, qMin<qint64>(available, h->length));
        s.intact = s.data.size() == h->length && Crc32(s.data) == h->crc;
        // Damaged sections are kept too; intact tells the caller whether to trust them.
        c.sections.append(s);
        if (h->length > available) {
            c.damage = QStringLiteral("section \"%1\" is cut short").arg(QString::fromLatin1(h->name));
            return c;
        }
        pos += h->length;
        // A bad checksum does not stop the walk; the message names the first such section unless a
        // later structural problem replaces it.
        if (!s.intact && c.damage.isEmpty())
            c.damage = QStringLiteral("section \"%1\" is damaged").arg(QString::fromLatin1(h->name));
        // A payload not followed by a newline means the declared length is wrong, so nothing after
        // it can be trusted as a section line.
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
    // FutureVersion still counts, so newer files are recognised even though they cannot be read.
    return header && ParseRvfHeaderLine(*header, version) != RvfContainer::NotRvf;
}

std::optional<QString> ExtractRvfPlainText(QByteArrayView bytes)
{
    const RvfContainer c = ParseRvfContainer(bytes);
    // Damage elsewhere in the file does not matter as long as the text section itself is intact.
    if (c.error != RvfContainer::NoError)
        return std::nullopt;
    const RvfSection *text = c.find(kTextName);
    if (!text || !text->intact)
        return std::nullopt;
    return Utf8Text(text->data);
}

namespace {

// The bytes of an open file, read on demand into the caller's buffer: it
// holds the file from m_base on. One read fetches a whole usual note.
class FileWindow
{
public:
    FileWindow(int fd, qint64 fileSize, QByteArray &buffer)
        : m_fd(fd)
        , m_fileSize(fileSize)
        , m_buffer(buffer)
    { }

    // The bytes [pos, pos + n), fewer where the file ends; the view lasts
    // until the next call.
    QByteArrayView at(qint64 pos, qint64 n)
    {
        const qint64 end = m_base + m_size;
        // A window that reaches the file's end holds all there is after pos.
        const bool held = pos >= m_base && pos <= end && (pos + n <= end || end >= m_fileSize);
        if (!held && !fill(pos, n))
            return {};
        const qint64 from = pos - m_base;
        // Clipped to what was read, so a short read yields a shorter view, and a failed fill an
        // empty one.
        return QByteArrayView(m_buffer).sliced(from, qMin(n, m_size - from));
    }

private:
    static constexpr qint64 kReadSize = 64 * 1024;

    bool fill(qint64 pos, qint64 n)
    {
        m_base = pos;
        m_size = 0;
        // At least 64 KiB per read; the caller's buffer only grows, so reusing it across files
        // avoids new allocations.
        const qint64 want = qMax(n, kReadSize);
        // The size fstat gave bounds the read, so a file read to its end
        // takes one call, not a second one that finds nothing more.
        const qint64 expected = qMin(want, m_fileSize - pos);
        if (m_buffer.size() < want)
            m_buffer.resize(want);
        while (m_size < expected) {
            // Interrupted reads are retried; an error or end of file stops the loop with whatever
            // was read.
            const ssize_t got = ::pread(m_fd, m_buffer.data() + m_size, size_t(want - m_size), pos + m_size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            m_size += got;
        }
        return m_size > 0;
    }

    int m_fd;
    qint64 m_fileSize;
    QByteArray &m_buffer;
    qint64 m_base = 0;
    qint64 m_size = 0;
};

} // namespace

std::optional<QByteArrayView> ReadRvfTextSection(int fd, qint64 fileSize, QByteArray &buffer)
{
    FileWindow file(fd, fileSize, buffer);
    qint64 pos = 0;
    // A line from pos; the view lasts until the next read.
    const auto readLine = [&]() -> std::optional<QByteArrayView> {
        // A line longer than the window or without a newline ends the walk; pos moves past the
        // newline.
        const QByteArrayView window = file.at(pos, kRvfMaxLineLength);
        const qsizetype eol = window.indexOf('\n');
        if (eol < 0)
            return std::nullopt;
        pos += eol + 1;
        return window.first(eol);
    };
    const std::optional<QByteArrayView> header = readLine();
    int version = 0;
    if (!header || ParseRvfHeaderLine(*header, version) != RvfContainer::NoError)
        return std::nullopt;
    while (true) {
        const std::optional<QByteArrayView> line = readLine();
        const std::optional<RvfSectionHeader> h = line ? ParseRvfSectionLine(*line) : std::nullopt;
        // Reaching the end line before a text section, or any unreadable line, gives nothing; no
        // partial result is returned.
        if (!h || h->name == kEndName)
            return std::nullopt;
        // Checking the declared length against the bytes left before reading keeps a bogus length
        // from growing the buffer beyond the file's size.
        if (h->length > fileSize - pos)
            return std::nullopt;
        if (h->name == kTextName) {
            const QByteArrayView data = file.at(pos, h->length);
            if (data.size() != h->length || Crc32(data) != h->crc)
                return std::nullopt;
            // The view points into buffer and is valid until the buffer is next changed.
            return data;
        }
        // The newline after a skipped payload is stepped over without being checked.
        pos += h->length + 1;
    }
}

std::optional<QString> ExtractRvfPlainTextFromFile(const QString &path)
{
    // Only a regular file: a named pipe under a note's name would block the
    // open, and the read, for ever.
    const RegularFile file = RegularFile::openForReading(path);
    if (!file.isOpen())
        return std::nullopt;
    QByteArray buffer;
    // buffer is local, so the view is turned into a QString before this function returns.
    const std::optional<QByteArrayView> text = ReadRvfTextSection(file.fd(), file.status().st_size, buffer);
    if (!text)
        return std::nullopt;
    return Utf8Text(*text);
}

} // namespace ov
