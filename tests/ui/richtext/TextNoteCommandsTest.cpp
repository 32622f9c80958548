#include "ui/richtext/TextNoteCommands.h"

#include "support/ModalHelper.h"
#include "support/UiTestFixtures.h"
#include "core/Settings.h"
#include "documents/richtext/Bookmarks.h"
#include "documents/richtext/LinkTargets.h"
#include "platform/OpenExternal.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "ui/widgets/DatePickDialog.h"
#include "ui/richtext/TdlgBookmark.h"
#include "ui/richtext/TdlgInsertLink.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace ov;

namespace {

class TextNoteCommandsTest : public test::NotesFolderTest
{
protected:
    void SetUp() override
    {
        NotesFolderTest::SetUp();
        // When the base setup fails fatally there is no notes folder, so the hooks are not
        // installed.
        if (HasFatalFailure())
            return;
        // The previous handler is kept so TearDown can put it back; returning true reports the URL
        // as opened.
        m_previousHandler = platform::SetOpenUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        m_editor.resize(600, 400);
        m_commands.setEditor(&m_editor);
        // Opening a note only records its path and reports success.
        m_commands.setNoteOpener([this](const QString &path) {
            m_openedNotes.append(path);
            return true;
        });
    }

    void TearDown() override
    {
        // The commands drop the editor before the global hooks are restored.
        m_commands.setEditor(nullptr);
        platform::SetOpenUrlHandler(m_previousHandler);
        SetNoteFileChooser({});
        DatePickDialog::setPicker({});
        TextNoteCommands::SetPrinterProbe({});
        NotesFolderTest::TearDown();
    }

    // Clearing the modified flag after replacing the text lets a test check that a command, not
    // the setup, marked the note changed.
    void setText(const QString &text)
    {
        m_editor.setPlainText(text);
        m_editor.document()->setModified(false);
    }

    void select(int from, int to) { test::SelectText(m_editor, from, to); }

    // A caret is an empty selection at one position.
    void caretTo(int position) { select(position, position); }

    void selectAll()
    {
        QTextCursor cursor = m_editor.textCursor();
        cursor.select(QTextCursor::Document);
        m_editor.setTextCursor(cursor);
    }

    // Creates the parent folders under m_dir and writes the bytes, returning the absolute path
    // that tests compare with what the commands open; the default content only has to make the
    // file exist.
    QString writeNote(const QString &relative, const QByteArray &bytes = "x")
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString text() const { return m_editor.toPlainText(); }

    // A fixed clock makes inserted dates and times predictable.
    test::FakeClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) };
    test::ScriptedPrompter m_prompter;
    platform::OpenUrlHandler m_previousHandler;
    QList<QUrl> m_opened;
    QStringList m_openedNotes;
    // m_editor is declared before m_commands, so it is destroyed after the commands.
    QTextEdit m_editor;
    TextNoteCommands m_commands;
};

// --- text commands ------------------------------------------------------------------

TEST_F(TextNoteCommandsTest, reorganizeJoinsTheSelectedLines)
{
    // The range 0 to 8 covers one, the empty line and two: the empty line disappears and the two
    // lines join with a space, while three, outside the selection, stays as it was.
    setText(QStringLiteral("one\n\ntwo\nthree"));
    select(0, 8);
    ASSERT_TRUE(m_commands.reorganize());
    EXPECT_EQ(text(), QStringLiteral("one two\nthree"));
    EXPECT_TRUE(m_editor.document()->isModified());
    caretTo(0);
    // With only a caret there is nothing to reorganize, and the command returns false.
    EXPECT_FALSE(m_commands.reorganize());
}

