// The Notes module's commands on the current note.

#include "core/ColorValue.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "documents/notefile/NoteKind.h"
#include "notes/FavouriteNotes.h"
#include "notes/NoteLocations.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteLocationMenus.h"
#include "ui/notes/NoteLocationPanel.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TdlgNoteFolderPaths.h"
#include "ui/richtext/NoteTextEdit.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QFont>
#include <QPalette>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace ov {

namespace {

// Pairs a main-menu action name with the NoteCommand it runs in the active tab.
struct NoteCommandName
{
    const char16_t *action;
    NoteCommand command;
};

// One table drives both wiring and enabling, so an entry added here gets a handler and an enable
// rule. The check marks in updateFormatChecks keep their own list.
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

void NotesModule::wireNoteCommands()
{
    MainMenus &m = m_host.mainMenus();
    for (const NoteCommandName &c : kNoteCommands) {
        const NoteCommand command = c.command;
        // The command is captured by value. Outside Notes only the check marks are refreshed.
        m.wire(QStringView(c.action), this, [this, command] {
            if (inNotes())
                m_noteTabs->runCommand(command);
            // Triggering ticked or cleared the item; the caret's format decides.
            updateFormatChecks();
        });
    }
    m.wire(u"ActionSave", this, [this] {
        if (inNotes())
            m_noteTabs->saveActive();
    });
    m.wire(u"mnuCloseWithoutSaving", this, [this] {
        if (inNotes())
            CloseWithoutSaving();
    });
    // The ruler and drag-and-drop toggles skip the inNotes check. They store the setting and apply
    // it at once from any module.
    m.wire(u"mnuViewRuler", this, [this](bool checked) {
        Settings().showRuler = checked;
        m_noteTabs->setRulerWanted(checked);
    });
    m.wire(u"mnuOptionsEnableDragDrop", this, [this](bool checked) {
        Settings().enableDragAndDrop = checked;
        m_noteTree->setDragAndDropEnabled(checked);
    });
    wireLocationCommands();
    wireNoteTree();
    wireTextNoteCommands();
    wireTabCommands();
    wirePasteCommands();
    wireEditDialogCommands();
    // A change of active note runs the enabling rules again, and a change of active tab calls
    // followActiveNote.
    connect(m_noteTabs, &NoteTabs::activeNoteChanged, this, &NotesModule::updateNoteCommands);
    connect(m_noteTabs, &NoteTabs::activeTabChanged, this, &NotesModule::followActiveNote);
    // NoteTabs selects tree entries through this callback, which is false when the tree lacks the
    // path.
    m_noteTabs->setEntrySelector([this](const QString &path) { return selectEntryOfPath(path); });
    // Sets the first enabled state before any note is open.
    updateNoteCommands();
}

// The menus are built before velinpad.ini is read: what the settings
// decide is put in once they are there, and again after the options change.
void NotesModule::applySettings()
{
    const AAA_STRUCT &s = Settings();
    // The tree's and the editors' background colours.
    m_noteTabs->applyAppearance();
    MainMenus &m = m_host.mainMenus();
    // Each menu tick and the state it stands for are set from the same setting, as the toggles in
    // wireNoteCommands do when clicked.
    m.action(u"mnuViewRuler")->setChecked(s.showRuler);
    m_noteTabs->setRulerWanted(s.showRuler);
    m.action(u"mnuOptionsEnableDragDrop")->setChecked(s.enableDragAndDrop);
    m_noteTree->setDragAndDropEnabled(s.enableDragAndDrop);
    applyNoteListAppearance();
    m.setUserTexts(QStringList(s.userdefTexts.begin(), s.userdefTexts.end()));
    updateTextNoteCommands();
}

// The note tree's list font and background colour.
void NotesModule::applyNoteListAppearance()
{
    const AAA_STRUCT &s = Settings();
    QFont font = m_noteTree->font();
    // An empty font name or a size of zero or less keeps the tree's current family or size. For
    // example, fontSize 0 leaves the point size unchanged.
    if (!s.notelistFont.fontName.isEmpty())
        font.setFamily(s.notelistFont.fontName);
    if (s.notelistFont.fontSize > 0)
        font.setPointSize(s.notelistFont.fontSize);
    m_noteTree->setFont(font);
    m_noteTree->setRowHeightIncrease(s.notelistFont.increaseRowSize);
    QPalette palette = m_noteTree->palette();
    // The Base role is the background the tree view paints its rows on.
    palette.setColor(QPalette::Base, ToQColor(s.notelistBackgroundColor));
    m_noteTree->setPalette(palette);
}

// Toolbar and menu commands follow the kind of the current note; a
// read-only note still lets the user copy from it.
void NotesModule::updateNoteCommands()
{
    // A tab whose note has an empty file name counts as not loaded, which disables every command
    // in the table.
    const TMyNote *note = m_noteTabs ? m_noteTabs->activeNote() : nullptr;
    const bool notes = inNotes();
    const bool loaded = note && !note->fileName().isEmpty();
    for (const NoteCommandName &c : kNoteCommands) {
        bool enabled = notes && loaded;
        if (enabled)
            enabled = note->readOnly() ? c.command == NoteCommand::Copy : note->commandApplies(c.command);
        m_host.mainMenus().setCommandEnabled(QStringView(c.action), enabled);
    }
    // Save needs a writable note, and close-without-saving needs a tab that is not locked.
    m_host.mainMenus().setCommandEnabled(u"ActionSave", notes && loaded && !note->readOnly());
    m_host.mainMenus().setCommandEnabled(u"mnuCloseWithoutSaving", notes && loaded && !note->tabLocked());
    updateTextNoteCommands();
    updateTabCommands();
    updateFormatChecks();
}

// The style items tick what the caret's text shows: bold, italic,
// underline, strike-out, one of the four colours when it is exactly that
// colour, and the paragraph's alignment.
void NotesModule::updateFormatChecks()
{
    const TMyNote *note = m_noteTabs ? m_noteTabs->activeNote() : nullptr;
    // Only a loaded text note gives an editor. For any other note, or none, every item below ends
    // up unticked.
    const QTextEdit *editor = note && !note->fileName().isEmpty() && note->kind() == nkText ? note->editor() : nullptr;
    const QTextCharFormat format = editor ? editor->currentCharFormat() : QTextCharFormat();
    // Without an explicit foreground brush, the colour is the palette's Text colour. Plain text in
    // a palette whose Text is black therefore ticks Black.
    const QColor colour = !editor ? QColor()
        : format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                           : editor->palette().color(QPalette::Text);
    // Only the horizontal bits are kept. Leading, absolute or no alignment all count as left, so a
    // default paragraph ticks JustifyLeft.
    Qt::Alignment alignment = editor ? editor->alignment() & Qt::AlignHorizontal_Mask : Qt::Alignment();
    if (editor && (alignment == Qt::AlignLeading || alignment == Qt::AlignAbsolute || !alignment))
        alignment = Qt::AlignLeft;
    const struct
    {
        const char16_t *action;
        bool checked;
    } checks[] = {
        { u"ActionBold", editor && format.fontWeight() >= QFont::Bold },
        { u"ActionItalic", editor && format.fontItalic() },
        { u"ActionUnderline", editor && format.fontUnderline() },
        { u"ActionStrikeout", editor && format.fontStrikeOut() },
        { u"ActionBlack", editor && colour == QColor(0, 0, 0) },
        { u"ActionRed", editor && colour == QColor(255, 0, 0) },
        { u"ActionGreen", editor && colour == QColor(0, 128, 0) },
        { u"ActionBlue", editor && colour == QColor(0, 0, 255) },
        { u"ActionJustifyLeft", editor && alignment.testFlag(Qt::AlignLeft) },
        { u"ActionJustifyCenter", editor && alignment.testFlag(Qt::AlignHCenter) },
        { u"ActionJustifyRight", editor && alignment.testFlag(Qt::AlignRight) },
        { u"ActionJustifyBlock", editor && alignment.testFlag(Qt::AlignJustify) },
    };
    for (const auto &check : checks) {
        // Actions the menus do not have are skipped.
        if (QAction *a = m_host.mainMenus().action(QStringView(check.action)))
            a->setChecked(check.checked);
    }
}

// Unloads the active note without saving it, asking first when it has
// unsaved changes; the tab stays, empty.
void NotesModule::CloseWithoutSaving()
{
    // A QPointer, so that after the modal question the check below sees null if the note was
    // deleted meanwhile.
    const QPointer<TMyNote> note = m_noteTabs->activeNote();
    if (!note || note->tabLocked() || note->fileName().isEmpty())
        return;
    const QString path = note->fileName();
    // An unmodified note closes without a question. With changes, only Yes goes on; No and Cancel
    // both keep the text.
    if (note->IsModified()
        && ShowMessage(MessageKind::QuestionYesNoCancel, GetText(2121)) != MessageResult::Yes)
        return;
    // Closed or replaced while the question was open (an encrypted note
    // when the window was minimised): nothing is left to close.
    if (!note || note->fileName() != path)
        return;
    note->CloseNote();
    updateNoteCommands();
}

// --- note locations -----------------------------------------------------------

void NotesModule::wireLocationCommands()
{
    MainMenus &m = m_host.mainMenus();
    // The folders are read from the settings each time a menu opens, so the list reflects a
    // location switched since the last time.
    const auto folders = [] {
        return NoteLocationFolders { Settings().notesFolder, Settings().defaultNotesFolder };
    };
    // The main menu and the panel's button get the same list. The flag tells SwitchToLocation
    // whether to switch to Notes first.
    FillNoteLocationMenuOnOpen(m.menu(u"mnuNotesLocations"), m.action(u"mnuDefaultNoteFolder"), folders,
        [this](int index) { SwitchToLocation(index, true); });
    FillNoteLocationMenuOnOpen(m.menu(u"pbNoteLocationMenu"), m.action(u"mnuDefaultNoteFolder"), folders,
        [this](int index) { SwitchToLocation(index, false); });
    m.wire(u"mnuDefaultNoteFolder", this, [this] {
        // The entry is a check mark of the current state, not a toggle.
        m_host.mainMenus()
            .action(u"mnuDefaultNoteFolder")
            ->setChecked(SameNotesFolder(Settings().notesFolder, Settings().defaultNotesFolder));
        SwitchToDefaultLocation(true);
    });
    m.wire(u"mnuSelectNotePath", this, [this] { ShowLocationsDialog(); });
    // A click opens the button's menu itself; the command (a key, the
    // customised toolbar) drops it down the same way.
    m.wire(u"pbNoteLocation", this, [this] {
        if (QToolButton *button = m_host.mainMenus().toolButton(u"pbNoteLocation"))
            button->showMenu();
    });
}

// The fill shows the busy cursor itself.
void NotesModule::refillNoteTree()
{
    fillNoteTree(Settings().notesFolder);
    updateLocationPanel();
}

void NotesModule::updateLocationPanel()
{
    m_locationPanel->updateLocation(Settings().notesFolder, Settings().defaultNotesFolder);
}

// --- note tree ------------------------------------------------------------------

void NotesModule::wireNoteTree()
{
    // Uses the selection at the time of the request. OpenSelectedNote calls back into openNoteFile
    // with the tab choice.
    connect(m_noteTree, &NoteTreeView::openRequested, this, [this](bool newTab) {
        OpenSelectedNote(*m_noteTreeModel, m_noteTree->selectedEntry(), newTab,
            [this](const QString &path, bool inNewTab) { return openNoteFile(path, inNewTab); });
    });
    // A dragged note is moved on disk: its unsaved text goes first.
    connect(m_noteTree, &NoteTreeView::dragStarting, this, [this] { m_noteTabs->saveActive(); });
    m_host.mainMenus().wire(u"ActionRefreshNotelist", this, [this] { RefreshNoteTree(); });
    m_host.mainMenus().wire(u"mnuFileEncrypt", this, [this] { EncryptNote(); });
    // Wires ActionSelectFavNote1 to ActionSelectFavNote3, each to its own number.
    for (int n = 1; n <= 3; ++n)
        m_host.mainMenus().wire(
            QStringLiteral("ActionSelectFavNote%1").arg(n), this, [this, n] { SelectFavouriteNote(n); });
    m_host.mainMenus().wire(u"mnuFileDecrypt", this, [this] { DecryptNote(); });
}

namespace {

// The favourite-note lookup over the note tree's top level.
class TreeFavourites : public FavouriteNoteTree
{
public:
    // Adapts the model and view to FavouriteNoteTree by top-level row. at() maps a row to its
    // column-0 index under the root.
    TreeFavourites(NoteTreeModel &model, NoteTreeView &view, std::function<void(const QString &)> open)
        : m_model(model)
        , m_view(view)
        , m_open(std::move(open))
    { }
    bool hasRoot() const override { return m_model.hasTree(); }
    int topLevelCount() const override { return m_model.rowCount(m_model.rootIndex()); }
    bool isFolder(int index) const override { return m_model.isFolder(at(index)); }
    QString name(int index) const override { return m_model.entry(at(index))->name; }
    void collapse(int index) override { m_view.collapse(at(index)); }
    // Selects and scrolls to the entry first, then hands its file path to the open callback.
    void openNote(int index) override
    {
        m_view.selectEntry(at(index));
        m_view.scrollTo(at(index));
        m_open(FilePathOf(m_model, at(index)));
    }

private:
    QModelIndex at(int index) const { return m_model.index(index, 0, m_model.rootIndex()); }
    NoteTreeModel &m_model;
    NoteTreeView &m_view;
    std::function<void(const QString &)> m_open;
};

} // namespace

void NotesModule::SelectFavouriteNote(int number)
{
    // Switches to Notes first so that the tree is current. number 1 to 3 picks favNotes at 0 to 2;
    // for example Ctrl+F12 gives 2 and favNotes.at(1).
    m_host.switchModule(Module::Notes);
    TreeFavourites tree(*m_noteTreeModel, *m_noteTree, [this](const QString &path) {
        // The active note is saved before the favourite replaces it in the same tab.
        m_noteTabs->saveActive();
        openNoteFile(path, false);
        showNoteTreePage();
        m_host.focusEditor();
    });
    ov::SelectFavouriteNote(tree, Settings().favNotes.at(number - 1));
}

void NotesModule::RefreshNoteTree()
{
    // Outside Notes the refresh does nothing. With the groups page shown the tree is left alone;
    // otherwise the tree page is shown and refilled.
    if (!inNotes())
        return;
    // The groups page refreshes its own list.
    if (m_pages->currentWidget() == m_groupsPage) {
        fillTabGroups();
        return;
    }
    showNoteTreePage();
    refillNoteTree();
}

void NotesModule::SwitchToLocation(int index, bool fromMainMenu)
{
    // Saved while the tree still shows the outgoing location, before notesFolder changes.
    saveFolderIndex();
    if (fromMainMenu && !inNotes())
        m_host.switchModule(Module::Notes);
    const NoteLocationTarget target = ResolveNoteLocation(CurrentNoteLocationsSource(), index);
    // NoSuchEntry returns silently. FolderMissing shows the message and keeps the current folder.
    // Found stores the folder, refills the tree and selects its first existing note without
    // opening it.
    switch (target.outcome) {
    case NoteLocationTarget::Outcome::NoSuchEntry:
        return;
    case NoteLocationTarget::Outcome::FolderMissing:
        ShowMessage(MessageKind::Information, target.message);
        return;
    case NoteLocationTarget::Outcome::Found:
        Settings().notesFolder = target.folder;
        refillNoteTree();
        selectFirstExistingNote();
        return;
    }
}

void NotesModule::SwitchToDefaultLocation(bool fromMainMenu)
{
    // Same order as SwitchToLocation, except that the default folder always applies.
    saveFolderIndex();
    if (fromMainMenu && !inNotes())
        m_host.switchModule(Module::Notes);
    Settings().notesFolder = Settings().defaultNotesFolder;
    refillNoteTree();
    selectFirstExistingNote();
}

void NotesModule::ShowLocationsDialog()
{
    // The location panel is refreshed after the dialog closes.
    ov::ShowLocationsDialog(m_host.dialogParent());
    // A renamed location shows its new name at once.
    updateLocationPanel();
}

} // namespace ov
