// The note file commands in the main window: the File menu's items and
// buttons, the note tree's right-click menu and its drops.

#include "documents/notefile/NoteKind.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteFileCommands.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeMenu.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/NotesModule.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>

namespace ov {

// Binds the File menu items, the tree's right-click items, F2 and Del on the tree, and tree drops
// to one NoteFileCommands object.
void NotesModule::wireFileCommands()
{
    // Openings from the file commands go through the module's openNoteFile, which is passed in as
    // a callback.
    m_fileCommands = new NoteFileCommands(
        m_host, *m_noteTabs, *m_noteTreeModel, *m_noteTree,
        [this](const QString &path, bool inNewTab) { return openNoteFile(path, inNewTab); }, this);
    NoteFileCommands *commands = m_fileCommands;
    MainMenus &m = m_host.mainMenus();
    m.wire(u"mnuNew", this, [commands] { commands->newNote(etText); });
    m.wire(u"mnuFolderCreate", this, [commands] { commands->newFolder(); });
    m.wire(u"ActionRenameNote", this, [commands] { commands->renameActiveNote(); });
    // The flag is whether the tree has the focus; the right-click Delete always passes true.
    m.wire(u"mnuDelete", this, [this, commands] { commands->deleteEntry(m_noteTree->hasFocus()); });
    m.wire(u"ActionNextFile", this, [commands] { commands->selectNextNote(); });
    m.wire(u"ActionPrevFile", this, [commands] { commands->selectPreviousNote(); });
    connect(m_noteTree, &NoteTreeView::entryDropped, commands, &NoteFileCommands::moveEntry);

    m_noteTreeMenu = new NoteTreeMenu(m_noteTree);
    NoteTreeMenu *treeMenu = m_noteTreeMenu;
    // Connects a named tree-menu action's triggered signal with the module as context, so the
    // connection ends when the module is destroyed.
    const auto onItem = [treeMenu, this](const char16_t *name, auto handler) {
        connect(treeMenu->action(QStringView(name)), &QAction::triggered, this, handler);
    };
    onItem(u"mnuRightNewNote", [commands] { commands->newNote(etText); });
    onItem(u"mnuRightNewFolder", [commands] { commands->newFolder(); });
    onItem(u"mnuRightOpenInNewTab", [commands] { commands->openSelectedInNewTab(); });
    onItem(u"mnuRightFileRename", [commands] { commands->renameSelected(); });
    onItem(u"mnuRightFileDelete", [commands] { commands->deleteEntry(true); });
    onItem(u"mnuRightRestoreBAK", [commands] { commands->restoreBackup(); });
    onItem(u"mnuEncrypt", [this] { EncryptNote(); });
    onItem(u"mnuDecrypt", [this] { DecryptNote(); });

    // F2 and Del act on the tree's entry while the tree has the focus.
    for (const auto &[name, key] : { std::pair { u"mnuRightFileRename", Qt::Key_F2 },
             std::pair { u"mnuRightFileDelete", Qt::Key_Delete } }) {
        QAction *a = treeMenu->action(QStringView(name));
        // WidgetShortcut makes the key fire only while the tree has the focus, and the action must
        // be added to the tree for the shortcut to work.
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WidgetShortcut);
        m_noteTree->addAction(a);
    }

    const auto refreshTreeMenu = [treeMenu, commands] { treeMenu->applyState(commands->treeMenuState()); };
    // Enabled states are computed just before each showing, so they match the current selection.
    connect(treeMenu->menu(), &QMenu::aboutToShow, this, refreshTreeMenu);
    m_noteTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's position is in viewport coordinates, so it is mapped to global ones for the
    // popup.
    connect(m_noteTree, &QWidget::customContextMenuRequested, this, [this, treeMenu](const QPoint &pos) {
        treeMenu->menu()->popup(m_noteTree->viewport()->mapToGlobal(pos));
    });

    const auto refresh = [commands, refreshTreeMenu] {
        commands->updateCommands();
        refreshTreeMenu();
    };
    // A new active note changes both the file commands and the tree menu; a selection change
    // affects only the tree menu.
    connect(m_noteTabs, &NoteTabs::activeNoteChanged, this, refresh);
    connect(m_noteTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, refreshTreeMenu);
    // Runs once so the states are right before any signal arrives.
    refresh();
}

} // namespace ov
