/*
 * Drives the table, bookmark, style, view and printer-margin commands of the main window against a
 * real note opened from the command line. Each test starts the window through startUp, reaches the
 * active note through the note tabs and looks up menu actions by object name. Most tests first
 * write one note: a line "intro", a two-by-two table and a last line "end" carrying quick bookmark
 * 8. The fixture remembers where that last line starts. Expectations read the editor's document
 * and the actions' enabled and checked states after each command.
 */
#include "support/MainWindowHarness.h"
#include "documents/richtext/Bookmarks.h"
#include "documents/richtext/RichTextTables.h"
#include "documents/rvf/Rvf.h"
#include "support/ForeignLock.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/richtext/TextNoteCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QMenu>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

using namespace ov;
using namespace ov::test;

namespace {

// Commands of the Notes module tried through the started window.
class MainWindowNoteCommands : public MainWindowFixture
{
protected:
    // Turned on so that notes named with --note= open as real files with editors the tests can
    // inspect.
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }

    // "intro", a 2 x 2 table, "end" with quick bookmark #8 on it.
    QString writeNote()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("intro"));
        c.insertBlock();
        // The tests later reach cell (1, 1) and expect three rows after one row insert, so this
        // table has two rows and two columns.
        InsertTable(c, { 2, 2, 0 }, QTextCharFormat(), QTextBlockFormat());
        // The caret goes to End so that "end" is typed into the block after the table and not into
        // its last cell.
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("end"));
        // The start of the "end" block is stored so that the bookmark test can compare the caret
        // with it after jumping to bookmark 8.
        m_bookmarkAt = c.block().position();
        EXPECT_TRUE(SetQuickBookmark(doc, m_bookmarkAt, 8));
        const QString path = m_dir.filePath(QStringLiteral("Plan.rvf"));
        // Saved as RVF so that startUp can load it through its --note= argument.
        writeAll(path, SaveRvf(doc));
        return path;
    }
    TMyNote *note() const { return m_window->notesModule()->noteTabs()->activeNote(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    QTextTable *table() const
    {
        // The table is the root frame's only child frame, so the first child is it; null when
        // there is none, which ASSERT_TRUE(table()) guards before any cell is used.
        const QList<QTextFrame *> frames = note()->editor()->document()->rootFrame()->childFrames();
        return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
    }
    void caretInto(int row, int column)
    {
        // Putting the caret at the cell's first cursor position is what makes the table commands
        // find a table at the caret.
        note()->editor()->setTextCursor(table()->cellAt(row, column).firstCursorPosition());
    }

    // Document position of the bookmarked "end" line, set by writeNote.
    int m_bookmarkAt = 0;
};

} // namespace

TEST_F(MainWindowNoteCommands, cellBorderCommandsWorkOnTheTableAtTheCaret)
{
    startUp({ QStringLiteral("--note=") + writeNote() });
    ASSERT_TRUE(table());
    // Start is inside "intro", outside the table; processEvents lets the window refresh the action
    // states after the caret moves.
    note()->editor()->moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    EXPECT_FALSE(action("mnuTableBorderAll")->isEnabled()) << "outside a table";

    caretInto(1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(action("mnuTableBorderNone")->isEnabled());
    // Clearing every border first means the Left check below sees only what the Left command adds.
    action("mnuTableBorderNone")->trigger();
    EXPECT_FALSE(CellShowsBorder(*table(), table()->cellAt(1, 1), CellBorderCommand::Left));
    action("mnuTableBorderLeft")->trigger();
    EXPECT_TRUE(CellShowsBorder(*table(), table()->cellAt(1, 1), CellBorderCommand::Left));
    // Left must turn on the left border alone; Top staying off shows the command does not bring
    // back all borders.
    EXPECT_FALSE(CellShowsBorder(*table(), table()->cellAt(1, 1), CellBorderCommand::Top));
    EXPECT_TRUE(note()->IsModified());
}

// Ctrl+Shift+Ins is the insert-row key, not the editor's paste.
TEST_F(MainWindowNoteCommands, insertRowKeyInsertsARowInsteadOfPasting)
{
    startUp({ QStringLiteral("--note=") + writeNote() });
    // The window is activated and awaited so that the key click is handled as it is in an active
    // window.
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    NoteTextEdit *editor = note()->editor();
    editor->setFocus();
    caretInto(0, 0);
    QApplication::processEvents();
    // A marker on the clipboard makes a paste by mistake visible in the text.
    QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));

    QTest::keyClick(editor, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    // The table started with two rows, so one inserted row gives three.
    EXPECT_EQ(table()->rows(), 3);
    EXPECT_FALSE(editor->toPlainText().contains(QStringLiteral("PASTED")));
}

