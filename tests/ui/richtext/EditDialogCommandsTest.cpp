/*
 * Tests EditDialogCommands against a real QTextEdit by scripting each modal dialog it opens.
 * whenModal registers a callback that fills the dialog's named child widgets and presses its
 * buttons; the test then calls the command and inspects the document. The fixture keeps the
 * prompter, editor and commands side by side. SetUp attaches the editor only once the default
 * settings are in place, and TearDown detaches it and clears any colour chooser a test installed.
 * A command's return value is checked as the sign of whether it changed the note, and a read-only
 * note is expected to refuse each editing command tried.
 */
#include "ui/richtext/EditDialogCommands.h"

#include "support/ModalHelper.h"
#include "support/UiTestFixtures.h"
#include "core/Settings.h"
#include "documents/richtext/RichTextFormatting.h"
#include "support/ScriptedPrompter.h"
#include "ui/richtext/EditDialogParts.h"
#include "ui/richtext/TdlgBulletsNumbering.h"
#include "ui/richtext/TdlgFont.h"
#include "ui/richtext/TdlgInsertSymbol.h"
#include "ui/richtext/TdlgInsertTable.h"
#include "ui/richtext/TdlgItemProperties.h"
#include "ui/richtext/TdlgParagraph.h"
#include "ui/richtext/TdlgParagraphBackground.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::whenModal;

namespace {

// Records a non-fatal failure that names the widget when the lookup finds nothing, so a renamed
// object name shows up by its name in the output; in that case nullptr is returned to the caller.
template<class T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// A missing button is reported by child and the click is skipped, which leaves the dialog open for
// the modal helper to notice.
void click(QWidget &dialog, const char *button)
{
    if (auto *b = child<QPushButton>(dialog, button))
        b->click();
}

class EditDialogCommandsTest : public test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        // gtest skips the test body after a fatal failure here, so the editor is only set up over
        // settings that loaded.
        if (HasFatalFailure())
            return;
        m_editor.resize(600, 400);
        // Two blocks: "first" takes positions 0–4, the separator is 5, and "second" takes 6–11. So
        // select(0, 5) covers "first", and select(0, 8) reaches into the second block.
        m_editor.setPlainText(QStringLiteral("first\nsecond"));
        m_commands.setEditor(&m_editor);
    }

    void TearDown() override
    {
        // Detaching leaves the commands with no editor pointer as the fixture is torn down, and
        // the empty chooser drops any colour chooser a test set.
        m_commands.setEditor(nullptr);
        SetColorChooser({});
        DefaultSettingsTest::TearDown();
    }

    void select(int from, int to) { test::SelectText(m_editor, from, to); }

    // Scripts the insert-table dialog with the given size and accepts it. The returned table is
    // whatever table the caret is in afterwards, so callers depend on tableInsert leaving the
    // caret inside the new table.
    QTextTable *insertTable(int rows, int columns)
    {
        whenModal<TdlgInsertTable>([&](TdlgInsertTable &d) {
            child<QSpinBox>(d, "dfRows")->setValue(rows);
            child<QSpinBox>(d, "dfCols")->setValue(columns);
            click(d, "pbOK");
        });
        EXPECT_TRUE(m_commands.tableInsert());
        return m_editor.textCursor().currentTable();
    }

    // Collects the message texts shown during a test, read back through texts() and compared with
    // the translated text each case expects.
    test::ScriptedPrompter m_prompter;
    QTextEdit m_editor;
    EditDialogCommands m_commands;
};

} // namespace

TEST_F(EditDialogCommandsTest, fontDialogAppliesItsChoiceToTheSelection)
{
    // Only "first" is selected. Position 3 must take the size and weight, position 8 in "second"
    // must not, and the prompter must stay silent.
    select(0, 5);
    whenModal<TdlgFont>([](TdlgFont &d) {
        child<QComboBox>(d, "cmbFontSize")->setEditText(QStringLiteral("14"));
        child<QCheckBox>(d, "cbBold")->setChecked(true);
        click(d, "pbOK");
    });
    ASSERT_TRUE(m_commands.font());
    QTextCursor c(m_editor.document());
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().fontPointSize(), 14);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(8);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(EditDialogCommandsTest, fontDialogRefusesASizeOutOfRangeAndStaysOpen)
{
    whenModal<TdlgFont>([this](TdlgFont &d) {
        // A size of 0 is out of range, so OK shows exactly one message and the dialog stays
        // visible. Cancel then closes it, and the command must report false with nothing pushed on
        // the undo stack.
        child<QComboBox>(d, "cmbFontSize")->setEditText(QStringLiteral("0"));
        click(d, "pbOK");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2733) });
        click(d, "pbCancel");
    });
    EXPECT_FALSE(m_commands.font());
    EXPECT_FALSE(m_editor.document()->isUndoAvailable());
}

