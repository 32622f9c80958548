/*
 * Tests the global search panel against a temporary notes folder by driving it the way a user
 * would. The fixture connects the panel's notes-folder and current-folder sources to lambdas, and
 * replaces its result opener with one that records each open as "new <path>" or "same <path>" in
 * m_opened. Notes are written as RVF files under the folder. Each search types into the combo
 * box's line edit, presses Enter and then blocks in waitForSearch, so results() reads a finished
 * list of top-level captions. The tests cover captions and initial state, word matching, history,
 * folder scope, opening results, keys, and starting a search while another runs.
 */
#include "documents/rvf/Rvf.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "ui/search/GlobalSearchPanel.h"
#include "ui/widgets/HelpTopic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

using namespace ov;

namespace {

class GlobalSearchPanelTest : public test::NotesFolderTest
{
protected:
    void SetUp() override
    {
        NotesFolderTest::SetUp();
        m_panel.setNotesFolderSource([this] { return m_dir.path(); });
        m_panel.setCurrentFolderSource([this] { return m_currentFolder; });
        // The lambda returns true after recording the open; a plain click on a result yields "same
        // <path>" and a Shift-click yields "new <path>".
        m_panel.setResultOpener([this](const QString &path, bool newTab) {
            m_opened << QStringLiteral("%1 %2").arg(newTab ? QStringLiteral("new") : QStringLiteral("same"), path);
            return true;
        });
        m_panel.applyTexts();
        // The panel is given a size and shown, so mouse clicks aimed at a result row's rectangle
        // reach a visible viewport.
        m_panel.resize(300, 600);
        m_panel.show();
        // The current-folder lambda reads m_currentFolder each time it is called, so a test can
        // point it elsewhere before a search, as the folder-scope case does with Projects.
        m_currentFolder = m_dir.path();
    }

    // Stores the text as an RVF document at a path relative to the notes folder and returns the
    // absolute path; a failed open records a test failure but still returns.
    QString note(const QString &relative, const QString &content)
    {
        QTextDocument doc;
        doc.setPlainText(content);
        const QString path = m_dir.filePath(relative);
        // Creates intermediate folders such as Projects first, since opening the QFile for writing
        // does not create them.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SaveRvf(doc));
        return path;
    }

