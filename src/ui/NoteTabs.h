#pragma once

#include "ui/NoteView.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QTabWidget;
class QWidget;

namespace ov {

class TMyNote;

// The page control of the open notes (`OvPageControl1`): each tab owns one
// TMyNote. There is always at least one tab.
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
    // The tab holding the path (case-blind), or -1.
    int indexOfFile(const QString &path) const;

    // The first tab, with an empty note.
    TMyNote *createFirstTab();
    // Opens the file in the active tab, saving its previous note first; an
    // already open file has its tab activated. True when it opened.
    bool openFile(const QString &path);
    // Saves the active note when it has a file and unsaved changes.
    void saveActive();
    // Saves every note with a file and unsaved changes, last tab first; then
    // unloads the encrypted ones when asked and those lying in one of the
    // folders. True when a note of those folders was unloaded.
    bool saveAll(bool closeEncrypted = false, const QStringList &closeFolders = {});
    // Unloads the active tab's note (its lock file goes with it).
    void closeActiveNote();
    // Frees every tab and its note, last to first.
    void freeTabs();
    void focusEditor();

    // Settings that every note follows.
    void applyAppearance();
    void setRulerWanted(bool wanted);
    void setStartupCompleted(bool completed);
    // Word wrap of every note (the View menu's switch).
    void setWordWrap(bool wrap);

    // A main-window command on the active note; false when it did not run.
    bool runCommand(NoteCommand command);

signals:
    // The active note changed, or its kind, state or modified flag did.
    void activeNoteChanged();
    // A file was loaded into the active tab.
    void noteOpened();

private:
    TMyNote *addTab();

    QPointer<QTabWidget> m_tabs;
    bool m_rulerWanted = true;
    bool m_startupCompleted = false;
    bool m_wordWrap = true;
};

} // namespace ov
