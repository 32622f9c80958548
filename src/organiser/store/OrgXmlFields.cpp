#include "organiser/store/OrgXmlFields.h"

#include "core/FileOps.h"
#include "core/XmlDateTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstring>
#include <pugixml.hpp>

namespace ov::orgxml {

void WriteDateTime(XmlNode record, QAnyStringView name, OrgDateTime value)
{
    QDate date = OrgToDate(value);
    QTime time = OrgToTime(value);
    if (!date.isValid() || !time.isValid()) {
        date = OrgToDate(0);
        time = QTime(0, 0);
    }
    // A UTC value carries the wall-clock fields unchanged into the text.
    record.writeText(name, FormatXmlDateTime(QDateTime(date, time, Qt::UTC)));
}

OrgDateTime ReadDateTime(const XmlNode &record, QAnyStringView name, OrgDateTime defaultValue)
{
    const XmlNode field = record.child(name);
    if (field.isNull())
        return defaultValue;
    const QString text = field.text();
    if (text.isEmpty())
        return defaultValue;
    // The parsed value is local time and may name a moment the zone skips
    // (then it is not valid as a QDateTime), but its date and time fields
    // hold what the file says.
    const QDateTime parsed = ParseXmlDateTime(text);
    return OrgEncode(parsed.date(), parsed.time());
}

void WriteColor(XmlNode record, QAnyStringView name, ColorValue value)
{
    record.writeText(name, EncodeOrgColor(value));
}

ColorValue ReadColor(const XmlNode &record, QAnyStringView name, ColorValue defaultValue)
{
    const XmlNode field = record.child(name);
    if (field.isNull())
        return defaultValue;
    return DecodeOrgColor(field.text()).value_or(defaultValue);
}

namespace {

bool isBlank(const char *text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    }
    return true;
}

// Well-formed XML that holds no element at all: a declaration, processing
// instructions, comments, a document type and blanks, nothing else.
bool holdsNoElement(QByteArrayView bytes)
{
    if (std::memchr(bytes.data(), 0, static_cast<size_t>(bytes.size())))
        return false;
    pugi::xml_document probe;
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi
        | pugi::parse_comments | pugi::parse_doctype | pugi::parse_fragment | pugi::parse_ws_pcdata;
    if (!probe.load_buffer(bytes.data(), static_cast<size_t>(bytes.size()), options, pugi::encoding_auto))
        return false;
    for (pugi::xml_node n = probe.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
        case pugi::node_declaration:
        case pugi::node_pi:
        case pugi::node_comment:
        case pugi::node_doctype:
            break;
        case pugi::node_pcdata:
            if (!isBlank(n.value()))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseStoreBytes(XmlDocument &document, QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        document.clear();
        return true;
    }
    if (document.parse(bytes))
        return true;
    return holdsNoElement(bytes);
}

bool LoadStoreDocument(XmlDocument &document, const QString &path, QByteArray *bytesRead)
{
    QByteArray bytes;
    const bool read = ReadFileBytes(path, bytes);
    if (bytesRead)
        *bytesRead = bytes;
    if (!read) {
        document.clear();
        // Only a missing file reads as "nothing yet"; one that is there but
        // cannot be read must not load as empty and be saved over later.
        return !QFileInfo::exists(path);
    }
    return ParseStoreBytes(document, bytes);
}

} // namespace ov::orgxml