TEST_F(TextNoteCommandsTest, userTextOneWithItsDefaultAndTheBackslashNRule)
{
    setText(QStringLiteral("task"));
    caretTo(4);
    // With nothing configured, slot 1 falls back to a default that adds a done marker stamped with
    // the fake clock's date and time to the minute after the caret.
    ASSERT_TRUE(m_commands.insertUserText(1));
    EXPECT_EQ(text(), QStringLiteral("task - done (2024-03-05 14:07)"));

    // userdefTexts is zero-based, so index 1 holds slot 2; its literal backslash-n becomes a
    // paragraph break, giving two blocks.
    Settings().userdefTexts[1] = QStringLiteral("a\\nb");
    setText(QString());
    ASSERT_TRUE(m_commands.insertUserText(2));
    EXPECT_EQ(m_editor.document()->blockCount(), 2);
    EXPECT_EQ(text(), QStringLiteral("a\nb"));
    // Slot 6 returns false.
    EXPECT_FALSE(m_commands.insertUserText(6));
}

TEST_F(TextNoteCommandsTest, datesAndTimesInTheirFormats)
{
    // In these formats mm is the month and nn the minutes; the date and time are inserted back to
    // back, with no separator between them.
    Settings().dateFormat = QStringLiteral("dd.mm.yyyy");
    Settings().timeFormat = QStringLiteral("hh:nn:ss");
    setText(QString());
    ASSERT_TRUE(m_commands.insertDate());
    ASSERT_TRUE(m_commands.insertTime());
    EXPECT_EQ(text(), QStringLiteral("05.03.202414:07:09"));

    QDate offered;
    // The picker is offered the clock's day, and the date it returns is inserted in the date
    // format; a picker that returns nothing cancels and leaves the text unchanged.
    DatePickDialog::setPicker([&](QWidget *, const QDate &initial) {
        offered = initial;
        return std::optional<QDate>(QDate(2020, 1, 2));
    });
    setText(QString());
    ASSERT_TRUE(m_commands.insertSpecifiedDate());
    EXPECT_EQ(offered, QDate(2024, 3, 5));
    EXPECT_EQ(text(), QStringLiteral("02.01.2020"));
    DatePickDialog::setPicker([](QWidget *, const QDate &) { return std::optional<QDate>(); });
    EXPECT_FALSE(m_commands.insertSpecifiedDate());
    EXPECT_EQ(text(), QStringLiteral("02.01.2020"));
}

TEST_F(TextNoteCommandsTest, readOnlyNotesAreNotChanged)
{
    setText(QStringLiteral("b\nA\nwww.x.org"));
    SetBookmark(*m_editor.document(), 0, QStringLiteral("kept"));
    m_editor.document()->setModified(false);
    m_editor.setReadOnly(true);
    selectAll();
    // Every changing command returns false on a read-only editor and leaves both the text and the
    // modified flag untouched.
    EXPECT_FALSE(m_commands.reorganize());
    EXPECT_FALSE(m_commands.sortLines(true));
    EXPECT_FALSE(m_commands.insertDate());
    EXPECT_FALSE(m_commands.insertUserText(1));
    EXPECT_FALSE(m_commands.applyStyle(2));
    EXPECT_FALSE(m_commands.highlightAllUrls());
    EXPECT_FALSE(m_commands.setQuickBookmark(8));
    EXPECT_FALSE(m_commands.deleteAllBookmarks());
    EXPECT_FALSE(m_commands.insertHyperlink());
    EXPECT_EQ(text(), QStringLiteral("b\nA\nwww.x.org"));
    EXPECT_FALSE(m_editor.document()->isModified());
    // Going to a bookmark still works.
    caretTo(4);
    SetQuickBookmark(*m_editor.document(), 2, 0);
    EXPECT_TRUE(m_commands.gotoQuickBookmark(0));
    EXPECT_EQ(m_editor.textCursor().position(), 2);
}

TEST_F(TextNoteCommandsTest, sortsSelectedLinesBothWays)
{
    setText(QStringLiteral("b\nA\nc"));
    selectAll();
    // true sorts the selected lines ascending and false descending.
    ASSERT_TRUE(m_commands.sortLines(true));
    EXPECT_EQ(text(), QStringLiteral("A\nb\nc"));
    selectAll();
    ASSERT_TRUE(m_commands.sortLines(false));
    EXPECT_EQ(text(), QStringLiteral("c\nb\nA"));
}

