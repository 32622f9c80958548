#include "ui/notes/NoteTabs.h"

#include "core/BusyCursor.h"
#include "core/Dpi.h"
#include "core/MessageBox.h"
#include "core/PathIdentity.h"
#include "core/RegularFile.h"
#include "core/Settings.h"
#include "documents/notefile/NoteFile.h"
#include "notes/NoteLocations.h"
#include "notes/NoteRecovery.h"
#include "notes/NoteTabRules.h"
#include "ui/notes/NoteKindIcon.h"
#include "ui/notes/TMyNote.h"
#include "utilities/translation/Translation.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace ov {

namespace {

inline constexpr char kNoRoomMessage[] = "Not enough space to insert new tabs";
// Qt draws the tabs of a row side by side; they do not overlap.
inline constexpr int kRowOverlap = 0;

// A tab row whose tabs all have one width, set from outside. The active
// tab is as wide as its caption needs (up to the widest tab), captions
// elide in the middle, and tabs never get narrower than readable: the row
// scrolls instead.
class OvTabBar : public QTabBar
{
public:
    explicit OvTabBar(QWidget *parent)
        : QTabBar(parent)
    {
        setElideMode(Qt::ElideMiddle);
        setExpanding(false);
        setUsesScrollButtons(true);
        // The active tab's width changes with the selection.
        connect(this, &QTabBar::currentChanged, this, [this] { relayout(); });
    }

    void setFixedTabWidth(int width)
    {
        if (width == m_width)
            return;
        m_width = width;
        relayout();
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        if (m_width <= 0)
            return size;
        int width = std::max(m_width, ScaleForDpi(kTabWidthReadable, logicalDpiX()));
        if (index == currentIndex())
            width = std::max(width, std::min(size.width(), ScaleForDpi(kTabWidthMax, logicalDpiX())));
        size.setWidth(width);
        return size;
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    void relayout()
    {
        // Setting the elide mode again makes the row lay its tabs out anew
        // with the new hints.
        setElideMode(elideMode());
        updateGeometry();
    }

    int m_width = 0;
};

class OvPageControl : public QTabWidget
{
public:
    explicit OvPageControl(QWidget *parent)
        : QTabWidget(parent)
        , m_bar(new OvTabBar(this))
    {
        setTabBar(m_bar);
    }
    OvTabBar *ovTabBar() const { return m_bar; }

private:
    OvTabBar *m_bar;
};

// The tab row as reopening a tab file sees it.
class NoteTabsHost : public TabHost
{
public:
    NoteTabsHost(NoteTabs &tabs, const std::function<bool(const QString &)> &selectEntry,
        QList<TabFileEntry> &heldBack, QString &heldBackSelected)
        : m_tabs(tabs)
        , m_selectEntry(selectEntry)
        , m_heldBack(heldBack)
        , m_heldBackSelected(heldBackSelected)
    { }

