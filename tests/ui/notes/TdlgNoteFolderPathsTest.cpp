/*
 * Drives the note-locations dialog and its entry editor against a temporary paths file. Prompts
 * are answered by a scripted prompter, and help requests are recorded instead of opened. Each test
 * writes the file, builds the dialog from source(), then checks the list shown, the raw lines()
 * kept and what is written back on closing. Editor runs are injected with setEditorRunner, so the
 * test code plays the user inside the editor and returns its result. On disk each line holds a
 * name, a folder and the close-on-minimize flag as 0 or 1, separated by tabs and ended with CRLF.
 */
#include "ui/notes/TdlgNoteFolderPaths.h"

#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/notes/TdlgNoteFolderPathEdit.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::readAll;
using ov::test::writeAll;

namespace {

const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");
const QString kProgram = QStringLiteral("/opt/ostravelina/bin/ostravelina");
const QString kDefaultFolder = QStringLiteral("/home/ann/Notes");

// Looks up a child by object name. When it is absent, the helper records a failure that names it
// and returns null.
template<class W> W *child(QWidget &parent, const char *name)
{
    W *w = parent.findChild<W *>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Flattens the tree into "column0|column1" strings so a whole list can be compared in one
// assertion.
QStringList rows(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + '|' + list->topLevelItem(i)->text(1);
    return out;
}

class TdlgNoteFolderPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder));
        // Replaces the global help opener with one that only records topic numbers and reports
        // success. The previous opener is kept so TearDown can restore it for later tests.
        m_previousHelp = SetHelpTopicOpener([this](int topic) {
            m_helpTopics.append(topic);
            return true;
        });
    }
    void TearDown() override { SetHelpTopicOpener(m_previousHelp); }

    QString pathsFile() const { return m_dir.filePath(QStringLiteral("velinpad.paths")); }
    // Every dialog in these tests reads and writes the same file inside the temporary directory.
    NoteLocationsSource source() const { return { pathsFile(), kProgram }; }
    void writePaths(const QByteArray &bytes) const { writeAll(pathsFile(), bytes); }

    test::FakeClock m_clock;
    test::ScriptedPrompter m_prompter;
    QTemporaryDir m_dir;
    QList<int> m_helpTopics;
    HelpTopicOpener m_previousHelp;
};

TEST_F(TdlgNoteFolderPathsTest, showsTheDefaultFolderAndTheSortedLocationsWithTheirTexts)
{
    // The input mixes an unsorted order, an empty line, a line of blank fields and a name with no
    // tab. It shows that empty and blank lines are dropped, that a folderless entry survives and
    // that the rest is sorted by name.
    writePaths("work\t/data/work\t1\r\n\r\nArchive\t/data/archive\t0\r\n \t \r\nNo folder\r\n");
    TdlgNoteFolderPaths dialog(source(), kDefaultFolder);

    EXPECT_EQ(dialog.windowTitle(), GetText(2209));
    auto *defaultField = child<QLineEdit>(dialog, "dfDefault");
    EXPECT_EQ(defaultField->text(), kDefaultFolder);
    EXPECT_TRUE(defaultField->isReadOnly());
    EXPECT_EQ(child<QLabel>(dialog, "LabelDefault")->text(), GetText(2210));
    EXPECT_EQ(child<QLabel>(dialog, "LabelNotePaths")->text(), GetText(2211));
    const struct
    {
        const char *name;
        int text;
    } buttons[] = { { "pbNew", 1002 }, { "pbEdit", 1008 }, { "pbDelete", 1009 }, { "pbClose", 1010 },
        { "pbHelp", 2026 } };
    for (const auto &b : buttons)
        EXPECT_EQ(child<QPushButton>(dialog, b.name)->text(), GetText(b.text)) << b.name;

    auto *list = child<QTreeWidget>(dialog, "vtNotePaths");
    EXPECT_EQ(list->columnCount(), 2);
    // A line without a tab shows an empty folder column and keeps its text unchanged in lines().
    EXPECT_EQ(rows(list), QStringList({ "Archive|/data/archive", "No folder|", "work|/data/work" }));
    EXPECT_EQ(
        dialog.lines(), QStringList({ "Archive\t/data/archive\t0", "No folder", "work\t/data/work\t1" }));
}

