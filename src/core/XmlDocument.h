#pragma once

#include "core/RegularFile.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <pugixml.hpp>

namespace ov {

// One element of an XmlDocument. A light handle: copy it freely; it stays
// valid while its document lives and the element is not replaced.
//
// Stored documents keep every value as the text of a child element ("field")
// of a record. Element names are compared without regard to letter case.
//
// A null node, such as a container missing from a file, reads as an empty
// element: it has no records and every field gives its default. Writing to a
// null node does nothing.
class XmlNode
{
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node node)
        : m_node(node.type() == pugi::node_element ? node : pugi::xml_node())
    { }

    bool isNull() const { return !m_node; }
    // The element name, decoded like a text value.
    QString name() const;
    pugi::xml_node handle() const { return m_node; }

    // --- reading ----------------------------------------------------------
    // The first child element whose name matches; null when there is none.
    XmlNode child(QAnyStringView name) const;
    // Every child element in document order, whatever its name.
    QList<XmlNode> records() const;
    // The element's own text value: its text and CDATA content, entities
    // resolved, decoded with DecodeText. When that text is blank and the
    // element holds a child element "cdata", the child's text instead.
    QString text() const;

    bool hasField(QAnyStringView name) const { return !child(name).isNull(); }
    // A missing field gives the default; an empty one gives an empty text.
    QString readText(QAnyStringView name, const QString &defaultValue = {}) const;
    // Decimal, or hexadecimal after "$" or "0x" (up to 8 digits, taken as a
    // 32-bit pattern, so "$FFFFFFFF" is -1). Anything else gives the default.
    int readInt(QAnyStringView name, int defaultValue = 0) const;
    // First character T/t/Y/y true, F/f/N/n false; anything else the default.
    bool readBool(QAnyStringView name, bool defaultValue = false) const;
    // The rules of ParseXmlDateTime; a missing or empty field gives the default.
    QDateTime readDateTime(QAnyStringView name, const QDateTime &defaultValue = {}) const;

    // --- writing ----------------------------------------------------------
    // Appends a new child element (a container or a record).
    XmlNode appendChild(QAnyStringView name);
    // Each write replaces the field's existing element (matched case-blind)
    // in place, or appends one. An empty text gives an empty element.
    // U+0000 cannot be stored in an XML text and is left out.
    void writeText(QAnyStringView name, const QString &value);
    void writeInt(QAnyStringView name, qint64 value);
    void writeBool(QAnyStringView name, bool value); // "True" / "False"
    // The form of FormatXmlDateTime; an invalid value gives an empty element.
    void writeDateTime(QAnyStringView name, const QDateTime &value);

private:
    XmlNode fieldForWriting(QAnyStringView name);

    pugi::xml_node m_node;
};

// The document of one XML store: "root" holding "header" and the store's
// containers. Reading takes the raw bytes of each text value and decodes them
// with our own rule; writing always produces the readable text form:
// declaration line, two-space indentation, CR LF after every line.
class XmlDocument
{
public:
    // A new document: declaration version "1.0", encoding "UTF-8", and an
    // empty document element of the given name.
    explicit XmlDocument(QAnyStringView rootName = u"root");
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;
    // Moving keeps the handles of the elements valid; the moved-from
    // document is left empty.
    XmlDocument(XmlDocument &&) = default;
    XmlDocument &operator=(XmlDocument &&) = default;

    // The document element; null after clear() or a failed parse.
    XmlNode root() const { return XmlNode(m_doc.document_element()); }
    // "header" holding "version" = 1 as the first child of the root.
    void addHeader();
    // The root's child of that name; a missing container reads as empty.
    XmlNode container(QAnyStringView name) const { return root().child(name); }
    XmlNode addContainer(QAnyStringView name) { return root().appendChild(name); }

    // Removes everything, the document element included.
    void clear() { m_doc.reset(); }
    // Replaces the content with the parsed bytes. Malformed input (including
    // any NUL byte) gives false and leaves the document empty. A file that
    // starts with a UTF-16 byte-order mark is converted to UTF-8 first.
    bool parse(QByteArrayView bytes);
    // The readable text form, byte for byte as it is saved.
    QByteArray serialize() const;

private:
    pugi::xml_document m_doc;
};

// Serialises the document, writes it and, when that worked, rotates the
// backup generations so that "_bak" holds a copy of what was just written.
// A failed write shows "Error: Could not save file: " + path and leaves the
// generations alone.
bool SaveXmlDocument(const XmlDocument &document, const QString &path, int generations);
// The same with the rule for a link under the name (see WriteFileBytes).
bool SaveXmlDocument(const XmlDocument &document, const QString &path, int generations, LinkRule links);

// A missing or empty file gives true with the document unchanged. A file that
// exists but cannot be read, or does not parse, gives false; the document is
// then empty, so nothing half-read is used.
bool LoadXmlDocument(XmlDocument &document, const QString &path);

} // namespace ov
