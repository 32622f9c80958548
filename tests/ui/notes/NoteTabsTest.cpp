/*
 * Tests the row of note tabs: how notes are opened into tabs, how wide the tabs are, when they may
 * close or lock, how tab group files are read and written, and how unsaved changes reach the
 * recovery folder. The fixture makes an 800x400 page, marks startup as completed, creates the
 * first, empty tab and shows the page. Messages go to a ScriptedPrompter, whose texts the tests
 * compare. The note helper writes small RVF files into the fixture's folder, and openInTabs opens
 * them, so most tests begin from a known row of named tabs. Parameterised suites cover the cases
 * for closing and for opening.
 */
#include "ui/notes/NoteTabs.h"
#include "notes/NoteTabRules.h"

#include "core/RegularFile.h"
#include "support/UiTestFixtures.h"
#include "core/FileOps.h"
#include "core/Settings.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteRecovery.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/notes/NoteKindIcon.h"
#include "ui/notes/TMyNote.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <memory>

using namespace ov;
using namespace ov::test;

namespace {

// The message shown when a new tab would leave the row too narrow.
const QString kNoRoom = QStringLiteral("Not enough space to insert new tabs");

bool sameIcon(const QIcon &shown, TabIcon icon)
{
    // QIcon has no equality test, so both icons are rendered at 16 pixels and the images are
    // compared; a null icon never matches.
    const QImage expected = TabIconImage(icon).pixmap(16).toImage();
    return !shown.isNull() && shown.pixmap(16).toImage() == expected;
}

class NoteTabsTest : public NotesFolderTest
{
protected:
    void SetUp() override
    {
        NotesFolderTest::SetUp();
        // A fatal failure in the base SetUp leaves no folder to work in, so no tabs are built.
        if (HasFatalFailure())
            return;
        m_page.resize(800, 400);
        m_tabs = std::make_unique<NoteTabs>(&m_page);
        m_tabs->setStartupCompleted(true);
        m_tabs->createFirstTab();
        m_page.show();
    }
    void TearDown() override
    {
        // The tabs are freed before the base fixture tears down.
        m_tabs.reset();
        NotesFolderTest::TearDown();
    }

    QString note(const QString &name, const QString &text = QStringLiteral("text"))
    {
        QTextDocument doc;
        doc.setPlainText(text);
        // The default text "text" is why edits typed at the start read back as, for example, "more
        // text".
        const QString path = m_dir.filePath(name);
        writeAll(path, SaveRvf(doc));
        return path;
    }
    // The tabs as file names ("" for an empty tab), a locked one marked.
    QStringList row() const
    {
        // An empty tab has no file name, so it appears as an empty string.
        QStringList names;
        for (int i = 0; i < m_tabs->count(); ++i) {
            const TMyNote *n = m_tabs->noteAt(i);
            QString name = QFileInfo(n->fileName()).fileName();
            if (n->tabLocked())
                name += QStringLiteral(" [locked]");
            names << name;
        }
        return names;
    }
    QString activeName() const { return QFileInfo(m_tabs->activeNote()->fileName()).fileName(); }
    // Opens each note in a tab of its own (the first one in the empty tab).
    void openInTabs(const QStringList &names)
    {
        // A new tab is requested only once the active note has a file, so the first name fills the
        // initial empty tab and every later one gets a tab of its own.
        for (const QString &name : names)
            ASSERT_TRUE(m_tabs->openNote(note(name), m_tabs->activeNote()->fileName().size() > 0));
    }
    // "a.rvf" in the first tab and, active in a second one, an encrypted
    // note open with its password; the encrypted note's path.
    QString openEncryptedBesideA()
    {
        const QString secret = m_dir.filePath(QStringLiteral("secret.rvfenc"));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("hidden"));
        // The file is sealed with the password "pw", and the asker below returns that same
        // password, so the note opens without a dialog.
        EXPECT_TRUE(SaveEncryptedNoteFile(secret, SaveRvf(doc), QStringLiteral("pw")));
        TMyNote::setPasswordAsker(
            [](QWidget *, bool) { return std::optional<QString>(QStringLiteral("pw")); });
        openInTabs({ QStringLiteral("a.rvf") });
        EXPECT_TRUE(m_tabs->openNote(secret, true));
        // The asker is cleared again so that no later open answers a password question silently.
        TMyNote::setPasswordAsker({});
        return secret;
    }
    QToolButton *closeButtonOn(int index) const
    {
        QTabBar *bar = m_tabs->pageControl()->tabBar();
        // The close button's side depends on the style, so both sides are searched.
        for (const auto side : { QTabBar::LeftSide, QTabBar::RightSide }) {
            if (auto *b = qobject_cast<QToolButton *>(bar->tabButton(index, side)))
                return b;
        }
        return nullptr;
    }

    ScriptedPrompter m_prompter;
    FakeClock m_clock;
    QWidget m_page;
    std::unique_ptr<NoteTabs> m_tabs;
};

} // namespace

