#pragma once

#include "notes/TabFile.h"
#include "ui/noteview/NoteView.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QTabWidget;
class QWidget;

namespace ov {

class TMyNote;

// The page control of the open notes (`OvPageControl1`): each tab owns one
// TMyNote and no file is open in two tabs. There is always at least one tab
// once the first one exists; a locked tab is neither closed nor reused for
// another note. The close button sits on the active tab only, when there is
// more than one tab and the active one is not locked.
class NoteTabs : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTabs)

public:
    // Builds the page control inside the notes page (which needs a box
    // layout or none).
    explicit NoteTabs(QWidget *page, QObject *parent = nullptr);
    ~NoteTabs() override;

    QTabWidget *pageControl() const;
    int count() const;
    TMyNote *noteAt(int index) const;
    TMyNote *activeNote() const;
    int activeIndex() const;
    // Makes the tab active (and runs the tab-change handling).
    void setActiveIndex(int index);
    // The tab holding the path, or -1.
    int indexOfFile(const QString &path) const;
    int indexOfNote(const TMyNote *note) const;

    // The first tab, with an empty note.
    TMyNote *createFirstTab();
    // Appends a tab with an empty note and makes it active. Null (after
    // telling the user) when the tab row has no room for another tab.
    TMyNote *newTab();
    // Closes the tab: saves its note when it has unsaved changes, releases
    // the note's lock and frees it. Refused (false) for the last tab, a
    // locked tab, and a note whose changes could not be saved. A closed
    // active tab passes the selection to its neighbour (the following one
    // for the first tab, else the preceding one).
    bool closeTab(int index);
    // Closes the active tab once the current event is over (the close
    // button; the button itself must not vanish while it is being clicked).
    void closeActiveTabLater();
    // Closes every tab that may be closed, last to first, leaving the locked
    // ones and at least one tab.
    void closeAllTabs();
    // Activates the tab holding the file; false when none does.
    bool activateTabOf(const QString &path);
    // Loads the file into the active tab, or activates the tab that already
    // holds it. A vanished file empties the active tab and says so (text
    // 2225). The active tab's unsaved changes are saved before its note is
    // replaced; when that fails nothing is replaced.
    bool openFileInActiveTab(const QString &path);
    // The one way the tree, links, favourites and search show a note: the tab
    // that already holds it, a reload when that note is read-only, a new tab
    // when asked, when "AlwaysOpenNotesInNewTabs" wants it or when the active
    // tab is locked; else the active tab after saving its note. The editor
    // gets the focus on success.
    bool openNote(const QString &path, bool newTab);
    // Opens the file in the active tab, saving its previous note first; an
    // already open file has its tab activated. True when it opened.
    bool openFile(const QString &path);
    // Next / previous tab with wrap-around.
    void activateNextTab(int step);

    bool isTabLocked(int index) const;
    // Locks or unlocks the tab: its icon and the close button follow.
    void setTabLocked(int index, bool locked);
    // Writes the note's caption, hint and icon (the lock icon while locked)
    // to its tab.
    void updateTabOf(TMyNote *note);
    // The width every tab has now.
    int tabWidth() const { return m_tabWidth; }

    // The tabs as the tab file sees them, and the tab file written from them.
    QList<OpenTab> openTabs() const;
    // The open tabs followed by those held back, and the tab to write as
    // the selected one.
    QList<OpenTab> tabFileTabs(int *activeIndex = nullptr) const;
    bool writeTabFile(const QString &path) const;
    // Opens the files of a tab file (see ReopenTabs); true when any file got
    // a tab. The selected file's entry is shown through the entry selector.
    // Files for which the row had no room are held back: they stay in the
    // tab file written from this row and open as soon as a wider row has
    // room for them (the window gets its final size after the tabs of the
    // last run were read). Closing all tabs drops them.
    bool readTabFile(const QString &path, bool firstInNewTab);
    QList<TabFileEntry> heldBackTabs() const;
    // Focuses and selects the tree entry of a file; true when found.
    void setEntrySelector(std::function<bool(const QString &)> selector)
    {
        m_selectEntry = std::move(selector);
    }

    // Saves the active note when it has a file and unsaved changes; false
    // when changes remain unsaved.
    bool saveActive();
    // Saves every note with a file and unsaved changes, last tab first; then
    // unloads the encrypted ones when asked and those lying in one of the
    // folders, removing their tabs (the last tab stays). A note whose changes
    // could not be saved stays open. True when a note of those folders was
    // unloaded.
    bool saveAll(bool closeEncrypted = false, const QStringList &closeFolders = {});
    // The paths of the notes with a file whose changes are not on disk, in
    // tab order.
    QStringList unsavedNotes() const;
    // Unloads the active tab's note (its lock file goes with it), unless it
    // holds changes that could not be saved.
    void closeActiveNote();
    // Writes the notes whose changes are not on disk into the recovery
    // folder of the config folder and lists them for the next start; the
    // files written.
    QStringList writeRecoveryCopies();
    // Frees every tab and its note, last to first, keeping unsaved changes
    // in the recovery folder first (unless the closing step already did).
    void freeTabs();
    void focusEditor();

    // Settings that every note follows.
    void applyAppearance();
    void setRulerWanted(bool wanted);
    void setStartupCompleted(bool completed);

    // A main-window command on the active note; false when it did not run.
    bool runCommand(NoteCommand command);

    // Recomputes the tab width from the control's width and the tab count.
    void updateTabWidths();

signals:
    // The active note changed, or its kind, state or modified flag did.
    void activeNoteChanged();
    // Another tab became active (the tab-change handling).
    void activeTabChanged();
    // A file was loaded into the active tab.
    void noteOpened();
    // A right click on the tab row: the tab under the mouse (-1: none).
    void tabMenuRequested(int index, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMyNote *addTab();
    void tabChanged();
    void updateCloseButton();
    void removeTabAt(int index);
    bool saveNote(TMyNote *note);
    bool reopen(const TabFileContent &content, bool firstInNewTab);
    void openHeldBackTabs();

    QPointer<QTabWidget> m_tabs;
    std::function<bool(const QString &)> m_selectEntry;
    // Notes that are loading a file: their tabs are not closed meanwhile.
    QList<const TMyNote *> m_opening;
    // Files of a tab file that found no room in the row yet, and the one
    // among them that was the active tab.
    QList<TabFileEntry> m_heldBack;
    QString m_heldBackSelected;
    int m_reopening = 0;
    bool m_quietNoRoom = false;
    bool m_fillQueued = false;
    int m_tabWidth = 170;
    int m_suppressChange = 0;
    bool m_recoveryCopiesWritten = false; // by the closing step; not again when freed
    int m_sheets = 0; // tab sheets made so far, for their object names
    bool m_rulerWanted = true;
    bool m_startupCompleted = false;
};

} // namespace ov
