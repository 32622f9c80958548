// Any bytes as an XML store: parsing and every typed read of every record
// and field must survive, and the written form must be stable.
#include "FuzzCheck.h"
#include "core/XmlDateTime.h"
#include "core/XmlDocument.h"

#include <cstdint>

using namespace ov;

namespace {

QString asciiUpper(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

bool isAscii(const QString &s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

void checkText(const QString &text)
{
    // What a store writes it reads back; lone surrogates cannot be written as
    // UTF-8 and a leading U+FEFF reads as a byte-order mark.
    if (!text.isValidUtf16() || text.startsWith(QChar(0xFEFF)) || text.contains(QChar(0)))
        return;
    XmlDocument doc;
    doc.addContainer(u"c").appendChild(u"r").writeText(u"v", text);
    XmlDocument read;
    FUZZ_CHECK(read.parse(doc.serialize()));
    FUZZ_CHECK(read.container(u"c").child(u"r").readText(u"v") == text);
}

void checkField(const XmlNode &record, const XmlNode &field)
{
    const QString name = field.name();
    record.readText(name);
    record.readInt(name, 7);
    record.readBool(name, true);
    record.readDateTime(name);

    const QString text = field.text();
    const QDateTime dt = ParseXmlDateTime(text);
    if (text.isEmpty())
        FUZZ_CHECK(dt.isNull());
    else if (dt.isValid())
        FUZZ_CHECK(ParseXmlDateTime(FormatXmlDateTime(dt)) == dt);

    // The field is found by its own name, and by its name in other case.
    if (name.isValidUtf16()) {
        FUZZ_CHECK(!record.child(name).isNull());
        if (isAscii(name))
            FUZZ_CHECK(!record.child(asciiUpper(name)).isNull());
    }
    checkText(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    XmlDocument doc;
    if (!doc.parse(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)))) {
        FUZZ_CHECK(doc.root().isNull());
        return 0;
    }

    const XmlNode root = doc.root();
    FUZZ_CHECK(!root.isNull());
    doc.container(u"header").readInt(u"version");
    for (const XmlNode &container : root.records()) {
        container.text();
        for (const XmlNode &record : container.records()) {
            for (const XmlNode &field : record.records())
                checkField(record, field);
            record.readText(u"cdata");
        }
    }

    // The written form reads back and writes again unchanged.
    const QByteArray once = doc.serialize();
    XmlDocument again;
    FUZZ_CHECK(again.parse(once));
    FUZZ_CHECK(again.serialize() == once);
    return 0;
}