TEST_F(NoteTabsTest, newTabAppendsAnActiveEmptyTabUntilTheRowIsFull)
{
    int changes = 0;
    QObject::connect(m_tabs.get(), &NoteTabs::activeTabChanged, [&] { ++changes; });
    TMyNote *added = m_tabs->newTab();
    ASSERT_TRUE(added);
    EXPECT_EQ(m_tabs->count(), 2);
    EXPECT_EQ(m_tabs->activeIndex(), 1);
    EXPECT_EQ(m_tabs->activeNote(), added);
    EXPECT_TRUE(added->fileName().isEmpty());
    // The text gives only the final count; this line is the proof of "once".
    EXPECT_EQ(changes, 1); // once, with the note in place

    // 800 pixels: tabs of 800 / n + 1 pixels, no new one below 60.
    while (m_tabs->newTab()) { }
    EXPECT_EQ(m_tabs->count(), 14); // 800 / 14 + 1 = 58
    EXPECT_EQ(m_tabs->tabWidth(), 58);
    EXPECT_EQ(m_prompter.texts(), QStringList { kNoRoom });
    EXPECT_EQ(m_tabs->pageControl()->tabBar()->tabRect(0).width(), 58);
}

TEST_F(NoteTabsTest, tabWidthFollowsTheRowAndTheControlsWidth)
{
    // With one tab, 800 / 1 + 1 would exceed 170, so the width is capped at 170. With three tabs,
    // 800 / 3 + 1 = 267 is capped the same way.
    EXPECT_EQ(m_tabs->tabWidth(), 170);
    m_tabs->newTab();
    m_tabs->newTab();
    EXPECT_EQ(m_tabs->tabWidth(), 170);
    m_page.resize(300, 400);
    QCoreApplication::processEvents();
    // At 300 pixels with three tabs: 300 / 3 + 1 = 101.
    EXPECT_EQ(m_tabs->tabWidth(), 101);
    EXPECT_EQ(m_tabs->pageControl()->tabBar()->tabRect(2).width(), 101);
    ASSERT_TRUE(m_tabs->closeTab(0));
    // Two tabs are left: 300 / 2 + 1 = 151.
    EXPECT_EQ(m_tabs->tabWidth(), 151);
    EXPECT_EQ(m_tabs->pageControl()->tabBar()->tabRect(1).width(), 151);
}

// With many tabs the active one still shows its whole name, the others
// elide in the middle, and a narrow window scrolls the row rather than
// squeezing the captions away.
TEST_F(NoteTabsTest, manyTabsKeepTheActiveCaptionWholeAndScrollWhenNarrow)
{
    m_page.resize(1200, 400);
    QCoreApplication::processEvents();
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("Meeting notes %1.rvf").arg(i, 2, 10, QLatin1Char('0'));
    // Twenty tabs at 1200 pixels: 1200 / 20 + 1 = 61, which is still at least 60, so all of them
    // open.
    openInTabs(names);
    ASSERT_EQ(m_tabs->count(), 20);
    QTabBar *bar = m_tabs->pageControl()->tabBar();
    EXPECT_EQ(bar->elideMode(), Qt::ElideMiddle);
    const int active = m_tabs->activeIndex();
    const int captionWidth = bar->fontMetrics().horizontalAdvance(bar->tabText(active));
    // The active tab is at least as wide as its full caption plus its icon.
    EXPECT_GE(bar->tabRect(active).width(), captionWidth + bar->iconSize().width());
    EXPECT_EQ(bar->tabRect(0).width(), m_tabs->tabWidth());

    // Another active tab takes the room; the one before gives it back.
    m_tabs->setActiveIndex(0);
    EXPECT_GE(bar->tabRect(0).width(), captionWidth + bar->iconSize().width());
    EXPECT_EQ(bar->tabRect(active).width(), m_tabs->tabWidth());

    m_page.resize(500, 400);
    QCoreApplication::processEvents();
    // At 500 pixels, 500 / 20 + 1 = 26 is below kTabWidthReadable. The tabs are still drawn at
    // that readable width, and the bar scrolls instead.
    EXPECT_LT(m_tabs->tabWidth(), kTabWidthReadable);
    EXPECT_EQ(bar->tabRect(5).width(), kTabWidthReadable);
    EXPECT_TRUE(bar->usesScrollButtons());
    m_tabs->setActiveIndex(15);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(15).center())) << "the active tab is scrolled into view";
}

struct CloseCase
{
    const char *name;
    int tabs;
    int active;
    int closed;
    bool closes;
    // A name used as the case's label, the row size, the active index before the close, the index
    // closed, and whether closeTab succeeds.
    int activeAfter; // index of the tab that ends active, counted before closing
};

class NoteTabsCloseCases : public NoteTabsTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(NoteTabsCloseCases, SelectionMovesToTheNeighbourOfAClosedActiveTab)
{
    const CloseCase &c = GetParam();
    QStringList names;
    for (int i = 0; i < c.tabs; ++i)
        names << QStringLiteral("n%1.rvf").arg(i);
    openInTabs(names);
    m_tabs->setActiveIndex(c.active);
    const QString expected = names.at(c.activeAfter);

    // The rule the cases check: closing an active first tab activates the following one, and
    // closing any other active tab activates the preceding one. Closing an inactive tab keeps the
    // active one. A lone tab or an out-of-range index is refused.
    EXPECT_EQ(m_tabs->closeTab(c.closed), c.closes);

