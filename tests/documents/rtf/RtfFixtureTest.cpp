// RTF written by other programs (tests/data/rtf, made by make-fixtures.sh
// with pandoc and LibreOffice) loads with its text and formats; and RTF we
// write reads in LibreOffice as the same text, when LibreOffice is installed.

#include "support/DocumentCompare.h"
#include "documents/rtf/Rtf.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::DocumentOutline;

namespace {

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(OV_TEST_DATA_DIR "/rtf/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document loaded from a fixture; fails the test when it does not load.
void Load(const char *name, QTextDocument &doc)
{
    const QByteArray bytes = Fixture(name);
    ASSERT_FALSE(bytes.isEmpty()) << name;
    const RtfLoadResult r = LoadRtf(bytes, doc);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_FALSE(r.damaged) << r.damage.toStdString();
}

// The first block whose text contains the given text.
QTextBlock BlockWith(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text))
            return b;
    }
    return QTextBlock();
}

// The format of the character at the start of the given text.
QTextCharFormat FormatAt(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return QTextCharFormat();
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QTextTable *FirstTable(const QTextDocument &doc)
{
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame()))
            return t;
    }
    return nullptr;
}

QString CellText(QTextTable *t, int row, int column)
{
    const QTextTableCell cell = t->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The pictures of the document: their formats in order.
QList<QTextImageFormat> Pictures(const QTextDocument &doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat();
        }
    }
    return out;
}

// The markdown source's common content, as both pandoc and LibreOffice
// write it.
void ExpectSampleContent(const QTextDocument &doc)
{
    SCOPED_TRACE(DocumentOutline(doc).toStdString());
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Fixture heading")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("Umlauts: Gr\u00fc\u00dfe, \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac, "
                       "\u4e2d\u6587.")))
        << text.toStdString();
    EXPECT_EQ(FormatAt(doc, QStringLiteral("bold words")).fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt(doc, QStringLiteral("Plain text")).fontWeight() == QFont::Bold);
    EXPECT_TRUE(FormatAt(doc, QStringLiteral("italic words")).fontItalic());
    EXPECT_TRUE(FormatAt(doc, QStringLiteral("struck words")).fontStrikeOut());
    const QTextCharFormat link = FormatAt(doc, QStringLiteral("link to example"));
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.org/page?x=1&y=2"));
    EXPECT_FALSE(FormatAt(doc, QStringLiteral(". Umlauts")).isAnchor());
    EXPECT_EQ(BlockWith(doc, QStringLiteral("Fixture heading")).blockFormat().headingLevel(), 1);

    QTextTable *t = FirstTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_TRUE(CellText(t, 0, 0).startsWith(QStringLiteral("Name")));
    EXPECT_TRUE(CellText(t, 0, 1).startsWith(QStringLiteral("Value")));
    EXPECT_TRUE(CellText(t, 2, 0).startsWith(QStringLiteral("beta")));
    EXPECT_TRUE(CellText(t, 2, 1).startsWith(QStringLiteral("2")));

    // The picture: 4x3 pixels shown 60x45 units.
    const QList<QTextImageFormat> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), 1);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(3, 2), QColor(10, 20, 30));
    EXPECT_DOUBLE_EQ(pictures[0].width(), 60);
    EXPECT_DOUBLE_EQ(pictures[0].height(), 45);
    EXPECT_TRUE(BlockWith(doc, QStringLiteral("Last paragraph.")).isValid());
}

} // namespace

TEST(RtfFixture, pandocSampleLoadsTextFormatsTableLinkAndPicture)
{
    QTextDocument doc;
    Load("pandoc-sample.rtf", doc);
    ExpectSampleContent(doc);
    // pandoc writes list items as paragraphs with the bullet or number as
    // text and a hanging indent, not as RTF lists.
    const QTextBlock bullet = BlockWith(doc, QStringLiteral("first bullet"));
    EXPECT_EQ(bullet.text(), QStringLiteral("\u2022\tfirst bullet"));
    EXPECT_DOUBLE_EQ(bullet.blockFormat().leftMargin(), 24);
    EXPECT_DOUBLE_EQ(bullet.blockFormat().textIndent(), -24);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("second number")).text(), QStringLiteral("2.\tsecond number"));
    EXPECT_EQ(FormatAt(doc, QStringLiteral("Fixture heading")).fontPointSize(), 18);
}

