// The Notes module's editing dialogs and table commands of text notes, and
// the rules that enable them.

#include "documents/notefile/NoteKind.h"
#include "documents/richtext/RichTextTables.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/EditDialogCommands.h"
#include "ui/richtext/NoteTextEdit.h"

#include <QAction>

namespace ov {

namespace {

// Commands that change a writable text note wherever its caret stands.
const char16_t *const kWritableCommands[] = {
    u"ActionFont",
    u"mnuParagraphDlg",
    u"ActionBulletsAndNumbering",
    u"mnuParagraphBorderAndBackground",
    u"mnuInsertSymbol",
    u"mnuInsertHorizontalLine",
    u"mnuInsertPageBreak",
    u"mnuTextColor",
    u"mnuTextBackground",
    u"ActionList",
    u"mnuNumberedList",
    u"ActionIncLeftIndent",
    u"ActionDecLeftIndent",
    u"mnuTableInsert",
};

// Commands that change the table at the caret.
const char16_t *const kTableCommands[] = {
    u"mnuTableProperties",
    u"mnuTableDeleteTable",
    u"ActionTableInsertRow",
    u"mnuTableInsertRowBelow",
    u"mnuTableInsertCol",
    u"mnuTableInsertColRight",
    u"ActionTableDelRow",
    u"mnuTableDeleteCol",
    u"mnuTableBorderLeft",
    u"mnuTableBorderRight",
    u"mnuTableBorderTop",
    u"mnuTableBorderBottom",
    u"mnuTableBorderNone",
    u"mnuTableBorderAll",
    u"mnuTableBorderBorder",
};

// Pairs a border action with the CellBorderCommand it passes to the table code.
struct CellBorderCommandName
{
    const char16_t *action;
    CellBorderCommand command;
};

// All seven of these actions are also in kTableCommands: they are wired here and enabled there.
constexpr CellBorderCommandName kCellBorderCommands[] = {
    { u"mnuTableBorderLeft", CellBorderCommand::Left },
    { u"mnuTableBorderRight", CellBorderCommand::Right },
    { u"mnuTableBorderTop", CellBorderCommand::Top },
    { u"mnuTableBorderBottom", CellBorderCommand::Bottom },
    { u"mnuTableBorderNone", CellBorderCommand::None },
    { u"mnuTableBorderAll", CellBorderCommand::All },
    { u"mnuTableBorderBorder", CellBorderCommand::Frame },
};

} // namespace

void NotesModule::wireEditDialogCommands()
{
    // Created on first wiring. updateEditDialogCommands returns early until it exists.
    m_editDialogs = new EditDialogCommands(m_host.dialogParent(), this);
    EditDialogCommands *e = m_editDialogs;
    MainMenus &m = m_host.mainMenus();
    // Every command acts only while the Notes module shows.
    const auto notes = [this](auto &&run) {
        return [this, run] {
            if (inNotes())
                run();
        };
    };
    m.wire(u"ActionFont", this, notes([e] { e->font(); }));
    m.wire(u"mnuParagraphDlg", this, notes([e] { e->paragraph(); }));
    m.wire(u"ActionBulletsAndNumbering", this, notes([e] { e->bulletsAndNumbering(); }));
    m.wire(u"mnuParagraphBorderAndBackground", this, notes([e] { e->paragraphBackground(); }));
    m.wire(u"mnuInsertSymbol", this, notes([e] { e->insertSymbol(); }));
    m.wire(u"mnuInsertHorizontalLine", this, notes([e] { e->insertHorizontalLine(); }));
    m.wire(u"mnuInsertPageBreak", this, notes([e] { e->insertPageBreak(); }));
    // Item properties, table select, merge and split are in neither list, so
    // updateEditDialogCommands gives each its own rule.
    m.wire(u"mnuEditItemProperties", this, notes([e] { e->itemProperties(); }));
    m.wire(u"mnuTextColor", this, notes([e] { e->textColor(); }));
    m.wire(u"mnuTextBackground", this, notes([e] { e->textBackground(); }));
    m.wire(u"ActionList", this, notes([e] { e->toggleList(false); }));
    m.wire(u"mnuNumberedList", this, notes([e] { e->toggleList(true); }));
    m.wire(u"ActionIncLeftIndent", this, notes([e] { e->changeIndent(+1); }));
    m.wire(u"ActionDecLeftIndent", this, notes([e] { e->changeIndent(-1); }));
    m.wire(u"mnuTableInsert", this, notes([e] { e->tableInsert(); }));
    m.wire(u"mnuTableProperties", this, notes([e] { e->tableProperties(); }));
    m.wire(u"mnuTableDeleteTable", this, notes([e] { e->tableDelete(); }));
    m.wire(u"mnuTableSelectTable", this, notes([e] { e->tableSelect(); }));
    m.wire(u"mnuTableMergeCells", this, notes([e] { e->tableMergeCells(); }));
    m.wire(u"mnuTableSplitCells", this, notes([e] { e->tableSplitCells(); }));
    m.wire(u"ActionTableInsertRow", this, notes([e] { e->tableInsertRow(false); }));
    m.wire(u"mnuTableInsertRowBelow", this, notes([e] { e->tableInsertRow(true); }));
    m.wire(u"mnuTableInsertCol", this, notes([e] { e->tableInsertColumn(false); }));
    m.wire(u"mnuTableInsertColRight", this, notes([e] { e->tableInsertColumn(true); }));
    m.wire(u"ActionTableDelRow", this, notes([e] { e->tableDeleteRows(); }));
    m.wire(u"mnuTableDeleteCol", this, notes([e] { e->tableDeleteColumns(); }));
    for (const CellBorderCommandName &c : kCellBorderCommands) {
        // The enum is passed on as an int.
        const int command = int(c.command);
        m.wire(QStringView(c.action), this, notes([e, command] { e->tableCellBorders(command); }));
    }
    // Editor state changes, such as the caret entering a table or landing on a picture, run the
    // enabling rules again.
    connect(e, &EditDialogCommands::stateChanged, this, &NotesModule::updateEditDialogCommands);
}

void NotesModule::updateEditDialogCommands()
{
    if (!m_editDialogs)
        return;
    const TMyNote *note = m_noteTabs ? m_noteTabs->activeNote() : nullptr;
    const bool loaded = inNotes() && note && !note->fileName().isEmpty();
    // A read-only note keeps showing the document of its file's kind.
    const bool text = loaded
        && (note->kind() == nkText
            || (note->readOnly() && NoteKindOfEntryType(EntryTypeOfFile(note->fileName())) == nkText));
    // Only a text note hands its editor over; for any other note the editor becomes null.
    m_editDialogs->setEditor(text ? note->editor() : nullptr);
    const EditDialogCommands::State state = m_editDialogs->state();
    // Writable needs a text note, a note that is not read-only, and an editor state that allows
    // writing.
    const bool writable = text && !note->readOnly() && state.writable;
    for (const char16_t *name : kWritableCommands)
        m_host.mainMenus().setCommandEnabled(QStringView(name), writable);
    // Example: with the caret in a table of a writable text note whose cells cannot be merged, row
    // insertion is enabled and Merge Cells is disabled.
    for (const char16_t *name : kTableCommands)
        m_host.mainMenus().setCommandEnabled(QStringView(name), writable && state.inTable);
    m_host.mainMenus().setCommandEnabled(u"mnuTableMergeCells", writable && state.canMerge);
    m_host.mainMenus().setCommandEnabled(u"mnuTableSplitCells", writable && state.canSplit);
    m_host.mainMenus().setCommandEnabled(u"mnuEditItemProperties", writable && state.onPicture);
    // Selecting a table changes nothing, so it needs only a text note with the caret in a table,
    // even when read-only.
    m_host.mainMenus().setCommandEnabled(u"mnuTableSelectTable", text && state.inTable);
}

} // namespace ov