    // Finds a panel widget by object name; when it is missing, the failure message carries the
    // name and null is returned.
    template<typename W> W *child(const char *name)
    {
        W *w = m_panel.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Types the text and presses Enter, as a user starts a search.
    void searchFor(const QString &text)
    {
        // The combo box has the focus: its line edit's focus proxy is the box.
        auto *combo = child<QComboBox>("cmbGlobalSearch");
        combo->lineEdit()->setText(text);
        QTest::keyClick(combo, Qt::Key_Return);
        m_panel.waitForSearch();
    }

    // Captions from column 0, in list order; notes in the root show as "one.rvf", notes in
    // subfolders as "/Projects/two.rvf".
    QStringList results()
    {
        QStringList out;
        auto *list = child<QTreeWidget>("ListViewSearchResult");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }

    GlobalSearchPanel m_panel;
    QString m_currentFolder;
    QStringList m_opened;
};

} // namespace

TEST_F(GlobalSearchPanelTest, controlsCaptionsAndInitialState)
{
    EXPECT_EQ(child<QGroupBox>("RzGroupGlobalSearch")->title(), QStringLiteral("Global search"));
    EXPECT_EQ(child<QGroupBox>("RzGroupGlobalSearchOptions")->title(), QStringLiteral("Search options"));
    EXPECT_EQ(child<QPushButton>("pbGlobalSearch")->text(), QStringLiteral("Search"));
    EXPECT_EQ(child<QLabel>("PanelGlobalSearchResults")->text(), QStringLiteral("Results"));
    // Each entry gives a button's object name, caption and initial checked state; QAbstractButton
    // covers both the radio buttons and the check boxes.
    const struct {
        const char *name;
        const char *caption;
        bool checked;
    } buttons[] = {
        { "rbAllWords", "All words", true },
        { "rbOneWord", "At least one word", false },
        { "cbGlobalSearchMatchCase", "Match case", false },
        { "cbGlobalSearchWholeWords", "Whole words only", false },
        { "rbGlobalSearchAllFolders", "All folders", true },
        { "rbGlobalSearchCurrentFolder", "Current folder", false },
        { "rbGlobalSearchCurrentFolderSubFolder", "Current folder and subfolders", false },
    };
    for (const auto &b : buttons) {
        auto *button = child<QAbstractButton>(b.name);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(button->isChecked(), b.checked) << b.name;
    }
    auto *list = child<QTreeWidget>("ListViewSearchResult");
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The search history starts empty.
    EXPECT_EQ(child<QComboBox>("cmbGlobalSearch")->count(), 0);
}

TEST_F(GlobalSearchPanelTest, searchListsResultsKeepsHistoryAndCountsInTheHeading)
{
    note(QStringLiteral("one.rvf"), QStringLiteral("alpha beta"));
    note(QStringLiteral("Projects/two.rvf"), QStringLiteral("beta only"));
    note(QStringLiteral("three.rvf"), QStringLiteral("nothing"));

    // With "All words", only one.rvf holds both alpha and beta; the heading adds the count after
    // two spaces.
    searchFor(QStringLiteral("alpha beta"));
    EXPECT_EQ(results(), QStringList { QStringLiteral("one.rvf") });
    EXPECT_EQ(child<QLabel>("PanelGlobalSearchResults")->text(), QStringLiteral("Results  (1)"));

    child<QRadioButton>("rbOneWord")->setChecked(true);
    searchFor(QStringLiteral("alpha beta"));
    QStringList both = results();
    // The order of hits is not fixed, so they are sorted: "/Projects/two.rvf" comes before
    // "one.rvf" because '/' sorts before 'o'.
    both.sort();
    EXPECT_EQ(both, (QStringList { QStringLiteral("/Projects/two.rvf"), QStringLiteral("one.rvf") }));
    // The same text twice is one history entry; the newest comes first.
    searchFor(QStringLiteral("nothing"));
    auto *combo = child<QComboBox>("cmbGlobalSearch");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("nothing"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("alpha beta"));
    EXPECT_EQ(results(), QStringList { QStringLiteral("three.rvf") });

    // Blanks only: no search, the list and the heading stay.
    searchFor(QStringLiteral("   "));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(results(), QStringList { QStringLiteral("three.rvf") });

    // The current folder alone.
    child<QRadioButton>("rbGlobalSearchCurrentFolder")->setChecked(true);
    // Only Projects is searched, so one.rvf, which also holds beta, is left out.
    m_currentFolder = m_dir.filePath(QStringLiteral("Projects"));
    searchFor(QStringLiteral("beta"));
    EXPECT_EQ(results(), QStringList { QStringLiteral("/Projects/two.rvf") });
}

TEST_F(GlobalSearchPanelTest, openingResultsAndKeys)
{
    const QString path = note(QStringLiteral("Projects/two.rvf"), QStringLiteral("beta"));
    searchFor(QStringLiteral("beta"));
    auto *list = child<QTreeWidget>("ListViewSearchResult");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QSignalSpy opened(&m_panel, &GlobalSearchPanel::resultOpened);
    // Both clicks land at the centre of the single result's row.
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(m_opened, (QStringList { QStringLiteral("same ") + path, QStringLiteral("new ") + path }));
    // resultOpened fires once for each open, plain or Shift.
    EXPECT_EQ(opened.count(), 2);

    // The menu item opens in a new tab; a vanished file opens nothing.
    m_panel.findChild<QAction *>(QStringLiteral("pbRightGlobalSearchOpen"))->trigger();
    EXPECT_EQ(m_opened.size(), 3);
    // With the file gone, the next click leaves m_opened at three entries.
    QFile::remove(path);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(m_opened.size(), 3);

    QSignalSpy escape(&m_panel, &GlobalSearchPanel::escapePressed);
    QTest::keyClick(child<QComboBox>("cmbGlobalSearch"), Qt::Key_Escape);
    EXPECT_EQ(escape.count(), 1);

    QList<int> topics;
    // SetHelpTopicOpener returns the previous opener, which is put back straight after the key
    // press so later tests see the usual handler.
    const HelpTopicOpener previous = SetHelpTopicOpener([&topics](int topic) {
        topics << topic;
        return true;
    });
    QTest::keyClick(child<QComboBox>("cmbGlobalSearch"), Qt::Key_F1);
    SetHelpTopicOpener(previous);
    EXPECT_EQ(topics, QList<int> { kHelpTopicSearch });
}

TEST_F(GlobalSearchPanelTest, aNewSearchStopsTheRunningOne)
{
    for (int i = 0; i < 200; ++i)
        note(QStringLiteral("n%1.rvf").arg(i), QStringLiteral("word"));
    // With one thread, the first search over 200 notes is likely still running when the second
    // begins.
    m_panel.setThreadCount(1);
    child<QComboBox>("cmbGlobalSearch")->setEditText(QStringLiteral("word"));
    // runSearch is called directly, without waiting, so the second search starts while the first
    // may still be busy.
    m_panel.runSearch();
    // Whatever the first search had found, the list is the second's alone.
    child<QComboBox>("cmbGlobalSearch")->setEditText(QStringLiteral("n1"));
    m_panel.runSearch();
    m_panel.waitForSearch();
    EXPECT_FALSE(m_panel.isSearching());
    // Every note's text is just "word", so these hits are the notes whose names begin with n1.
    QStringList r = results();
    EXPECT_EQ(r.size(), 111); // n1, n10..n19, n100..n199
    for (const QString &caption : r)
        EXPECT_TRUE(caption.startsWith(QLatin1String("n1"))) << caption.toStdString();
}
