#pragma once

#include "ui/module/MainModule.h"

#include <QModelIndex>
#include <QStringList>

class QTabWidget;

namespace ov {

class EditDialogCommands;
class GlobalSearchPanel;
class ModuleHost;
class NoteEditorMenu;
class NoteFileCommands;
class NoteLocationPanel;
class NoteTabMenu;
class NoteTabs;
class NoteTreeMenu;
class NoteTreeModel;
class NoteTreeView;
class TabGroupsPanel;
class TextFindCommands;
class TextNoteCommands;

// The Notes module: the note tree, the open notes' tabs and every command
// that acts on notes (text commands, paste, editing dialogs, encryption,
// file commands, tabs and tab groups, note locations, favourites).
//
// Its left page holds the page control `OvPageControlLeft` with the note
// tree (`TabSheetNotes`), the global search (`TabSheetSearch`), the tab
// groups (`TabSheetGroups`) and the clips (`TabSheetClips`); its right page
// holds the open notes' tabs. Its commands act only while the module is
// shown, except those that switch to it first.
//
// The parts are split over NotesModule*.cpp: Commands (note commands,
// locations, tree, favourites), Tabs, TextCommands, Paste, EditDialogs,
// Encryption and FileOps.
class NotesModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesModule)

public:
    NotesModule(ModuleHost &host, QObject *parent = nullptr);
    ~NotesModule() override;

    Module module() const override { return Module::Notes; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void wireCommands() override;
    void updateCommands() override;
    void enter() override;
    void applyTexts() override;
    // The new-tab key: a new tab with the empty placeholder.
    bool newItem() override;
    bool cyclePage(int step) override;
    bool cyclesPages() const override;
    bool confirmClose() override;
    void startupCompleted() override;

    // Life cycle.
    void create() override;
    void load() override;
    void applySettings() override;
    void startSecondPhase(const StartupOptions &options) override;
    bool save(bool closeEncrypted, bool closeMarkedLocations) override;
    void saveLayouts() override;
    void saveForNextStart() override;
    void close() override;
    void free() override;
    void minimised() override;
    void restored(bool closedAtMinimise) override;
    void selected() override;
    bool usesNoteEditing() const override { return true; }

    // "tabs.grp" in the config folder.
    static QString TabFilePath();

    // Opens the note file in the active tab (a new one first when asked) and
    // selects it in the tree; true when it opened.
    bool openNoteFile(const QString &path, bool inNewTab);
    // Focuses and selects the tree entry of the file; false when the tree
    // shows no such note.
    bool selectEntryOfPath(const QString &path);
    // Selects the first note of the tree's top level whose file exists;
    // nothing is opened.
    void selectFirstExistingNote();
    // Opens the first note of the tree whose file exists.
    virtual void openFirstNote();
    // Fills the tree from the notes folder of the settings and shows the
    // location in the location panel.
    void refillNoteTree();
    // Clears the tree and fills it from `notesFolder`.
    void fillNoteTree(const QString &notesFolder);
    // The location panel shows the current notes folder.
    void updateLocationPanel();
    // The folder index of the current note location.
    void saveFolderIndex();
    void fillTabGroups();
    void focusEditor();

    // --- commands --------------------------------------------------------------
    // Shows the note-tree page of the left pane.
    void showNoteTreePage();
    // Unloads the active note without saving, asking first when it has
    // unsaved changes; the tab stays, empty.
    void CloseWithoutSaving();
    // Note locations: the 1-based position among the non-blank lines of
    // "velinpad.paths"; from the main menu the Notes module comes first.
    void SwitchToLocation(int index, bool fromMainMenu);
    void SwitchToDefaultLocation(bool fromMainMenu);
    void ShowLocationsDialog();
    // The active text note becomes an encrypted note and back.
    void EncryptNote();
    void DecryptNote();
    // F12, Ctrl+F12, Ctrl+Shift+F12: the favourite note 1, 2 or 3.
    void SelectFavouriteNote(int number);
    // F5 in the Notes module: the tree filled again from the disk.
    void RefreshNoteTree();

    // --- parts -----------------------------------------------------------------
    QTabWidget *leftPageControl() const { return m_pages; }
    QWidget *treePage() const { return m_treePage; }
    QWidget *searchPage() const { return m_searchPage; }
    GlobalSearchPanel *searchPanel() const { return m_searchPanel; }
    QWidget *groupsPage() const { return m_groupsPage; }
    QWidget *clipsPage() const { return m_clipsPage; }
    QWidget *tabsPage() const { return m_tabsPage; }
    // `PanelNoteLocation` at the top of the tree page.
    NoteLocationPanel *locationPanel() const { return m_locationPanel; }
    NoteTabs *noteTabs() const { return m_noteTabs; }
    NoteTreeView *noteTree() const { return m_noteTree; }
    NoteTreeModel *noteTreeModel() const { return m_noteTreeModel; }
    // The right-click menu of text notes.
    NoteEditorMenu *editorMenu() const { return m_editorMenu; }
    NoteFileCommands *fileCommands() const { return m_fileCommands; }
    NoteTreeMenu *noteTreeMenu() const { return m_noteTreeMenu; }

protected:
    // The steps of the life cycle, one call each, so that a test can record
    // them in the order the hooks above make them.
    virtual void createFirstTab();
    // Clears the tree and fills it from `notesFolder`.
    virtual void loadNoteTree(const QString &notesFolder);
    // Reopens the tabs of "tabs.grp"; true when a note was opened.
    virtual bool reopenTabFile();
    virtual void writeTabFile();
    virtual bool isNoteOpen(const QString &path);
    // The note named on the command line.
    virtual bool openStartNote(const QString &path, bool inNewTab);
    // The folders of the note locations marked to be closed on minimising.
    virtual QStringList markedLocationFolders();
    // Saves every modified note, last tab first; closes encrypted notes when
    // asked and the notes lying in `closeFolders`. True when notes of those
    // folders were closed.
    virtual bool saveAndCloseNotes(bool closeEncrypted, const QStringList &closeFolders);
    virtual void refreshTabDisplay();
    virtual void storeFolderIndex();
    virtual void closeAllTabs();
    virtual void closeActiveNote();
    // Every tab and its note, last to first.
    virtual void freeTabs();

private:
    bool inNotes() const;
    void showNotesByDate();
    // NotesModuleCommands.cpp
    void wireNoteCommands();
    void wireLocationCommands();
    void wireNoteTree();
    void updateNoteCommands();
    void applyNoteListAppearance();
    void updateFormatChecks();
    // NotesModuleTabs.cpp
    void wireTabCommands();
    void updateTabCommands();
    void selectActiveNoteInFolderPane();
    // NotesModuleTextCommands.cpp
    void wireTextNoteCommands();
    void followActiveNote();
    void updateTextNoteCommands();
    // NotesModulePaste.cpp
    void wirePasteCommands();
    void updatePasteCommands();
    void PasteSpecial();
    void InsertImage();
    void InsertFileContents();
    // NotesModuleEditDialogs.cpp
    void wireEditDialogCommands();
    void updateEditDialogCommands();
    // NotesModuleEncryption.cpp
    QModelIndex encryptionTarget(int entryType) const;
    void changeNoteEncryption(const QModelIndex &entry, const QString &password, int newType);
    // NotesModuleFileOps.cpp
    void wireFileCommands();
    // NotesModuleSearch.cpp
    void wireSearchCommands();
    void findNextOfSearch();

    ModuleHost &m_host;
    QTabWidget *m_pages = nullptr;
    QWidget *m_treePage = nullptr;
    QWidget *m_searchPage = nullptr;
    QWidget *m_groupsPage = nullptr;
    QWidget *m_clipsPage = nullptr;
    QWidget *m_tabsPage = nullptr;
    NoteLocationPanel *m_locationPanel = nullptr;
    NoteTabs *m_noteTabs = nullptr;
    NoteTreeModel *m_noteTreeModel = nullptr;
    NoteTreeView *m_noteTree = nullptr;
    TextNoteCommands *m_textCommands = nullptr;
    NoteTabMenu *m_tabMenu = nullptr;
    TabGroupsPanel *m_tabGroups = nullptr;
    NoteEditorMenu *m_editorMenu = nullptr;
    EditDialogCommands *m_editDialogs = nullptr;
    NoteFileCommands *m_fileCommands = nullptr;
    NoteTreeMenu *m_noteTreeMenu = nullptr;
    bool m_startupComplete = false;
    // The current text note's editor tells when the caret's format changes.
    QList<QMetaObject::Connection> m_formatWatch;
    GlobalSearchPanel *m_searchPanel = nullptr;
    TextFindCommands *m_textFind = nullptr;
};

} // namespace ov
