// The main window's editing dialogs and table commands: which of them are
// enabled where the caret stands, and that they act on the current note.

#include "support/MainWindowHarness.h"
#include "documents/richtext/RichTextTables.h"
#include "documents/rvf/Rvf.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/notes/TMyNote.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace ov;
using namespace ov::test;

namespace {

// These commands are expected to be enabled anywhere in a writable note and disabled in a
// read-only one.
const char *const kAlwaysWritable[] = { "ActionFont", "mnuParagraphDlg", "ActionBulletsAndNumbering",
    "mnuParagraphBorderAndBackground", "mnuInsertSymbol", "mnuInsertHorizontalLine", "mnuInsertPageBreak",
    "mnuTextColor", "mnuTextBackground", "ActionList", "mnuNumberedList", "ActionIncLeftIndent",
    "ActionDecLeftIndent", "mnuTableInsert" };
// These commands are expected to be enabled only with the caret inside a table of a writable note.
const char *const kInTable[]
    = { "mnuTableProperties", "mnuTableDeleteTable", "ActionTableInsertRow", "mnuTableInsertRowBelow",
          "mnuTableInsertCol", "mnuTableInsertColRight", "ActionTableDelRow", "mnuTableDeleteCol" };

class MainWindowEditDialogs : public MainWindowFixture
{
protected:
    // Real notes make the window open the --note file from disk.
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }

    // A note of a paragraph, a 2 x 2 table and a paragraph after it.
    QString writeNote()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("before"));
        c.insertBlock();
        InsertTable(c, { 2, 2, 0 }, QTextCharFormat(), QTextBlockFormat());
        const QString path = m_dir.filePath(QStringLiteral("Table.rvf"));
        // The note is written as RVF to Table.rvf in the fixture folder, and the path is passed as
        // the --note= argument.
        writeAll(path, SaveRvf(doc));
        return path;
    }
    // This is the note in the active tab of the Notes module.
    TMyNote *note() const { return m_window->notesModule()->noteTabs()->activeNote(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    void caretTo(int position)
    {
        QTextCursor c = note()->editor()->textCursor();
        c.setPosition(position);
        note()->editor()->setTextCursor(c);
    }
    QTextTable *table() const
    {
        const QList<QTextFrame *> frames = note()->editor()->document()->rootFrame()->childFrames();
        // Takes the root frame's first child frame as the table, or null when there are no frames
        // or the first is not a table.
        return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
    }
    void expectEnabled(std::initializer_list<const char *> names, bool enabled)
    {
        for (const char *name : names)
            EXPECT_EQ(action(name)->isEnabled(), enabled) << name;
    }
};

} // namespace

TEST_F(MainWindowEditDialogs, tableCommandsAreEnabledOnlyWithTheCaretInATable)
{
    const QString path = writeNote();
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_EQ(note()->fileName(), path);
    // Position 2 lies inside "before", outside the table.
    caretTo(2);
    for (const char *name : kAlwaysWritable)
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    for (const char *name : kInTable)
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    expectEnabled(
        { "mnuTableSelectTable", "mnuTableMergeCells", "mnuTableSplitCells", "mnuEditItemProperties" },
        false);
    EXPECT_TRUE(action("ActionSelectAll")->isEnabled());

    ASSERT_TRUE(table());
    // The caret goes to the first position of the cell at row 1, column 1.
    caretTo(table()->cellAt(1, 1).firstPosition());
    for (const char *name : kInTable)
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    expectEnabled({ "mnuTableSelectTable" }, true);
    expectEnabled({ "mnuTableMergeCells", "mnuTableSplitCells" }, false);

    // Merging needs a selection of cells; splitting a merged cell.
    action("mnuTableSelectTable")->trigger();
    EXPECT_TRUE(action("mnuTableMergeCells")->isEnabled());
    action("mnuTableMergeCells")->trigger();
    // Selecting the whole 2 x 2 table and merging it leaves cell (0, 0) spanning both rows.
    EXPECT_EQ(table()->cellAt(0, 0).rowSpan(), 2);
    EXPECT_TRUE(action("mnuTableSplitCells")->isEnabled());

    // Ctrl+Shift+Ins: a row above through the action.
    action("mnuTableSplitCells")->trigger();
    caretTo(table()->cellAt(1, 0).firstPosition());
    action("ActionTableInsertRow")->trigger();
    // After the split, inserting a row above row 1 makes three rows.
    EXPECT_EQ(table()->rows(), 3);
    EXPECT_TRUE(note()->IsModified());

    // The commands belong to the Notes module.
    m_window->SwitchModule(Module::Todo);
    // Outside the Notes module, even Select All and Font are disabled.
    expectEnabled({ "mnuTableInsert", "ActionTableInsertRow", "ActionSelectAll", "ActionFont" }, false);
    m_window->SwitchModule(Module::Notes);
    EXPECT_TRUE(action("ActionTableInsertRow")->isEnabled());
}

TEST_F(MainWindowEditDialogs, readOnlyNoteOffersOnlySelecting)
{
    const QString path = writeNote();
    startUp({ QStringLiteral("--note=") + path });
    ASSERT_EQ(note()->fileName(), path);
    note()->SetReadOnly(true);
    // Read-only status is set before the caret enters the table, so the table commands are checked
    // in a table that cannot be changed.
    caretTo(table()->cellAt(0, 0).firstPosition());
    for (const char *name : kAlwaysWritable)
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    for (const char *name : kInTable)
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_TRUE(action("mnuTableSelectTable")->isEnabled());
    EXPECT_TRUE(action("ActionSelectAll")->isEnabled());
    // The note's own text commands: only going to bookmarks reads alone.
    expectEnabled({ "ActionReorganize", "ActionInsertDate", "ActionInsertUserText1", "mnuEditSortAsc",
                      "ActionInsertHyperlink", "ActionBookmarkSet", "mnuSetBookmark8", "mnuApplyStyle1" },
        false);
    expectEnabled({ "ActionBookmarkGoto", "mnuGotoBookmark0", "mnuGotoBookmark8", "mnuGotoBookmark9" }, true);

    // A triggered command changes nothing; selecting works.
    const QString text = note()->editor()->toPlainText();
    action("ActionList")->trigger();
    action("ActionTableDelRow")->trigger();
    // Triggering disabled commands on the read-only note leaves its text and modified state as
    // they were.
    EXPECT_EQ(note()->editor()->toPlainText(), text);
    EXPECT_FALSE(note()->IsModified());
    action("ActionSelectAll")->trigger();
    // Select All covers the whole note: the selected text is as long as the plain text.
    EXPECT_EQ(note()->editor()->textCursor().selectedText().size(), note()->editor()->toPlainText().size());
}

TEST_F(MainWindowEditDialogs, keyboardCommandsCarryTheirShortcuts)
{
    startUp({});
    const std::pair<const char *, const char *> keys[] = {
        { "ActionList", "Ctrl+L" },
        { "mnuNumberedList", "Ctrl+Shift+L" },
        { "ActionIncLeftIndent", "Ctrl+Alt+." },
        { "ActionDecLeftIndent", "Ctrl+Alt+," },
        { "ActionSelectAll", "Ctrl+A" },
        { "ActionTableInsertRow", "Ctrl+Shift+Ins" },
        { "ActionTableDelRow", "Ctrl+Shift+Del" },
    };
    // Each expected shortcut is parsed from its portable text form.
    for (const auto &[name, key] : keys)
        EXPECT_EQ(action(name)->shortcut(), QKeySequence(QString::fromLatin1(key))) << name;
}
