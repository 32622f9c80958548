/*
 * Tests for the in-memory XmlDocument and its XmlNode handles, with no file access except the
 * fixture helper. They pin down the exact bytes serialize() writes: an encoding declaration, CRLF
 * line ends, two-space indents, empty elements closed as "<x/>" except the root, and escaped text.
 * They check that parse reads the same form back unchanged. Other tests cover typed field reads
 * and writes (text, int, bool, date-time), name lookup without regard to case, writes and reads
 * through null handles, rejection of malformed input with an emptied document, and nesting too
 * deep for recursion.
 */
#include "core/XmlDocument.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Ends every line with CRLF, the last one included, to match serialize(); for example,
// lines({"a","b"}) gives "a\r\nb\r\n".
QByteArray lines(std::initializer_list<const char *> ls)
{
    QByteArray out;
    for (const char *l : ls) {
        out += l;
        out += "\r\n";
    }
    return out;
}

QByteArray fixture(const char *name)
{
    // Returns an empty array when the file cannot be opened, so callers assert non-empty to tell a
    // missing fixture apart from a mismatch.
    QFile f(QStringLiteral(OV_TEST_DATA_DIR "/xml/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A document whose single record "r" in container "c" holds the given XML
// fragment as its content.
QByteArray recordXml(const QByteArray &fields)
{
    // For example, "<v>1</v>" becomes "<root><c><r><v>1</v></r></c></root>", with no declaration
    // line.
    return "<root><c><r>" + fields + "</r></c></root>";
}

XmlNode parsedRecord(XmlDocument &doc, const QByteArray &fields)
{
    // Uses EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The document is the caller's, so the returned handle refers to a tree that
    // the caller keeps.
    EXPECT_TRUE(doc.parse(recordXml(fields))) << fields.constData();
    return doc.container(u"c").child(u"r");
}

// --- the byte form -------------------------------------------------------------

TEST(XmlDocument, folderIndexExample_isWrittenByteForByte)
{
    XmlDocument doc;
    doc.addHeader();
    XmlNode body = doc.addContainer(u"body");
    XmlNode node = body.appendChild(u"node");
    node.writeText(u"type", QStringLiteral("folder"));
    node.writeText(u"name", QStringLiteral("$:\\Notizen\\Bücher & Hefte\\Bücher & Hefte"));
    node.writeText(u"color", QStringLiteral("FF0000"));

    const QByteArray expected = fixture("folder_index.cfg");
    ASSERT_FALSE(expected.isEmpty());
    // serialize() must match the stored fixture byte for byte, escaping, indent and line ends
    // included.
    EXPECT_EQ(doc.serialize(), expected);
}

TEST(XmlDocument, folderIndexExample_readsBackAndRewritesUnchanged)
{
    const QByteArray bytes = fixture("folder_index.cfg");
    XmlDocument doc;
    ASSERT_TRUE(doc.parse(bytes));
    EXPECT_EQ(doc.root().name(), QStringLiteral("root"));
    EXPECT_EQ(doc.container(u"header").readInt(u"version"), 1);
    const QList<XmlNode> nodes = doc.container(u"body").records();
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes[0].readText(u"type"), QStringLiteral("folder"));
    EXPECT_EQ(nodes[0].readText(u"name"), QStringLiteral("$:\\Notizen\\Bücher & Hefte\\Bücher & Hefte"));
    EXPECT_EQ(nodes[0].readText(u"color"), QStringLiteral("FF0000"));
    EXPECT_FALSE(nodes[0].readBool(u"Expanded"));
    // The fixture is already in the written form, so parsing it and writing it again must
    // reproduce every byte.
    EXPECT_EQ(doc.serialize(), bytes);
}

struct LayoutCase
{
    const char *name;
    // Fills a default-constructed document. The case name also becomes the gtest test name through
    // the lambda at the end of the instantiation.
    std::function<void(XmlDocument &)> build;
    QByteArray expected;
};

// Lets gtest print the case name instead of dumping the struct's bytes in failure messages.
void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class XmlLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(XmlLayoutTest, writesTheReadableForm)
{
    XmlDocument doc;
    GetParam().build(doc);
    const QByteArray out = doc.serialize();
    EXPECT_EQ(out, GetParam().expected);
    // The form is stable: reading it and writing again changes nothing.
    XmlDocument again;
    ASSERT_TRUE(again.parse(out));
    // A second pass over the written form must give the same bytes, so loading and saving never
    // drifts.
    EXPECT_EQ(again.serialize(), out);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlLayoutTest,
    ::testing::Values(
        // The root is never shortened to an empty-element tag.
        LayoutCase { "emptyRootKeepsStartAndEndTag", [](XmlDocument &) {},
            lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root></root>" }) },
        LayoutCase { "emptyContainerIsShortenedWithoutBlank",
            [](XmlDocument &d) {
                d.addHeader();
                d.addContainer(u"body");
            },
            lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <header>",
                "    <version>1</version>", "  </header>", "  <body/>", "</root>" }) },
        LayoutCase { "emptyTextIsAnEmptyElement",
            [](XmlDocument &d) {
                XmlNode item = d.addContainer(u"todo").appendChild(u"item");
                // A null QString writes an empty element "<subject/>". Booleans are written as
                // "False"/"True", and negative numbers are written with a minus sign.
                item.writeText(u"subject", QString());
                item.writeBool(u"done", false);
                item.writeInt(u"completion", -5);
            },
            lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <todo>", "    <item>",
                "      <subject/>", "      <done>False</done>", "      <completion>-5</completion>",
                "    </item>", "  </todo>", "</root>" }) },
        LayoutCase { "fiveCharactersAreEscaped",
            [](XmlDocument &d) { d.addContainer(u"a").writeText(u"t", QStringLiteral("<&>\"'")); },
            lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <a>",
                "    <t>&lt;&amp;&gt;&quot;&apos;</t>", "  </a>", "</root>" }) },
        LayoutCase { "lineBreaksInsideAValueStayRaw",
            [](XmlDocument &d) { d.addContainer(u"a").writeText(u"memo", QStringLiteral("1\r\n2\n3")); },
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <a>\r\n"
                       "    <memo>1\r\n2\n3</memo>\r\n  </a>\r\n</root>\r\n") },
        // Text beside child elements is written inline: added indentation
        // would otherwise become part of the text at the next read.
        LayoutCase { "mixedContentStaysOnOneLine",
            [](XmlDocument &d) {
                XmlNode a = d.addContainer(u"a");
                a.writeText(u"m", QStringLiteral("x"));
                // Fetches the element that writeText created, so that appending children to it
                // gives text mixed with elements.
                XmlNode m = a.child(u"m");
                m.appendChild(u"b").appendChild(u"c");
                a.appendChild(u"after");
            },
            lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <a>",
                "    <m>x<b><c/></b></m>", "    <after/>", "  </a>", "</root>" }) },
        LayoutCase { "otherRootName", [](XmlDocument &d) { d.root().appendChild(u"x"); },
            lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <x/>", "</root>" }) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XmlDocument, rootNameIsChosenByTheCaller)
{
    // The constructor argument names the root element, and an empty root is written with both
    // tags.
    XmlDocument doc(u"diagram");
    EXPECT_EQ(
        doc.serialize(), lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<diagram></diagram>" }));
}

TEST(XmlDocument, headerIsTheFirstChildAndWrittenOnce)
{
    XmlDocument doc;
    doc.addContainer(u"body");
    // The header is inserted before the existing "body", and the second call adds nothing, so the
    // root has two children and the header has one field.
    doc.addHeader();
    doc.addHeader();
    const QList<XmlNode> top = doc.root().records();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0].name(), QStringLiteral("header"));
    EXPECT_EQ(top[0].records().size(), 1);
    EXPECT_EQ(top[0].readText(u"version"), QStringLiteral("1"));
}

