// Damaged ".rvf" input: what can be read is loaded, the rest fails cleanly;
// nothing crashes, and a failed load leaves the document as it was.

#include "support/DocumentCompare.h"
#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A small document with a bit of everything.
void BuildSample(QTextDocument &doc)
{
    // The sample holds a bold title with a non-ASCII character, a one-item list, a 2x2 table, and
    // a picture stored as a document resource named "p". Later tests find that picture by its PNG
    // bytes and its "image:" section.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Title \u00e4"), bold);
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("item"));
    c.insertBlock(QTextBlockFormat());
    QTextTable *t = c.insertTable(2, 2);
    // Merging across row 0 makes cell (0,0) span both columns, so spans appear in the saved
    // structure.
    t->mergeCells(0, 0, 1, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("wide"));
    // The table's last cursor position is inside its last cell. Moving to the next block leaves
    // the table, so the picture and "end" land in the paragraph after it.
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertImage(QStringLiteral("p"));
    c.insertText(QStringLiteral("end"));
}

// Saves the sample once, for tests that only need valid bytes to damage.
QByteArray SampleBytes()
{
    QTextDocument doc;
    BuildSample(doc);
    return SaveRvf(doc);
}

// A document that must survive a failed load unchanged.
void FillMarker(QTextDocument &doc)
{
    doc.setPlainText(QStringLiteral("before"));
}

// The text section defaults to "t", which differs from the text any hand-written structure below
// expects. A matching result therefore shows the text came from the structure and not from this
// section.
QByteArray FileWithDocument(const QByteArray &json, const QByteArray &text = "t")
{
    QByteArray bytes = RvfHeaderLine();
    AppendRvfSection(bytes, "text", text);
    AppendRvfSection(bytes, "document", json);
    AppendRvfEnd(bytes);
    return bytes;
}

} // namespace

TEST(RvfDamage, unreadableInputFailsAndLeavesTheDocument)
{
    // Replaces the first seven bytes, the "OVRVF 1" header seen in the cases below, with "OVRVF
    // 12". The rest stays intact, so only the version check can reject it.
    QByteArray future = SampleBytes();
    future.replace(0, 7, "OVRVF 12");
    // Each case pairs an input with a fragment that must appear in the failure reason. The garbage
    // case passes its length so the embedded NUL byte is kept.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        { "empty", QByteArray(), "not a note file" },
        { "garbage", QByteArray("\xff\xfe\x00garbage", 10), "not a note file" },
        { "header only, no line end", QByteArray("OVRVF 1"), "not a note file" },
        { "wrong magic", QByteArray("OVRTF 1\ntext 0 00000000\n\nend 0 00000000\n"), "not a note file" },
        { "lower case magic", QByteArray("ovrvf 1\nend 0 00000000\n"), "not a note file" },
        { "version zero", QByteArray("OVRVF 0\nend 0 00000000\n"), "not a note file" },
        { "version not a number", QByteArray("OVRVF 1a\nend 0 00000000\n"), "not a note file" },
        { "future version", future, "newer version" },
        { "header and nothing else", QByteArray("OVRVF 1\n"), "holds no document" },
        { "header and end", QByteArray("OVRVF 1\nend 0 00000000\n"), "holds no document" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        FillMarker(doc);
        const RvfLoadResult r = LoadRvf(c.bytes, doc);
        EXPECT_EQ(r.status, RvfLoadResult::Failed);
        // Reasons are matched by substring, so wording around the key phrase may change without
        // breaking the test.
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason))) << r.reason.toStdString();
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("before"));
    }
}