TEST_F(EditDialogCommandsTest, paragraphDialogSetsAlignmentAndIndentAndValidates)
{
    whenModal<TdlgParagraph>([this](TdlgParagraph &d) {
        child<QComboBox>(d, "cmbAlignment")->setCurrentIndex(2); // right
        child<QDoubleSpinBox>(d, "dfLeftIndent")->setValue(1.0); // cm
        child<QDoubleSpinBox>(d, "dfFirstLineIndent")->setValue(-2.0);
        click(d, "pbOK");
        // With a 1 cm left indent, a −2 cm first-line indent would put the first line at −1 cm, so
        // the dialog must refuse it; −0.5 cm keeps it at +0.5 cm and is accepted.
        EXPECT_TRUE(d.isVisible()) << "the first line would begin left of the page";
        EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2751) });
        child<QDoubleSpinBox>(d, "dfFirstLineIndent")->setValue(-0.5);
        click(d, "pbOK");
    });
    ASSERT_TRUE(m_commands.paragraph());
    const QTextBlockFormat f = m_editor.document()->firstBlock().blockFormat();
    // Masking out AlignAbsolute and the vertical bits compares only the horizontal choice made in
    // the combo box.
    EXPECT_EQ(f.alignment() & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The margin is expected in pixels at 96 per inch: 1 cm = 96 / 2.54 ≈ 37.80.
    EXPECT_NEAR(f.leftMargin(), 96 / 2.54, 0.01);
    // Likewise −0.5 cm becomes −0.5 × 96 / 2.54 ≈ −18.90.
    EXPECT_NEAR(f.textIndent(), -0.5 * 96 / 2.54, 0.01);
}

TEST_F(EditDialogCommandsTest, paragraphDialogLeftAloneChangesNoValue)
{
    ParagraphSettings s;
    // 31 px is 31 × 2.54 / 96 ≈ 0.8202 cm. Shown as 0.82 and written back, it would become about
    // 30.99. Expecting exactly 31 therefore checks that a field the user did not touch writes
    // nothing back.
    s.leftIndent = 31; // not a whole number of hundredths of a centimetre
    QTextCursor c = m_editor.textCursor();
    ApplyParagraphSettings(c, s);
    whenModal<TdlgParagraph>([](TdlgParagraph &d) { click(d, "pbOK"); });
    ASSERT_TRUE(m_commands.paragraph());
    EXPECT_EQ(m_editor.textCursor().blockFormat().leftMargin(), 31);
}

TEST_F(EditDialogCommandsTest, bulletsDialogMakesANumberedListWithItsAffixes)
{
    // The selection spans both blocks, so both become items of one list.
    select(0, 8);
    whenModal<TdlgBulletsNumbering>([](TdlgBulletsNumbering &d) {
        child<QListWidget>(d, "lstListStyle")->setCurrentRow(4); // 1, 2, 3
        child<QLineEdit>(d, "dfSuffix")->setText(QStringLiteral(")"));
        click(d, "pbOK");
    });
    ASSERT_TRUE(m_commands.bulletsAndNumbering());
    const QTextBlock second = m_editor.document()->findBlockByNumber(1);
    ASSERT_TRUE(second.textList());
    // The second item gets number 2 followed by the chosen suffix.
    EXPECT_EQ(second.textList()->itemText(second), QStringLiteral("2)"));
}