TEST(XmlDocument, movingKeepsContentAndNodeHandles)
{
    XmlDocument doc;
    XmlNode body = doc.addContainer(u"body");
    body.appendChild(u"node").writeText(u"type", QStringLiteral("note"));
    const QByteArray before = doc.serialize();
    XmlDocument moved(std::move(doc));
    // This handle was taken before the move, yet it adds to the moved-to document, which then
    // holds two nodes.
    body.appendChild(u"node");
    EXPECT_EQ(moved.container(u"body").records().size(), 2);
    XmlDocument assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.container(u"body").child(u"node").readText(u"type"), QStringLiteral("note"));
    EXPECT_TRUE(
        moved.root()
            .isNull()); // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
    // The document differs from "before" by the node added through the old handle after the move.
    EXPECT_NE(assigned.serialize(), before);
}

TEST(XmlDocument, attributesOfAReadFileAreKeptAndEscaped)
{
    XmlDocument doc;
    // A single-quoted attribute is written back double-quoted, and '&' and '<' in attribute values
    // stay escaped.
    ASSERT_TRUE(doc.parse("<root a=\"x&amp;y\"><b c='&lt;1'/></root>"));
    EXPECT_EQ(doc.serialize(),
        lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root a=\"x&amp;y\">", "  <b c=\"&lt;1\"/>",
            "</root>" }));
}