TEST_F(TextNoteCommandsTest, wordStatisticsShownWithGroupedNumbers)
{
    // Lines are those the editor shows: it must be laid out on screen.
    m_editor.show();
    // The \r\n pairs become \n before the text is set, so the note has three blocks, the middle
    // one empty.
    setText(QStringLiteral("x\r\n\r\ny").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_commands.wordCount();
    // wordCount shows its report through the prompter as a single task dialog with an empty
    // header.
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    const QString shown = m_prompter.taskCalls()[0].text;
    EXPECT_TRUE(m_prompter.taskCalls()[0].header.isEmpty());
    // Nothing selected: the first block counts nothing.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<u>Selection</u>\n<b>Words:  0</b>\nCharacters:  0\n"
                                                "Paragraphs:  0\nLines: 0\n\n<u>Whole note</u>\n")))
        << shown.toStdString();
    // Each label has two spaces after its colon except Lines, which has one; the test depends on
    // these exact strings.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("<b>Words:  2</b>\nCharacters:  2\nParagraphs:  1\nLines: 3")))
        << shown.toStdString();

    // 1234 words, the first two selected.
    setText(QString(QStringLiteral("w ")).repeated(1234));
    // The range 0 to 4 covers "w w", giving two words and three characters; counts above 999 are
    // grouped with a dot, as in 1.234 and 2.467.
    select(0, 4);
    const QString big = m_commands.wordStatisticsText();
    EXPECT_TRUE(big.startsWith(QStringLiteral("<u>Selection</u>\n<b>Words:  2</b>\nCharacters:  3\n")))
        << big.toStdString();
    EXPECT_TRUE(big.contains(QStringLiteral("<b>Words:  1.234</b>\nCharacters:  2.467\nParagraphs:  0")))
        << big.toStdString();
}

TEST_F(TextNoteCommandsTest, namedStylesAndFontBoxes)
{
    setText(QStringLiteral("styled"));
    select(0, 6);
    // Named style 2 makes the selection bold, 12 point and dark red.
    ASSERT_TRUE(m_commands.applyStyle(2));
    QTextCursor probe(m_editor.document());
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 12);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(0xcc, 0, 0));

    // The size text 1x4 is applied as 14 points; a text with no digits and a size of zero are both
    // refused.
    ASSERT_TRUE(m_commands.setFontSizeText(QStringLiteral("1x4")));
    ASSERT_TRUE(m_commands.setFontName(QStringLiteral("Courier New")));
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 14);
    EXPECT_EQ(
        probe.charFormat().fontFamilies().toStringList(), QStringList { QStringLiteral("Courier New") });
    // Changing the size and the family keeps the bold that the style set.
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(m_commands.setFontSizeText(QStringLiteral("big")));
    EXPECT_FALSE(m_commands.setFontSizeText(QStringLiteral("0")));
}

TEST_F(TextNoteCommandsTest, unusedStylesAreHiddenInTheMenus)
{
    // A local AAA_STRUCT, so the style names changed here do not reach the global Settings().
    AAA_STRUCT settings;
    settings.styles[1].name = QStringLiteral("(unused)");
    settings.styles[5].name = QStringLiteral("Quote");
    std::vector<std::unique_ptr<QAction>> owned;
    QList<QAction *> actions;
    for (int i = 0; i < kNamedStyleCount; ++i) {
        owned.push_back(std::make_unique<QAction>());
        actions.append(owned.back().get());
    }
    TextNoteCommands::UpdateStyleActions(actions, settings, true);
    // One entry per named style: with this AAA_STRUCT's defaults plus the two names set above,
    // actions 1, 4, 6, 7 and 8 end up hidden and the rest stay visible.
    const bool visible[] = { true, false, true, true, false, true, false, false, false };
    for (int i = 0; i < kNamedStyleCount; ++i) {
        EXPECT_EQ(actions[i]->isVisible(), visible[i]) << i + 1;
        EXPECT_EQ(actions[i]->text(), settings.styles[size_t(i)].name);
        // A hidden action is disabled by Qt as well.
        EXPECT_EQ(actions[i]->isEnabled(), visible[i]) << i + 1;
    }
    // Passing false disables the actions even when they are visible, checked here on the first
    // one.
    TextNoteCommands::UpdateStyleActions(actions, settings, false);
    EXPECT_FALSE(actions[0]->isEnabled());
}