    EXPECT_EQ(m_tabs->count(), c.closes ? c.tabs - 1 : c.tabs);
    EXPECT_EQ(activeName(), expected);
    if (c.closes) {
        // A closed tab's file is no longer found in the row.
        EXPECT_EQ(m_tabs->indexOfFile(m_dir.filePath(names.at(c.closed))), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(NoteTabs, NoteTabsCloseCases,
    ::testing::Values(CloseCase { "FirstActiveGoesToTheFollowing", 3, 0, 0, true, 1 },
        CloseCase { "MiddleActiveGoesToThePreceding", 3, 1, 1, true, 0 },
        CloseCase { "LastActiveGoesToThePreceding", 3, 2, 2, true, 1 },
        CloseCase { "InactiveKeepsTheActive", 3, 2, 0, true, 2 },
        CloseCase { "TheLastTabNeverCloses", 1, 0, 0, false, 0 },
        CloseCase { "OutOfRangeDoesNothing", 2, 1, 5, false, 1 }),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST_F(NoteTabsTest, closingReleasesTheLockAndSavesChangesFirst)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf") });
    const QString a = m_dir.filePath(QStringLiteral("a.rvf"));
    m_tabs->setActiveIndex(0);
    // The cursor sits at the start of the text, so the edit gives "more text".
    m_tabs->activeNote()->editor()->insertPlainText(QStringLiteral("more "));
    // The edit makes the note hold its lock, which shows as a ".tmp" file beside it.
    ASSERT_TRUE(QFileInfo::exists(a + QStringLiteral(".tmp")));

    ASSERT_TRUE(m_tabs->closeTab(0));

    // The close both saves the edit and releases the lock file.
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral(".tmp")));
    QTextDocument saved;
    ASSERT_TRUE(LoadRvf(readAll(a), saved).loaded());
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("more text"));
}

TEST_F(NoteTabsTest, changesThatCannotBeSavedKeepTheirTabOpen)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf") });
    m_tabs->setActiveIndex(0);
    m_tabs->activeNote()->editor()->insertPlainText(QStringLiteral("precious "));
    // The note's file became a folder: nothing can be written over it.
    const QString a = m_dir.filePath(QStringLiteral("a.rvf"));
    ASSERT_TRUE(QFile::remove(a));
    // A folder with the note's name makes every write fail.
    ASSERT_TRUE(QDir().mkdir(a));

    // A tab whose changes cannot be saved refuses to close. closeAllTabs still closes b.rvf, and
    // the stuck tab cannot be given over to another note either.
    EXPECT_FALSE(m_tabs->closeTab(0));
    m_tabs->closeAllTabs();
    EXPECT_FALSE(m_tabs->openNote(note(QStringLiteral("c.rvf")), false));

    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf") }));
    EXPECT_TRUE(m_tabs->activeNote()->IsModified());
    EXPECT_TRUE(m_tabs->activeNote()->editor()->toPlainText().startsWith(QStringLiteral("precious ")));
}

TEST_F(NoteTabsTest, lockedTabsSurviveCloseAllAndRefuseClose)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf"),
        QStringLiteral("d.rvf") });
    m_tabs->setTabLocked(1, true);
    m_tabs->setTabLocked(3, true);
    EXPECT_FALSE(m_tabs->closeTab(1));

    // closeAllTabs skips locked tabs, so only b and d remain, now at indexes 0 and 1.
    m_tabs->closeAllTabs();

    EXPECT_EQ(row(), (QStringList { QStringLiteral("b.rvf [locked]"), QStringLiteral("d.rvf [locked]") }));
    EXPECT_TRUE(sameIcon(m_tabs->pageControl()->tabIcon(0), TabIcon::Lock));

    // Without locks at least one tab stays.
    m_tabs->setTabLocked(0, false);
    m_tabs->setTabLocked(1, false);
    // Even with no locks, one tab is always left.
    m_tabs->closeAllTabs();
    EXPECT_EQ(m_tabs->count(), 1);
}

TEST_F(NoteTabsTest, closeButtonOnlyOnTheActiveUnlockedTabOfSeveral)
{
    // The first, empty tab is the only tab, so it has no close button.
    EXPECT_FALSE(closeButtonOn(0)); // a single tab
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf") });
    m_tabs->setActiveIndex(1);
    EXPECT_FALSE(closeButtonOn(0));
    ASSERT_TRUE(closeButtonOn(1));
    EXPECT_FALSE(closeButtonOn(2));
    m_tabs->setTabLocked(1, true);
    EXPECT_FALSE(closeButtonOn(1));
    m_tabs->setTabLocked(1, false);

    // The click posts the close; the tab goes once the click is over.
    closeButtonOn(1)->click();
    EXPECT_EQ(m_tabs->count(), 3);
    // The click only posts the close, so the count drops only after the event loop runs. The
    // active middle tab then goes to the preceding one, a.rvf.
    QCoreApplication::processEvents();
    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("c.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("a.rvf"));
    // a.rvf is now the active tab of two, so it gets the button.
    EXPECT_TRUE(closeButtonOn(0));
}

TEST_F(NoteTabsTest, openNoteActivatesTheTabThatHoldsTheFile)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf") });
    ASSERT_EQ(m_tabs->activeIndex(), 1);
    // Opening a file that is already in a tab activates that tab and adds none, even though a new
    // tab was asked for.
    EXPECT_TRUE(m_tabs->openNote(m_dir.filePath(QStringLiteral("a.rvf")), true));
    EXPECT_EQ(m_tabs->count(), 2);
    EXPECT_EQ(m_tabs->activeIndex(), 0);
    EXPECT_TRUE(m_tabs->activateTabOf(m_dir.filePath(QStringLiteral("b.rvf"))));
    EXPECT_EQ(m_tabs->activeIndex(), 1);
    EXPECT_FALSE(m_tabs->activateTabOf(m_dir.filePath(QStringLiteral("none.rvf"))));
}