TEST(RvfDamage, recognisesItsHeaderWhateverFollows)
{
    // Telling our files from others (an encrypted note's plain data may be
    // RTF) needs only the header line, of any version.
    EXPECT_TRUE(LooksLikeRvf(SampleBytes()));
    EXPECT_TRUE(LooksLikeRvf("OVRVF 1\n"));
    EXPECT_TRUE(LooksLikeRvf("OVRVF 7\ngarbage"));
    EXPECT_FALSE(LooksLikeRvf("{\\rtf1\\ansi hello}"));
    // Without the newline the header line is incomplete, so it is rejected even though magic and
    // version are present.
    EXPECT_FALSE(LooksLikeRvf("OVRVF 1"));
    // A header with no version number is rejected too.
    EXPECT_FALSE(LooksLikeRvf("OVRVF\n"));
    EXPECT_FALSE(LooksLikeRvf(QByteArray()));
}

TEST(RvfDamage, everyTruncationLoadsAPrefixOrFailsCleanly)
{
    QTextDocument full;
    BuildSample(full);
    const QByteArray bytes = SaveRvf(full);
    const QString fullText = full.toPlainText();
    // indexOf returns -1 when the image section line is missing. That makes structureEnd 0, which
    // the next assertion catches.
    const qsizetype structureEnd = bytes.indexOf("\nimage:") + 1; // text and structure are complete here
    ASSERT_GT(structureEnd, 0);
    // Every prefix length from 0 through the full size is tried, bytes.size()+1 loads in all. Only
    // the last one is the intact file.
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        SCOPED_TRACE(n);
        QTextDocument doc;
        const RvfLoadResult r = LoadRvf(QByteArrayView(bytes).first(n), doc);
        if (n == bytes.size()) {
            EXPECT_EQ(r.status, RvfLoadResult::Ok);
        } else if (r.status == RvfLoadResult::Failed) {
            // Only a cut inside the header or the first section line leaves nothing.
            EXPECT_LT(n, bytes.indexOf("\n", bytes.indexOf("text ")) + 1);
        } else {
            EXPECT_EQ(r.status, RvfLoadResult::Recovered);
            EXPECT_FALSE(r.reason.isEmpty());
            // The text read is the start of the real text (a character cut
            // in half may end it as U+FFFD).
            QString text = doc.toPlainText();
            // Stripping every trailing U+FFFD would also drop genuine replacement characters,
            // which the sample's text does not contain.
            while (text.endsWith(QChar::ReplacementCharacter))
                text.chop(1);
            EXPECT_TRUE(fullText.startsWith(text)) << text.toStdString();
            if (n >= structureEnd) {
                // Only the picture is lost.
                EXPECT_EQ(doc.toPlainText(), fullText);
                // Exactly one child frame of the root means the table survived the cut.
                EXPECT_TRUE(doc.rootFrame()->childFrames().size() == 1);
            }
        }
    }
}

TEST(RvfDamage, randomByteFlipsNeverCrash)
{
    const QByteArray good = SampleBytes();
    // A fixed seed makes the 3000 damaged inputs the same on every run, so a failure can be
    // reproduced.
    QRandomGenerator rng(42);
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = good;
        // bounded(1, 4) gives one to three flips per input. A flip may write the byte already
        // there, leaving that input undamaged.
        const int flips = int(rng.bounded(1, 4));
        for (int f = 0; f < flips; ++f)
            bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
        QTextDocument doc;
        const RvfLoadResult r = LoadRvf(bytes, doc);
        if (r.loaded())
            ++loaded;
        (void)ExtractRvfPlainText(bytes);
        (void)SaveRvf(doc); // whatever was loaded can be saved again
    }
    // Most single flips hit a payload, which costs a section, not the file.
    EXPECT_GT(loaded, 2000);
}