// --- view -------------------------------------------------------------------------------

TEST_F(TextNoteCommandsTest, lineBreakModesAndWordWrap)
{
    // With no printer found the command returns false, reports it once, and keeps window-width
    // wrapping.
    TextNoteCommands::SetPrinterProbe([] { return std::optional<PrinterPage>(); });
    EXPECT_FALSE(m_commands.setLineBreakOnPrinterMargin());
    EXPECT_EQ(m_prompter.texts(), QStringList { QStringLiteral("No printer found!") });
    EXPECT_FALSE(m_commands.lineBreakOnPrinterMargin());
    EXPECT_EQ(m_editor.lineWrapMode(), QTextEdit::WidgetWidth);

    // The expected width comes from the same PrinterMarginTextWidth helper with the settings'
    // margins and the editor's DPI, plus twice the document margin, so the test follows the helper
    // rather than a fixed pixel count.
    const PrinterPage page { 4800, 600, 100, 100 };
    TextNoteCommands::SetPrinterProbe([page] { return std::optional<PrinterPage>(page); });
    ASSERT_TRUE(m_commands.setLineBreakOnPrinterMargin());
    EXPECT_TRUE(m_commands.lineBreakOnPrinterMargin());
    EXPECT_EQ(m_editor.lineWrapMode(), QTextEdit::FixedPixelWidth);
    const int margins = int(2 * m_editor.document()->documentMargin());
    const int expected = PrinterMarginTextWidth(page, Settings().rtfPrintMarginLeft,
                             Settings().rtfPrintMarginRight, m_editor.logicalDpiX(), margins)
        + margins;
    EXPECT_EQ(m_editor.lineWrapColumnOrWidth(), expected);

    // Switching wrapping off and on keeps the note's mode.
    m_commands.setWordWrap(false);
    EXPECT_EQ(m_editor.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_FALSE(m_commands.wordWrap());
    m_commands.setWordWrap(true);
    EXPECT_EQ(m_editor.lineWrapMode(), QTextEdit::FixedPixelWidth);

    // Each note keeps its own mode.
    QTextEdit other;
    m_commands.setEditor(&other);
    EXPECT_FALSE(m_commands.lineBreakOnPrinterMargin());
    // With lineBreakWindow cleared, applyDefaultLineBreakMode puts the current editor, other, into
    // printer-margin mode.
    Settings().lineBreakWindow = false;
    m_commands.applyDefaultLineBreakMode();
    EXPECT_TRUE(m_commands.lineBreakOnPrinterMargin());
    m_commands.setEditor(&m_editor);
    // Setting m_editor back to window width leaves other in printer-margin mode.
    ASSERT_TRUE(m_commands.setLineBreakOnWindow());
    EXPECT_EQ(m_editor.lineWrapMode(), QTextEdit::WidgetWidth);
    m_commands.setEditor(&other);
    EXPECT_TRUE(m_commands.lineBreakOnPrinterMargin());
    // Detaching before other goes out of scope keeps the commands from holding a pointer to a
    // destroyed editor.
    m_commands.setEditor(nullptr);
}

TEST_F(TextNoteCommandsTest, specialCharactersAndRulerToggles)
{
    // Showing special characters sets the ShowLineAndParagraphSeparators flag on the document's
    // default text option.
    m_commands.setSpecialCharactersVisible(true);
    EXPECT_TRUE(m_commands.specialCharactersVisible());
    EXPECT_TRUE(m_editor.document()->defaultTextOption().flags().testFlag(
        QTextOption::ShowLineAndParagraphSeparators));
    m_commands.setSpecialCharactersVisible(false);
    EXPECT_FALSE(m_commands.specialCharactersVisible());

    QWidget ruler;
    ruler.show();
    // Any widget can serve as the ruler; setRulerVisible hides it.
    m_commands.setRuler(&ruler);
    m_commands.setRulerVisible(false);
    EXPECT_FALSE(ruler.isVisible());
}

// --- links ---------------------------------------------------------------------------------

TEST_F(TextNoteCommandsTest, linkTargetsOpenByTheirKind)
{
    const QString note = writeNote(QStringLiteral("sub/n.rvf"));
    EXPECT_TRUE(m_commands.OpenLinkTarget(QStringLiteral("file://sub/n.rvf"), true));
    EXPECT_EQ(m_openedNotes, QStringList { note });

    // A missing note: the message in asking mode only.
    EXPECT_FALSE(m_commands.OpenLinkTarget(QStringLiteral("file://sub/gone.rvf"), false));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_FALSE(m_commands.OpenLinkTarget(QStringLiteral("file://sub/gone.rvf"), true));
    EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2182) });
    m_prompter.clear();

    // A file that is not a note goes to the URL handler as a local-file URL: %20 is decoded to a
    // space and the #top fragment is dropped, while a missing file shows File not found.
    const QString doc = writeNote(QStringLiteral("files/a b.txt"));
    EXPECT_TRUE(m_commands.OpenLinkTarget(QStringLiteral("file://files/a%20b.txt#top"), true));
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(doc));
    EXPECT_FALSE(m_commands.OpenLinkTarget(QStringLiteral("file://files/none.txt"), true));
    EXPECT_EQ(m_prompter.texts(), QStringList { QStringLiteral("File not found") });

    EXPECT_TRUE(m_commands.OpenLinkTarget(QStringLiteral("www.example.org"), true));
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened[1], QUrl(QStringLiteral("http://www.example.org")));
}

