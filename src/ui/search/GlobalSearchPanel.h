#pragma once

#include "notes/search/GlobalSearch.h"

#include <QIcon>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace ov {

class BusyCursorGuard;

// The global search page of the Notes module's left pane: the search text
// with its history, all words or one word, the options and scope, and the
// result list. A search reads the note files on worker threads; results
// appear as they are decided, in the order of the folder walk, and the
// stop button ends a long search. The window stays usable meanwhile.
//
// The panel knows nothing of the module: what it needs (the notes folder,
// the focused folder, opening a note, the icons) comes through setters.
class GlobalSearchPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalSearchPanel)

public:
    explicit GlobalSearchPanel(QWidget *parent = nullptr);
    ~GlobalSearchPanel() override;

    // The current notes folder (results are shown and resolved below it).
    void setNotesFolderSource(std::function<QString()> source) { m_notesFolder = std::move(source); }
    // The folder of the note tree's focused entry (the notes folder when
    // nothing is focused), for the two current-folder scopes.
    void setCurrentFolderSource(std::function<QString()> source) { m_currentFolder = std::move(source); }
    // Opens a result; true when the note opened.
    void setResultOpener(std::function<bool(const QString &path, bool newTab)> opener)
    {
        m_opener = std::move(opener);
    }
    void setIconSource(std::function<QIcon(int entryType)> source) { m_icons = std::move(source); }
    // How many notes are tested at once (default: the number of cores).
    void setThreadCount(int threads) { m_threads = qMax(1, threads); }

    void applyTexts();
    // Focuses the search text when it can take the focus.
    void focusSearchText();

    QString searchText() const;
    bool matchCase() const;
    bool wholeWords() const;
    const SearchHistory &history() const { return m_history; }
    bool isSearching() const { return m_worker != nullptr; }
    // Blocks (running the event loop) until the running search has ended.
    void waitForSearch();

    // Starts a search with the panel's text and options; blank text does
    // nothing. A running search is stopped first.
    void runSearch();
    // Stops a running search; the results found so far stay.
    void stopSearch();
    // Opens the selected result (in a new tab when asked); true when it
    // opened.
    bool openSelectedResult(bool newTab);

signals:
    // Esc in the search text: back to the note tree.
    void escapePressed();
    // A result was opened: the caller looks for the search text in it.
    void resultOpened();
    void searchFinished(int resultCount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // F1 anywhere in the panel opens the page of the manual about searching.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addResult(quint64 generation, const SearchResult &result);
    void finishSearch(quint64 generation);
    void updateHeading();
    void showResultMenu(const QPoint &pos);

    QGroupBox *m_searchGroup = nullptr;
    QComboBox *m_text = nullptr;
    QRadioButton *m_allWords = nullptr;
    QRadioButton *m_oneWord = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_stop = nullptr;
    QGroupBox *m_optionsGroup = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWords = nullptr;
    QRadioButton *m_allFolders = nullptr;
    QRadioButton *m_currentFolderOnly = nullptr;
    QRadioButton *m_currentAndSub = nullptr;
    QLabel *m_heading = nullptr;
    QTreeWidget *m_results = nullptr;
    QMenu *m_resultMenu = nullptr;
    QAction *m_openInNewTab = nullptr;

    SearchHistory m_history;
    std::function<QString()> m_notesFolder;
    std::function<QString()> m_currentFolder;
    std::function<bool(const QString &, bool)> m_opener;
    std::function<QIcon(int)> m_icons;
    int m_threads = 1;

    QThread *m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    quint64 m_generation = 0;
    std::unique_ptr<BusyCursorGuard> m_busy;
};

} // namespace ov