    bool fileExists(const QString &path) const override { return QFileInfo(path).isFile(); }
    bool isOpenInTab(const QString &path) const override { return m_tabs.indexOfFile(path) >= 0; }
    int tabCount() const override { return m_tabs.count(); }
    bool newTab() override
    {
        // The user hears once that the row is full, not once per file.
        if (m_rowFull)
            return false;
        m_rowFull = m_tabs.newTab() == nullptr;
        return !m_rowFull;
    }
    bool openFileInActiveTab(const QString &path) override { return m_tabs.openFileInActiveTab(path); }
    // Reopening "tabs.grp" after minimising meets both: a locked tab, and a
    // note whose save failed (replacing it would fail once per file).
    bool activeTabKeepsItsNote() const override
    {
        const TMyNote *active = m_tabs.activeNote();
        return active && !active->fileName().isEmpty() && (active->tabLocked() || active->IsModified());
    }
    void closeActiveTab() override { m_tabs.closeTab(m_tabs.activeIndex()); }
    void lockActiveTab() override { m_tabs.setTabLocked(m_tabs.activeIndex(), true); }
    bool activateTabOf(const QString &path) override
    {
        if (m_tabs.activateTabOf(path)) {
            if (SameFilePath(path, m_heldBackSelected))
                m_heldBackSelected.clear();
            return true;
        }
        // The tab that was active has no room yet: it becomes active once it
        // opens, and stays the selected one in the tab file meanwhile.
        for (const TabFileEntry &entry : std::as_const(m_heldBack)) {
            if (SameFilePath(entry.path, path))
                m_heldBackSelected = path;
        }
        return false;
    }
    void selectEntryOfPath(const QString &path) override
    {
        if (m_selectEntry)
            m_selectEntry(path);
    }
    void noRoomFor(const TabFileEntry &entry) override
    {
        for (const TabFileEntry &held : std::as_const(m_heldBack)) {
            if (SameFilePath(held.path, entry.path))
                return;
        }
        m_heldBack.append(entry);
    }

private:
    NoteTabs &m_tabs;
    const std::function<bool(const QString &)> &m_selectEntry;
    QList<TabFileEntry> &m_heldBack;
    QString &m_heldBackSelected;
    bool m_rowFull = false;
};

} // namespace

NoteTabs::NoteTabs(QWidget *page, QObject *parent)
    : QObject(parent)
{
    auto *control = new OvPageControl(page);
    m_tabs = control;
    m_tabs->setObjectName(QStringLiteral("OvPageControl1"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setObjectName(QStringLiteral("OvPageControl1TabBar"));
    auto *layout = qobject_cast<QBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &NoteTabs::tabChanged);
    // The row recomputes its tab width whenever the control's width changes.
    m_tabs->installEventFilter(this);
    QTabBar *bar = m_tabs->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this,
        [this, bar](const QPoint &pos) { emit tabMenuRequested(bar->tabAt(pos), bar->mapToGlobal(pos)); });
    updateTabWidths();
}

NoteTabs::~NoteTabs()
{
    if (m_tabs)
        freeTabs();
}

bool NoteTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabs && event->type() == QEvent::Resize) {
        updateTabWidths();
        // A wider row may have room for the tabs that did not fit.
        if (!m_heldBack.isEmpty() && !m_fillQueued) {
            m_fillQueued = true;
            QMetaObject::invokeMethod(this, &NoteTabs::openHeldBackTabs, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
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
    QWidget *page = m_tabs ? m_tabs->widget(index) : nullptr;
    return page ? page->findChild<TMyNote *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TMyNote *NoteTabs::activeNote() const
{
    return m_tabs ? noteAt(m_tabs->currentIndex()) : nullptr;
}

int NoteTabs::activeIndex() const
{
    return m_tabs ? m_tabs->currentIndex() : -1;
}

void NoteTabs::setActiveIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    if (!m_reopening)
        m_heldBackSelected.clear(); // the user chose another tab
    ++m_suppressChange;
    m_tabs->setCurrentIndex(index);
    --m_suppressChange;
    tabChanged();
}

int NoteTabs::indexOfFile(const QString &path) const
{
    for (int i = 0; i < count(); ++i) {
        const TMyNote *note = noteAt(i);
        if (note && SameFilePath(note->fileName(), path))
            return i;
    }
    return -1;
}

int NoteTabs::indexOfNote(const TMyNote *note) const
{
    for (int i = 0; i < count(); ++i) {
        if (noteAt(i) == note)
            return i;
    }
    return -1;
}

// --- creating and closing tabs -----------------------------------------------

TMyNote *NoteTabs::addTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(++m_sheets));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ++m_suppressChange;
    m_tabs->addTab(page, QString());
    --m_suppressChange;
    auto *note = new TMyNote(page);
    note->setRulerWanted(m_rulerWanted);
    note->setStartupCompleted(m_startupCompleted);
    connect(note, &TMyNote::modificationChanged, this, &NoteTabs::activeNoteChanged);
    connect(note, &TMyNote::readOnlyChanged, this, &NoteTabs::activeNoteChanged);
    connect(note, &TMyNote::tabDisplayChanged, this, [this, note] {
        updateTabOf(note);
        emit activeNoteChanged();
    });
    updateTabOf(note);
    return note;
}

TMyNote *NoteTabs::createFirstTab()
{
    if (count() > 0)
        return noteAt(0);
    TMyNote *note = addTab();
    updateTabWidths();
    tabChanged();
    return note;
}

TMyNote *NoteTabs::newTab()
{
    updateTabWidths();
    if (!RoomForNewTab(count(), m_tabWidth, m_tabs->logicalDpiY())) {
        if (!m_quietNoRoom)
            ShowMessage(MessageKind::Information, QString::fromLatin1(kNoRoomMessage));
        return nullptr;
    }
    if (!m_reopening)
        m_heldBackSelected.clear(); // the user chose another tab
    // The row switches to the new tab before its note is complete; the
    // handling runs once the note is there.
    ++m_suppressChange;
    TMyNote *note = addTab();
    m_tabs->setCurrentIndex(count() - 1);
    --m_suppressChange;
    updateTabWidths();
    tabChanged();
    return note;
}