struct OpenCase
{
    const char *name;
    // The setting is named by its key; activeHoldsNote means the active tab already shows a file,
    // and askNewTab is the argument passed to openNote.
    bool always; // "AlwaysOpenNotesInNewTabs"
    bool activeHoldsNote;
    bool activeLocked;
    bool askNewTab;
    bool expectNewTab;
};

class NoteTabsOpenCases : public NoteTabsTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(NoteTabsOpenCases, NewTabOnlyWhenWanted)
{
    const OpenCase &c = GetParam();
    // The cases cover these rules: a new tab opens when one is asked for, when the setting is on
    // and the active tab shows a note, or when the active tab is locked, even if it is empty. With
    // the setting on, an empty unlocked tab is filled.
    Settings().alwaysOpenNotesInNewTabs = c.always;
    if (c.activeHoldsNote) {
        ASSERT_TRUE(m_tabs->openNote(note(QStringLiteral("first.rvf")), false));
    }
    if (c.activeLocked)
        m_tabs->setTabLocked(0, true);
    const int before = m_tabs->count();

    ASSERT_TRUE(m_tabs->openNote(note(QStringLiteral("clicked.rvf")), c.askNewTab));

    EXPECT_EQ(m_tabs->count(), c.expectNewTab ? before + 1 : before);
    EXPECT_EQ(activeName(), QStringLiteral("clicked.rvf"));
    // Where a new tab opened, the first note stays in its own tab.
    if (c.activeHoldsNote && c.expectNewTab) {
        EXPECT_EQ(QFileInfo(m_tabs->noteAt(0)->fileName()).fileName(), QStringLiteral("first.rvf"));
    }
}

INSTANTIATE_TEST_SUITE_P(NoteTabs, NoteTabsOpenCases,
    ::testing::Values(OpenCase { "ClickReplacesTheActiveNote", false, true, false, false, false },
        OpenCase { "ShiftClickOpensANewTab", false, true, false, true, true },
        OpenCase { "AlwaysNewTabsOpensANewTab", true, true, false, false, true },
        OpenCase { "AlwaysNewTabsFillsAnEmptyTab", true, false, false, false, false },
        OpenCase { "LockedTabIsNotReused", false, true, true, false, true },
        OpenCase { "LockedEmptyTabIsNotReusedEither", false, false, true, false, true }),
    [](const ::testing::TestParamInfo<OpenCase> &info) { return std::string(info.param.name); });

// A named pipe under a note's name is never opened (it would block for
// ever): the message says what it is, and the note shown stays.
TEST_F(NoteTabsTest, aPipeNamedLikeANoteIsSaidSoAndTheNoteShownStays)
{
    openInTabs({ QStringLiteral("a.rvf") });
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.rvf"));
    // mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The same refusal must hold whether the pipe would go into the active tab or into a new one.
    for (const bool inNewTab : { false, true }) {
        SCOPED_TRACE(inNewTab);
        m_prompter.clear();
        EXPECT_FALSE(m_tabs->openNote(pipe, inNewTab));
        EXPECT_EQ(m_prompter.texts(),
            QStringList { GetText(2871) + QLatin1Char('\n') + FileOpenErrorText(FileOpenError::NotRegularFile, pipe) });
        // The message must differ from the one shown for a vanished file.
        EXPECT_NE(m_prompter.texts().value(0), GetText(2225));
        EXPECT_EQ(row(), QStringList { QStringLiteral("a.rvf") });
    }
}

TEST_F(NoteTabsTest, vanishedFileEmptiesTheActiveTabAndSaysSo)
{
    const QString gone = note(QStringLiteral("gone.rvf"));
    openInTabs({ QStringLiteral("a.rvf") });
    ASSERT_TRUE(QFile::remove(gone));

    // The file is gone from disk, so the open fails and empties the active tab.
    EXPECT_FALSE(m_tabs->openNote(gone, false));

    EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2225) });
    EXPECT_EQ(row(), QStringList { QString() });
    // The tab that was emptied gave up a.rvf's lock file.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("a.rvf.tmp"))));

    // Asked for in a new tab, the vanished file leaves no empty tab behind.
    openInTabs({ QStringLiteral("b.rvf") });
    // b.rvf filled the empty tab, and the failed open in a new tab leaves the row at that one tab.
    EXPECT_FALSE(m_tabs->openNote(gone, true));
    EXPECT_EQ(m_tabs->count(), 1);
}