TEST_F(EditDialogCommandsTest, backgroundDialogAndColourCommandsUseTheChosenColour)
{
    // Every colour request gets the same colour, both from the dialog's button and from the two
    // colour commands below.
    SetColorChooser([](QWidget *, const QColor &) { return std::optional<QColor>(QColor(1, 2, 3)); });
    whenModal<TdlgParagraphBackground>([](TdlgParagraphBackground &d) {
        // The first block has no background yet, so the box starts unticked; choosing a colour
        // ticks it.
        EXPECT_FALSE(child<QCheckBox>(d, "cbBackground")->isChecked());
        click(d, "pbBackground");
        EXPECT_TRUE(child<QCheckBox>(d, "cbBackground")->isChecked());
        click(d, "pbOK");
    });
    ASSERT_TRUE(m_commands.paragraphBackground());
    EXPECT_EQ(ParagraphBackgroundAt(m_editor.textCursor()), QColor(1, 2, 3));

    select(0, 5);
    ASSERT_TRUE(m_commands.textColor());
    ASSERT_TRUE(m_commands.textBackground());
    QTextCursor c(m_editor.document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(1, 2, 3));
    EXPECT_EQ(c.charFormat().background().color(), QColor(1, 2, 3));

    // Cancelling the colour changes nothing.
    SetColorChooser([](QWidget *, const QColor &) { return std::optional<QColor>(); });
    // "se" inside "second" was never coloured, so a cancelled choice must leave it without any
    // foreground property at all.
    select(6, 8);
    EXPECT_FALSE(m_commands.textColor());
    c.setPosition(7);
    EXPECT_FALSE(c.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(EditDialogCommandsTest, symbolIsInsertedInTheChosenFont)
{
    // The caret goes to the very end so the symbol lands right after "second".
    QTextCursor end = m_editor.textCursor();
    end.movePosition(QTextCursor::End);
    m_editor.setTextCursor(end);
    whenModal<TdlgInsertSymbol>([](TdlgInsertSymbol &d) {
        // A failed fatal assertion only returns from this lambda, so the insert button is then
        // never clicked.
        ASSERT_TRUE(d.selectSymbol(U'\u00A9'));
        click(d, "pbInsert");
    });
    ASSERT_TRUE(m_commands.insertSymbol());
    EXPECT_TRUE(m_editor.toPlainText().endsWith(QStringLiteral("second\u00A9")));
}

TEST_F(EditDialogCommandsTest, symbolSubsetsOfferOnlyVisibleCharacters)
{
    // Every subset must offer at least one character, and none may be whitespace or unprintable.
    for (const SymbolSubset &subset : SymbolSubsets()) {
        const QList<char32_t> chars = SymbolCharacters(subset);
        EXPECT_FALSE(chars.isEmpty()) << subset.name;
        for (char32_t code : chars)
            EXPECT_FALSE(QChar::isSpace(code) || !QChar::isPrint(code)) << subset.name << " " << uint(code);
    }
    // The range starts at 0x20, the space, which must be filtered out even though the range
    // includes it.
    EXPECT_FALSE(SymbolCharacters({ "Basic Latin", 0x20, 0x7F }).contains(U' '));
}

TEST_F(EditDialogCommandsTest, insertTableWritesTheSettingsBackOnlyWhenInserted)
{
    // The stored sizes seed the dialog. Cancelling must leave them alone, while an accepted insert
    // writes the chosen size back.
    Settings().newTableRows = 5;
    Settings().newTableCols = 6;
    whenModal<TdlgInsertTable>([](TdlgInsertTable &d) {
        EXPECT_EQ(child<QSpinBox>(d, "dfRows")->value(), 5);
        EXPECT_EQ(child<QSpinBox>(d, "dfCols")->value(), 6);
        child<QSpinBox>(d, "dfRows")->setValue(2);
        click(d, "pbCancel");
    });
    EXPECT_FALSE(m_commands.tableInsert());
    EXPECT_EQ(Settings().newTableRows, 5);
    EXPECT_FALSE(m_editor.textCursor().currentTable());

    QTextTable *table = insertTable(3, 4);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(Settings().newTableRows, 3);
    EXPECT_EQ(Settings().newTableCols, 4);
}

TEST_F(EditDialogCommandsTest, tableCommandsFollowTheCaretAndItsTypingStyle)
{
    QTextTable *table = insertTable(2, 2);
    ASSERT_TRUE(table);
    // state() follows the caret: inside the new table, but with a single cell there is nothing to
    // merge.
    EXPECT_TRUE(m_commands.state().inTable);
    EXPECT_FALSE(m_commands.state().canMerge);
    // Bold typing style at the caret: the new row's cells take it.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    m_editor.mergeCurrentCharFormat(bold);
    // The new row's first cell must pick up the bold typing style just set at the caret.
    ASSERT_TRUE(m_commands.tableInsertRow(true));
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().charFormat().fontWeight(), QFont::Bold);
    ASSERT_TRUE(m_commands.tableInsertColumn(true));
    EXPECT_EQ(table->columns(), 3);

    // Selecting from the first cell into the second one gives a cell-range selection, which is
    // what enables merging.
    QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
    cells.setPosition(table->cellAt(0, 1).firstPosition(), QTextCursor::KeepAnchor);
    m_editor.setTextCursor(cells);
    EXPECT_TRUE(m_commands.state().canMerge);
    ASSERT_TRUE(m_commands.tableMergeCells());
    EXPECT_TRUE(m_commands.state().canSplit);
    ASSERT_TRUE(m_commands.tableSplitCells());
    // After the merge and split, deleting the selected rows removes row 0, taking the table from 3
    // rows to 2.
    ASSERT_TRUE(m_commands.tableDeleteRows());
    EXPECT_EQ(table->rows(), 2);
    // The caret goes on in the row that took the deleted one's place.
    EXPECT_EQ(table->cellAt(m_editor.textCursor().position()).row(), 0);
    ASSERT_TRUE(m_commands.tableDeleteColumns());
    EXPECT_EQ(table->columns(), 2);
    ASSERT_TRUE(m_commands.tableDelete());
    EXPECT_FALSE(m_editor.textCursor().currentTable());
    EXPECT_FALSE(m_commands.state().inTable);
}

TEST_F(EditDialogCommandsTest, readOnlyNoteRefusesChangesButSelects)
{
    QTextTable *table = insertTable(2, 2);
    ASSERT_TRUE(table);
    const QString before = m_editor.toHtml();
    // From here each editing command must return false and leave the HTML byte for byte as it was.
    m_editor.setReadOnly(true);
    // No dialog opens: a dialog left open would fail the modal helper.
    EXPECT_FALSE(m_commands.tableInsert());
    EXPECT_FALSE(m_commands.font());
    EXPECT_FALSE(m_commands.tableInsertRow(false));
    EXPECT_FALSE(m_commands.toggleList(false));
    EXPECT_FALSE(m_commands.changeIndent(+1));
    EXPECT_FALSE(m_commands.insertPageBreak());
    EXPECT_FALSE(m_commands.insertHorizontalLine());
    EXPECT_FALSE(m_commands.tableDelete());
    EXPECT_EQ(m_editor.toHtml(), before);
    EXPECT_FALSE(m_commands.state().writable);

    // Selecting the table is not an edit, so it still works; a cell-range selection counts as a
    // complex selection.
    ASSERT_TRUE(m_commands.tableSelect());
    EXPECT_TRUE(m_editor.textCursor().hasComplexSelection());
}

TEST_F(EditDialogCommandsTest, listIndentAndBreakCommandsChangeTheNote)
{
    select(0, 8);
    // On a plain selection, toggleList makes a list; the second call below removes it again.
    ASSERT_TRUE(m_commands.toggleList(false));
    EXPECT_TRUE(m_editor.document()->firstBlock().textList());
    ASSERT_TRUE(m_commands.changeIndent(+1));
    // One step up from the level the new list starts at must give indent 2.
    EXPECT_EQ(m_editor.document()->firstBlock().textList()->format().indent(), 2);
    ASSERT_TRUE(m_commands.toggleList(false));
    EXPECT_FALSE(m_editor.document()->firstBlock().textList());

    QTextCursor c = m_editor.textCursor();
    // The caret sits inside "first", so the page break splits that block and the caret's new block
    // carries the always-before policy.
    c.setPosition(2);
    m_editor.setTextCursor(c);
    ASSERT_TRUE(m_commands.insertPageBreak());
    EXPECT_TRUE(m_editor.textCursor().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    ASSERT_TRUE(m_commands.insertHorizontalLine());
    // The horizontal line becomes its own block just before the caret's block.
    EXPECT_TRUE(IsHorizontalLine(m_editor.textCursor().block().previous().blockFormat()));
}

TEST_F(EditDialogCommandsTest, pictureSizeIsSetThroughItsDialog)
{
    // A 40×20 picture is registered as resource "p" and inserted at position 0; with the caret at
    // 0, state() reports it as on a picture.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    m_editor.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    QTextCursor c = m_editor.textCursor();
    c.setPosition(0);
    QTextImageFormat pic;
    pic.setName(QStringLiteral("p"));
    c.insertImage(pic);
    c.setPosition(0);
    m_editor.setTextCursor(c);
    ASSERT_TRUE(m_commands.state().onPicture);
    whenModal<TdlgItemProperties>([](TdlgItemProperties &d) {
        EXPECT_EQ(child<QSpinBox>(d, "dfWidth")->value(), 40);
        child<QSpinBox>(d, "dfWidth")->setValue(80);
        // With proportions kept, width 40 → 80 doubles the height from 20 to 40.
        EXPECT_EQ(child<QSpinBox>(d, "dfHeight")->value(), 40) << "proportions kept";
        click(d, "pbOK");
    });
    ASSERT_TRUE(m_commands.itemProperties());
    QTextCursor at(m_editor.document());
    // The cursor at 0 is on the picture again, and its shown size must now be 80×40.
    EXPECT_EQ(PictureShownSize(*m_editor.document(), PictureAtCursor(at)->format), QSizeF(80, 40));

    // Without a picture at the caret no dialog opens.
    at.movePosition(QTextCursor::End);
    // The end of the document lies past the picture, so no item dialog may open.
    m_editor.setTextCursor(at);
    EXPECT_FALSE(m_commands.state().onPicture);
    EXPECT_FALSE(m_commands.itemProperties());
}