// --- text values ---------------------------------------------------------------

class XmlTextRoundTripTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(XmlTextRoundTripTest, readsBackWhatWasWritten)
{
    XmlDocument doc;
    // The reader is given the default "default", so a written null or empty value must read back
    // as empty rather than as missing. The values cover escapable characters, "]]>", non-BMP text,
    // mixed line ends and strings made only of blanks.
    doc.addContainer(u"c").appendChild(u"r").writeText(u"v", GetParam());
    XmlDocument read;
    ASSERT_TRUE(read.parse(doc.serialize()));
    EXPECT_EQ(read.container(u"c").child(u"r").readText(u"v", QStringLiteral("default")), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Values, XmlTextRoundTripTest,
    ::testing::Values(QStringLiteral("Tom & Jerry < Spike"), QStringLiteral("a>b \"q\" 'a'"),
        QStringLiteral("&amp; stays literal"), QStringLiteral("]]>"), QStringLiteral("Grüße, 5 € – ✓ 😀"),
        QStringLiteral("l1\r\nl2\nl3\rl4"), QStringLiteral("  padded  "), QStringLiteral(" "),
        QStringLiteral("\t"), QString()));

TEST(XmlDocument, nulCharactersAreLeftOutOfWrittenText)
{
    XmlDocument doc;
    XmlNode r = doc.addContainer(u"c").appendChild(u"r");
    // Builds "a", NUL, "b" with an explicit length, because a literal alone would stop at the NUL.
    // Only "ab" must come back.
    r.writeText(u"v", QString::fromUtf16(u"a\0b", 3));
    XmlDocument read;
    ASSERT_TRUE(read.parse(doc.serialize()));
    EXPECT_EQ(read.container(u"c").child(u"r").readText(u"v"), QStringLiteral("ab"));
}

struct ReadCase
{
    const char *name;
    // Raw XML placed inside record "r"; the value read is field "v".
    QByteArray fields; // content of the record
    QString expected; // readText("v", "default")
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class XmlReadTextTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(XmlReadTextTest, decodesTheRawValue)
{
    XmlDocument doc;
    const XmlNode r = parsedRecord(doc, GetParam().fields);
    EXPECT_EQ(r.readText(u"v", QStringLiteral("default")), GetParam().expected);
}

// Cases that set the reading rules: a missing field gives the default, an empty element gives
// empty text, and windows-1252 bytes decode as a fallback. A "cdata" child, matched without regard
// to case, supplies the text only when the field has no text of its own other than blanks. Any
// other child gives empty text. Field names match without regard to case, and the first matching
// element wins.
INSTANTIATE_TEST_SUITE_P(Cases, XmlReadTextTest,
    ::testing::Values(ReadCase { "missingGivesDefault", "<w>x</w>", QStringLiteral("default") },
        ReadCase { "emptyElementGivesEmpty", "<v/>", QString() },
        ReadCase { "utf8", "<v>Gr\xC3\xBC\xC3\x9F</v>", QStringLiteral("Grüß") },
        ReadCase { "windows1252", "<v>Gr\xFC\xDF 5 \x80</v>", QStringLiteral("Grüß 5 €") },
        ReadCase { "entities", "<v>&amp;&lt;&gt;&quot;&apos;</v>", QStringLiteral("&<>\"'") },
        ReadCase { "characterReference", "<v>caf&#233;</v>", QStringLiteral("café") },
        ReadCase { "unknownEntityStaysLiteral", "<v>&nbsp;</v>", QStringLiteral("&nbsp;") },
        ReadCase { "cdataSection", "<v><![CDATA[<b>&amp;</b>]]></v>", QStringLiteral("<b>&amp;</b>") },
        ReadCase { "textAroundCdataSection", "<v>a<![CDATA[<]]>b</v>", QStringLiteral("a<b") },
        ReadCase { "crLfKept", "<v>1\r\n2</v>", QStringLiteral("1\r\n2") },
        ReadCase { "blanksAloneKept", "<v>  </v>", QStringLiteral("  ") },
        ReadCase { "blankWithCdataChild", "<v>\r\n  <cdata>inner &amp; text</cdata>\r\n</v>",
            QStringLiteral("inner & text") },
        ReadCase {
            "blankSectionBesideCdataChild", "<v><![CDATA[ ]]><cdata>x</cdata></v>", QStringLiteral("x") },
        ReadCase { "cdataChildNameCaseBlind", "<v><CData>x</CData></v>", QStringLiteral("x") },
        ReadCase {
            "cdataChildHoldingSection", "<v><cdata><![CDATA[a<b]]></cdata></v>", QStringLiteral("a<b") },
        ReadCase { "cdataChildIgnoredBesideText", "<v>own<cdata>x</cdata></v>", QStringLiteral("own") },
        ReadCase { "otherChildIsNoText", "<v><x>1</x></v>", QString() },
        ReadCase { "fieldNameCaseBlind", "<V>upper</V>", QStringLiteral("upper") },
        ReadCase { "firstOfTwoWins", "<v>1</v><V>2</V>", QStringLiteral("1") }),
    [](const auto &info) { return std::string(info.param.name); });

// --- typed values ------------------------------------------------------------

struct IntCase
{
    const char *text;
    // A result of 77 means the conversion failed and the default came back.
    int expected; // with default 77
};

TEST(XmlDocument, integerConversions)
{
    // A "$" prefix reads hex as 32 bits, so "$FFFFFFFF" gives -1 and "$123456789" does not fit.
    // Surrounding blanks and "+" are accepted. A decimal above 2147483647 fails, and so does any
    // trailing junk.
    const IntCase cases[] = {
        { "42", 42 },
        { "-7", -7 },
        { " 12 ", 12 },
        { "+3", 3 },
        { "$FF", 255 },
        { "$0000FF00", 65280 },
        { "$FFFFFFFF", -1 },
        { "0x10", 16 },
        { "", 77 },
        { "abc", 77 },
        { "1.5", 77 },
        { "12a", 77 },
        { "2147483647", 2147483647 },
        { "2147483648", 77 },
        { "$123456789", 77 },
        { "$", 77 },
        { "$-1", 77 },
        { "$G", 77 },
    };
    for (const IntCase &c : cases) {
        XmlDocument doc;
        const XmlNode r = parsedRecord(doc, QByteArray("<v>") + c.text + "</v>");
        EXPECT_EQ(r.readInt(u"v", 77), c.expected) << "text: \"" << c.text << '"';
    }
    XmlDocument doc;
    // An empty record has no field "v", so the default comes back.
    EXPECT_EQ(parsedRecord(doc, "").readInt(u"v", 77), 77);
}

TEST(XmlDocument, integerWriteReadsBack)
{
    XmlDocument doc;
    XmlNode r = doc.addContainer(u"c").appendChild(u"r");
    // Writing the same field again replaces its element, so the record keeps one child while the
    // value spans the whole int32 range.
    for (qint64 v : { qint64(0), qint64(-1), qint64(2147483647), qint64(-2147483647 - 1) }) {
        r.writeInt(u"v", v);
        EXPECT_EQ(r.readInt(u"v", 5), v);
    }
    EXPECT_EQ(r.records().size(), 1);
}

TEST(XmlDocument, booleanByFirstCharacter)
{
    struct Case
    {
        const char *text;
        // Encodes the expectation so that one table can be run against both defaults.
        int expected; // 1 true, 0 false, -1 the default
    };
    // Only the first character counts, without regard to case: T/Y read true and F/N read false.
    // Digits, empty text and a leading blank fall back to the default.
    const Case cases[] = {
        { "True", 1 },
        { "true", 1 },
        { "Y", 1 },
        { "yes", 1 },
        { "False", 0 },
        { "f", 0 },
        { "No", 0 },
        { "n", 0 },
        { "1", -1 },
        { "0", -1 },
        { "", -1 },
        { " True", -1 },
        { "x", -1 },
    };
    for (const Case &c : cases) {
        XmlDocument doc;
        const XmlNode r = parsedRecord(doc, QByteArray("<v>") + c.text + "</v>");
        for (bool def : { false, true }) {
            // Each case is checked with both defaults, so a read that just returns the default
            // cannot pass by chance.
            const bool expected = c.expected < 0 ? def : c.expected == 1;
            EXPECT_EQ(r.readBool(u"v", def), expected) << "text: \"" << c.text << "\" default " << def;
        }
    }
    XmlDocument doc;
    XmlNode r = doc.addContainer(u"c").appendChild(u"r");
    r.writeBool(u"v", true);
    EXPECT_EQ(r.readText(u"v"), QStringLiteral("True"));
    r.writeBool(u"v", false);
    EXPECT_EQ(r.readText(u"v"), QStringLiteral("False"));
}

TEST(XmlDocument, dateTimeFieldRoundTrips)
{
    // Includes milliseconds and an exact midnight, the two cases where the written form could lose
    // or add detail.
    const QDateTime values[] = {
        QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
        QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)),
    };
    for (const QDateTime &v : values) {
        XmlDocument doc;
        doc.addContainer(u"c").appendChild(u"r").writeDateTime(u"d", v);
        XmlDocument read;
        ASSERT_TRUE(read.parse(doc.serialize()));
        EXPECT_EQ(read.container(u"c").child(u"r").readDateTime(u"d"), v) << doc.serialize().constData();
    }
    XmlDocument doc;
    XmlNode r = doc.addContainer(u"c").appendChild(u"r");
    r.writeDateTime(u"d", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // An exact midnight is written as the date alone.
    EXPECT_EQ(r.readText(u"d"), QStringLiteral("2024-03-05"));
    const QDateTime def(QDate(1990, 1, 1), QTime(1, 2));
    EXPECT_EQ(r.readDateTime(u"missing", def), def);
    r.writeText(u"d", QString());
    EXPECT_EQ(r.readDateTime(u"d", def), def);
    // Empty text reads as the default, and without a default it reads as an invalid QDateTime.
    EXPECT_FALSE(r.readDateTime(u"d").isValid());
}

// --- structure -----------------------------------------------------------------

TEST(XmlDocument, namesAreFoundWithoutRegardToCase)
{
    XmlDocument doc;
    // Every name here differs in case from the names that are looked up.
    ASSERT_TRUE(doc.parse("<ROOT><Header><Version>1</Version></Header>"
                          "<Body><Node><TYPE>note</TYPE></Node></Body></ROOT>"));
    EXPECT_EQ(doc.container(u"header").readInt(u"version"), 1);
    const QList<XmlNode> nodes = doc.container(u"body").records();
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes[0].readText(u"type"), QStringLiteral("note"));
}