TEST_F(NoteTabsTest, nextAndPreviousTabWrapAround)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf") });
    // openInTabs left c.rvf, the last tab, active, so stepping forward wraps to the first.
    m_tabs->activateNextTab(1);
    EXPECT_EQ(activeName(), QStringLiteral("a.rvf"));
    m_tabs->activateNextTab(-1);
    EXPECT_EQ(activeName(), QStringLiteral("c.rvf"));
    m_tabs->activateNextTab(-1);
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));
}

TEST_F(NoteTabsTest, tabShowsCaptionHintAndLockIcon)
{
    openInTabs({ QStringLiteral("R&D.rvf") });
    QTabWidget *control = m_tabs->pageControl();
    // The ampersand is doubled so that the tab bar shows it instead of making a mnemonic.
    EXPECT_EQ(control->tabText(0), QStringLiteral("R&&D"));
    EXPECT_TRUE(control->tabToolTip(0).contains(GetText(2472)));
    EXPECT_EQ(control->tabToolTip(0), m_tabs->noteAt(0)->hint());
    m_tabs->setTabLocked(0, true);
    EXPECT_TRUE(sameIcon(control->tabIcon(0), TabIcon::Lock));
    m_tabs->setTabLocked(0, false);
    EXPECT_TRUE(sameIcon(control->tabIcon(0), TabIcon::Text));
    // An empty tab shows its lock too.
    m_tabs->newTab();
    m_tabs->setTabLocked(1, true);
    EXPECT_TRUE(sameIcon(control->tabIcon(1), TabIcon::Lock));
}

TEST_F(NoteTabsTest, tabFileOfTheRowAndReopeningIt)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf") });
    m_tabs->setTabLocked(2, true);
    m_tabs->setActiveIndex(1);
    const QString file = m_dir.filePath(QStringLiteral("tabs.grp"));
    ASSERT_TRUE(m_tabs->writeTabFile(file));
    const QString a = m_dir.filePath(QStringLiteral("a.rvf"));
    const QString b = m_dir.filePath(QStringLiteral("b.rvf"));
    const QString c = m_dir.filePath(QStringLiteral("c.rvf"));
    // Each line of the group file ends in CRLF. "Selected" names the active tab's file, each tab
    // has a "File" line, and "Locked=1" follows the file of a locked tab.
    EXPECT_EQ(readAll(file),
        QStringLiteral("Selected=%2\r\nFile=%1\r\nFile=%2\r\nFile=%3\r\nLocked=1\r\n").arg(a, b, c).toUtf8());

    // A group opens beside what is open: a.rvf is only activated, the
    // missing file is skipped, and the active tab is never reused.
    m_tabs->setTabLocked(2, false);
    m_tabs->closeAllTabs();
    // closeAllTabs kept one tab, a.rvf.
    ASSERT_EQ(row(), QStringList { QStringLiteral("a.rvf") });
    ASSERT_TRUE(QFile::remove(c));
    QStringList selected;
    m_tabs->setEntrySelector([&](const QString &path) {
        selected << path;
        return true;
    });

    // a.rvf is open already, so it is only matched. b.rvf opens in a new tab and becomes active.
    // The missing c.rvf is skipped without a message, and the entry selector is called only for
    // b.rvf.
    EXPECT_TRUE(m_tabs->readTabFile(file, true));

    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));
    EXPECT_EQ(selected, QStringList { b });
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(NoteTabsTest, aTabFileNeverReplacesTheNoteOfALockedActiveTab)
{
    openInTabs({ QStringLiteral("kept.rvf") });
    m_tabs->setTabLocked(m_tabs->activeIndex(), true);
    const QString file = m_dir.filePath(QStringLiteral("tabs.grp"));
    writeAll(file,
        QStringLiteral("File=%1\r\nFile=%2\r\nFile=%3\r\n")
            .arg(note(QStringLiteral("x.rvf")), m_dir.filePath(QStringLiteral("gone.rvf")),
                note(QStringLiteral("y.rvf")))
            .toUtf8());

    EXPECT_TRUE(m_tabs->readTabFile(file, false));

    // The locked active tab keeps its note. x.rvf and y.rvf open in new tabs, and the missing
    // gone.rvf is skipped.
    EXPECT_EQ(row(),
        (QStringList {
            QStringLiteral("kept.rvf [locked]"), QStringLiteral("x.rvf"), QStringLiteral("y.rvf") }));
}

