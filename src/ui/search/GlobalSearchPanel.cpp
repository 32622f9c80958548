/*
 * Builds the global search pane and runs each search on a worker thread, adding results to the
 * list as they arrive. runSearch records the text in the history, cancels and waits for any
 * running worker, then starts a new one tagged with an incremented generation number. Results and
 * the finished notice return to the GUI thread as queued calls and are dropped if their generation
 * is no longer current. A shared atomic flag lets the Stop button, a new search or the destructor
 * cancel the worker. Opening a result rebuilds its path from the caption and the notes folder and
 * hands it to the opener callback.
 */
#include "ui/search/GlobalSearchPanel.h"

#include "core/BusyCursor.h"
#include "ui/widgets/HelpTopic.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

GlobalSearchPanel::GlobalSearchPanel(QWidget *parent)
    : QWidget(parent)
    , m_threads(qMax(1, QThread::idealThreadCount()))
{
    setObjectName(QStringLiteral("GlobalSearchPanel"));
    // The controls scroll in a short pane instead of making the window's
    // minimum height their own.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    // Only the height scrolls: the controls follow the pane's width, long
    // captions are cut as in the other pages.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_searchGroup = named(new QGroupBox(content), "RzGroupGlobalSearch");
    auto *searchLayout = new QVBoxLayout(m_searchGroup);
    m_text = named(new QComboBox(m_searchGroup), "cmbGlobalSearch");
    m_text->setEditable(true);
    // The history is kept by the panel (newest first, 15), not by typing.
    m_text->setInsertPolicy(QComboBox::NoInsert);
    // The Ignored width lets the combo box shrink with the pane instead of growing to its longest
    // history entry.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Keys reach the combo box (the line edit's focus proxy) first; tests
    // and input methods may also send them to the line edit.
    m_text->installEventFilter(this);
    m_text->lineEdit()->installEventFilter(this);
    searchLayout->addWidget(m_text);
    m_allWords = named(new QRadioButton(m_searchGroup), "rbAllWords");
    m_oneWord = named(new QRadioButton(m_searchGroup), "rbOneWord");
    m_allWords->setChecked(true);
    searchLayout->addWidget(m_allWords);
    searchLayout->addWidget(m_oneWord);
    auto *buttons = new QHBoxLayout;
    m_search = named(new QPushButton(m_searchGroup), "pbGlobalSearch");
    m_stop = named(new QPushButton(m_searchGroup), "pbGlobalSearchStop");
    // Stop is shown only while a search runs.
    m_stop->setVisible(false);
    buttons->addWidget(m_search);
    buttons->addWidget(m_stop);
    buttons->addStretch();
    searchLayout->addLayout(buttons);
    layout->addWidget(m_searchGroup);

    m_optionsGroup = named(new QGroupBox(content), "RzGroupGlobalSearchOptions");
    auto *optionsLayout = new QVBoxLayout(m_optionsGroup);
    m_matchCase = named(new QCheckBox(m_optionsGroup), "cbGlobalSearchMatchCase");
    m_wholeWords = named(new QCheckBox(m_optionsGroup), "cbGlobalSearchWholeWords");
    m_allFolders = named(new QRadioButton(m_optionsGroup), "rbGlobalSearchAllFolders");
    m_currentFolderOnly = named(new QRadioButton(m_optionsGroup), "rbGlobalSearchCurrentFolder");
    m_currentAndSub = named(new QRadioButton(m_optionsGroup), "rbGlobalSearchCurrentFolderSubFolder");
    m_allFolders->setChecked(true);
    for (QWidget *w : { static_cast<QWidget *>(m_matchCase), static_cast<QWidget *>(m_wholeWords),
             static_cast<QWidget *>(m_allFolders), static_cast<QWidget *>(m_currentFolderOnly),
             static_cast<QWidget *>(m_currentAndSub) })
        optionsLayout->addWidget(w);
    layout->addWidget(m_optionsGroup);

    m_heading = named(new QLabel(content), "PanelGlobalSearchResults");
    m_heading->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_heading);
    m_results = named(new QTreeWidget(content), "ListViewSearchResult");
    m_results->setMinimumHeight(60);
    m_results->setColumnCount(1);
    m_results->setHeaderHidden(true);
    m_results->setRootIsDecorated(false);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setSortingEnabled(false);
    m_results->setContextMenuPolicy(Qt::CustomContextMenu);
    // Installed so that Enter on a result opens it.
    m_results->installEventFilter(this);
    layout->addWidget(m_results, 1);

    m_resultMenu = named(new QMenu(m_results), "mnuRightGlobalSearch");
    m_openInNewTab = m_resultMenu->addAction(QString());
    m_openInNewTab->setObjectName(QStringLiteral("pbRightGlobalSearchOpen"));

    connect(m_search, &QPushButton::clicked, this, &GlobalSearchPanel::runSearch);
    connect(m_stop, &QPushButton::clicked, this, &GlobalSearchPanel::stopSearch);
    connect(m_results, &QTreeWidget::itemClicked, this, [this] {
        // A plain click opens the result in the current tab and a Shift+click opens it in a new
        // tab. The modifiers are read when the click signal arrives.
        openSelectedResult(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    connect(m_results, &QWidget::customContextMenuRequested, this, &GlobalSearchPanel::showResultMenu);
    connect(m_openInNewTab, &QAction::triggered, this, [this] { openSelectedResult(true); });
    // The captions are set last, once every widget they go to exists.
    applyTexts();
}

GlobalSearchPanel::~GlobalSearchPanel()
{
    // The worker's lambda calls back into the panel, so it is cancelled and waited for before the
    // panel goes, then deleted directly.
    if (m_worker) {
        m_cancel->store(true);
        m_worker->wait();
        delete m_worker;
    }
}

void GlobalSearchPanel::applyTexts()
{
    m_searchGroup->setTitle(GetText(2105));
    m_allWords->setText(GetText(2384));
    m_oneWord->setText(GetText(2385));
    m_search->setText(GetText(2302));
    m_stop->setText(GetText(2930));
    m_optionsGroup->setTitle(GetText(2301));
    m_matchCase->setText(GetText(2122));
    m_wholeWords->setText(GetText(2303));
    m_allFolders->setText(GetText(2108));
    m_currentFolderOnly->setText(GetText(2107));
    m_currentAndSub->setText(GetText(2147));
    m_openInNewTab->setText(GetText(2304) + QLatin1Char('\t') + QStringLiteral("Shift+Click"));
    updateHeading();
}

void GlobalSearchPanel::focusSearchText()
{
    if (m_text->isVisible() && m_text->isEnabled())
        m_text->setFocus(Qt::OtherFocusReason);
}

QString GlobalSearchPanel::searchText() const
{
    return m_text->currentText();
}

bool GlobalSearchPanel::matchCase() const
{
    return m_matchCase->isChecked();
}

bool GlobalSearchPanel::wholeWords() const
{
    return m_wholeWords->isChecked();
}

void GlobalSearchPanel::runSearch()
{
    const QString text = m_text->currentText();
    // Blank or whitespace-only text starts nothing, but the text itself is searched untrimmed.
    if (text.trimmed().isEmpty())
        return;
    // When the history reports a change, the text goes on top of the combo box and entries beyond
    // kMaxItems are removed from the bottom.
    if (m_history.add(text)) {
        m_text->insertItem(0, text);
        while (m_text->count() > SearchHistory::kMaxItems)
            m_text->removeItem(m_text->count() - 1);
        m_text->setCurrentIndex(0);
    }
    // Inserting an item or changing the current index can alter the edit text, so it is set back
    // to what is being searched.
    m_text->setEditText(text);

    // A running search is cancelled and waited for first. Its queued finish notice then carries an
    // old generation and is ignored, while deleteLater still frees the thread.
    if (m_worker) {
        m_cancel->store(true);
        m_worker->wait();
        m_worker = nullptr; // deleted by its finished signal
    }
    m_results->clear();

    SearchRequest request;
    request.notesFolder = m_notesFolder ? m_notesFolder() : QString();
    request.scope = m_allFolders->isChecked()   ? SearchScope::AllFolders
        : m_currentFolderOnly->isChecked() ? SearchScope::CurrentFolder
                                           : SearchScope::CurrentFolderAndSubfolders;
    // The search starts at the current folder only for the two current-folder scopes and only when
    // a provider is set; otherwise it starts at the notes folder.
    request.startFolder = request.scope == SearchScope::AllFolders || !m_currentFolder ? request.notesFolder
                                                                                       : m_currentFolder();
    request.options = { SplitSearchWords(text), m_allWords->isChecked(), m_matchCase->isChecked(),
        m_wholeWords->isChecked() };

    // Every run gets a new number, and its queued calls carry it. If run 3 starts while results of
    // run 2 are still queued, those arrive tagged 2 and are dropped.
    const quint64 generation = ++m_generation;
    // Each run gets a fresh flag, so setting it stops only this run and never the one started
    // after it.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    const int threads = m_threads;
    // The worker captures copies of the request and the flag; it uses `this` only to post queued
    // calls to the GUI thread.
    m_worker = QThread::create([request, threads, cancel, generation, this] {
        GlobalSearch search;
        search.run(
            request, threads,
            [this, generation](const SearchResult &result) {
                QMetaObject::invokeMethod(
                    this, [this, generation, result] { addResult(generation, result); }, Qt::QueuedConnection);
            },
            cancel.get());
    });
    m_worker->setObjectName(QStringLiteral("GlobalSearchWorker"));
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &QThread::finished, this, [this, generation] { finishSearch(generation); });
    // The busy cursor stays until finishSearch resets this guard.
    m_busy = std::make_unique<BusyCursorGuard>(2);
    m_stop->setVisible(true);
    updateHeading();
    m_worker->start();
}

void GlobalSearchPanel::stopSearch()
{
    if (m_cancel)
        m_cancel->store(true);
}

void GlobalSearchPanel::waitForSearch()
{
    // Runs the event loop until finishSearch for the current generation clears m_worker. It blocks
    // waiting for events instead of spinning.
    while (m_worker)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void GlobalSearchPanel::addResult(quint64 generation, const SearchResult &result)
{
    if (generation != m_generation)
        return;
    // Results are listed in the order they arrive from the worker's threads, because sorting is
    // off.
    auto *item = new QTreeWidgetItem(m_results, QStringList { result.caption });
    if (m_icons)
        item->setIcon(0, m_icons(result.entryType));
    updateHeading();
}

void GlobalSearchPanel::finishSearch(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_worker = nullptr;
    m_busy.reset();
    m_stop->setVisible(false);
    updateHeading();
    emit searchFinished(m_results->topLevelItemCount());
}

void GlobalSearchPanel::updateHeading()
{
    QString heading = GetText(2141);
    // The count appears once any search has started, and a running note is added while a worker
    // exists.
    if (m_worker || m_generation > 0)
        heading += QStringLiteral("  (%1)").arg(m_results->topLevelItemCount());
    if (m_worker)
        heading += QStringLiteral(" - ") + GetText(2931);
    m_heading->setText(heading);
}

bool GlobalSearchPanel::openSelectedResult(bool newTab)
{
    const QTreeWidgetItem *item = m_results->currentItem();
    if (!item || !item->isSelected() || !m_opener)
        return false;
    // The path is rebuilt from the shown caption and the current notes folder.
    const QString path = ResultPath(m_notesFolder ? m_notesFolder() : QString(), item->text(0));
    // A note given a new name or deleted since the search: nothing happens.
    if (!QFileInfo(path).isFile())
        return false;
    // If the opener refuses, false is returned and resultOpened is not emitted.
    if (!m_opener(path, newTab))
        return false;
    emit resultOpened();
    return true;
}

void GlobalSearchPanel::showResultMenu(const QPoint &pos)
{
    // The menu opens even without a current item, but its action is then disabled.
    m_openInNewTab->setEnabled(m_results->currentItem() != nullptr);
    m_resultMenu->popup(m_results->viewport()->mapToGlobal(pos));
}

bool GlobalSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_text || watched == m_text->lineEdit()) {
            if (enter) {
                // Enter clicks the Search button, so it takes the same path as a mouse click. The
                // key is consumed so the combo box does not handle it as well.
                m_search->click();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                // Escape is consumed here and left to the panel's owner through the signal.
                emit escapePressed();
                return true;
            }
        } else if (watched == m_results && enter) {
            openSelectedResult(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool GlobalSearchPanel::event(QEvent *event)
{
    // The main window's F1 (the module's help) would take the key first.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the ShortcutOverride makes Qt deliver F1 without modifiers as an ordinary key
        // press, which keyPressEvent turns into the search help.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void GlobalSearchPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OpenHelpTopic(kHelpTopicSearch);
        return;
    }
    QWidget::keyPressEvent(event);
}

void GlobalSearchPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the pane is shown, the search text gets the focus, provided it is visible and
    // enabled.
    focusSearchText();
}

} // namespace ov