TEST_F(TdlgNoteFolderPathsTest, editAndDeleteNeedASelectedEntry)
{
    {
        // With no paths file the list is empty, and only New is usable.
        TdlgNoteFolderPaths empty(source(), kDefaultFolder);
        EXPECT_TRUE(child<QPushButton>(empty, "pbNew")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(empty, "pbEdit")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(empty, "pbDelete")->isEnabled());
    }
    writePaths("A\t/a\t0\r\n");
    TdlgNoteFolderPaths dialog(source(), kDefaultFolder);
    auto *edit = child<QPushButton>(dialog, "pbEdit");
    auto *del = child<QPushButton>(dialog, "pbDelete");
    // Loading entries selects none of them, so Edit and Delete start disabled.
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(del->isEnabled());

    dialog.selectLine(0);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(del->isEnabled());

    // The queued Yes answers the delete confirmation. Once the only entry is gone, the selection
    // is lost and both buttons are disabled again.
    m_prompter.queueAnswer(MessageResult::Yes);
    del->click();
    EXPECT_TRUE(dialog.lines().isEmpty());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(del->isEnabled());
}

TEST_F(TdlgNoteFolderPathsTest, deleteAsksAndOnlyYesRemovesTheLine)
{
    writePaths("A\t/a\t0\r\nB\t/b\t0\r\n");
    TdlgNoteFolderPaths dialog(source(), kDefaultFolder);
    dialog.selectLine(1);

    m_prompter.queueAnswer(MessageResult::No);
    child<QPushButton>(dialog, "pbDelete")->click();
    // Exactly one question was asked, and answering No kept both lines.
    ASSERT_EQ(m_prompter.texts(), QStringList({ GetText(1006) }));
    EXPECT_EQ(m_prompter.kinds().first(), MessageKind::QuestionYesNo);
    EXPECT_EQ(dialog.lines(), QStringList({ "A\t/a\t0", "B\t/b\t0" }));

    m_prompter.queueAnswer(MessageResult::Yes);
    child<QPushButton>(dialog, "pbDelete")->click();
    EXPECT_EQ(dialog.lines(), QStringList({ "A\t/a\t0" }));

    dialog.accept();
    // Accepting writes the remaining lines back with CRLF endings.
    EXPECT_EQ(readAll(pathsFile()), QByteArray("A\t/a\t0\r\n"));
}