bool NoteTabs::saveNote(TMyNote *note)
{
    if (!note || note->fileName().isEmpty() || !note->IsModified())
        return true;
    note->Save();
    return !note->IsModified();
}

void NoteTabs::removeTabAt(int index)
{
    QWidget *page = m_tabs->widget(index);
    m_tabs->removeTab(index);
    delete page; // the note, its editors and its lock go with the page
}

bool NoteTabs::closeTab(int index)
{
    if (count() < 2 || index < 0 || index >= count())
        return false;
    TMyNote *note = noteAt(index);
    if (note->tabLocked() || m_opening.contains(note))
        return false;
    // Changes that could not be written stay open rather than vanish.
    if (!saveNote(note))
        return false;
    const bool wasActive = index == activeIndex();
    ++m_suppressChange;
    if (wasActive)
        m_tabs->setCurrentIndex(index == 0 ? 1 : index - 1);
    note->CloseNote();
    removeTabAt(index);
    --m_suppressChange;
    updateTabWidths();
    tabChanged();
    return true;
}

void NoteTabs::closeActiveTabLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            closeTab(activeIndex());
            if (m_tabs)
                m_tabs->tabBar()->update();
        },
        Qt::QueuedConnection);
}

void NoteTabs::closeAllTabs()
{
    const BusyCursorGuard busy;
    // The user closes every tab, also those still waiting for room.
    m_heldBack.clear();
    m_heldBackSelected.clear();
    ++m_suppressChange;
    for (int i = count() - 1; i >= 1; --i)
        closeTab(i);
    if (count() > 1)
        closeTab(0);
    --m_suppressChange;
    updateTabWidths();
    tabChanged();
}

// --- opening notes ---------------------------------------------------------------

bool NoteTabs::activateTabOf(const QString &path)
{
    const int index = indexOfFile(path);
    if (index < 0)
        return false;
    setActiveIndex(index);
    return true;
}

bool NoteTabs::openFileInActiveTab(const QString &path)
{
    TMyNote *note = activeNote();
    if (!note)
        note = createFirstTab();
    const FileOpenError found = CheckRegularFile(path);
    if (found == FileOpenError::Missing) {
        // Unsaved changes of the note shown are kept when they cannot be
        // written.
        if (saveNote(note))
            note->CloseNote();
        ShowMessage(MessageKind::Information, GetText(2225));
        tabChanged();
        return false;
    }
    if (found != FileOpenError::None) {
        // A pipe, a device or a folder under a note's name is never opened
        // (a pipe would block for ever); the note shown stays.
        ShowMessage(
            MessageKind::Information, GetText(2871) + QLatin1Char('\n') + FileOpenErrorText(found, path));
        tabChanged();
        return false;
    }
    if (activateTabOf(path))
        return true;
    if (!saveNote(note)) {
        tabChanged();
        return false;
    }
    bool opened = false;
    {
        const BusyCursorGuard busy;
        // Opening may ask questions, under which other work runs (the window
        // minimised closes encrypted notes): this tab stays meanwhile.
        m_opening.append(note);
        // Loading makes the note writable or read-only as the new file is;
        // a file the tab cannot show leaves the note as it is, a read-only
        // one read-only.
        opened = note->OpenFile(path);
        note->applyAppearance(); // the ruler units
        m_opening.removeOne(note);
    }
    if (opened) {
        note->MoveCaretToStart();
        emit noteOpened();
    }
    tabChanged();
    return opened;
}

bool NoteTabs::openNote(const QString &path, bool inNewTab)
{
    if (const int index = indexOfFile(path); index >= 0) {
        setActiveIndex(index);
        TMyNote *note = noteAt(index);
        if (!note->readOnly()) {
            focusEditor();
            return true;
        }
        // A note that was read-only because another program held it is
        // loaded again: it may be writable now. The tab keeps its lock.
        const bool locked = note->tabLocked();
        note->CloseNote();
        const bool opened = openFileInActiveTab(path);
        if (locked)
            setTabLocked(index, true);
        if (opened)
            focusEditor();
        return opened;
    }
    const TMyNote *active = activeNote();
    const bool wanted = OpenNoteWantsNewTab(
        inNewTab, Settings().alwaysOpenNotesInNewTabs, active && !active->fileName().isEmpty());
    bool created = false;
    if (wanted || (active && active->tabLocked())) {
        if (!newTab())
            return false;
        created = true;
    }
    if (!saveActive())
        return false;
    const bool opened = openFileInActiveTab(path);
    if (opened)
        focusEditor();
    else if (created)
        closeTab(activeIndex()); // no empty tab is left behind
    return opened;
}