TEST(XmlDocument, nonAsciiNamesCompareCaseBlind)
{
    XmlDocument doc;
    // The literal is split after "\x9C" because a C++ hex escape takes all the hex digits that
    // follow, and "b" and "e" are hex digits.
    ASSERT_TRUE(doc.parse("<root><\xC3\x9C"
                          "ber>x</\xC3\x9C"
                          "ber></root>"));
    EXPECT_EQ(doc.root().readText(u"über"), QStringLiteral("x"));
    // Case folding applies to non-ASCII letters, but an accented letter does not match its plain
    // form.
    EXPECT_TRUE(doc.root().child(u"uber").isNull());
}

TEST(XmlDocument, missingContainerReadsAsEmpty)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.parse("<root><header><version>1</version></header></root>"));
    XmlNode body = doc.container(u"body");
    // The missing container is a null handle whose reads give the defaults and whose child lookups
    // stay null.
    EXPECT_TRUE(body.isNull());
    EXPECT_TRUE(body.records().isEmpty());
    EXPECT_EQ(body.readText(u"x", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(body.readInt(u"x", 3), 3);
    EXPECT_TRUE(body.child(u"node").child(u"type").isNull());
    // Writing through a missing container changes nothing.
    const QByteArray before = doc.serialize();
    // Writes through a null handle are ignored and leave the serialized bytes unchanged.
    body.appendChild(u"node").writeText(u"type", QStringLiteral("note"));
    body.writeText(u"x", QStringLiteral("y"));
    EXPECT_EQ(doc.serialize(), before);
}

TEST(XmlDocument, recordsAreAllChildElementsInDocumentOrder)
{
    XmlDocument doc;
    // Records are all the element children, whatever their names. Text and CDATA between them are
    // skipped.
    ASSERT_TRUE(
        doc.parse("<root><todo><item><subject>a</subject></item>text<Other><subject>b</subject></Other>"
                  "<![CDATA[x]]><item><subject>c</subject></item></todo></root>"));
    QStringList subjects;
    for (const XmlNode &r : doc.container(u"todo").records())
        subjects << r.readText(u"subject");
    EXPECT_EQ(subjects, QStringList({ "a", "b", "c" }));
}

TEST(XmlDocument, writingAFieldReplacesItsElementInPlace)
{
    XmlDocument doc;
    // The field matches "Subject" without regard to case and is replaced where it stands under the
    // name given. Its attribute and its "cdata" child are not written back, and an unknown field
    // goes at the end.
    ASSERT_TRUE(doc.parse(
        "<root><c><r><a>1</a><Subject attr=\"z\">old<cdata>x</cdata></Subject><b>2</b></r></c></root>"));
    XmlNode r = doc.container(u"c").child(u"r");
    r.writeText(u"subject", QStringLiteral("new"));
    r.writeText(u"b", QStringLiteral("3"));
    r.writeText(u"added", QStringLiteral("4"));
    EXPECT_EQ(doc.serialize(),
        lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<root>", "  <c>", "    <r>", "      <a>1</a>",
            "      <subject>new</subject>", "      <b>3</b>", "      <added>4</added>", "    </r>", "  </c>",
            "</root>" }));
}

