/*
 * Drives the main window through the global search of the Notes module. A note with the same two
 * words twice is written to the notes folder, the search page is shown with the global-search
 * command, and a two-word query is run. The single result is then opened. The test checks that
 * opening keeps the search page in front, that the editor selects the first match of the whole
 * query text, and that find-next moves to the second match.
 */
#include "support/MainWindowHarness.h"
#include "documents/rvf/Rvf.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/search/GlobalSearchPanel.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>

using namespace ov;
using namespace ov::test;

namespace {

// Fixture with real notes, so a note written to the settings' notes folder is one the search can
// find; the helpers reach the active note, a menu action by object name, the left page control and
// the search panel.
class MainWindowSearch : public MainWindowFixture
{
protected:
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }

    TMyNote *note() const { return m_window->notesModule()->noteTabs()->activeNote(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    QTabWidget *pages() const { return m_window->notesModule()->leftPageControl(); }
    GlobalSearchPanel *panel() const { return m_window->notesModule()->searchPanel(); }
};

} // namespace

TEST_F(MainWindowSearch, resultOpensTheNoteKeepsTheSearchPageAndSelectsTheSearchText)
{
    ASSERT_TRUE(create());
    const QString folder = Settings().notesFolder;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("one beta gamma, two beta gamma"));
    writeAll(folder + QStringLiteral("/Plan.rvf"), SaveRvf(doc));
    m_window->show();
    // Runs the events queued by show before the actions' enabled state is read.
    QCoreApplication::processEvents();
    for (const char *name : { "ActionFind", "ActionFindNext", "ActionReplace", "ActionGlobalSearch" })
        EXPECT_TRUE(action(name)->isEnabled()) << name;

    // Shift+F3 shows the search page in the Notes module only.
    m_window->SwitchModule(Module::Todo);
    action("ActionGlobalSearch")->trigger();
    m_window->SwitchModule(Module::Notes);
    EXPECT_NE(pages()->currentWidget(), m_window->notesModule()->searchPage());
    action("ActionGlobalSearch")->trigger();
    EXPECT_EQ(pages()->currentWidget(), m_window->notesModule()->searchPage());

    // One-word matching, but F3 looks for the whole text.
    panel()->findChild<QComboBox *>(QStringLiteral("cmbGlobalSearch"))->setEditText(QStringLiteral("beta gamma"));
    // waitForSearch is called before the result list is read, so the count below sees the finished
    // search.
    panel()->runSearch();
    panel()->waitForSearch();
    auto *list = panel()->findChild<QTreeWidget *>(QStringLiteral("ListViewSearchResult"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Plan.rvf"));
    list->setCurrentItem(list->topLevelItem(0));
    // The open must succeed and leave a note active; the later checks all read that note.
    ASSERT_TRUE(panel()->openSelectedResult(false));
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->fileName(), folder + QStringLiteral("/Plan.rvf"));
    EXPECT_EQ(pages()->currentWidget(), m_window->notesModule()->searchPage());
    QTextCursor cursor = note()->editor()->textCursor();
    EXPECT_EQ(cursor.selectedText(), QStringLiteral("beta gamma"));
    // Worked positions: in "one beta gamma, two beta gamma" the first "beta gamma" starts at 4,
    // after "one ", and the second starts at 20, after "one beta gamma, two ", which is where
    // find-next must land.
    EXPECT_EQ(cursor.selectionStart(), 4);
    action("ActionFindNext")->trigger();
    EXPECT_EQ(note()->editor()->textCursor().selectionStart(), 20);
}
