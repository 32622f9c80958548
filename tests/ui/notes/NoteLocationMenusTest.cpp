/*
 * Tests that the notes-location menu is rebuilt from a tab-separated paths file below its fixed
 * entries, and that the location panel names the folder in use. Each test writes the paths file
 * into a temporary directory and passes it, with the program path, as the source.
 * FillNoteLocationMenuOnOpen hooks the menu's aboutToShow so that every opening rereads the file.
 * FillNoteLocationMenu fills the menu once, either from a source with the current and default
 * folders or from a ready model. A triggered entry hands the index stored under
 * kNoteLocationIndexProperty to the callback.
 */
#include "ui/notes/NoteLocationMenus.h"

#include "support/TestFiles.h"
#include "ui/notes/NoteLocationPanel.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::writeAll;

namespace {

const QString kProgram = QStringLiteral("/opt/ostravelina/bin/ostravelina");

// What a menu shows: "-" for a separator, "[x]" before a checked entry.
QStringList shown(const QMenu &menu)
{
    QStringList out;
    // Walks the actions in menu order, so the list compares the whole layout, separators included.
    for (QAction *a : menu.actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else
            out << (a->isChecked() ? QStringLiteral("[x]") : QString()) + a->text();
    }
    return out;
}

class NoteLocationMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The paths file lives in this directory, so every test stops here if it could not be
        // made.
        ASSERT_TRUE(m_dir.isValid());
        // The main menu's layout: the fixed entries, then the locations.
        m_default = new QAction(QStringLiteral("Default"), &m_owner);
        m_default->setCheckable(true);
        m_select = new QAction(QStringLiteral("Locations..."), &m_owner);
        m_menu.setObjectName(QStringLiteral("mnuNotesLocations"));
        m_menu.addAction(m_default);
        m_menu.addSeparator();
        m_menu.addAction(m_select);
        // The trailing separator marks where the location entries begin.
        m_menu.addSeparator();
    }

    QString pathsFile() const { return m_dir.filePath(QStringLiteral("velinpad.paths")); }
    NoteLocationsSource source() const { return { pathsFile(), kProgram }; }

    QTemporaryDir m_dir;
    QObject m_owner;
    QMenu m_menu;
    QAction *m_default = nullptr;
    QAction *m_select = nullptr;
};

TEST_F(NoteLocationMenusTest, fillsTheEntriesBelowTheFixedOnesEachTimeItOpens)
{
    // A blank line and a line holding only a tab yield no entry, so three entries remain, and
    // their indexes count from 1 in file order: Work 1, R&D 2, Home 3.
    writeAll(
        pathsFile(), "Work\t/data/work\t0\r\n\r\nR&D\t/data/rd\t1\r\n\t\r\nHome\t/home/ann/notes\t0\r\n");
    QList<int> chosen;
    // The current folder "/data/RD/" matches "/data/rd" despite its case and trailing slash, so
    // R&D is the checked entry.
    NoteLocationFolders folders { QStringLiteral("/data/RD/"), QStringLiteral("/home/ann/Notes") };
    FillNoteLocationMenuOnOpen(
        &m_menu, m_default, [&] { return folders; }, [&](int index) { chosen << index; }, source());

    // Emitting aboutToShow directly runs the fill without popping the menu up.
    emit m_menu.aboutToShow();
    EXPECT_EQ(shown(m_menu), QStringList({ "Default", "-", "Locations...", "-", "Work", "[x]R&&D", "Home" }));
    const QList<QAction *> actions = m_menu.actions();
    EXPECT_EQ(actions.at(5)->property(kNoteLocationIndexProperty).toInt(), 2);
    EXPECT_EQ(actions.at(6)->property(kNoteLocationIndexProperty).toInt(), 3);
    // Home, then Work: the callback gets the stored indexes in trigger order, 3 then 1.
    actions.at(6)->trigger();
    actions.at(4)->trigger();
    EXPECT_EQ(chosen, QList<int>({ 3, 1 }));

    // Opening again after a switch to the default folder and an edit of the
    // file: the old entries are gone, the new ones follow the file.
    QPointer<QAction> oldEntry = actions.at(4);
    // The current folder now equals the default one apart from case and trailing slash, so Default
    // gets the check.
    folders.current = QStringLiteral("/home/ann/notes/");
    writeAll(pathsFile(), "Only\t/data/only\t0\r\n");
    emit m_menu.aboutToShow();
    EXPECT_EQ(shown(m_menu), QStringList({ "[x]Default", "-", "Locations...", "-", "Only" }));
    EXPECT_TRUE(oldEntry.isNull());
    EXPECT_TRUE(m_default->isChecked());
}

