/*
 * Tests text finding and replacing in a QTextEdit that holds "Alpha alphabet alpha. ALPHA", in
 * which matches start at offsets 0, 6, 15 and 22. The free functions FindInTextEditor and
 * ReplaceAllInTextEditor are called directly, while TextFindCommands is reached through its Find
 * and Replace dialogs. The commands get the editor from a source lambda, and their messages go to
 * a scripted prompter that SetUp installs and TearDown removes.
 */
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "ui/search/TextFindDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace ov;

namespace {

class TextFindTest : public test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        setPrompter(&m_prompter);
        m_editor.setPlainText(QStringLiteral("Alpha alphabet alpha. ALPHA"));
        m_commands.setEditorSource([this] { return &m_editor; });
    }
    void TearDown() override
    {
        // The prompter is uninstalled before the fixture, which owns it, is destroyed.
        setPrompter(nullptr);
        DefaultSettingsTest::TearDown();
    }

    template<typename W> W *in(QDialog *dialog, const char *name)
    {
        W *w = dialog->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString selection() const { return m_editor.textCursor().selectedText(); }
    int selectionStart() const { return m_editor.textCursor().selectionStart(); }

    test::ScriptedPrompter m_prompter;
    QTextEdit m_editor;
    TextFindCommands m_commands { nullptr };
};

} // namespace

TEST_F(TextFindTest, findFollowsCaseWholeWordsAndDirection)
{
    // Ignoring case, all four match; with case, only "alphabet" at 6 and "alpha" at 15 match;
    // whole words drops "alphabet" at 6; both options together leave 15.
    const struct {
        bool matchCase, wholeWords;
        QList<int> starts; // successive hits from the start
    } cases[] = {
        { false, false, { 0, 6, 15, 22 } },
        { true, false, { 6, 15 } },
        { false, true, { 0, 15, 22 } },
        { true, true, { 15 } },
    };
    for (const auto &c : cases) {
        m_editor.moveCursor(QTextCursor::Start);
        // The query's fields are the text, match case, whole words and direction; false searches
        // forward.
        TextFindQuery q { QStringLiteral("alpha"), c.matchCase, c.wholeWords, false };
        QList<int> starts;
        // Each hit selects the match and the next search starts after it, until none is left.
        while (FindInTextEditor(&m_editor, q))
            starts << selectionStart();
        EXPECT_EQ(starts, c.starts) << c.matchCase << c.wholeWords;
    }
    // Backwards from the end finds the last one first.
    m_editor.moveCursor(QTextCursor::End);
    EXPECT_TRUE(FindInTextEditor(&m_editor, { QStringLiteral("alpha"), false, false, true }));
    EXPECT_EQ(selectionStart(), 22);
}

TEST_F(TextFindTest, findDialogSearchesAndFindNextRepeats)
{
    m_editor.moveCursor(QTextCursor::Start);
    m_commands.find();
    QDialog *dialog = m_commands.findDialog();
    ASSERT_NE(dialog, nullptr);
    in<QLineEdit>(dialog, "dfFindText")->setText(QStringLiteral("alpha"));
    in<QCheckBox>(dialog, "cbWholeWords")->setChecked(true);
    in<QPushButton>(dialog, "pbFindNext")->click();
    EXPECT_EQ(selectionStart(), 0);
    m_commands.findNext();
    // Whole words skips "alphabet" at 6.
    EXPECT_EQ(selectionStart(), 15);
    m_commands.findNext();
    m_commands.findNext(); // past the last one: said so, the selection stays
    EXPECT_EQ(selectionStart(), 22);
    // Only the failed search produced a message.
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), QStringLiteral("Cannot find \"alpha\"."));
}

TEST_F(TextFindTest, replaceOneAndAllAsOneUndoStep)
{
    m_editor.moveCursor(QTextCursor::Start);
    m_commands.replace();
    QDialog *dialog = m_commands.replaceDialog();
    ASSERT_NE(dialog, nullptr);
    in<QLineEdit>(dialog, "dfFindText")->setText(QStringLiteral("alpha"));
    in<QLineEdit>(dialog, "dfReplaceText")->setText(QStringLiteral("beta"));
    in<QCheckBox>(dialog, "cbMatchCase")->setChecked(true);
    in<QPushButton>(dialog, "pbReplace")->click(); // selects the first
    in<QPushButton>(dialog, "pbReplace")->click(); // replaces it, selects the next
    // With match case, the first lowercase "alpha" is inside "alphabet" at 6, giving "betabet";
    // the selection moves on to "alpha" at 15.
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("Alpha betabet alpha. ALPHA"));
    EXPECT_EQ(selection(), QStringLiteral("alpha"));

    in<QCheckBox>(dialog, "cbMatchCase")->setChecked(false);
    // Without match case, "Alpha", "alpha" and "ALPHA" are replaced, which makes 3.
    in<QPushButton>(dialog, "pbReplaceAll")->click();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("beta betabet beta. beta"));
    EXPECT_EQ(m_prompter.texts().last(), QStringLiteral("3 occurrences were replaced."));
    // One undo restores the text as it was before Replace All, so the three replacements form one
    // undo step.
    m_editor.undo();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("Alpha betabet alpha. ALPHA"));

    // A read-only note is never changed.
    m_editor.setReadOnly(true);
    // Only the search text is given; the remaining query fields take their defaults.
    EXPECT_EQ(ReplaceAllInTextEditor(&m_editor, { QStringLiteral("alpha") }, QStringLiteral("x")), 0);
    dialog->hide();
    m_commands.replace();
    // replace() does not show the dialog again while the editor is read-only.
    EXPECT_FALSE(dialog->isVisible());
}