// "#name" goes to a bookmark of the same note; nothing leaves the program.
TEST_F(TextNoteCommandsTest, linkToABookmarkOfTheSameNoteGoesThere)
{
    m_editor.setPlainText(QStringLiteral("top\nmiddle\nbottom"));
    QTextDocument &doc = *m_editor.document();
    const int middle = doc.findBlockByNumber(1).position();
    const int bottom = doc.findBlockByNumber(2).position();
    ASSERT_TRUE(SetBookmark(doc, middle, QStringLiteral("welcome")));
    ASSERT_TRUE(SetQuickBookmark(doc, bottom, 8));
    struct Case
    {
        const char *target;
        bool goes;
        int caret;
    };
    // #welcome names a bookmark and #8 a quick bookmark; an unknown name returns false and leaves
    // the caret at the start, where each case first puts it.
    const Case cases[] = {
        { "#welcome", true, middle },
        { "#8", true, bottom },
        { "#nowhere", false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        m_editor.moveCursor(QTextCursor::Start);
        EXPECT_EQ(m_commands.OpenLinkTarget(QString::fromLatin1(c.target), true), c.goes);
        EXPECT_EQ(m_editor.textCursor().position(), c.caret);
    }
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_openedNotes.isEmpty());
}

TEST_F(TextNoteCommandsTest, askingBeforeOpeningAnAddress)
{
    // With askBeforeOpeningAnUrl set, asking mode shows the address, a blank line and a
    // Yes/No/Cancel question; answering No opens nothing and returns false.
    Settings().askBeforeOpeningAnUrl = true;
    const QString target = QStringLiteral("https://example.org/page");
    m_prompter.queueAnswer(MessageResult::No);
    EXPECT_FALSE(m_commands.OpenLinkTarget(target, true));
    EXPECT_TRUE(m_opened.isEmpty());
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts()[0], target + QStringLiteral("\n\n") + GetText(2145));
    EXPECT_EQ(m_prompter.kinds()[0], MessageKind::QuestionYesNoCancel);

    m_prompter.queueAnswer(MessageResult::Yes);
    EXPECT_TRUE(m_commands.OpenLinkTarget(target, true));
    EXPECT_EQ(m_opened, QList<QUrl> { QUrl(target) });

    // A double click does not ask.
    m_prompter.clear();
    EXPECT_TRUE(m_commands.OpenLinkTarget(target, false));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_EQ(m_opened.size(), 2);
}