bool NoteTabs::openFile(const QString &path)
{
    return openFileInActiveTab(path);
}

void NoteTabs::activateNextTab(int step)
{
    const int n = count();
    if (n < 1)
        return;
    setActiveIndex(((activeIndex() + step) % n + n) % n);
    focusEditor();
}

// --- lock, caption, width, close button ---------------------------------------------

bool NoteTabs::isTabLocked(int index) const
{
    const TMyNote *note = noteAt(index);
    return note && note->tabLocked();
}

void NoteTabs::setTabLocked(int index, bool locked)
{
    TMyNote *note = noteAt(index);
    if (!note)
        return;
    note->setTabLocked(locked);
    updateTabOf(note);
    updateCloseButton();
    emit activeNoteChanged();
}

void NoteTabs::updateTabOf(TMyNote *note)
{
    const int index = indexOfNote(note);
    if (index < 0)
        return;
    // A file name may hold "&"; it is no accelerator here.
    m_tabs->setTabText(index, QString(note->caption()).replace(QLatin1Char('&'), QLatin1String("&&")));
    m_tabs->setTabToolTip(index, note->hint());
    m_tabs->setTabIcon(index, TabIconImage(note->icon()));
}

void NoteTabs::updateTabWidths()
{
    if (!m_tabs)
        return;
    m_tabWidth = TabWidthFor(m_tabs->width(), count(), kRowOverlap, m_tabs->logicalDpiY());
    static_cast<OvPageControl *>(m_tabs.data())->ovTabBar()->setFixedTabWidth(m_tabWidth);
}