TEST_F(NoteTabsTest, aTabFileOpensBesideANoteWhoseChangesCannotBeSaved)
{
    openInTabs({ QStringLiteral("stuck.rvf") });
    m_tabs->activeNote()->editor()->insertPlainText(QStringLiteral("unsaved "));
    const QString stuck = m_dir.filePath(QStringLiteral("stuck.rvf"));
    ASSERT_TRUE(QFile::remove(stuck));
    ASSERT_TRUE(QDir().mkdir(stuck)); // nothing can be written over it
    FakeClock clock; // the write's retries
    const QString file = m_dir.filePath(QStringLiteral("tabs.grp"));
    writeAll(file,
        QStringLiteral("File=%1\r\nFile=%2\r\n")
            .arg(note(QStringLiteral("x.rvf")), note(QStringLiteral("y.rvf")))
            .toUtf8());

    EXPECT_TRUE(m_tabs->readTabFile(file, false));

    // The unsaved note keeps its tab, and the group opens beside it with no message.
    EXPECT_EQ(row(),
        (QStringList { QStringLiteral("stuck.rvf"), QStringLiteral("x.rvf"), QStringLiteral("y.rvf") }));
    EXPECT_TRUE(m_tabs->noteAt(0)->IsModified());
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(NoteTabsTest, saveAllClosesEncryptedAndMarkedNotesWithTheirTabs)
{
    openInTabs({ QStringLiteral("a.rvf"), QStringLiteral("b.rvf") });
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("far"))));
    openInTabs({ QStringLiteral("far/c.rvf") });
    m_tabs->activeNote()->editor()->insertPlainText(QStringLiteral("kept "));

    // Each note under a listed folder is saved and its tab closed; a and b lie outside "far" and
    // stay.
    EXPECT_TRUE(m_tabs->saveAll(false, { m_dir.filePath(QStringLiteral("far")) }));

    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf") }));
    QTextDocument saved;
    ASSERT_TRUE(LoadRvf(readAll(m_dir.filePath(QStringLiteral("far/c.rvf"))), saved).loaded());
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("kept text"));
    // The last tab stays, empty.
    EXPECT_TRUE(m_tabs->saveAll(false, { m_dir.path() }));
    EXPECT_EQ(row(), QStringList { QString() });
}

TEST_F(NoteTabsTest, aFullRowIsReportedOnceWhileATabFileOpens)
{
    // With three tabs, 200 / 3 + 1 = 67 still admits a fourth; with four, 200 / 4 + 1 = 51 admits
    // no more.
    m_page.resize(200, 400); // room for four tabs
    QCoreApplication::processEvents();
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("File=%1\r\n").arg(note(QStringLiteral("n%1.rvf").arg(i)));
    const QString file = m_dir.filePath(QStringLiteral("wide.grp"));
    writeAll(file, text.toUtf8());

    EXPECT_TRUE(m_tabs->readTabFile(file, true));

    // The empty first tab counts as one of the four, so only n0 to n2 open.
    EXPECT_EQ(row(),
        (QStringList {
            QString(), QStringLiteral("n0.rvf"), QStringLiteral("n1.rvf"), QStringLiteral("n2.rvf") }));
    // Three files found no room, but the message appears once.
    EXPECT_EQ(m_prompter.texts(), QStringList { kNoRoom });
}

TEST_F(NoteTabsTest, aFileTheTabCannotShowLeavesAReadOnlyNoteReadOnly)
{
    const QString path = note(QStringLiteral("shared.rvf"));
    // The other lock holder owns the ".tmp" lock beside the note, so this tab can only open it
    // read-only. The setting turned off below skips the question about it.
    auto other = std::make_unique<TMyLockFile>(); // another writer holds the note
    ASSERT_TRUE(other->Acquire(path + QStringLiteral(".tmp")));
    Settings().messageOpenLockedNote = false;
    ASSERT_TRUE(m_tabs->openNote(path, false));
    ASSERT_TRUE(m_tabs->activeNote()->readOnly());
    // A spreadsheet, for which this tab has no editor.
    const QString sheet = m_dir.filePath(QStringLiteral("sheet.tbl"));
    writeAll(sheet, "sheet");

    // The open fails, and the read-only note stays in its tab with its editor read-only.
    EXPECT_FALSE(m_tabs->openNote(sheet, false));

    TMyNote *shown = m_tabs->activeNote();
    EXPECT_EQ(shown->fileName(), path);
    EXPECT_TRUE(shown->readOnly());
    EXPECT_TRUE(shown->editor()->isReadOnly());
}

TEST_F(NoteTabsTest, readOnlyNoteIsLoadedAgainInItsOwnTabKeepingTheLock)
{
    const QString path = note(QStringLiteral("shared.rvf"));
    auto other = std::make_unique<TMyLockFile>(); // another writer holds the note
    ASSERT_TRUE(other->Acquire(path + QStringLiteral(".tmp")));
    Settings().messageOpenLockedNote = false;
    openInTabs({ QStringLiteral("a.rvf") });
    ASSERT_TRUE(m_tabs->openNote(path, true));
    ASSERT_TRUE(m_tabs->activeNote()->readOnly());
    m_tabs->setTabLocked(1, true);
    m_tabs->setActiveIndex(0);

    // Still held: the note stays read-only in the same tab.
    EXPECT_TRUE(m_tabs->openNote(path, false));
    EXPECT_EQ(m_tabs->activeIndex(), 1);
    EXPECT_TRUE(m_tabs->activeNote()->readOnly());

    other.reset();
    // Once the other holder lets go, the note loads again into the same tab, which now holds the
    // lock and keeps its tab lock.
    EXPECT_TRUE(m_tabs->openNote(path, false));
    EXPECT_EQ(m_tabs->count(), 2);
    EXPECT_EQ(m_tabs->activeIndex(), 1);
    EXPECT_FALSE(m_tabs->activeNote()->readOnly());
    EXPECT_TRUE(m_tabs->activeNote()->holdsLock());
    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("shared.rvf [locked]") }));
}