TEST_F(TextNoteCommandsTest, otherSchemesAndProgramsNeverStartUnasked)
{
    // A scheme beyond the web and mail ones always asks first.
    m_prompter.queueAnswer(MessageResult::No);
    EXPECT_FALSE(m_commands.OpenLinkTarget(QStringLiteral("someapp:do-something"), false));
    EXPECT_TRUE(m_opened.isEmpty());
    // This question offers only Yes and No, unlike the address question.
    ASSERT_EQ(m_prompter.kinds().size(), 1);
    EXPECT_EQ(m_prompter.kinds()[0], MessageKind::QuestionYesNo);

    // A program file is never handed over: its folder opens instead.
    const QString script = writeNote(QStringLiteral("bin/run.sh"), "#!/bin/sh\necho hi\n");
    // The owner-execute bit makes the script launchable; the .desktop file counts as launchable
    // without it, and a plain text file does not.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString launcher = writeNote(QStringLiteral("bin/app.desktop"), "[Desktop Entry]\nExec=true\n");
    EXPECT_TRUE(platform::IsLaunchable(script));
    EXPECT_TRUE(platform::IsLaunchable(launcher));
    EXPECT_FALSE(platform::IsLaunchable(writeNote(QStringLiteral("bin/readme.txt"), "plain")));
    // Both calls return true, yet each opens the bin folder instead of the file.
    EXPECT_TRUE(m_commands.OpenLinkTarget(QStringLiteral("file://bin/run.sh"), false));
    EXPECT_TRUE(m_commands.OpenLinkTarget(QStringLiteral("file://bin/app.desktop"), false));
    const QUrl folder = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("bin")));
    EXPECT_EQ(m_opened, (QList<QUrl> { folder, folder }));
}

TEST_F(TextNoteCommandsTest, insertAndEditAndRemoveALink)
{
    setText(QStringLiteral("go here now"));
    select(3, 7);
    // The dialog starts with the selected text; accepting with an address makes the range 3 to 7 a
    // link run.
    test::whenModal<TdlgInsertLink>([](TdlgInsertLink &d) {
        EXPECT_EQ(d.linkText(), QStringLiteral("here"));
        d.setAddress(QStringLiteral("https://example.org"));
        d.accept();
    });
    ASSERT_TRUE(m_commands.insertHyperlink());
    LinkRun run = LinkRunAt(*m_editor.document(), 5);
    EXPECT_EQ(run.from, 3);
    EXPECT_EQ(run.to, 7);
    EXPECT_EQ(run.target, QStringLiteral("https://example.org"));
    // Typing after the link is not linked.
    EXPECT_FALSE(IsLinkFormat(m_editor.currentCharFormat()));

    caretTo(5);
    EXPECT_TRUE(m_commands.caretOnLink());
    // On an existing link the text field is disabled and the dialog opens with the link's text and
    // address, so only the target changes.
    test::whenModal<TdlgInsertLink>([](TdlgInsertLink &d) {
        EXPECT_FALSE(d.findChild<QLineEdit *>(QStringLiteral("dfText"))->isEnabled());
        EXPECT_EQ(d.linkText(), QStringLiteral("here"));
        EXPECT_EQ(d.address(), QStringLiteral("https://example.org"));
        d.setAddress(QStringLiteral("https://example.org/other"));
        d.accept();
    });
    ASSERT_TRUE(m_commands.editLink());
    EXPECT_EQ(LinkRunAt(*m_editor.document(), 5).target, QStringLiteral("https://example.org/other"));

    caretTo(5);
    // Removing the link keeps the characters and drops only the link format.
    test::whenModal<TdlgInsertLink>([](TdlgInsertLink &d) { d.removeLink(); });
    ASSERT_TRUE(m_commands.editLink());
    EXPECT_FALSE(LinkRunAt(*m_editor.document(), 5).isValid());
    EXPECT_FALSE(m_commands.caretOnLink());
    EXPECT_EQ(text(), QStringLiteral("go here now"));

    // A changed text replaces the selection.
    select(0, 2);
    test::whenModal<TdlgInsertLink>([](TdlgInsertLink &d) {
        d.setLinkText(QStringLiteral("visit"));
        d.setAddress(QStringLiteral("www.x.org"));
        d.accept();
    });
    ASSERT_TRUE(m_commands.insertHyperlink());
    EXPECT_EQ(text(), QStringLiteral("visit here now"));
    run = LinkRunAt(*m_editor.document(), 1);
    EXPECT_EQ(run.to, 5);
    EXPECT_EQ(run.target, QStringLiteral("www.x.org"));
}