// A note another program holds opens read-only (with no kind of its own):
// its bookmarks can still be visited, nothing else changes it.
TEST_F(MainWindowNoteCommands, readOnlyNoteGoesToItsBookmarks)
{
    const QString path = writeNote();
    // Another holder of the note's ".tmp" file makes the note count as held by another program.
    ForeignLock other(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(other.held());
    // The queued No answers the first prompt shown while starting; the note is then expected to
    // open read-only.
    m_prompter.queueAnswer(MessageResult::No);
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_TRUE(note());
    ASSERT_EQ(note()->fileName(), path);
    ASSERT_TRUE(note()->readOnly());

    // Jumping to bookmarks must stay possible in a read-only note.
    for (const char *name : { "mnuGotoBookmark8", "mnuGotoBookmark0", "ActionBookmarkGoto" })
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    // Commands that set or delete bookmarks would change the note, so they must be disabled.
    for (const char *name : { "mnuSetBookmark8", "ActionBookmarkSet", "mnuBookmarkDeleteAll" })
        EXPECT_FALSE(action(name)->isEnabled()) << name;

    note()->editor()->moveCursor(QTextCursor::Start);
    action("mnuGotoBookmark8")->trigger();
    // The caret moved from Start to the recorded start of "end", where bookmark 8 was set.
    EXPECT_EQ(note()->editor()->textCursor().position(), m_bookmarkAt);
}

TEST_F(MainWindowNoteCommands, noteLocationButtonOfTheFileToolBarOpensItsMenu)
{
    startUp();
    QToolButton *button = m_window->menus()->toolButton(u"pbNoteLocation");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(button->defaultAction());
    ASSERT_TRUE(button->defaultAction()->menu());
    EXPECT_TRUE(button->defaultAction()->isEnabled());
    EXPECT_EQ(button->defaultAction()->menu()->objectName(), QStringLiteral("pbNoteLocationMenu"));
    // InstantPopup opens the menu at once when the button is pressed instead of running the
    // default action.
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
}

// The Style menu ticks what the caret's text shows.
TEST_F(MainWindowNoteCommands, styleItemsTickTheFormatAtTheCaret)
{
    startUp({ QStringLiteral("--note=") + writeNote() });
    NoteTextEdit *editor = note()->editor();
    editor->moveCursor(QTextCursor::Start);
    QTextCursor c = editor->textCursor();
    // Selects the whole first block, "intro", so the formats below apply to it alone.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setFontWeight(QFont::Bold);
    red.setFontStrikeOut(true);
    red.setForeground(QColor(255, 0, 0));
    c.mergeCharFormat(red);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centred);

    struct Case
    {
        const char *where;
        int position;
        const char *ticked; // the only ticked items among the twelve
    };
    // Position 2 lies inside "intro". characterCount also counts the closing paragraph separator,
    // so characterCount() - 2 falls inside the unformatted "end".
    const Case cases[] = {
        { "bold red struck-out centred", 2, "ActionBold ActionStrikeout ActionRed ActionJustifyCenter" },
        { "plain text", editor->document()->characterCount() - 2, "ActionBlack ActionJustifyLeft" },
    };
    const char *const items[] = { "ActionBold", "ActionItalic", "ActionUnderline", "ActionStrikeout", "ActionBlack",
        "ActionRed", "ActionGreen", "ActionBlue", "ActionJustifyLeft", "ActionJustifyCenter", "ActionJustifyRight",
        "ActionJustifyBlock" };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.where);
        QTextCursor at = editor->textCursor();
        at.setPosition(k.position);
        editor->setTextCursor(at);
        // The space-separated names become a list, and each of the twelve items is checked against
        // it below.
        const QStringList ticked = QString::fromLatin1(k.ticked).split(QLatin1Char(' '));
        for (const char *item : items) {
            EXPECT_TRUE(action(item)->isCheckable()) << item;
            EXPECT_EQ(action(item)->isChecked(), ticked.contains(QLatin1String(item))) << item;
        }
    }

    // Bold from the menu: the tick follows the text, not the click.
    action("ActionBold")->trigger();
    // The caret still sits in the plain "end", so the first trigger makes text bold and ticks
    // Bold; the second removes bold and the tick goes with it.
    EXPECT_TRUE(action("ActionBold")->isChecked());
    EXPECT_EQ(editor->currentCharFormat().fontWeight(), QFont::Bold);
    action("ActionBold")->trigger();
    EXPECT_FALSE(action("ActionBold")->isChecked());
}