TEST_F(NoteLocationMenusTest, withoutTheFileOnlyTheFixedEntriesStay)
{
    writeAll(pathsFile(), "A\t/a\t0\r\n");
    // The current folder "/a" differs from the default "/n": Default stays unchecked, and the menu
    // holds the four fixed entries plus A.
    FillNoteLocationMenu(&m_menu, m_default, source(), QStringLiteral("/a"), QStringLiteral("/n"), {});
    EXPECT_EQ(shown(m_menu).size(), 5);
    EXPECT_FALSE(m_default->isChecked());

    // Whatever lies below the separator goes; an action owned elsewhere is
    // taken off the menu but not freed.
    auto *foreign = new QAction(QStringLiteral("Foreign"), &m_owner);
    m_menu.addAction(foreign);
    // With the paths file gone, nothing is listed below the separator.
    ASSERT_TRUE(QFile::remove(pathsFile()));
    FillNoteLocationMenu(&m_menu, m_default, source(), QStringLiteral("/n"), QStringLiteral("/n"), {});
    EXPECT_EQ(shown(m_menu), QStringList({ "[x]Default", "-", "Locations...", "-" }));
    // Three children: the two fixed actions and the foreign one, which survived the refill.
    EXPECT_EQ(m_owner.findChildren<QAction *>().size(), 3);
    EXPECT_TRUE(foreign->associatedObjects().isEmpty());
}

TEST_F(NoteLocationMenusTest, aMenuWithoutASeparatorGetsOneBeforeTheLocations)
{
    // This menu has no separator, so the fill must add one before the entries.
    QMenu toolbarMenu;
    toolbarMenu.addAction(m_default);
    NoteLocationMenuModel model;
    model.entries = { { QStringLiteral("A"), false, 1 } };
    FillNoteLocationMenu(&toolbarMenu, m_default, model, {});
    // A second fill with the same model gives the same layout: no second separator and no
    // duplicate entry.
    FillNoteLocationMenu(&toolbarMenu, m_default, model, {});
    EXPECT_EQ(shown(toolbarMenu), QStringList({ "Default", "-", "A" }));
}

// --- location panel -------------------------------------------------------------

TEST_F(NoteLocationMenusTest, thePanelNamesTheLocationAwayFromTheDefaultFolder)
{
    writeAll(pathsFile(), "Server\t/mnt/server/notes\t1\r\n");
    NoteLocationPanel panel;
    panel.setSource(source());
    EXPECT_EQ(panel.objectName(), QStringLiteral("PanelNoteLocation"));
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::gray));

    // A folder listed in the paths file is shown under its listed name.
    panel.updateLocation(QStringLiteral("/mnt/server/notes"), QStringLiteral("/home/ann/Notes"));
    EXPECT_EQ(panel.text(), QStringLiteral("Server"));
    EXPECT_FALSE(panel.isHidden());

    // The default folder with a trailing slash counts as the default, so the panel hides.
    panel.updateLocation(QStringLiteral("/home/ann/Notes/"), QStringLiteral("/home/ann/Notes"));
    EXPECT_TRUE(panel.isHidden());

    // A folder that is not listed is named by its last path component.
    panel.updateLocation(QStringLiteral("/data/unlisted"), QStringLiteral("/home/ann/Notes"));
    EXPECT_EQ(panel.text(), QStringLiteral("unlisted"));
    EXPECT_FALSE(panel.isHidden());
}

} // namespace