TEST_F(TdlgNoteFolderPathsTest, everyWayOfClosingSavesTheEditedList)
{
    const struct
    {
        const char *way;
        std::function<void(TdlgNoteFolderPaths &)> close;
    } ways[] = {
        { "close button", [](TdlgNoteFolderPaths &d) { child<QPushButton>(d, "pbClose")->click(); } },
        { "title bar", [](TdlgNoteFolderPaths &d) { d.close(); } },
        { "Esc", [](TdlgNoteFolderPaths &d) { QTest::keyClick(&d, Qt::Key_Escape); } },
        { "reject", [](TdlgNoteFolderPaths &d) { d.reject(); } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // Each pass rewrites the file and removes the backup, so the backup check sees only this
        // pass's save.
        const QByteArray before = "B\t/b\t0\r\nA\t/a\t1\r\n";
        writePaths(before);
        QFile::remove(pathsFile() + "_bak");

        TdlgNoteFolderPaths dialog(source(), kDefaultFolder);
        dialog.setEditorRunner([](TdlgNoteFolderPathEdit &editor) {
            editor.setFields(QStringLiteral("C"), QStringLiteral("/c"), false);
            editor.accept();
            return editor.result();
        });
        // Adds entry C through the injected editor before the dialog is shown.
        dialog.newLocation();
        dialog.show();
        ASSERT_TRUE(dialog.isVisible());
        way.close(dialog);
        EXPECT_FALSE(dialog.isVisible());

        // The saved file is sorted, with A before B, and the new entry C comes last with flag 0
        // because the editor was filled with false.
        EXPECT_EQ(readAll(pathsFile()), QByteArray("A\t/a\t1\r\nB\t/b\t0\r\nC\t/c\t0\r\n"));
        // The previous file contents are kept beside the file under the "_bak" suffix.
        EXPECT_EQ(readAll(pathsFile() + "_bak"), before);
    }
}

TEST_F(TdlgNoteFolderPathsTest, newChoosesTheFolderAndRefusesBlankFields)
{
    TdlgNoteFolderPaths dialog(source(), kDefaultFolder);
    int runs = 0;
    dialog.setEditorRunner([&](TdlgNoteFolderPathEdit &editor) {
        ++runs;
        EXPECT_EQ(editor.name(), QString());
        EXPECT_EQ(editor.folder(), QString());
        EXPECT_FALSE(editor.closeOnMinimize());
        QString askedTitle;
        // Replaces the folder-picking dialog, so pbProgram fills the folder field without user
        // input. The chooser receives the title and returns a fixed path.
        editor.setFolderChooser([&](QWidget *, const QString &title, const QString &) {
            askedTitle = title;
            return QStringLiteral("/media/stick/notes");
        });
        child<QPushButton>(editor, "pbProgram")->click();
        EXPECT_EQ(askedTitle, QStringLiteral("Select a directory"));
        EXPECT_EQ(child<QLineEdit>(editor, "dfDirectory")->text(), QStringLiteral("/media/stick/notes"));

        // No name yet: refused, the editor stays.
        child<QPushButton>(editor, "pbOK")->click();
        // The refusal is one message, and the editor's result is not Accepted, so it stays usable
        // for the retry below.
        EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2102) }));
        EXPECT_NE(editor.result(), QDialog::Accepted);

        child<QLineEdit>(editor, "dfName")->setText(QStringLiteral("Stick"));
        child<QCheckBox>(editor, "cbCloseNotesOnMinimize")->setChecked(true);
        child<QPushButton>(editor, "pbOK")->click();
        return editor.result();
    });
    child<QPushButton>(dialog, "pbNew")->click();
    EXPECT_EQ(runs, 1);
    // The checked box is stored as flag 1, and the new entry becomes the selected line.
    EXPECT_EQ(dialog.lines(), QStringList({ "Stick\t/media/stick/notes\t1" }));
    EXPECT_EQ(dialog.selectedLine(), 0);

    // A cancelled editor adds nothing.
    dialog.setEditorRunner([](TdlgNoteFolderPathEdit &editor) {
        editor.setFields(QStringLiteral("X"), QStringLiteral("/x"), false);
        editor.reject();
        return editor.result();
    });
    // A rejected editor leaves the list at one entry.
    dialog.newLocation();
    EXPECT_EQ(dialog.lines().size(), 1);
}

TEST_F(TdlgNoteFolderPathsTest, theEditorRefusesEveryBlankNameOrFolder)
{
    const struct
    {
        const char *name;
        const char *folder;
    } blanks[] = { { "", "/x" }, { "   ", "/x" }, { "Name", "" }, { "Name", "  " }, { "", "" } };
    for (const auto &b : blanks) {
        SCOPED_TRACE(std::string(b.name) + "|" + b.folder);
        // The prompter is cleared for each case, so each case must prompt exactly once on its own.
        m_prompter.clear();
        TdlgNoteFolderPathEdit editor;
        editor.setFields(QString::fromUtf8(b.name), QString::fromUtf8(b.folder), false);
        editor.show();
        // accept() is refused here as well, so the editor stays visible.
        editor.accept();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2102) }));
        EXPECT_EQ(m_prompter.kinds(), QList<MessageKind>({ MessageKind::Information }));
    }
}