// Word wrap and the special characters belong to each note.
TEST_F(MainWindowNoteCommands, wordWrapAndSpecialCharactersStayWithTheirNote)
{
    const QString first = writeNote();
    const QString second = m_dir.filePath(QStringLiteral("Other.rvf"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("other"));
    writeAll(second, SaveRvf(doc));
    startUp({ QStringLiteral("--note=") + first });
    TMyNote *firstNote = note();
    // Both commands toggle settings of the active note; the first switches its editor to NoWrap.
    action("mnuWordWrap")->trigger();
    action("mnuViewSpecialCharacters")->trigger();
    EXPECT_EQ(firstNote->editor()->lineWrapMode(), QTextEdit::NoWrap);

    ASSERT_TRUE(m_window->notesModule()->openNoteFile(second, true));
    ASSERT_NE(note(), firstNote);
    // The newly opened note keeps wrapping, and the menu ticks show its own settings rather than
    // the first note's.
    EXPECT_NE(note()->editor()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(action("mnuWordWrap")->isChecked());
    EXPECT_FALSE(action("mnuViewSpecialCharacters")->isChecked());
    EXPECT_EQ(firstNote->editor()->lineWrapMode(), QTextEdit::NoWrap);

    NoteTabs *tabs = m_window->notesModule()->noteTabs();
    // Switching back to the first note must bring its unticked word wrap and ticked special
    // characters back into the menu.
    tabs->setActiveIndex(tabs->indexOfNote(firstNote));
    EXPECT_EQ(note(), firstNote);
    EXPECT_FALSE(action("mnuWordWrap")->isChecked());
    EXPECT_TRUE(action("mnuViewSpecialCharacters")->isChecked());
}

// Without a page to measure, the printer-margin mode is refused and its
// tick goes back to the window mode.
TEST_F(MainWindowNoteCommands, printerMarginTickIsClearedWhenNoPrinterIsFound)
{
    startUp({ QStringLiteral("--note=") + writeNote() });
    // SetPrinterProbe returns the probe it replaces; this probe reports no page, and the old one
    // is restored right after the trigger so the second half runs with the default.
    const auto previous = TextNoteCommands::SetPrinterProbe([] { return std::optional<PrinterPage>(); });
    action("mnuLineBreakOnPrinterMargin")->trigger();
    TextNoteCommands::SetPrinterProbe(previous);
    // The refused mode shows exactly one message, and the ticks fall back to wrapping on the
    // window.
    EXPECT_EQ(m_prompter.texts(), QStringList { QStringLiteral("No printer found!") });
    EXPECT_FALSE(action("mnuLineBreakOnPrinterMargin")->isChecked());
    EXPECT_TRUE(action("mnuLineBreakOnWindow")->isChecked());

    // The default probe offers the PDF printer's page when none is installed.
    action("mnuLineBreakOnPrinterMargin")->trigger();
    EXPECT_TRUE(action("mnuLineBreakOnPrinterMargin")->isChecked());
    // Wrapping at the printer margin gives the editor a fixed pixel line width.
    EXPECT_EQ(note()->editor()->lineWrapMode(), QTextEdit::FixedPixelWidth);
}