TEST(XmlDocument, recordsAreAlwaysAppended)
{
    XmlDocument doc;
    XmlNode body = doc.addContainer(u"body");
    body.appendChild(u"node").writeText(u"name", QStringLiteral("1"));
    body.appendChild(u"node").writeText(u"name", QStringLiteral("2"));
    const QList<XmlNode> nodes = doc.container(u"body").records();
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[1].readText(u"name"), QStringLiteral("2"));
}

// --- parsing -----------------------------------------------------------------

TEST(XmlDocument, malformedInputGivesFalseAndAnEmptyDocument)
{
    // Each entry must fail to parse. The entries with NULs are built with an explicit length so
    // that the NUL bytes are part of the input.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("   \r\n"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"),
        QByteArray("<root><body><node>"),
        QByteArray("<root><a>x</b></root>"),
        QByteArray("<root><a>x</a>"),
        QByteArray("<root><a x=></a></root>"),
        QByteArray("just text"),
        QByteArray("<root><a>x\0y</a></root>", 24),
        QByteArray("<root/>\0\0\0", 10),
        QByteArray(512, '\0'),
        QByteArray("<!DOCTYPE x [<!ENTITY e 'v'"),
    };
    for (const QByteArray &bytes : cases) {
        XmlDocument doc;
        doc.addHeader();
        // A successful parse first, so a half-parsed second one would show.
        ASSERT_TRUE(doc.parse("<root><body><node><type>folder</type></node></body></root>"));
        EXPECT_FALSE(doc.parse(bytes)) << bytes.toPercentEncoding().constData();
        EXPECT_TRUE(doc.root().isNull());
        EXPECT_TRUE(doc.container(u"body").records().isEmpty());
        // With no root, serialize() writes only the declaration line.
        EXPECT_EQ(doc.serialize(), lines({ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" }));
    }
}

TEST(XmlDocument, byteOrderMarksAreHonoured)
{
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                       "<root><body><node><name>Grüße € 😀</name></node></body></root>\r\n");
    // Builds UTF-16 little- and big-endian bytes by hand, each led by its byte-order mark.
    // Characters outside the BMP are already two QChar surrogates, and each surrogate is written
    // as two bytes.
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (QChar ch : xml) {
        const char16_t u = ch.unicode();
        le += char(u & 0xFF);
        le += char(u >> 8);
        be += char(u >> 8);
        be += char(u & 0xFF);
    }
    const QByteArray utf8Bom = "\xEF\xBB\xBF" + xml.toUtf8();
    for (const QByteArray &bytes : { le, be, utf8Bom }) {
        XmlDocument doc;
        ASSERT_TRUE(doc.parse(bytes)) << bytes.left(4).toHex().constData();
        EXPECT_EQ(doc.container(u"body").child(u"node").readText(u"name"), QStringLiteral("Grüße € 😀"));
        // Whatever came in, what goes out is UTF-8 without a mark.
        EXPECT_TRUE(doc.serialize().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>"));
    }
    // UTF-16 without a mark holds NUL bytes and is not taken for a document.
    XmlDocument doc;
    // The same UTF-16 bytes with the mark cut off.
    EXPECT_FALSE(doc.parse(le.sliced(2)));
}

TEST(XmlDocument, deepNestingIsParsedAndWrittenWithoutRecursion)
{
    // Text at every level keeps the written form on one line (and linear in
    // size) while still walking every level.
    constexpr int depth = 100000;
    QByteArray bytes;
    // Each level adds "<a>t" and "</a>", which is 8 bytes.
    bytes.reserve(depth * 8 + 16);
    for (int i = 0; i < depth; ++i)
        bytes += "<a>t";
    for (int i = 0; i < depth; ++i)
        bytes += "</a>";
    XmlDocument doc;
    // With 100000 levels, a recursive walk could exhaust the stack, so both parse and serialize
    // must handle this depth and the round trip must be stable.
    ASSERT_TRUE(doc.parse(bytes));
    const QByteArray out = doc.serialize();
    XmlDocument again;
    ASSERT_TRUE(again.parse(out));
    EXPECT_EQ(again.serialize(), out);
}

} // namespace