TEST_F(TdlgNoteFolderPathsTest, editFillsTheEditorFromTheSelectedLineAndReplacesIt)
{
    writePaths("Archive\t/data/archive\t0\r\nStick\t/media/stick\t1\r\n");
    TdlgNoteFolderPaths dialog(source(), kDefaultFolder);
    // The dialog is shown so the tree has a laid-out viewport that the mouse events below can hit.
    dialog.show();
    auto *list = child<QTreeWidget>(dialog, "vtNotePaths");

    QStringList seen;
    dialog.setEditorRunner([&](TdlgNoteFolderPathEdit &editor) {
        EXPECT_EQ(editor.windowTitle(), GetText(2207));
        EXPECT_EQ(child<QGroupBox>(editor, "GroupBoxNetworkOptions")->title(), GetText(2356));
        auto *check = child<QCheckBox>(editor, "cbCloseNotesOnMinimize");
        EXPECT_EQ(check->parentWidget()->objectName(), QStringLiteral("GroupBoxNetworkOptions"));
        EXPECT_EQ(check->text(), GetText(2355));
        // Records what the editor was filled with, as name|folder|flag.
        seen << editor.name() + '|' + editor.folder() + '|' + (editor.closeOnMinimize() ? "1" : "0");
        editor.setFields(QStringLiteral("USB stick"), QStringLiteral("/media/usb"), false);
        editor.accept();
        return editor.result();
    });

    // Double-clicking an entry edits it.
    QTreeWidgetItem *item = list->topLevelItem(1);
    const QPoint at = list->visualItemRect(item).center();
    // The double-click must land on the item, or the edit would not start.
    ASSERT_TRUE(list->viewport()->rect().contains(at));
    // A real double-click: press, release, press, double-click, release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(seen, QStringList({ "Stick|/media/stick|1" }));
    // The edited entry takes the editor's values in place of the old line, with flag 0.
    EXPECT_EQ(dialog.lines(), QStringList({ "Archive\t/data/archive\t0", "USB stick\t/media/usb\t0" }));

    // The button edits the selected entry as well.
    dialog.selectLine(0);
    child<QPushButton>(dialog, "pbEdit")->click();
    // Row 0 is Archive, so the editor is filled from that line.
    EXPECT_EQ(seen.last(), QStringLiteral("Archive|/data/archive|0"));
}

TEST_F(TdlgNoteFolderPathsTest, theHelpButtonsAndF1OpenTheLocationsTopic)
{
    TdlgNoteFolderPaths dialog(source(), kDefaultFolder);
    dialog.show();
    child<QPushButton>(dialog, "pbHelp")->click();
    QTest::keyClick(&dialog, Qt::Key_F1);
    TdlgNoteFolderPathEdit editor;
    editor.show();
    child<QPushButton>(editor, "pbHelp")->click();
    QTest::keyClick(&editor, Qt::Key_F1);
    // The dialog's button, the dialog's F1, the editor's button and the editor's F1 each request
    // the same topic once.
    EXPECT_EQ(m_helpTopics, QList<int>({ 2050, 2050, 2050, 2050 }));
    // Help leaves both open.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(editor.isVisible());
}

} // namespace

TEST_F(TdlgNoteFolderPathsTest, anUnreadableListIsReportedAndNotOpenedForEditing)
{
    // Creating a directory at the file's path makes reading it fail.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(pathsFile()));
    // showModal reports the failure through the prompter and returns without opening the dialog.
    TdlgNoteFolderPaths::showModal(source(), kDefaultFolder, nullptr);
    EXPECT_EQ(
        m_prompter.texts(), QStringList({ QStringLiteral("Error: Could not read file: ") + pathsFile() }));
    // The directory is left in place, so nothing was written over it.
    EXPECT_TRUE(QFileInfo(pathsFile()).isDir());
}
