/*
 * Parses JSON bytes into a flat vector of Items addressed by index (Node). A recursive descent
 * (value, array, object, string, number) pushes each finished node's index onto m_stack. When a
 * container closes, closeContainer moves its children from m_stack into m_children as one
 * contiguous run and records where that run starts. An array's elements therefore sit side by
 * side, and an object's keys and values alternate. Strings keep only an offset and byte count into
 * the input, and toString decodes them on demand, so the bytes given to parse must outlive the
 * tree.
 */
#include "documents/rvf/RvfJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace ov {

namespace {

// array() and object() check this limit. value() passes depth + 1, so the top-level container is
// at depth 1 and a 1,025th nested level is refused.
constexpr int kMaxNesting = 1024; // QJsonDocument's own limit

// One UTF-8 sequence at p (p < end) as QJsonDocument checks it: no overlong
// forms, no surrogates, nothing above U+10FFFF. Advances p; false when bad.
bool ScanUtf8(const uchar *&p, const uchar *end, char32_t &out)
{
    const uchar b = *p++;
    if (b < 0x80) {
        out = b;
        return true;
    }
    int more;
    char32_t c;
    char32_t min;
    // C0 and C1 leads could only form overlong 2-byte forms, and leads of F5 and above exceed
    // U+10FFFF, so both go to the final else.
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        // Example: E2 82 AC keeps 2 from the lead, then builds 0x82 and then 0x20AC, which passes
        // the 0x800 minimum.
        c = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        c = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        c = b & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    // A sequence cut off by the end of the buffer fails.
    if (end - p < more)
        return false;
    for (int i = 0; i < more; ++i) {
        const uchar n = *p++;
        if ((n & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (n & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), UTF-16 surrogate values, and F4
    // 90 80 80, which decodes to 0x110000.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    out = c;
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One escape sequence after its backslash; appends what it stands for.
// Unknown letters stand for themselves (QJsonDocument is as lenient).
bool ScanEscape(const char *&p, const char *end, QString *out)
{
    // A backslash that is the last byte fails.
    if (p >= end)
        return false;
    const uchar e = uchar(*p++);
    char16_t c;
    switch (e) {
    case 'b':
        c = 0x8;
        break;
    case 'f':
        c = 0xC;
        break;
    case 'n':
        c = 0xA;
        break;
    case 'r':
        c = 0xD;
        break;
    case 't':
        c = 0x9;
        break;
    case 'u': {
        if (end - p < 4)
            return false;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = HexValue(*p++);
            if (h < 0)
                return false;
            v = v * 16 + h;
        }
        c = char16_t(v);
        break;
    }
    default:
        c = e; // also '"', '\\' and '/'
        break;
    }
    // During parsing out is null and only validation and advancing happen; toString passes a
    // string to fill.
    if (out)
        out->append(QChar(c));
    return true;
}

} // namespace

bool RvfJson::parse(QByteArrayView json)
{
    // Every piece of state is reset, so one RvfJson can parse several inputs in turn.
    m_nodes.clear();
    m_children.clear();
    m_stack.clear();
    m_json = json;
    m_pos = 0;
    // Offsets are kept in 32 bits; no note's structure comes near that.
    bool ok = json.size() < std::numeric_limits<qint32>::max();
    if (ok) {
        // A UTF-8 byte order mark is skipped.
        if (json.size() > 3 && json.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        // If skipSpace returns false the input was only blanks, so it is refused.
        ok = skipSpace() && (json[m_pos] == '[' || json[m_pos] == '{');
        if (ok) {
            // A size-based guess made to limit regrowth; 300 bytes reserves 108 slots in each
            // vector.
            m_nodes.reserve(size_t(json.size() / 3) + 8);
            m_children.reserve(size_t(json.size() / 3) + 8);
            // The top container is the first node added, so root() can return 0.
            ok = value(0);
        }
        if (ok)
            ok = !skipSpace();
    }
    // m_stack is only scratch space for parsing. On failure the nodes are cleared too, so root()
    // returns kNone.
    m_stack.clear();
    m_stack.shrink_to_fit();
    if (!ok) {
        m_nodes.clear();
        m_children.clear();
    }
    return ok;
}

// Returns true at a non-blank byte and false at the end of input. Callers read false as "the input
// ended too early".
bool RvfJson::skipSpace()
{
    const char *d = m_json.data();
    while (m_pos < m_json.size()) {
        const char c = d[m_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return true;
        ++m_pos;
    }
    return false;
}

RvfJson::Node RvfJson::add(Type type)
{
    // push_back may reallocate m_nodes, so an Item reference taken before a call that adds a node
    // must not be used after it.
    m_nodes.push_back(Item());
    m_nodes.back().type = type;
    return Node(m_nodes.size() - 1);
}

// The children of n are the entries pushed since stackStart, since each nested container has
// already collapsed to one entry. For [1,[2,3]], the inner close moves nodes 3 and 4 to
// m_children[0..1]. The outer close then moves nodes 1 and 2 to m_children[2..3] and sets first =
// 2.
void RvfJson::closeContainer(Node n, size_t stackStart)
{
    m_nodes[size_t(n)].first = qint32(m_children.size());
    m_children.insert(m_children.end(), m_stack.begin() + qsizetype(stackStart), m_stack.end());
    m_stack.resize(stackStart);
}

// At the first byte of a value (not a blank).
bool RvfJson::value(int depth)
{
    const char *d = m_json.data();
    // Callers have made sure m_pos is in range through a true skipSpace.
    const char c = d[m_pos];
    switch (c) {
    case '[':
        return array(depth + 1);
    case '{':
        return object(depth + 1);
    case '"':
        return string();
    case 't':
    case 'f':
    case 'n': {
        const QByteArrayView word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        // `<=` refuses a literal that ends the input, since a closing bracket must still follow
        // it.
        if (m_json.size() - m_pos <= word.size() || m_json.sliced(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        const Node n = add(c == 'n' ? Null : Bool);
        // Bool keeps 1 or 0 in number; Null also gets 0.
        m_nodes[size_t(n)].number = c == 't' ? 1 : 0;
        m_stack.push_back(n);
        return true;
    }
    case ',':
    case ']':
    case '}':
        // A delimiter where a value should be: "[1,]" ends up here at ']' and is refused.
        return false;
    default:
        // Any other byte is tried as a number; a byte such as 'x' leaves the text empty and both
        // conversions fail.
        return number();
    }
}

bool RvfJson::array(int depth)
{
    if (depth > kMaxNesting)
        return false;
    ++m_pos; // '['
    const Node n = add(Array);
    const size_t stackStart = m_stack.size();
    if (!skipSpace())
        return false;
    // "[]" is handled here, because the loop below needs at least one value.
    if (m_json[m_pos] == ']') {
        ++m_pos;
    } else {
        for (;;) {
            if (!skipSpace() || !value(depth))
                return false;
            if (!skipSpace())
                return false;
            const char t = m_json[m_pos++];
            if (t == ']')
                break;
            if (t != ',')
                return false;
        }
    }
    // count comes from how much m_stack grew, and must be read before closeContainer shrinks it.
    m_nodes[size_t(n)].count = qint32(m_stack.size() - stackStart);
    closeContainer(n, stackStart);
    m_stack.push_back(n);
    return true;
}

bool RvfJson::object(int depth)
{
    if (depth > kMaxNesting)
        return false;
    ++m_pos; // '{'
    const Node n = add(Object);
    const size_t stackStart = m_stack.size();
    if (!skipSpace())
        return false;
    char t = m_json[m_pos++];
    while (t == '"') {
        // Steps back so string() starts at the opening quote.
        --m_pos;
        if (!string())
            return false;
        if (!skipSpace() || m_json[m_pos++] != ':')
            return false;
        if (!skipSpace() || !value(depth))
            return false;
        if (!skipSpace())
            return false;
        t = m_json[m_pos++];
        if (t != ',')
            break;
        if (!skipSpace())
            return false;
        t = m_json[m_pos++];
        // After a comma, the next byte must start another key. Any byte other than '"' or '}'
        // leaves the loop and fails the '}' check.
        if (t == '}')
            return false; // a comma before the end
    }
    if (t != '}')
        return false;
    // Keys and values are both pushed, so the member count is half the growth and the children
    // alternate key, value.
    m_nodes[size_t(n)].count = qint32((m_stack.size() - stackStart) / 2);
    closeContainer(n, stackStart);
    m_stack.push_back(n);
    return true;
}

// At the opening quote.
bool RvfJson::string()
{
    const char *d = m_json.data();
    const char *end = d + m_json.size();
    const qsizetype start = ++m_pos;
    bool plain = true;
    bool escaped = false;
    const char *p = d + start;
    // An escaped quote is consumed by ScanEscape, so the loop stops only at an unescaped quote or
    // at the end. Bytes below 0x80, control characters included, pass.
    while (p < end && *p != '"') {
        const uchar c = uchar(*p);
        if (c == '\\') {
            ++p;
            if (!ScanEscape(p, end, nullptr))
                return false;
            // plain marks ASCII without escapes; escaped lets toString use a direct UTF-8
            // conversion for strings that only have non-ASCII bytes.
            plain = false;
            escaped = true;
        } else if (c < 0x80) {
            ++p;
        } else {
            const uchar *u = reinterpret_cast<const uchar *>(p);
            char32_t ignored;
            if (!ScanUtf8(u, reinterpret_cast<const uchar *>(end), ignored))
                return false;
            p = reinterpret_cast<const char *>(u);
            plain = false;
        }
    }
    // The closing quote must not be the last byte: a string is always
    // followed by more of its container.
    if (end - p < 2)
        return false;
    const Node n = add(String);
    Item &item = m_nodes[size_t(n)];
    // The raw bytes between the quotes are kept: the content a\nb, with its escape, is stored as 4
    // bytes with plain false and escaped true.
    item.first = qint32(start);
    item.count = qint32(p - (d + start));
    item.plain = plain;
    item.escaped = escaped;
    m_pos = (p - d) + 1;
    m_stack.push_back(n);
    return true;
}

bool RvfJson::number()
{
    const char *d = m_json.data();
    const qsizetype size = m_json.size();
    const qsizetype start = m_pos;
    qsizetype p = m_pos;
    bool isInt = true;
    // The scan only finds where the number ends; the conversions below decide whether the text is
    // valid.
    if (p < size && d[p] == '-')
        ++p;
    if (p < size && d[p] == '0') {
        ++p;
    } else {
        while (p < size && d[p] >= '0' && d[p] <= '9')
            ++p;
    }
    if (p < size && d[p] == '.') {
        ++p;
        while (p < size && d[p] >= '0' && d[p] <= '9') {
            // A fraction keeps the number an integer only if it is all zeros: "2.0" keeps isInt,
            // "2.5" clears it.
            isInt = isInt && d[p] == '0';
            ++p;
        }
    }
    if (p < size && (d[p] == 'e' || d[p] == 'E')) {
        isInt = false;
        ++p;
        if (p < size && (d[p] == '-' || d[p] == '+'))
            ++p;
        while (p < size && d[p] >= '0' && d[p] <= '9')
            ++p;
    }
    // As with literals, a number cannot be the last byte of a valid container.
    if (p >= size)
        return false;
    const QByteArrayView text(d + start, p - start);
    double value = 0;
    qint64 integer = 0;
    bool ok = false;
    // Short plain integers (nearly all numbers here) are summed up directly;
    // the rest go through Qt's conversions, as QJsonDocument does.
    const bool negative = !text.isEmpty() && text[0] == '-';
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    // Up to 15 digits fit exactly both in qint64 and in a double. "-42" sums to 42 and becomes
    // -42; "2.0" fails here because of its '.'.
    if (!digits.isEmpty() && digits.size() <= 15) {
        qint64 v = 0;
        ok = true;
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (ok)
            integer = negative ? -v : v;
    }
    // Integers of 16 or more digits try toLongLong so that they stay exact; if that fails, the
    // text is read as a double.
    if (!ok && isInt)
        integer = text.toLongLong(&ok);
    const bool isInteger = ok;
    if (ok)
        value = double(integer);
    if (!ok) {
        value = text.toDouble(&ok);
        if (!ok)
            return false;
    }
    const Node n = add(Number);
    m_nodes[size_t(n)].number = value;
    m_nodes[size_t(n)].integer = integer;
    m_nodes[size_t(n)].isInteger = isInteger;
    m_pos = p;
    m_stack.push_back(n);
    return true;
}

RvfJson::Node RvfJson::member(Node object, QLatin1StringView key) const
{
    if (type(object) != Object)
        return kNone;
    const Item &o = m_nodes[size_t(object)];
    // Searches backwards so that the last of repeated keys wins; the key is at first + 2i and its
    // value at first + 2i + 1.
    for (qint32 i = o.count - 1; i >= 0; --i) {
        const Node k = m_children[size_t(o.first + 2 * i)];
        if (stringIs(k, key))
            return m_children[size_t(o.first + 2 * i + 1)];
    }
    return kNone;
}

bool RvfJson::stringIs(Node n, QLatin1StringView text) const
{
    if (type(n) != String)
        return false;
    const Item &s = m_nodes[size_t(n)];
    // A plain string's raw bytes can be compared as they are; any other string is decoded first.
    if (s.plain)
        return QLatin1StringView(m_json.data() + s.first, s.count) == text;
    return toString(n) == text;
}

QString RvfJson::toString(Node n) const
{
    if (type(n) != String)
        return QString();
    const Item &s = m_nodes[size_t(n)];
    const char *p = m_json.data() + s.first;
    const char *end = p + s.count;
    // Plain strings are ASCII, so Latin-1 decoding gives the same characters.
    if (s.plain)
        return QString::fromLatin1(p, s.count);
    if (!s.escaped)
        return QString::fromUtf8(p, s.count); // checked while parsing
    QString out;
    out.reserve(s.count);
    while (p < end) {
        if (*p == '\\') {
            ++p;
            // Return values are not checked because parse already accepted these bytes.
            ScanEscape(p, end, &out);
        } else {
            const uchar *u = reinterpret_cast<const uchar *>(p);
            char32_t c = 0;
            ScanUtf8(u, reinterpret_cast<const uchar *>(end), c);
            p = reinterpret_cast<const char *>(u);
            // Checked while parsing.
            if (QChar::requiresSurrogates(c)) {
                out.append(QChar(QChar::highSurrogate(c)));
                out.append(QChar(QChar::lowSurrogate(c)));
            } else {
                out.append(QChar(char16_t(c)));
            }
        }
    }
    return out;
}

QJsonValue RvfJson::toJsonValue(Node n) const
{
    switch (type(n)) {
    case Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case Null:
        return QJsonValue();
    case Bool:
        return QJsonValue(m_nodes[size_t(n)].number != 0);
    case Number: {
        // Whole numbers are integers in Qt's values too.
        if (m_nodes[size_t(n)].isInteger)
            return QJsonValue(m_nodes[size_t(n)].integer);
        const double d = m_nodes[size_t(n)].number;
        // Whole doubles within qint64 range also become integers; "1e3" becomes 1000.
        if (d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18)
            return QJsonValue(qint64(d));
        return QJsonValue(d);
    }
    case String:
        return QJsonValue(toString(n));
    case Array: {
        QJsonArray a;
        for (qsizetype i = 0; i < size(n); ++i)
            a.append(toJsonValue(at(n, i)));
        return a;
    }
    case Object:
        // An empty `without` keeps every member.
        return toJsonObject(n, QLatin1StringView());
    }
    return QJsonValue();
}

QJsonObject RvfJson::toJsonObject(Node object, QLatin1StringView without) const
{
    QJsonObject o;
    if (type(object) != Object)
        return o;
    const Item &item = m_nodes[size_t(object)];
    for (qint32 i = 0; i < item.count; ++i) {
        const QString key = toString(m_children[size_t(item.first + 2 * i)]);
        // An empty `without` excludes nothing, not even an empty key. QJsonObject::insert replaces
        // earlier values, so a repeated key keeps its last value, as with member().
        if (!without.isEmpty() && key == without)
            continue;
        o.insert(key, toJsonValue(m_children[size_t(item.first + 2 * i + 1)]));
    }
    return o;
}

} // namespace ov
