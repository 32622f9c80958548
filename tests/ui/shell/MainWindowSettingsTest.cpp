/*
 * Starts the main window with one note given on the command line and checks how settings reach the
 * started window. The first test presets an ini file with non-default values and reads them back
 * from menu check states, the ruler, the note tree's font, row height and base colour, and the
 * captions of user-text and style actions. The second starts with defaults and toggles the ruler
 * and drag-and-drop commands, checking that both the widgets and the stored settings follow.
 */
#include "support/MainWindowHarness.h"
#include "documents/rvf/Rvf.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/NoteRuler.h"

#include <QAction>
#include <QTextDocument>

using namespace ov;
using namespace ov::test;

namespace {

class MainWindowSettings : public MainWindowFixture
{
protected:
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }

    // Writes a one-line note into the test directory and returns its path; passing it with --note=
    // gives the window an active note, and so a tab that holds a ruler.
    QString writeNote()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("some text"));
        const QString path = m_dir.filePath(QStringLiteral("Plan.rvf"));
        writeAll(path, SaveRvf(doc));
        return path;
    }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    NoteTreeView *tree() const { return m_window->findChild<NoteTreeView *>(QStringLiteral("vtNotes")); }
    // Returns null when no note is active; otherwise the ruler is looked up by object name inside
    // the active note's tab.
    NoteRuler *ruler() const
    {
        const TMyNote *note = m_window->notesModule()->noteTabs()->activeNote();
        return note ? note->tab()->findChild<NoteRuler *>(QStringLiteral("Ruler")) : nullptr;
    }
};

} // namespace

// The menus and the tree exist before velinpad.ini is read; every setting
// below must still show in the started window.
TEST_F(MainWindowSettings, nonDefaultSettingsOfTheIniFileShowInTheStartedWindow)
{
    // Ruler and drag-and-drop are set off here, opposite to the defaults that the second test
    // finds checked.
    presetIni("[General]\r\n"
              "ShowRuler=0\r\n"
              "EnableDragAndDrop=0\r\n"
              "UserdefText1=Hello\r\n"
              "UserdefText3=Fish & Chips\r\n"
              "[Styles]\r\n"
              "Name2=Salt & Pepper\r\n"
              "[Notelist]\r\n"
              "UseDefaultFont=0\r\n"
              "FontName=Courier New\r\n"
              "FontSize=17\r\n"
              "IncreaseRowSize=6\r\n"
              "BackgroundColor=123456\r\n");
    startUp({ QStringLiteral("--note=") + writeNote() });

    EXPECT_FALSE(action("mnuViewRuler")->isChecked());
    ASSERT_TRUE(ruler());
    EXPECT_FALSE(ruler()->isVisible());

    EXPECT_FALSE(action("mnuOptionsEnableDragDrop")->isChecked());
    ASSERT_TRUE(tree());
    // The menu check state and the tree's own drag-and-drop flag are both checked, since either
    // could miss the setting.
    EXPECT_FALSE(tree()->dragAndDropEnabled());

    EXPECT_EQ(tree()->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(tree()->font().pointSize(), 17);
    EXPECT_EQ(tree()->rowHeightIncrease(), 6);
    // The ini value 123456 is read as hex and split into red 0x12, green 0x34 and blue 0x56.
    EXPECT_EQ(tree()->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));

    // The user's own texts: ampersands shown, not taken as mnemonics.
    EXPECT_EQ(action("ActionInsertUserText1")->text(), QStringLiteral("&1: Hello"));
    // A single & from the ini is doubled in the caption so the menu shows it as text; the &1 and
    // &3 prefixes stay single and act as mnemonics, and the style caption gets no number prefix.
    EXPECT_EQ(action("ActionInsertUserText3")->text(), QStringLiteral("&3: Fish && Chips"));
    EXPECT_EQ(action("mnuApplyStyle2")->text(), QStringLiteral("Salt && Pepper"));
}

TEST_F(MainWindowSettings, rulerAndDragAndDropCommandsSwitchTheSettingAndTheWindow)
{
    // No ini is preset here, so both ruler and drag-and-drop start on.
    startUp({ QStringLiteral("--note=") + writeNote() });
    ASSERT_TRUE(ruler());
    EXPECT_TRUE(action("mnuViewRuler")->isChecked());
    EXPECT_TRUE(ruler()->isVisible());
    EXPECT_TRUE(action("mnuOptionsEnableDragDrop")->isChecked());
    EXPECT_TRUE(tree()->dragAndDropEnabled());

    action("mnuViewRuler")->trigger();
    EXPECT_FALSE(ruler()->isVisible());
    // Each trigger must change the widget and the value in Settings() together.
    EXPECT_FALSE(Settings().showRuler);

    // Triggering a disabled action does nothing, so the action must be enabled for the next checks
    // to mean anything.
    ASSERT_TRUE(action("mnuOptionsEnableDragDrop")->isEnabled());
    action("mnuOptionsEnableDragDrop")->trigger();
    EXPECT_FALSE(tree()->dragAndDropEnabled());
    EXPECT_FALSE(Settings().enableDragAndDrop);
    // A second trigger turns drag-and-drop back on, so the command toggles rather than only
    // clearing the setting.
    action("mnuOptionsEnableDragDrop")->trigger();
    EXPECT_TRUE(tree()->dragAndDropEnabled());
    EXPECT_TRUE(Settings().enableDragAndDrop);
}
