#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>

namespace ov {

class ContactsModule;
class NoteTabs;
class NotesModule;

// What the main window's life cycle asks of the subsystems it hosts: the
// organiser views, the notes (locations, tree, tabs), and
// the utilities (toolbar layout, shortcuts, error log, spelling, backups).
// The frame calls these in the fixed order of start-up, saving and closing;
// each subsystem does its part here. Tests replace this object to record
// the order of the calls.
//
// A call whose subsystem has not been built yet does nothing; the comment
// of each such call names the subsystem that completes it.
class MainWindowServices
{
public:
    MainWindowServices();
    virtual ~MainWindowServices();
    MainWindowServices(const MainWindowServices &) = delete;
    MainWindowServices &operator=(const MainWindowServices &) = delete;

    // --- organiser views ----------------------------------------------------
    virtual void fillTodoViews();
    virtual void fillContactList();
    // Selects today in the calendar and refreshes its views.
    virtual void selectTodayInCalendar();
    virtual void endTodoGridEdit();
    // Column layouts of the to-do, calendar and contact grids in
    // "velinpad2.ini" (sections "Todo", "Planner", "Adr").
    virtual void loadGridColumns();
    virtual void saveGridColumns();
    // The month and year views size themselves when the tweak says so.
    virtual void applyCalendarSizing(bool autoSizeMonthYear);
    // The first day of the week of the small calendar and the four views.
    virtual void setCalendarFirstDayOfWeek(Qt::DayOfWeek day);
    // Theme colours of the calendar panels, the grey prompt of the to-do
    // input line, the ruler units of the text editors.
    virtual void applyViewColours();
    // The calendar page "SelectedTab" and the to-do panel switches, applied
    // at every show of the window.
    virtual void applyOrganiserPanelSettings();
    // The ten-second clock timer of reminders and alarms.
    virtual void startClockTimer();

    // --- notes --------------------------------------------------------------
    // The Notes module, once its pages are built; the notes calls below go
    // to it.
    void attachNotes(NotesModule *notes) { m_notes = notes; }
    // The Contacts module: its list and grid layout.
    void attachContacts(ContactsModule *contacts) { m_contacts = contacts; }
    // The first tab with an empty note.
    virtual void createFirstTab();
    // Clears the tree, closes the active tab's note and fills the tree from
    // the notes folder.
    virtual void fillNoteTree(const QString &notesFolder);
    // The list fonts of the settings on the note tree and the organiser grids.
    virtual void applyListFonts();
    // The tree's background and the first tab's editor background.
    virtual void applyNoteColours();
    // Reopens the tabs of "tabs.grp"; true when a note was opened.
    virtual bool reopenTabFile();
    // Writes "tabs.grp" from the open tabs.
    virtual void writeTabFile();
    // "tabs.grp" in the config folder.
    static QString TabFilePath();
    virtual bool isNoteOpen(const QString &path);
    // Opens the note file in the active tab (a new one first when asked) and
    // selects it in the tree; true when it opened.
    virtual bool openNoteFile(const QString &path, bool inNewTab);
    // Opens the first note of the tree whose file exists.
    virtual void openFirstNote();
    // Gives the focus to the active note's editor.
    virtual void focusEditor();
    // The folders of the note locations marked to be closed on minimising.
    virtual QStringList markedLocationFolders();
    // Saves every modified note, last tab first; closes encrypted notes when
    // asked and the notes lying in `closeFolders`. True when notes of those
    // folders were closed.
    virtual bool saveAndCloseNotes(bool closeEncrypted, const QStringList &closeFolders);
    virtual void refreshTabDisplay();
    // The folder index of the current note location.
    virtual void saveFolderIndex();
    virtual void closeAllTabs();
    virtual void closeActiveNote();
    // Frees every tab and its note, last to first.
    virtual void freeTabs();
    virtual void fillTabGroups();
    virtual void fillClips();
    virtual void buildRecentNotesMenu();

    // --- utilities ----------------------------------------------------------
    virtual void showUninstallDialog();
    // First start: the autostart entry with "/minimize" (not portable).
    virtual void createAutostartEntry();
    // The check marks of the three program-shortcut menu items.
    virtual void checkShortcutMenus();
    virtual void loadToolbarLayout();
    virtual void saveToolbarLayout();
    // Sends the error log to "velinpad.err" in the config folder.
    virtual void directErrorLog(const QString &configFolder);
    // Tells the crash reporter that the program ends normally.
    virtual void announceProgramEnd();
    // Reports an unexpected error (the crash reporter when there is one).
    virtual void reportError(const QString &text);
    // Points both spelling checkers at their dictionaries and files.
    virtual void configureSpelling();
    // Deletes automatic backup archives older than their keep period.
    virtual void deleteOldAutoBackups();
    // Shows again a backup progress window hidden with the main window.
    virtual void showHiddenProgressWindow();

private:
    NoteTabs *tabs() const;
    NotesModule *m_notes = nullptr;
    ContactsModule *m_contacts = nullptr;
};

} // namespace ov
