/*
 * Manages the tab widget of open notes, where each tab page is a plain QWidget and noteAt finds
 * that page's TMyNote by searching its direct children, so there is no separate list of notes to
 * keep in step. The ruler, word-wrap and startup flags are kept in members: addTab hands them to
 * each new note, and the setters push them to the notes that already exist. openFile switches to a
 * tab already showing the path; otherwise it saves the active note and loads the file into it. Tab
 * switches and a note's modification or display changes all lead to activeNoteChanged.
 */
#include "ui/NoteTabs.h"

#include "documents/NoteFile.h"
#include "notes/NoteLocations.h"
#include "ui/TMyNote.h"

#include <QBoxLayout>
#include <QTabWidget>

namespace ov {

NoteTabs::NoteTabs(QWidget *page, QObject *parent)
    : QObject(parent)
{
    m_tabs = new QTabWidget(page);
    m_tabs->setObjectName(QStringLiteral("OvPageControl1"));
    m_tabs->setDocumentMode(true);
    // An existing box layout is reused; otherwise a vertical layout with no margins is made so the
    // tabs fill the page.
    auto *layout = qobject_cast<QBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(m_tabs);
    // currentChanged carries the new index, but activeNoteChanged takes no arguments, so Qt drops
    // the index.
    connect(m_tabs, &QTabWidget::currentChanged, this, &NoteTabs::activeNoteChanged);
}

NoteTabs::~NoteTabs()
{
    // m_tabs is a QPointer, so it reads null when the page has already deleted the tab widget and
    // its pages; freeing them then would touch deleted widgets.
    if (m_tabs)
        freeTabs();
}

QTabWidget *NoteTabs::pageControl() const
{
    return m_tabs;
}

int NoteTabs::count() const
{
    return m_tabs ? m_tabs->count() : 0;
}

TMyNote *NoteTabs::noteAt(int index) const
{
    QWidget *page = m_tabs->widget(index);
    // A page without a note, or an index out of range (for which widget returns null), gives
    // nullptr.
    return page ? page->findChild<TMyNote *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TMyNote *NoteTabs::activeNote() const
{
    // With no tabs, currentIndex is -1, so this returns nullptr.
    return noteAt(m_tabs->currentIndex());
}

int NoteTabs::indexOfFile(const QString &path) const
{
    for (int i = 0; i < count(); ++i) {
        const TMyNote *note = noteAt(i);
        // Notes without a file never match, so an empty path cannot select an unsaved tab; case is
        // ignored, so "C:/A.txt" matches "c:/a.txt".
        if (note && !note->fileName().isEmpty() && note->fileName().compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TMyNote *NoteTabs::addTab()
{
    auto *page = new QWidget;
    // Numbering starts at 1: with two tabs open, the new page is named "TabSheet3".
    page->setObjectName(QStringLiteral("TabSheet%1").arg(count() + 1));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs->addTab(page, QString());
    auto *note = new TMyNote(page);
    // The new note starts with the shared settings as they stand now.
    note->setRulerWanted(m_rulerWanted);
    note->setStartupCompleted(m_startupCompleted);
    note->setWordWrap(m_wordWrap);
    connect(note, &TMyNote::modificationChanged, this, &NoteTabs::activeNoteChanged);
    connect(note, &TMyNote::tabDisplayChanged, this, &NoteTabs::activeNoteChanged);
    return note;
}

TMyNote *NoteTabs::createFirstTab()
{
    if (count() > 0)
        return noteAt(0);
    return addTab();
}

bool NoteTabs::openFile(const QString &path)
{
    // An already open file only has its tab activated: nothing is saved and noteOpened is not
    // emitted.
    if (const int index = indexOfFile(path); index >= 0) {
        m_tabs->setCurrentIndex(index);
        return true;
    }
    TMyNote *note = activeNote();
    if (!note)
        note = createFirstTab();
    // Saving first writes the active note's unsaved edits to its own file before the same note
    // loads the new one.
    saveActive();
    const bool opened = note->OpenFile(path);
    if (opened) {
        note->MoveCaretToStart();
        emit noteOpened();
    }
    // This is emitted even when opening failed, so the commands follow whatever the note now
    // holds.
    emit activeNoteChanged();
    return opened;
}

void NoteTabs::saveActive()
{
    TMyNote *note = activeNote();
    if (note && !note->fileName().isEmpty() && note->IsModified())
        note->Save();
}

bool NoteTabs::saveAll(bool closeEncrypted, const QStringList &closeFolders)
{
    bool closed = false;
    for (int i = count() - 1; i >= 0; --i) {
        TMyNote *note = noteAt(i);
        if (!note || note->fileName().isEmpty())
            continue;
        if (note->IsModified())
            note->Save();
        // An encrypted note's text is not left open (the tab stays, empty).
        if (closeEncrypted && note->hasPassword())
            note->CloseNote();
        else if (NoteLiesInFolders(note->fileName(), closeFolders)) {
            note->CloseNote();
            // Only folder closes set the result; closing an encrypted note does not.
            closed = true;
        }
    }
    return closed;
}

void NoteTabs::closeActiveNote()
{
    if (TMyNote *note = activeNote())
        note->CloseNote();
}

void NoteTabs::freeTabs()
{
    while (count() > 0) {
        // The last tab is removed first, so the indexes of the remaining tabs never shift.
        QWidget *page = m_tabs->widget(count() - 1);
        m_tabs->removeTab(count() - 1);
        delete page; // the note, its editors and its lock go with the page
    }
}

void NoteTabs::focusEditor()
{
    if (TMyNote *note = activeNote()) {
        if (NoteView *v = note->view(note->kind()))
            v->focusTarget()->setFocus();
    }
}

void NoteTabs::applyAppearance()
{
    for (int i = 0; i < count(); ++i)
        noteAt(i)->applyAppearance();
}

void NoteTabs::setRulerWanted(bool wanted)
{
    // The value is stored first, so tabs added later pick it up in addTab.
    m_rulerWanted = wanted;
    for (int i = 0; i < count(); ++i)
        noteAt(i)->setRulerWanted(wanted);
}

void NoteTabs::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    for (int i = 0; i < count(); ++i)
        noteAt(i)->setWordWrap(wrap);
}

void NoteTabs::setStartupCompleted(bool completed)
{
    m_startupCompleted = completed;
    for (int i = 0; i < count(); ++i)
        noteAt(i)->setStartupCompleted(completed);
}

bool NoteTabs::runCommand(NoteCommand command)
{
    TMyNote *note = activeNote();
    const bool ran = note && note->runCommand(command);
    if (ran)
        emit activeNoteChanged();
    return ran;
}

} // namespace ov
