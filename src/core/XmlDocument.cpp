#include "core/XmlDocument.h"

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/TextCodec.h"
#include "core/XmlDateTime.h"

#include <QFileInfo>
#include <cstring>

namespace ov {

namespace {

// Text values must reach us as the raw bytes of the file (our own decoding
// rule decides between UTF-8 and the single-byte code page), so the parser
// converts no encoding and leaves line ends alone. Whitespace-only text is
// kept when it is the element's only content, so a value of blanks survives,
// while the indentation between elements is dropped.
constexpr unsigned kParseOptions
    = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata_single;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

QByteArray utf8(QAnyStringView text)
{
    return text.toString().toUtf8();
}

bool isAscii(const char *s)
{
    for (; *s; ++s) {
        if (static_cast<unsigned char>(*s) >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(const char *elementName, const QByteArray &wanted)
{
    if (isAscii(elementName) && isAscii(wanted.constData())) {
        qsizetype i = 0;
        for (; elementName[i] && i < wanted.size(); ++i) {
            if (asciiLower(elementName[i]) != asciiLower(wanted[i]))
                return false;
        }
        return elementName[i] == '\0' && i == wanted.size();
    }
    return QString::compare(DecodeText(elementName), QString::fromUtf8(wanted), Qt::CaseInsensitive) == 0;
}

pugi::xml_node findChild(pugi::xml_node parent, const QByteArray &wanted)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && sameName(c.name(), wanted))
            return c;
    }
    return {};
}

bool isTextNode(pugi::xml_node n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// The element's text and CDATA children joined, as raw bytes.
QByteArray rawText(pugi::xml_node element)
{
    QByteArray out;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        if (isTextNode(c))
            out += c.value();
    }
    return out;
}

bool isBlank(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

void appendEscaped(QByteArray &out, const char *s)
{
    for (; *s; ++s) {
        switch (*s) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += *s;
        }
    }
}

void appendStartTag(QByteArray &out, pugi::xml_node element)
{
    out += '<';
    out += element.name();
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        appendEscaped(out, a.value());
        out += '"';
    }
}

void appendIndent(QByteArray &out, int depth)
{
    out.append(2 * depth, ' ');
}

// Writes one top-level element and everything below it. Iterative, so a
// deeply nested file read from disk cannot exhaust the stack.
//
// An element holding both text and child elements is written on one line as
// it stands: line breaks and indentation added there would become part of
// its text when the file is read again.
void writeTree(QByteArray &out, pugi::xml_node top)
{
    pugi::xml_node node = top;
    int depth = 0;
    int inlineFrom = -1; // depth of the mixed-content element being written inline, -1 when none

    for (;;) {
        bool descend = false;
        const bool inlineMode = inlineFrom >= 0;
        if (node.type() == pugi::node_element) {
            bool hasElements = false;
            for (pugi::xml_node c = node.first_child(); c && !hasElements; c = c.next_sibling())
                hasElements = c.type() == pugi::node_element;

            if (!inlineMode)
                appendIndent(out, depth);
            appendStartTag(out, node);
            if (!hasElements) {
                const QByteArray text = rawText(node);
                if (text.isEmpty() && node != top) {
                    out += "/>";
                } else {
                    out += '>';
                    appendEscaped(out, text.constData());
                    out += "</";
                    out += node.name();
                    out += '>';
                }
                if (!inlineMode)
                    out += "\r\n";
            } else {
                out += '>';
                if (!inlineMode) {
                    if (!rawText(node).isEmpty())
                        inlineFrom = depth;
                    else
                        out += "\r\n";
                }
                descend = true;
            }
        } else if (isTextNode(node) && inlineMode) {
            appendEscaped(out, node.value());
        }
        // Text beside child elements outside inline mode is empty; other node
        // kinds (comments, instructions) are not kept by the parser.

        if (descend) {
            node = node.first_child();
            ++depth;
            continue;
        }
        for (;;) {
            if (node == top)
                return;
            if (pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            --depth;
            if (inlineFrom < 0)
                appendIndent(out, depth);
            out += "</";
            out += node.name();
            out += '>';
            if (inlineFrom == depth)
                inlineFrom = -1;
            if (inlineFrom < 0)
                out += "\r\n";
        }
    }
}

int parseInt(const QString &text, int defaultValue)
{
    const QString t = text.trimmed();
    QStringView hex;
    if (t.startsWith(u'$'))
        hex = QStringView(t).sliced(1);
    else if (t.startsWith(u"0x", Qt::CaseInsensitive))
        hex = QStringView(t).sliced(2);
    bool ok = false;
    if (!hex.isNull()) {
        if (hex.isEmpty() || hex.size() > 8 || hex.startsWith(u'+') || hex.startsWith(u'-'))
            return defaultValue;
        const uint value = hex.toUInt(&ok, 16);
        return ok ? static_cast<int>(value) : defaultValue;
    }
    const int value = t.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

} // namespace

// --- XmlNode -----------------------------------------------------------------

QString XmlNode::name() const
{
    return DecodeText(m_node.name());
}

XmlNode XmlNode::child(QAnyStringView name) const
{
    if (!m_node)
        return {};
    return XmlNode(findChild(m_node, utf8(name)));
}

QList<XmlNode> XmlNode::records() const
{
    QList<XmlNode> out;
    for (pugi::xml_node c = m_node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element)
            out.append(XmlNode(c));
    }
    return out;
}

QString XmlNode::text() const
{
    if (!m_node)
        return {};
    QByteArray raw = rawText(m_node);
    if (isBlank(raw)) {
        if (pugi::xml_node cdata = findChild(m_node, QByteArrayLiteral("cdata")))
            raw = rawText(cdata);
    }
    return DecodeText(raw);
}

QString XmlNode::readText(QAnyStringView name, const QString &defaultValue) const
{
    const XmlNode field = child(name);
    return field.isNull() ? defaultValue : field.text();
}

int XmlNode::readInt(QAnyStringView name, int defaultValue) const
{
    const XmlNode field = child(name);
    return field.isNull() ? defaultValue : parseInt(field.text(), defaultValue);
}

bool XmlNode::readBool(QAnyStringView name, bool defaultValue) const
{
    const XmlNode field = child(name);
    if (field.isNull())
        return defaultValue;
    const QString t = field.text();
    if (t.isEmpty())
        return defaultValue;
    switch (t.at(0).unicode()) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return defaultValue;
    }
}