TEST(RvfDamage, damagedStructureFallsBackToThePlainText)
{
    QTextDocument source;
    BuildSample(source);
    const QByteArray good = SaveRvf(source);
    const qsizetype at = good.indexOf("{\"body\"");
    ASSERT_GT(at, 0);

    QByteArray flipped = good;
    flipped[at] = '['; // invalid JSON and a checksum mismatch
    // A file with a text section and no document section at all must recover the same way as one
    // whose structure is corrupt.
    QByteArray noStructure = RvfHeaderLine();
    AppendRvfSection(noStructure, "text", source.toPlainText().toUtf8());
    AppendRvfEnd(noStructure);

    for (const QByteArray &bytes : { flipped, noStructure }) {
        QTextDocument doc;
        const RvfLoadResult r = LoadRvf(bytes, doc);
        EXPECT_EQ(r.status, RvfLoadResult::Recovered);
        EXPECT_TRUE(r.reason.contains(QLatin1String("only the plain text"))) << r.reason.toStdString();
        // Table cells and pictures become plain text lines and U+FFFC, as
        // the text section has them.
        EXPECT_EQ(doc.toPlainText(), source.toPlainText());
        // Recovery must not mark the document modified, so a recovered note does not count as
        // edited just by being loaded.
        EXPECT_FALSE(doc.isModified());
    }
}

TEST(RvfDamage, damagedPictureCostsOnlyThePicture)
{
    QTextDocument source;
    BuildSample(source);
    QByteArray bytes = SaveRvf(source);
    // Corrupting the byte after 0x89 breaks the PNG signature, so only the picture's data becomes
    // unreadable.
    const qsizetype png = bytes.indexOf("\x89PNG");
    ASSERT_GT(png, 0);
    bytes[png + 1] = 'X';

    QTextDocument doc;
    const RvfLoadResult r = LoadRvf(bytes, doc);
    EXPECT_EQ(r.status, RvfLoadResult::Recovered);
    // The reason names the lost section by its quoted "image:" name.
    EXPECT_TRUE(r.reason.contains(QLatin1String("\"image:"))) << r.reason.toStdString();
    EXPECT_EQ(doc.toPlainText(), source.toPlainText());
    // A null resource shows the broken picture was dropped and not registered.
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("p"))).isNull());
    EXPECT_EQ(doc.rootFrame()->childFrames().size(), 1);
}

TEST(RvfDamage, laterAdditionsAreSkipped)
{
    // Sections, document keys and value tags this version does not know are
    // what a later version of the same format may add: they are skipped
    // without calling the file damaged.
    QByteArray bytes = RvfHeaderLine();
    AppendRvfSection(bytes, "text", "x");
    AppendRvfSection(bytes, "comments", "something new");
    // Alongside an unknown section and an unknown top-level key, one format entry carries the
    // unknown value tag "z". The other properties in the same formats must still apply, as the
    // alignment and weight checks show.
    AppendRvfSection(bytes, "document",
        R"({"body":[["p",0,1,-1,1,"x"]],"formats":[[1,[4112,"i",2]],[2,[8195,"i",700],[8196,"z",[1,2]]]],)"
        R"("lists":[],"images":[],"rootFormat":[5],"newKey":{"a":1}})");
    AppendRvfEnd(bytes);
    QTextDocument doc;
    const RvfLoadResult r = LoadRvf(bytes, doc);
    EXPECT_EQ(r.status, RvfLoadResult::Ok) << r.reason.toStdString();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontWeight(), 700);
}