TEST_F(NoteTabsTest, encryptedNotesCloseWithTheirTabsWhenAsked)
{
    const QString secret = openEncryptedBesideA();
    ASSERT_TRUE(m_tabs->activeNote()->hasPassword());
    EXPECT_EQ(m_tabs->openTabs().size(), 2);

    // saveAll(false) leaves the encrypted note open; saveAll(true) closes its tab and releases its
    // lock file.
    m_tabs->saveAll(false);
    EXPECT_EQ(m_tabs->count(), 2);
    m_tabs->saveAll(true);

    EXPECT_EQ(row(), QStringList { QStringLiteral("a.rvf") });
    EXPECT_FALSE(QFileInfo::exists(secret + QStringLiteral(".tmp")));
}

TEST_F(NoteTabsTest, aTabIsNotClosedUnderTheNoteItIsOpeningInto)
{
    openEncryptedBesideA();
    const QString shared = note(QStringLiteral("shared.rvf"));
    const std::unique_ptr<TMyLockFile> other = std::make_unique<TMyLockFile>();
    ASSERT_TRUE(other->Acquire(shared + QStringLiteral(".tmp")));
    // While the question about the held note is open, the window is
    // minimised: encrypted notes are closed with their tabs.
    m_prompter.setResponder([this](MessageKind, const QString &) {
        m_tabs->saveAll(true);
        return MessageResult::No;
    });

    EXPECT_TRUE(m_tabs->openNote(shared, false));
    m_prompter.setResponder({});

    // The encrypted note is gone; its tab took the note it was opening.
    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("shared.rvf") }));
    // The answer left the note read-only, and its tab is the one the encrypted note had.
    EXPECT_TRUE(m_tabs->activeNote()->readOnly());
    EXPECT_FALSE(m_tabs->activeNote()->hasPassword());
}

// A locked tab shows a padlock, not the style's warning sign.
TEST(TabIconImageTest, lockedTabShowsAPadlock)
{
    const QImage lock = TabIconImage(TabIcon::Lock).pixmap(16).toImage();
    ASSERT_FALSE(lock.isNull());
    const QImage warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16).toImage();
    EXPECT_NE(lock, warning);
    int gold = 0;
    for (int y = 0; y < lock.height(); ++y)
        for (int x = 0; x < lock.width(); ++x) {
            const QColor c = lock.pixelColor(x, y);
            // Counts opaque gold-coloured pixels: strong red, middling green, little blue.
            if (c.alpha() > 200 && c.red() > 200 && c.green() > 140 && c.green() < 200 && c.blue() < 80)
                ++gold;
        }
    EXPECT_GT(gold, 20) << "the padlock's body";
}