QDateTime XmlNode::readDateTime(QAnyStringView name, const QDateTime &defaultValue) const
{
    const XmlNode field = child(name);
    return field.isNull() ? defaultValue : ParseXmlDateTime(field.text(), defaultValue);
}

XmlNode XmlNode::appendChild(QAnyStringView name)
{
    if (!m_node)
        return {};
    return XmlNode(m_node.append_child(utf8(name).constData()));
}

XmlNode XmlNode::fieldForWriting(QAnyStringView name)
{
    if (!m_node)
        return {};
    const QByteArray wanted = utf8(name);
    pugi::xml_node field = findChild(m_node, wanted);
    if (!field)
        return XmlNode(m_node.append_child(wanted.constData()));
    // A fresh element in the old one's place: one element per field name.
    while (pugi::xml_node c = field.first_child())
        field.remove_child(c);
    while (pugi::xml_attribute a = field.first_attribute())
        field.remove_attribute(a);
    field.set_name(wanted.constData());
    return XmlNode(field);
}

void XmlNode::writeText(QAnyStringView name, const QString &value)
{
    XmlNode field = fieldForWriting(name);
    if (field.isNull())
        return;
    QByteArray bytes = value.toUtf8();
    bytes.replace('\0', QByteArrayView()); // pugixml keeps zero-terminated strings
    if (!bytes.isEmpty())
        field.m_node.append_child(pugi::node_pcdata).set_value(bytes.constData());
}

void XmlNode::writeInt(QAnyStringView name, qint64 value)
{
    writeText(name, QString::number(value));
}

void XmlNode::writeBool(QAnyStringView name, bool value)
{
    writeText(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void XmlNode::writeDateTime(QAnyStringView name, const QDateTime &value)
{
    writeText(name, FormatXmlDateTime(value));
}

// --- XmlDocument -------------------------------------------------------------

XmlDocument::XmlDocument(QAnyStringView rootName)
{
    m_doc.append_child(utf8(rootName).constData());
}

void XmlDocument::addHeader()
{
    XmlNode r = root();
    if (r.isNull())
        return;
    XmlNode header = r.child(u"header");
    if (header.isNull())
        header = XmlNode(r.handle().prepend_child("header"));
    header.writeInt(u"version", 1);
}

bool XmlDocument::parse(QByteArrayView bytes)
{
    QByteArray converted;
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            converted = DecodeText(bytes).toUtf8();
            bytes = converted;
        }
    }
    // The parser stops at a NUL byte and may report success for what came
    // before it; a file holding one is damaged (or not text at all).
    if (!bytes.isEmpty() && std::memchr(bytes.data(), 0, bytes.size())) {
        m_doc.reset();
        return false;
    }
    const pugi::xml_parse_result result
        = m_doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!result || !m_doc.document_element()) {
        m_doc.reset();
        return false;
    }
    return true;
}

QByteArray XmlDocument::serialize() const
{
    QByteArray out(kDeclaration);
    for (pugi::xml_node c = m_doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element)
            writeTree(out, c);
    }
    return out;
}

// --- files -------------------------------------------------------------------

bool SaveXmlDocument(const XmlDocument &document, const QString &path, int generations)
{
    return SaveXmlDocument(document, path, generations, LinkRule::Follow);
}

bool SaveXmlDocument(const XmlDocument &document, const QString &path, int generations, LinkRule links)
{
    if (!WriteFileBytes(path, document.serialize(), true, links)) {
        ShowMessage(MessageKind::SystemInformation,
            QStringLiteral("Error: Could not save file: ") + ElideForMessage(path));
        return false;
    }
    RotateBackups(path, generations);
    return true;
}

bool LoadXmlDocument(XmlDocument &document, const QString &path)
{
    QByteArray bytes;
    FileOpenError error = FileOpenError::None;
    if (!ReadFileBytes(path, bytes, &error)) {
        // Only a missing file may read as "nothing yet": a store that exists
        // but cannot be read (or is a pipe or a device) must not load as
        // empty and be saved over later.
        if (error == FileOpenError::Missing && !QFileInfo(path).isSymLink())
            return true;
        document.clear();
        return false;
    }
    if (bytes.isEmpty())
        return true;
    return document.parse(bytes);
}

} // namespace ov