TEST(RvfDamage, wrongStructureIsRepairedPieceByPiece)
{
    // Each structure holds one fault; the load must not crash, must report
    // the damage and keep the text that does not depend on the fault.
    const struct
    {
        const char *name;
        const char *json;
        const char *text; // expected plain text
    } cases[] = {
        { "format index out of range", R"({"body":[["p",7,-3,-1,99,"a"]],"formats":[]})", "a" },
        { "format of the wrong kind", R"({"body":[["p",0,0,-1,0,"a"]],"formats":[[3]]})", "a" },
        { "format of an unknown type", R"({"body":[["p",0,0,-1,0,"a"]],"formats":[[4,[1,"i",1]]]})", "a" },
        { "property with a wrong value",
            R"({"body":[["p",0,1,-1,1,"a"]],"formats":[[1],[2,[8195,"i","bold"]]]})", "a" },
        { "absurd font size", R"({"body":[["p",0,1,-1,1,"a"]],"formats":[[1],[2,[8193,"d",1e300]]]})", "a" },
        { "absurd image width", R"({"body":[["p",0,1,-1,1,"a"]],"formats":[[1],[2,[20496,"d",-2e7]]]})",
            "a" },
        { "not a format at all", R"({"body":[["p",0,1,-1,1,"a"]],"formats":[7,"x"]})", "a" },
        { "list reference out of range", R"({"body":[["p",0,1,5,1,"a"]],"formats":[[1],[2]],"lists":[]})",
            "a" },
        { "list without a list format", R"({"body":[["p",0,1,0,1,"a"]],"formats":[[1],[2]],"lists":[1]})",
            "a" },
        { "paragraph mark inside a run", R"({"body":[["p",0,1,-1,1,"a\nb\u2029c"]],"formats":[[1],[2]]})",
            "a\uFFFDb\uFFFDc" },
        { "odd run list", R"({"body":[["p",0,1,-1,1,"a",1]],"formats":[[1],[2]]})", "a" },
        { "unknown item", R"({"body":[["p",0,1,-1,1,"a"],["picture",1]],"formats":[[1],[2]]})", "a" },
        { "table too large",
            R"({"body":[["p",0,1,-1],["table",0,100000,1000],["p",0,1,-1,1,"a"]],"formats":[[1],[2]]})",
            "\na" },
        { "table of no size",
            R"({"body":[["p",0,1,-1],["table",0,0,3],["p",0,1,-1,1,"a"]],"formats":[[1],[2]]})", "\na" },
        { "overlapping cells",
            R"({"body":[["p",0,1,-1],["table",0,2,2,[0,0,2,2,1,[["p",0,1,-1,1,"a"]]],[1,1,1,1,1,[["p",0,1,-1,1,"b"]]]],["p",0,1,-1]],"formats":[[1],[2]]})",
            "\na\n" },
        { "cell outside the table",
            R"({"body":[["p",0,1,-1],["table",0,1,1,[0,5,1,1,1,[]],[0,0,1,3,1,[]]],["p",0,1,-1]],"formats":[[1],[2]]})",
            "\n\n" },
        { "frame record too short", R"({"body":[["p",0,1,-1,1,"a"],["frame"]],"formats":[[1],[2]]})", "a" },
        { "body is no list", R"({"body":{"p":1},"formats":[[1],[2]],"rootFormat":3})", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // The structure is used despite its fault: the expected texts come from the JSON, never
        // from the "t" text section.
        const RvfLoadResult r = LoadRvf(FileWithDocument(c.json), doc);
        EXPECT_EQ(r.status, RvfLoadResult::Recovered);
        // Structure faults carry this prefix, distinct from the "only the plain text" reason given
        // when the structure is dropped entirely.
        EXPECT_TRUE(r.reason.startsWith(QLatin1String("the document structure is damaged")))
            << r.reason.toStdString();
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text));
    }
}

TEST(RvfDamage, deeplyNestedTablesStopAtTheDepthLimit)
{
    // 40 tables each inside the only cell of the one before.
    QByteArray json = R"({"formats":[[1],[2]],"body":[["p",0,1,-1],)";
    for (int i = 0; i < 40; ++i)
        json += R"(["table",0,1,1,[0,0,1,1,1,[["p",0,1,-1,1,"x"],)";
    json += R"(["p",0,1,-1])";
    // Each "]]]" closes a cell's body, the cell record and the table record, innermost table
    // first.
    for (int i = 0; i < 40; ++i)
        json += "]]]";
    json += "]}";
    QTextDocument doc;
    const RvfLoadResult r = LoadRvf(FileWithDocument(json), doc);
    EXPECT_EQ(r.status, RvfLoadResult::Recovered) << r.reason.toStdString();
    int depth = 0;
    // Follows the first child frame down from the root. Each level is one table, so the count is
    // the nesting depth that was kept.
    for (QTextFrame *f = doc.rootFrame(); !f->childFrames().isEmpty(); f = f->childFrames().first())
        ++depth;
    // 32 of the 40 built levels remain, so the loader keeps tables nested up to 32 deep.
    EXPECT_EQ(depth, 32);
}
