// The main window's commands on the current note.

#include "core/Settings.h"
#include "ui/MainMenus.h"
#include "ui/NoteTabs.h"
#include "ui/TMyNote.h"
#include "ui/TfrmMain.h"

#include <QAction>

namespace ov {

namespace {

// Pairs a menu action's object name with the note command it triggers. kNoteCommands is read both
// when wiring and when enabling, so a new command needs only one row in it.
struct NoteCommandName
{
    const char16_t *action;
    NoteCommand command;
};

constexpr NoteCommandName kNoteCommands[] = {
    { u"ActionBold", NoteCommand::Bold },
    { u"ActionItalic", NoteCommand::Italic },
    { u"ActionUnderline", NoteCommand::Underline },
    { u"ActionStrikeout", NoteCommand::Strikeout },
    { u"ActionRed", NoteCommand::ColorRed },
    { u"ActionGreen", NoteCommand::ColorGreen },
    { u"ActionBlue", NoteCommand::ColorBlue },
    { u"ActionBlack", NoteCommand::ColorBlack },
    { u"ActionJustifyLeft", NoteCommand::JustifyLeft },
    { u"ActionJustifyRight", NoteCommand::JustifyRight },
    { u"ActionJustifyCenter", NoteCommand::JustifyCenter },
    { u"ActionJustifyBlock", NoteCommand::JustifyBlock },
    { u"ActionCopy", NoteCommand::Copy },
    { u"ActionCut", NoteCommand::Cut },
    { u"ActionPaste", NoteCommand::Paste },
    { u"mnuEditDelete", NoteCommand::Delete },
    { u"ActionUndo", NoteCommand::Undo },
    { u"ActionRedo", NoteCommand::Redo },
};

} // namespace

void TfrmMain::wireNoteCommands()
{
    MainMenus &m = *m_menus;
    for (const NoteCommandName &c : kNoteCommands) {
        const NoteCommand command = c.command;
        // The command is captured by value, so each action keeps its own command. The actions stay
        // wired but act only while the Notes module is shown.
        m.wire(QStringView(c.action), this, [this, command] {
            if (m_module == Module::Notes)
                m_noteTabs->runCommand(command);
        });
    }
    m.wire(u"ActionSave", this, [this] {
        if (m_module == Module::Notes)
            m_noteTabs->saveActive();
    });
    QAction *ruler = m.action(u"mnuViewRuler");
    // The check is set before the toggle is wired, so this start-up value does not run the handler
    // and write the setting back.
    ruler->setChecked(Settings().showRuler);
    m_noteTabs->setRulerWanted(Settings().showRuler);
    m.wire(u"mnuViewRuler", this, [this](bool checked) {
        Settings().showRuler = checked;
        m_noteTabs->setRulerWanted(checked);
    });
    connect(m_noteTabs, &NoteTabs::activeNoteChanged, this, &TfrmMain::updateNoteCommands);
    // Notes that exist when the frame signals startup get the flag here; tabs added later get it
    // from NoteTabs' stored flag.
    connect(this, &TfrmMain::startupCompleted, m_noteTabs, [this] { m_noteTabs->setStartupCompleted(true); });
    // This runs once now, so the actions match the state before any note changes.
    updateNoteCommands();
}

// Toolbar and menu commands follow the kind of the current note; a
// read-only note still lets the user copy from it.
void TfrmMain::updateNoteCommands()
{
    const TMyNote *note = m_noteTabs ? m_noteTabs->activeNote() : nullptr;
    const bool notes = m_module == Module::Notes;
    const bool loaded = note && !note->fileName().isEmpty();
    for (const NoteCommandName &c : kNoteCommands) {
        bool enabled = notes && loaded;
        if (enabled)
            enabled = note->readOnly() ? c.command == NoteCommand::Copy : note->commandApplies(c.command);
        m_menus->setCommandEnabled(QStringView(c.action), enabled);
    }
    // Save needs a loaded note that is not read-only.
    m_menus->setCommandEnabled(u"ActionSave", notes && loaded && !note->readOnly());
}

} // namespace ov