TEST(RtfFixture, libreOfficeSampleLoadsTextFormatsListsTableLinkAndPicture)
{
    QTextDocument doc;
    Load("libreoffice-sample.rtf", doc);
    ExpectSampleContent(doc);
    // Headers, footers and the style sheet are not text of the document.
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("Normal")));
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("Default Page Style")));
    // The heading is numbered "without numbers" by LibreOffice: no list.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("Fixture heading")).textList(), nullptr);
    // The heading carries a bookmark.
    EXPECT_EQ(FormatAt(doc, QStringLiteral("Fixture heading")).anchorNames(),
        QStringList { QStringLiteral("fixture-heading") });

    const QTextBlock b1 = BlockWith(doc, QStringLiteral("first bullet"));
    const QTextBlock b2 = BlockWith(doc, QStringLiteral("second bullet"));
    ASSERT_NE(b1.textList(), nullptr);
    EXPECT_EQ(b1.text(), QStringLiteral("first bullet")); // the number text is not read as text
    EXPECT_EQ(b1.textList(), b2.textList());
    EXPECT_EQ(b1.textList()->format().style(), QTextListFormat::ListDisc);
    const QTextBlock n1 = BlockWith(doc, QStringLiteral("first number"));
    const QTextBlock n2 = BlockWith(doc, QStringLiteral("second number"));
    ASSERT_NE(n1.textList(), nullptr);
    EXPECT_EQ(n1.textList(), n2.textList());
    EXPECT_NE(n1.textList(), b1.textList());
    EXPECT_EQ(n1.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(n2.textList()->itemText(n2), QStringLiteral("2."));
    // The item's text starts where LibreOffice puts it (720 twips), the
    // hanging indent is left to the list's number.
    EXPECT_DOUBLE_EQ(n1.blockFormat().leftMargin() + doc.indentWidth(), 48);
    EXPECT_DOUBLE_EQ(n1.blockFormat().textIndent(), 0);
}

TEST(RtfFixture, libreOfficeHtmlLoadsMergedCellsColoursAndNestedList)
{
    QTextDocument doc;
    Load("libreoffice-html.rtf", doc);
    SCOPED_TRACE(DocumentOutline(doc).toStdString());
    EXPECT_EQ(FormatAt(doc, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(doc, QStringLiteral("underlined")).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(FormatAt(doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(doc, QStringLiteral("yellow")).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(BlockWith(doc, QStringLiteral("Centred")).blockFormat().alignment(), Qt::AlignHCenter);

    // "wide cell" spans two columns (LibreOffice writes it as one wide
    // cell), "tall cell" two rows (\clvmgf, \clvmrg).
    QTextTable *t = FirstTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 3);
    EXPECT_EQ(CellText(t, 0, 0), QStringLiteral("wide cell"));
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(CellText(t, 0, 2), QStringLiteral("tall cell"));
    EXPECT_EQ(t->cellAt(0, 2).rowSpan(), 2);
    EXPECT_EQ(CellText(t, 1, 0), QStringLiteral("green"));
    EXPECT_EQ(t->cellAt(1, 0).format().background().color(), QColor(0, 255, 0));
    EXPECT_EQ(CellText(t, 1, 1), QStringLiteral("plain"));
    EXPECT_GT(t->format().border(), 0);

    const QTextBlock one = BlockWith(doc, QStringLiteral("one"));
    const QTextBlock nested = BlockWith(doc, QStringLiteral("nested bullet"));
    ASSERT_NE(one.textList(), nullptr);
    ASSERT_NE(nested.textList(), nullptr);
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(nested.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(nested.textList()->format().indent(), 2);
    EXPECT_EQ(FormatAt(doc, QStringLiteral("mail link")).anchorHref(),
        QStringLiteral("mailto:someone@example.org"));
}

namespace {

// A document with most of what the writer writes.
void BuildExportSample(QTextDocument &doc)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), image);
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(16);
    c.insertText(QStringLiteral("Export heading"), bold);
    c.insertBlock();
    QTextCharFormat colour;
    colour.setForeground(QColor(200, 0, 0));
    colour.setBackground(QColor(255, 255, 0));
    colour.setFontItalic(true);
    c.insertText(
        QStringLiteral("Gr\u00fc\u00dfe \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u4e2d\u6587 "
                       "{braces} \\backslash\\ \U0001F600 tab\there"),
        colour);
    c.insertBlock();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/?a=1&b=\"2\""));
    c.insertText(QStringLiteral("a link"), link);
    c.insertText(QStringLiteral(" and a picture "), QTextCharFormat());
    c.insertImage(QStringLiteral("pic"));
    c.insertBlock();
    QTextTable *t = c.insertTable(2, 3);
    t->mergeCells(0, 0, 1, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"));
    t->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("right"));
    t->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("a"));
    t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("b"));
    t->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("c"));
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText(QStringLiteral("Last paragraph."));
}

// Text as both programs give it: no picture characters, blanks for
// non-breaking spaces, no empty lines at the end.
QString Comparable(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::Nbsp, u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

TEST(RtfFixture, libreOfficeReadsOurRtfAsTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument doc;
    BuildExportSample(doc);
    const QString rtfPath = dir.filePath(QStringLiteral("export.rtf"));
    {
        QFile f(rtfPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SaveRtf(doc));
    }
    QProcess office;
    office.setProgram(soffice);
    // A profile of its own, so that a running LibreOffice neither blocks nor
    // takes the conversion.
    office.setArguments({ QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"),
        QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), rtfPath });
    office.start();
    ASSERT_TRUE(office.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile text(dir.filePath(QStringLiteral("export.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();
    QString converted = QString::fromUtf8(text.readAll());
    if (converted.startsWith(QChar(0xFEFF)))
        converted.remove(0, 1);
    EXPECT_EQ(Comparable(converted).toStdU32String(), Comparable(doc.toPlainText()).toStdU32String());
}