TEST_F(TextNoteCommandsTest, referenceToANote)
{
    const QString note = writeNote(QStringLiteral("Trips/Rome.rvf"));
    // The note chooser starts in the notes folder, and its filter, unlike the link dialog's, also
    // lists .dgr files.
    SetNoteFileChooser([&](QWidget *, const QString &folder, const QString &filter) {
        EXPECT_EQ(folder, m_dir.path());
        EXPECT_EQ(filter, QStringLiteral("Notes (*.rvf *.rvfenc *.tbl *.dgr);;*.* (*)"));
        return note;
    });
    setText(QStringLiteral("see "));
    caretTo(4);
    // The note's base name is inserted at the caret as a link whose target is relative to the
    // notes folder.
    ASSERT_TRUE(m_commands.addReferenceToNote());
    EXPECT_EQ(text(), QStringLiteral("see Rome"));
    const LinkRun run = LinkRunAt(*m_editor.document(), 5);
    EXPECT_EQ(run.target, QStringLiteral("file://Trips/Rome.rvf"));

    // And the link opens that note.
    caretTo(6);
    // A caret inside the inserted link is enough for openLinkAtCaret to open the note.
    ASSERT_TRUE(m_commands.openLinkAtCaret());
    EXPECT_EQ(m_openedNotes, QStringList { note });
}

TEST_F(TextNoteCommandsTest, addressesAreDetectedOnSpaceTabAndEnter)
{
    m_editor.show();
    setText(QString());
    QTest::keyClicks(&m_editor, QStringLiteral("see www.example.org"));
    QTest::keyClick(&m_editor, Qt::Key_Space);
    QTest::keyClicks(&m_editor, QStringLiteral("ok"));
    EXPECT_EQ(text(), QStringLiteral("see www.example.org ok"));
    const LinkRun run = LinkRunAt(*m_editor.document(), 6);
    EXPECT_EQ(run.from, 4);
    EXPECT_EQ(run.to, 19);
    EXPECT_FALSE(LinkRunAt(*m_editor.document(), 21).isValid());

    QTest::keyClicks(&m_editor, QStringLiteral(" me@example.org"));
    // Enter does the same for an e-mail address, which gets a mailto: target.
    QTest::keyClick(&m_editor, Qt::Key_Return);
    EXPECT_EQ(LinkRunAt(*m_editor.document(), 25).target, QStringLiteral("mailto:me@example.org"));

    // With autoUrlDetection off, Tab leaves the address as plain text.
    Settings().autoUrlDetection = false;
    QTest::keyClicks(&m_editor, QStringLiteral("www.plain.org"));
    QTest::keyClick(&m_editor, Qt::Key_Tab);
    EXPECT_FALSE(LinkRunAt(*m_editor.document(), m_editor.document()->lastBlock().position() + 2).isValid());
}