void NoteTabs::updateCloseButton()
{
    if (!m_tabs)
        return;
    QTabBar *bar = m_tabs->tabBar();
    const auto side = QTabBar::ButtonPosition(
        bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    for (int i = 0; i < bar->count(); ++i) {
        if (QWidget *button = bar->tabButton(i, side)) {
            bar->setTabButton(i, side, nullptr);
            button->deleteLater();
        }
    }
    const int active = activeIndex();
    if (count() < 2 || active < 0 || isTabLocked(active))
        return;
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("pbCloseTab"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon::fromTheme(
        QStringLiteral("window-close"), bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    const int extent = bar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
    button->setIconSize(QSize(extent, extent));
    button->setFixedSize(extent + 4, extent + 4);
    button->setToolTip(GetText(2114));
    // The click does not close at once: the button would be freed while it
    // is still handling its own click.
    connect(button, &QToolButton::clicked, this, &NoteTabs::closeActiveTabLater);
    bar->setTabButton(active, side, button);
}

void NoteTabs::tabChanged()
{
    if (m_suppressChange > 0)
        return;
    updateCloseButton();
    emit activeTabChanged();
    emit activeNoteChanged();
}

// --- tab files -------------------------------------------------------------------

QList<OpenTab> NoteTabs::openTabs() const
{
    QList<OpenTab> tabs;
    for (int i = 0; i < count(); ++i) {
        const TMyNote *note = noteAt(i);
        tabs.append({ note->fileName(), note->tabLocked(), note->hasPassword() });
    }
    return tabs;
}

QList<OpenTab> NoteTabs::tabFileTabs(int *activeIndexOut) const
{
    // Tabs that found no room stay in the file: the row being too narrow
    // never makes the user lose them.
    QList<OpenTab> tabs = openTabs();
    int active = activeIndex();
    for (const TabFileEntry &entry : m_heldBack) {
        if (!m_heldBackSelected.isEmpty() && SameFilePath(entry.path, m_heldBackSelected))
            active = int(tabs.size());
        tabs.append({ entry.path, entry.locked, false });
    }
    if (activeIndexOut)
        *activeIndexOut = active;
    return tabs;
}

bool NoteTabs::writeTabFile(const QString &path) const
{
    int active = -1;
    const QList<OpenTab> tabs = tabFileTabs(&active);
    return WriteTabFile(path, tabs, active, QCoreApplication::applicationFilePath());
}

bool NoteTabs::readTabFile(const QString &path, bool firstInNewTab)
{
    TabFileContent content;
    if (!LoadTabFile(path, QCoreApplication::applicationFilePath(), content))
        return false;
    return reopen(content, firstInNewTab);
}

bool NoteTabs::reopen(const TabFileContent &content, bool firstInNewTab)
{
    NoteTabsHost host(*this, m_selectEntry, m_heldBack, m_heldBackSelected);
    ++m_reopening;
    const bool opened = ReopenTabs(content, firstInNewTab, host);
    --m_reopening;
    return opened;
}

QList<TabFileEntry> NoteTabs::heldBackTabs() const
{
    return m_heldBack;
}

void NoteTabs::openHeldBackTabs()
{
    m_fillQueued = false;
    if (m_heldBack.isEmpty() || m_reopening || !m_opening.isEmpty() || !m_tabs)
        return;
    updateTabWidths();
    if (!RoomForNewTab(count(), m_tabWidth, m_tabs->logicalDpiY()))
        return;
    TabFileContent content;
    content.files = std::exchange(m_heldBack, {});
    const QString selected = std::exchange(m_heldBackSelected, {});
    if (!selected.isEmpty())
        content.selected << selected;
    // The user stays on the tab they are on unless the last run's active tab
    // is among those opening now.
    const QPointer<TMyNote> before = activeNote();
    m_quietNoRoom = true;
    reopen(content, true);
    m_quietNoRoom = false;
    if (!content.selected.isEmpty() && indexOfFile(selected) >= 0)
        return;
    if (before && indexOfNote(before) >= 0) {
        ++m_reopening;
        setActiveIndex(indexOfNote(before));
        --m_reopening;
    }
}

// --- saving ----------------------------------------------------------------------

bool NoteTabs::saveActive()
{
    return saveNote(activeNote());
}

bool NoteTabs::saveAll(bool closeEncrypted, const QStringList &closeFolders)
{
    bool closed = false;
    for (int i = count() - 1; i >= 0; --i) {
        TMyNote *note = noteAt(i);
        if (!note || note->fileName().isEmpty())
            continue;
        // A note whose changes could not be written stays open: closing it
        // would throw them away.
        if (!saveNote(note))
            continue;
        // An encrypted note's text is not left open; its tab goes with it
        // (the last tab stays, empty).
        if (closeEncrypted && note->hasPassword()) {
            note->CloseNote();
            closeTab(i);
        } else if (NoteLiesInFolders(note->fileName(), closeFolders)) {
            note->CloseNote();
            closeTab(i);
            closed = true;
        }
    }
    return closed;
}

QStringList NoteTabs::unsavedNotes() const
{
    QStringList paths;
    for (int i = 0; i < count(); ++i) {
        const TMyNote *note = noteAt(i);
        if (note && !note->fileName().isEmpty() && note->IsModified())
            paths << note->fileName();
    }
    return paths;
}

void NoteTabs::closeActiveNote()
{
    // Changes that could not be written stay open rather than vanish.
    if (TMyNote *note = activeNote(); note && !note->IsModified())
        note->CloseNote();
}

QStringList NoteTabs::writeRecoveryCopies()
{
    const QString config = Settings().configFolder;
    if (config.isEmpty())
        return {};
    const QString folder = RecoveryFolder(config);
    QStringList written;
    for (int i = 0; i < count(); ++i) {
        if (const TMyNote *note = noteAt(i)) {
            if (const QString file = note->session().writeRecoveryCopy(folder); !file.isEmpty())
                written << file;
        }
    }
    NoteRecoveryFilesWritten(folder, written);
    m_recoveryCopiesWritten = true;
    return written;
}

void NoteTabs::freeTabs()
{
    // Changes that could not be saved (a full disk, a folder without write
    // permission) are kept in the recovery folder rather than lost; the
    // closing step wrote them already when the window closed normally.
    if (!m_recoveryCopiesWritten)
        writeRecoveryCopies();
    ++m_suppressChange;
    while (count() > 0)
        removeTabAt(count() - 1);
    --m_suppressChange;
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
    m_rulerWanted = wanted;
    for (int i = 0; i < count(); ++i)
        noteAt(i)->setRulerWanted(wanted);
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