TEST_F(NoteTabsTest, tabsWithoutRoomStayInTheTabFileAndOpenOnceTheRowWidens)
{
    m_page.resize(200, 400); // room for four tabs
    QCoreApplication::processEvents();
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << note(QStringLiteral("n%1.rvf").arg(i));
    // The last run's active tab (n6) and a locked one (n5) are among those
    // without room.
    QString text = QStringLiteral("Selected=%1\r\n").arg(paths.at(6));
    for (int i = 0; i < 8; ++i)
        text += QStringLiteral("File=%1\r\n").arg(paths.at(i)) + (i == 5 ? QStringLiteral("Locked=1\r\n") : QString());
    const QString file = m_dir.filePath(QStringLiteral("tabs.grp"));
    writeAll(file, text.toUtf8());

    ASSERT_TRUE(m_tabs->readTabFile(file, false));
    ASSERT_EQ(row(),
        (QStringList { QStringLiteral("n0.rvf"), QStringLiteral("n1.rvf"), QStringLiteral("n2.rvf"),
            QStringLiteral("n3.rvf") }));
    // The four files that found no room wait in the held-back list.
    EXPECT_EQ(m_tabs->heldBackTabs().size(), 4);

    // Written now, the tab file still holds every tab and the active one.
    const QString written = m_dir.filePath(QStringLiteral("written.grp"));
    ASSERT_TRUE(m_tabs->writeTabFile(written));
    // The written file still holds all eight files, the selection and the lock, in the same order
    // as the file that was read.
    EXPECT_EQ(readAll(written), text.toUtf8());

    // The window gets its final size: the rest open in their order.
    m_page.resize(1400, 400);
    // The event loop runs twice so that work queued while the resize was handled also runs.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(row(),
        (QStringList { QStringLiteral("n0.rvf"), QStringLiteral("n1.rvf"), QStringLiteral("n2.rvf"),
            QStringLiteral("n3.rvf"), QStringLiteral("n4.rvf"), QStringLiteral("n5.rvf [locked]"),
            QStringLiteral("n6.rvf"), QStringLiteral("n7.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("n6.rvf"));
    EXPECT_TRUE(m_tabs->heldBackTabs().isEmpty());
    ASSERT_TRUE(m_tabs->writeTabFile(written));
    EXPECT_EQ(readAll(written), text.toUtf8());
    // Told once, at the start, that the row was full.
    EXPECT_EQ(m_prompter.texts(), QStringList { kNoRoom });
}

TEST_F(NoteTabsTest, heldBackTabsFollowTheUsersChoices)
{
    m_page.resize(200, 400);
    QCoreApplication::processEvents();
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << note(QStringLiteral("n%1.rvf").arg(i));
    QString text = QStringLiteral("Selected=%1\r\n").arg(paths.at(5));
    for (const QString &path : paths)
        text += QStringLiteral("File=%1\r\n").arg(path);
    const QString file = m_dir.filePath(QStringLiteral("tabs.grp"));
    writeAll(file, text.toUtf8());
    ASSERT_TRUE(m_tabs->readTabFile(file, false));
    ASSERT_EQ(m_tabs->count(), 4);

    // Another tab chosen by the user is the selected one from then on; the
    // tabs without room stay listed after the open ones.
    m_tabs->setActiveIndex(1);
    const QString written = m_dir.filePath(QStringLiteral("written.grp"));
    ASSERT_TRUE(m_tabs->writeTabFile(written));
    QString expected = QStringLiteral("Selected=%1\r\n").arg(paths.at(1));
    for (const QString &path : paths)
        expected += QStringLiteral("File=%1\r\n").arg(path);
    EXPECT_EQ(readAll(written), expected.toUtf8());

    // Widening opens them without taking the user off their tab.
    m_page.resize(1400, 400);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_tabs->count(), 6);
    // The held-back tabs open without changing the active tab.
    EXPECT_EQ(activeName(), QStringLiteral("n1.rvf"));

    // Closing all tabs closes those still waiting too.
    m_page.resize(200, 400);
    QCoreApplication::processEvents();
    m_tabs->closeAllTabs();
    ASSERT_TRUE(m_tabs->readTabFile(file, false));
    // Reading the file again at 200 pixels holds tabs back. closeAllTabs drops them as well and
    // keeps only n0's tab.
    m_tabs->closeAllTabs();
    EXPECT_TRUE(m_tabs->heldBackTabs().isEmpty());
    ASSERT_TRUE(m_tabs->writeTabFile(written));
    EXPECT_EQ(readAll(written), QStringLiteral("Selected=%1\r\nFile=%1\r\n").arg(paths.at(0)).toUtf8());
}

TEST_F(NoteTabsTest, unsavedChangesGoToTheRecoveryFolderWhenTheTabsAreFreed)
{
    // The recovery folder lies under the config folder, which is placed inside the fixture's
    // folder.
    Settings().configFolder = m_dir.filePath(QStringLiteral("config"));
    const QString recovery = RecoveryFolder(Settings().configFolder);
    const QString secret = openEncryptedBesideA();
    m_tabs->activeNote()->editor()->insertPlainText(QStringLiteral("confidential "));
    m_tabs->setActiveIndex(0);
    m_tabs->activeNote()->editor()->insertPlainText(QStringLiteral("precious "));
    openInTabs({ QStringLiteral("saved.rvf") }); // a note without changes
    // Neither note's file can be written any more.
    for (const QString &path : { m_dir.filePath(QStringLiteral("a.rvf")), secret }) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkdir(path));
    }
    // Neither note's file can be written, so saveAll leaves those two unsaved; saved.rvf has no
    // changes and does not count.
    m_tabs->saveAll();
    ASSERT_EQ(m_tabs->unsavedNotes().size(), 2);

    m_tabs->freeTabs();

    // Sorting by name puts the copy of "a" first and the encrypted copy second.
    const QStringList files = QDir(recovery).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(u',').toStdString();
    const QString plainCopy = QDir(recovery).filePath(files.at(0));
    const QString encryptedCopy = QDir(recovery).filePath(files.at(1));
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("a "))) << files.at(0).toStdString();
    EXPECT_TRUE(files.at(0).endsWith(QStringLiteral(".rvf")));
    EXPECT_TRUE(files.at(1).endsWith(QStringLiteral(".rvfenc")));
    QTextDocument doc;
    ASSERT_TRUE(LoadRvf(readAll(plainCopy), doc).loaded());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("precious text"));
    // The encrypted note's copy is encrypted with its password, never clear.
    const QByteArray sealed = readAll(encryptedCopy);
    EXPECT_FALSE(sealed.contains("confidential"));
    const EncryptedNoteReadResult opened = ReadEncryptedNote(sealed, QStringLiteral("pw"));
    ASSERT_EQ(opened.status, EncryptedNoteStatus::Ok);
    QTextDocument decrypted;
    ASSERT_TRUE(LoadRvf(opened.plain, decrypted).loaded());
    EXPECT_EQ(decrypted.toPlainText(), QStringLiteral("confidential hidden"));

    // The next start hears of both, once.
    EXPECT_EQ(TakeUnreportedRecoveryFiles(recovery), (QStringList { plainCopy, encryptedCopy }));
    EXPECT_TRUE(TakeUnreportedRecoveryFiles(recovery).isEmpty());
}
