/*
 * Tests that the main window saves its note tabs to tabs.grp on exit and reopens them on the next
 * start. The fixture turns on realNotes and writes each note as an RVF file in a folder outside
 * the notes folder. It reads the tab row back as file names, with " [locked]" added to locked
 * tabs. Each test closes the window through RequestExit, so the exit path runs before startUp()
 * builds a fresh window. The log counters then show whether the first note of the tree was opened
 * instead of the saved tabs.
 */
#include "MainWindowHarness.h"
#include "documents/EncryptedNote.h"
#include "documents/Rvf.h"
#include "notes/NoteTreeModel.h"
#include "support/TestFiles.h"
#include "ui/MainMenus.h"
#include "ui/NoteTabs.h"
#include "ui/NoteTreeView.h"
#include "ui/TMyNote.h"
#include "utilities/Translation.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

using namespace ov;
using namespace ov::test;

namespace {

class MainWindowTabs : public MainWindowFixture
{
protected:
    void configure(RecordingServices &services) override { services.realNotes = true; }
    void TearDown() override
    {
        // One test installs an asker that captures a local counter by reference, so the asker is
        // cleared before that local can be used after the test.
        TMyNote::setPasswordAsker({});
        MainWindowFixture::TearDown();
    }

    // Plain text saved through SaveRvf gives real note bytes; note() uses each file's own name as
    // its content.
    QByteArray rvf(const QString &text) const
    {
        QTextDocument doc;
        doc.setPlainText(text);
        return SaveRvf(doc);
    }
    // A note outside the notes folder (tabs may hold any file).
    QString note(const QString &name)
    {
        const QString path = m_dir.filePath(QStringLiteral("elsewhere/") + name);
        QDir().mkpath(QFileInfo(path).path());
        writeAll(path, rvf(name));
        return path;
    }
    NoteTabs *tabs() const { return m_window->noteTabs(); }
    QStringList row() const
    {
        QStringList names;
        for (int i = 0; i < tabs()->count(); ++i) {
            const TMyNote *n = tabs()->noteAt(i);
            QString name = QFileInfo(n->fileName()).fileName();
            if (n->tabLocked())
                name += QStringLiteral(" [locked]");
            names << name;
        }
        return names;
    }
    QString activeName() const { return QFileInfo(tabs()->activeNote()->fileName()).fileName(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    QString tabFile() const { return configFolder() + QStringLiteral("/tabs.grp"); }

    // Closes the window as the user does and frees it.
    void closeWindow()
    {
        // Exits the way the user does, so the tab file is written before the window object is
        // destroyed.
        m_window->RequestExit();
        m_window.reset();
    }
};

} // namespace

TEST_F(MainWindowTabs, restartRestoresTheSameTabsWithTheSameActiveTab)
{
    startUp();
    const QString a = note(QStringLiteral("a.rvf"));
    const QString b = note(QStringLiteral("b.rvf"));
    const QString c = note(QStringLiteral("c.rvf"));
    const QString secret = m_dir.filePath(QStringLiteral("elsewhere/secret.rvfenc"));
    ASSERT_TRUE(SaveEncryptedNoteFile(secret, rvf(QStringLiteral("hidden")), QStringLiteral("pw")));
    TMyNote::setPasswordAsker([](QWidget *, bool) { return std::optional<QString>(QStringLiteral("pw")); });
    ASSERT_TRUE(m_window->services().openNoteFile(a, false));
    ASSERT_TRUE(m_window->services().openNoteFile(b, true));
    ASSERT_TRUE(m_window->services().openNoteFile(secret, true));
    ASSERT_TRUE(m_window->services().openNoteFile(c, true));
    // Index 3 is c.rvf, because the encrypted note sits at index 2.
    tabs()->setTabLocked(3, true);
    // Makes b.rvf the active tab, which becomes the Selected= line of the saved file.
    tabs()->setActiveIndex(1);
    ASSERT_EQ(row(),
        (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("secret.rvfenc"),
            QStringLiteral("c.rvf [locked]") }));

    closeWindow();

    // The encrypted note is neither listed nor reopened (no password asked).
    EXPECT_EQ(readAll(tabFile()),
        QStringLiteral("Selected=%2\r\nFile=%1\r\nFile=%2\r\nFile=%3\r\nLocked=1\r\n").arg(a, b, c).toUtf8());
    int asked = 0;
    TMyNote::setPasswordAsker([&](QWidget *, bool) {
        ++asked;
        return std::optional<QString>(QStringLiteral("pw"));
    });
    // Clears the log so the openFirstNote count below covers only the second start.
    m_log->clear();

    // The replaced asker counts its calls, so asked stays 0 only if the restore never opens the
    // encrypted note.
    startUp();

    EXPECT_EQ(row(),
        (QStringList { QStringLiteral("a.rvf"), QStringLiteral("b.rvf"), QStringLiteral("c.rvf [locked]") }));
    EXPECT_EQ(activeName(), QStringLiteral("b.rvf"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(count(QStringLiteral("openFirstNote")), 0);
}

// The tab file lists only a.rvf. The note given by /note= is added after the reopened tab and
// becomes the active one, and the tree's first note is not opened.
TEST_F(MainWindowTabs, noteOfTheCommandLineJoinsTheReopenedTabs)
{
    const QString a = note(QStringLiteral("a.rvf"));
    const QString cmd = note(QStringLiteral("cmd.rvf"));
    writeText(tabFile(), QStringLiteral("File=%1\r\n").arg(a).toUtf8());

    startUp({ QStringLiteral("/note=\"") + cmd + QLatin1Char('"') });

    EXPECT_EQ(row(), (QStringList { QStringLiteral("a.rvf"), QStringLiteral("cmd.rvf") }));
    EXPECT_EQ(activeName(), QStringLiteral("cmd.rvf"));
    EXPECT_EQ(count(QStringLiteral("openFirstNote")), 0);
}

TEST_F(MainWindowTabs, withoutReopeningTheFirstNoteOfTheTreeOpens)
{
    const QString a = note(QStringLiteral("a.rvf"));
    writeText(tabFile(), QStringLiteral("File=%1\r\n").arg(a).toUtf8());
    // ReopenLastTabs=0 makes start-up skip the tab file (no reopenTabFile entry) even though it
    // exists, so the first note of the tree opens instead.
    presetIni("[General]\r\nReopenLastTabs=0\r\n");
    writeText(programFolder() + QStringLiteral("/notes/first.rvf"), rvf(QStringLiteral("first")));

    startUp();

    EXPECT_EQ(count(QStringLiteral("reopenTabFile")), 0);
    EXPECT_EQ(count(QStringLiteral("openFirstNote")), 1);
    EXPECT_EQ(row(), QStringList { QStringLiteral("first.rvf") });
}