TEST_F(TextNoteCommandsTest, highlightAllClearsUndoAndMarksModified)
{
    setText(QStringLiteral("first"));
    // Text inserted through a cursor builds undo history, which highlightAllUrls then clears while
    // it links every address and keeps the caret at 3.
    QTextCursor cursor = m_editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" visit www.x.org or a@b.de"));
    caretTo(3);
    ASSERT_TRUE(m_editor.document()->isUndoAvailable());
    ASSERT_TRUE(m_commands.highlightAllUrls());
    EXPECT_FALSE(m_editor.document()->isUndoAvailable());
    EXPECT_TRUE(m_editor.document()->isModified());
    EXPECT_EQ(m_editor.textCursor().position(), 3);
    EXPECT_EQ(LinkRunAt(*m_editor.document(), 15).target, QStringLiteral("www.x.org"));
    EXPECT_EQ(LinkRunAt(*m_editor.document(), 27).target, QStringLiteral("mailto:a@b.de"));
    // A second run finds no new address and returns false.
    EXPECT_FALSE(m_commands.highlightAllUrls());
}

// --- bookmarks ---------------------------------------------------------------------------------

TEST_F(TextNoteCommandsTest, quickBookmarkEightSetTwice)
{
    setText(QStringLiteral("one\ntwo\nthree"));
    caretTo(1);
    // Setting quick bookmark 8 again moves it rather than adding a second one, leaving a single
    // bookmark named #8 at 9.
    ASSERT_TRUE(m_commands.setQuickBookmark(8));
    caretTo(9);
    ASSERT_TRUE(m_commands.setQuickBookmark(8));
    EXPECT_TRUE(m_editor.document()->isModified());
    const QList<Bookmark> expected { { QStringLiteral("#8"), 9 } };
    EXPECT_EQ(ListBookmarks(*m_editor.document()), expected);
    caretTo(0);
    ASSERT_TRUE(m_commands.gotoQuickBookmark(8));
    EXPECT_EQ(m_editor.textCursor().position(), 9);
    // Going to an unset number fails, and setQuickBookmark refuses 7.
    EXPECT_FALSE(m_commands.gotoQuickBookmark(9));
    EXPECT_FALSE(m_commands.setQuickBookmark(7));
}

TEST_F(TextNoteCommandsTest, setBookmarkAsksForItsName)
{
    setText(QStringLiteral("Chapter one\ntext"));
    select(0, 7);
    // The name prompt goes through the prompter with the selected word as the proposed input, and
    // the bookmark is set at the start of the selection.
    m_prompter.queueTextAnswer(QStringLiteral("Start"));
    ASSERT_TRUE(m_commands.setBookmark());
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    EXPECT_EQ(m_prompter.taskCalls()[0].header, GetText(2329));
    EXPECT_EQ(m_prompter.taskCalls()[0].input, QStringLiteral("Chapter"));
    EXPECT_EQ(FindBookmark(*m_editor.document(), QStringLiteral("Start")), 0);

    // An empty name or a cancelled prompt sets no bookmark.
    m_prompter.queueTextAnswer(QString());
    EXPECT_FALSE(m_commands.setBookmark());
    m_prompter.queueTextAnswer(std::nullopt);
    EXPECT_FALSE(m_commands.setBookmark());
    EXPECT_EQ(ListBookmarks(*m_editor.document()).size(), 1);

    ASSERT_TRUE(m_commands.deleteAllBookmarks());
    EXPECT_TRUE(ListBookmarks(*m_editor.document()).isEmpty());
}

TEST_F(TextNoteCommandsTest, goingToABookmarkPutsItAThirdDown)
{
    // 300 lines make the editor scroll; after the bookmark at block 150 is chosen, the caret lands
    // on it and its top sits within 2 pixels of a third of the viewport's height.
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1").arg(i);
    setText(lines.join(u'\n'));
    m_editor.show();
    const int target = m_editor.document()->findBlockByNumber(150).position();
    SetBookmark(*m_editor.document(), target, QStringLiteral("middle"));
    // Accepting keeps the first row, which is the only bookmark.
    test::whenModal<TdlgBookmark>([](TdlgBookmark &d) { d.accept(); });
    ASSERT_TRUE(m_commands.showBookmarks());
    EXPECT_EQ(m_editor.textCursor().position(), target);
    const int top = m_editor.cursorRect().top();
    const int third = m_editor.viewport()->height() / 3;
    EXPECT_NEAR(top, third, 2);
    EXPECT_GT(m_editor.verticalScrollBar()->value(), 0);
}

} // namespace
