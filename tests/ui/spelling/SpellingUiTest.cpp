/*
 * Tests the spelling interface that sits on a SpellChecker: marking while typing in a QTextEdit,
 * suggestions in the right-click menu, the word commands and their enabled state, the checking
 * dialog with its session, and the options dialog. SetUp loads the English texts, writes a small
 * en_US dictionary into one temporary folder and points m_checker at it with a second temporary
 * folder for its own files, so user words and learned replacements stay inside the test. Marks are
 * read back from each block's layout formats (red wave underline), since live checking leaves the
 * document and its undo stack untouched. Flows that open modal dialogs are driven by DialogScript,
 * which answers each checking dialog from a zero-interval timer.
 */
#include "support/ScriptedPrompter.h"
#include "support/SpellTestDictionary.h"
#include "utilities/spelling/SpellCheckSession.h"
#include "core/PrivateText.h"
#include "ui/spelling/SpellHighlighter.h"
#include "ui/spelling/SpellingMenu.h"
#include "ui/spelling/TdlgSpellCheck.h"
#include "ui/spelling/TdlgSpellOptions.h"
#include "utilities/spelling/SpellChecker.h"
#include "utilities/translation/Translation.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// "?at" for every letter but x: the misspelt "xat" has more suggestions
// than a menu shows.
QStringList atWords()
{
    // Gives 25 words, one for each letter except x.
    QStringList words;
    for (char c = 'a'; c <= 'z'; ++c) {
        if (c != 'x')
            words << QLatin1Char(c) + QStringLiteral("at");
    }
    return words;
}

class SpellingUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_dicts.isValid());
        // Every word the tests treat as correct must be here; "badd", "wrng", "qqq", "zzz", "teh"
        // and "zorblat" are left out on purpose.
        test::writeSpellDictionary(m_dicts.path(), QStringLiteral("en_US"), "UTF-8",
            QStringList { "good", "text", "the", "sat", "on", "mat", "wrong", "here", "word", "is", "a",
                "this", "bold", "mail", "see" }
                + atWords());
        // The arguments are the language file, the folder for the checker's own files and the
        // folders searched for dictionaries; isAvailable confirms that en_US was found.
        m_checker.configure(QStringLiteral("english.lng"), m_config.path(), { m_dicts.path() });
        ASSERT_TRUE(m_checker.isAvailable());
    }

    // The misspelt ranges that the editor shows in a paragraph.
    static QList<SpellRange> marks(const QTextBlock &block)
    {
        // Keeps only the layout format ranges with a red wave underline, giving start and length
        // within the block, so the user's own formats such as bold are ignored.
        QList<SpellRange> ranges;
        for (const QTextLayout::FormatRange &f : block.layout()->formats()) {
            if (f.format.underlineStyle() == QTextCharFormat::WaveUnderline
                && f.format.underlineColor() == QColor(Qt::red))
                ranges.append({ f.start, f.length });
        }
        return ranges;
    }

    // A shown editor, so that the text is laid out and points can be hit.
    void showEditor(QTextEdit &edit, const QString &text)
    {
        edit.setPlainText(text);
        // The size and the event pass let the text be laid out and shown before cursorRect and
        // grab are used.
        edit.resize(500, 300);
        edit.show();
        QApplication::processEvents();
    }

    // The viewport point on the character at `position`.
    static QPoint pointAt(const QTextEdit &edit, int position)
    {
        QTextCursor c(edit.document());
        c.setPosition(position);
        const QRect r = edit.cursorRect(c);
        // Two pixels right of the caret rectangle, so the point lies inside the character at
        // position and not on the boundary before it.
        return QPoint(r.left() + 2, r.center().y());
    }

    static QStringList actionNames(const QMenu &menu)
    {
        QStringList names;
        for (const QAction *a : menu.actions())
            names << a->objectName();
        return names;
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dicts;
    SpellChecker m_checker;
};

// A highlighter that counts the paragraphs it checks.
class CountingHighlighter : public SpellHighlighter
{
public:
    using SpellHighlighter::SpellHighlighter;
    int calls = 0;

protected:
    // Counts the call and still defers to the base class, so the marks themselves stay the same.
    bool checkBlock(const QTextBlock &block) override
    {
        ++calls;
        return SpellHighlighter::checkBlock(block);
    }
};

// --- checking while typing --------------------------------------------------

TEST_F(SpellingUiTest, liveCheckingMarksExactlyTheMisspeltWordsAndLeavesTheDocumentAlone)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("good badd text\nthe mat\nwrng"));
    // The user's own format on the misspelt word.
    QTextCursor c(edit.document());
    // Positions 5 to 9 are "badd", the one misspelt word of the first paragraph.
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    // The clean flag and the undo count are taken here to show that switching live checking on
    // changes neither.
    edit.document()->setModified(false);
    const int undoSteps = edit.document()->availableUndoSteps();

    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    EXPECT_TRUE(IsLiveSpellingOn(&edit));

    const QTextBlock first = edit.document()->begin();
    // Block offsets: "badd" starts at 5 in "good badd text", "the mat" has no mark and "wrng"
    // starts at 0.
    EXPECT_EQ(marks(first), QList<SpellRange>({ { 5, 4 } }));
    EXPECT_TRUE(marks(first.next()).isEmpty());
    EXPECT_EQ(marks(first.next().next()), QList<SpellRange>({ { 0, 4 } }));
    // The mark carries nothing but the underline: the word still shows bold.
    const QTextCharFormat mark = SpellHighlighter::misspeltFormat();
    EXPECT_FALSE(mark.hasProperty(QTextFormat::FontWeight));
    EXPECT_FALSE(mark.hasProperty(QTextFormat::ForegroundBrush));
    QTextCursor at(edit.document());
    at.setPosition(6);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_EQ(edit.document()->availableUndoSteps(), undoSteps);

    // Typing is checked as it happens.
    QTextCursor typing(first.next());
    typing.movePosition(QTextCursor::EndOfBlock);
    // The second paragraph becomes "the mat zat qqq": "zat" is in the dictionary through atWords,
    // so only "qqq" at offset 12 with length 3 is marked.
    typing.insertText(QStringLiteral(" zat qqq"));
    EXPECT_EQ(marks(edit.document()->begin().next()), QList<SpellRange>({ { 12, 3 } }));

    // Switched off, the marks are gone.
    EXPECT_FALSE(SetLiveSpelling(&edit, false, m_checker));
    EXPECT_FALSE(IsLiveSpellingOn(&edit));
    EXPECT_TRUE(marks(edit.document()->begin()).isEmpty());
}

// Red pixels of the editor as shown.
int redPixels(QTextEdit &edit)
{
    // Counts pixels that are clearly red: red above 150 and both other channels at least 60 lower,
    // so (200, 40, 40) counts and a pale (200, 180, 180) does not.
    const QImage image = edit.viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.red() - c.green() > 60 && c.red() - c.blue() > 60;
        }
    }
    return red;
}

TEST_F(SpellingUiTest, marksAreDrawnInAnEditorThatIsAlreadyShown)
{
    QTextEdit edit;
    showEditor(edit, QStringLiteral("good wrng text\nthe mat"));
    // The editor is already shown before checking starts, so the marks must appear on a repaint of
    // a visible editor.
    ASSERT_EQ(redPixels(edit), 0);
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    EXPECT_GT(redPixels(edit), 0);
    // Adding the word to the user dictionary removes its mark from the shown editor with no
    // further call.
    m_checker.addToUserDictionary(QStringLiteral("wrng"));
    EXPECT_EQ(redPixels(edit), 0);
    QTextCursor c(edit.document()->lastBlock());
    // Inserting "zzz " at the start of the last paragraph draws a new mark.
    c.insertText(QStringLiteral("zzz "));
    EXPECT_GT(redPixels(edit), 0);
    SetLiveSpelling(&edit, false, m_checker);
    EXPECT_EQ(redPixels(edit), 0);
}

TEST_F(SpellingUiTest, onlyChangedParagraphsAreCheckedAgain)
{
    QTextDocument doc;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << (i % 50 == 7 ? QStringLiteral("good Badd text") : QStringLiteral("good text here"));
    doc.setPlainText(lines.join(QLatin1Char('\n')));
    // Creating the layout makes the document report its content changes, as it does inside an
    // editor.
    doc.documentLayout(); // as in an editor: changes are reported to the layout
    CountingHighlighter h(m_checker);
    h.setDocument(&doc);
    // Attaching the highlighter checks every one of the 200 paragraphs once.
    ASSERT_EQ(h.calls, 200);

    h.calls = 0;
    QTextCursor c(doc.findBlockByNumber(100));
    c.insertText(QStringLiteral("wrng "));
    // Typing into paragraph 100 checks just that paragraph again.
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(marks(doc.findBlockByNumber(100)), QList<SpellRange>({ { 0, 4 } }));

    // A word added to the user dictionary re-checks the paragraphs holding
    // it (any case), and only those.
    h.calls = 0;
    m_checker.addToUserDictionary(QStringLiteral("badd"));
    // The word is added in lower case and still re-checks the four paragraphs holding "Badd".
    EXPECT_EQ(h.calls, 4);
    EXPECT_TRUE(marks(doc.findBlockByNumber(7)).isEmpty());

    // Another dictionary or other options: everything again.
    h.calls = 0;
    SpellOptions options = m_checker.options();
    // Changing any option re-checks all 200 paragraphs, not only those with marks.
    options.ignoreUpperCase = !options.ignoreUpperCase;
    m_checker.setOptions(options);
    EXPECT_EQ(h.calls, 200);
}

TEST_F(SpellingUiTest, liveCheckingFollowsANewDocumentAndNeedsADictionary)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("wrng"));
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    // Parented to the editor, which then owns it.
    auto *replacement = new QTextDocument(&edit);
    replacement->setPlainText(QStringLiteral("good qqq"));
    edit.setDocument(replacement);
    // After the editor gets another document, live checking reads as off until it is switched on
    // again; then the highlighter works on the new document and marks "qqq" at offset 5.
    EXPECT_FALSE(IsLiveSpellingOn(&edit));
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    EXPECT_TRUE(IsLiveSpellingOn(&edit));
    EXPECT_EQ(LiveSpellingHighlighter(&edit)->document(), replacement);
    EXPECT_EQ(marks(replacement->begin()), QList<SpellRange>({ { 5, 3 } }));

    // Without a dictionary it cannot be switched on, and nothing breaks.
    SpellChecker none;
    // An empty list of dictionary folders leaves this checker without a dictionary.
    none.configure(QStringLiteral("english.lng"), m_config.path(), {});
    QTextEdit other;
    other.setPlainText(QStringLiteral("wrng"));
    EXPECT_FALSE(SetLiveSpelling(&other, true, none));
    EXPECT_FALSE(IsLiveSpellingOn(&other));
    // No highlighter is attached when switching on fails.
    EXPECT_EQ(LiveSpellingHighlighter(&other), nullptr);
}

// --- the right-click menu ---------------------------------------------------

TEST_F(SpellingUiTest, suggestionsGoOnTopOfTheMenuAndReplaceTheWord)
{
    QTextEdit edit;
    showEditor(edit, QStringLiteral("good xat text"));
    QTextCursor c(edit.document());
    // Positions 5 to 8 are "xat", made bold to check that a chosen suggestion keeps the format.
    c.setPosition(5);
    c.setPosition(8, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    // A learned replacement comes first: with the dictionary's own fifteen
    // there would be more than the menu takes.
    m_checker.learnReplacement(QStringLiteral("xat"), QStringLiteral("xatt"));
    ASSERT_GE(m_checker.suggestions(QStringLiteral("xat")).size(), kMaxSpellSuggestions);

    QMenu menu;
    menu.addAction(QStringLiteral("Copy"))->setObjectName(QStringLiteral("mnuRightCopy"));
    // The point lies on the "a" of "xat"; the result names the word under the point and whether it
    // is misspelt.
    const SpellingWord word = AddSpellingSuggestions(&menu, &edit, pointAt(edit, 6), m_checker);
    EXPECT_EQ(word.word, "xat");
    EXPECT_TRUE(word.misspelt);

    const QStringList suggestions = m_checker.suggestions(QStringLiteral("xat"));
    QStringList expected;
    // The items are named by index and come before the separator and before the menu's existing
    // Copy action.
    for (int i = 0; i < kMaxSpellSuggestions; ++i)
        expected << QStringLiteral("mnuRightSuggestedWord_%1").arg(i);
    expected << QStringLiteral("mnuRightSuggestedWordSeparator") << QStringLiteral("mnuRightCopy");
    ASSERT_EQ(actionNames(menu), expected);
    // The menu follows the order of suggestions(), with the learned "xatt" as item 0.
    EXPECT_EQ(menu.actions().first()->text(), "xatt");
    EXPECT_EQ(menu.actions().at(3)->text(), suggestions.at(3));

    // Opening again replaces the earlier suggestions instead of adding more.
    AddSpellingSuggestions(&menu, &edit, pointAt(edit, 6), m_checker);
    ASSERT_EQ(actionNames(menu), expected);

    // Triggering an item replaces the clicked word with its text, keeps the bold of the old word,
    // and does it as a single undo step.
    menu.actions().at(3)->trigger();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("good ") + suggestions.at(3) + QStringLiteral(" text"));
    QTextCursor at(edit.document());
    at.setPosition(6);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    // One undo takes the whole replacement back.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("good xat text"));

    // Over a correct word the earlier suggestions go and none come.
    const SpellingWord good = AddSpellingSuggestions(&menu, &edit, pointAt(edit, 1), m_checker);
    EXPECT_EQ(good.word, "good");
    EXPECT_FALSE(good.misspelt);
    EXPECT_EQ(actionNames(menu), QStringList({ "mnuRightCopy" }));
}

TEST_F(SpellingUiTest, noSuggestionsWithoutLiveCheckingOrOffTheText)
{
    QTextEdit edit;
    showEditor(edit, QStringLiteral("good xat"));
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    // Checking while typing is off: the word is not marked, so no items.
    SpellingWord word = AddSpellingSuggestions(&menu, &edit, pointAt(edit, 6), m_checker);
    EXPECT_EQ(word.word, "xat");
    EXPECT_TRUE(word.misspelt);
    EXPECT_EQ(menu.actions().size(), 1);

    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    // Blank space right of the line's end is on no word.
    const QPoint blank(edit.viewport()->width() - 10, pointAt(edit, 6).y());
    word = AddSpellingSuggestions(&menu, &edit, blank, m_checker);
    EXPECT_TRUE(word.word.isEmpty());
    EXPECT_EQ(menu.actions().size(), 1);

    // A read-only note offers no replacements.
    edit.setReadOnly(true);
    // Even with live checking on, a read-only editor gets no suggestion items.
    AddSpellingSuggestions(&menu, &edit, pointAt(edit, 6), m_checker);
    EXPECT_EQ(menu.actions().size(), 1);
}

TEST_F(SpellingUiTest, wordCommandsActOnTheSelectionTheClickedWordOrTheCaretWord)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("alpha beta-gama delta"));
    QTextCursor c(edit.document());
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    SpellingWord clicked;
    clicked.word = QStringLiteral("delta");
    // A selection that is one word ("alpha") wins over the clicked word.
    EXPECT_EQ(SpellingCommandWord(&edit, clicked), "alpha");

    // A selection of more than one word is no word to add.
    c.setPosition(0);
    c.setPosition(10, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    // The selection "alpha beta" spans two words, so the clicked word "delta" is used instead.
    EXPECT_EQ(SpellingCommandWord(&edit, clicked), "delta");

    c.setPosition(13);
    edit.setTextCursor(c);
    // With no selection and no clicked word the caret word is used; a caret inside "beta-gama"
    // gives the whole hyphenated word.
    EXPECT_EQ(SpellingCommandWord(&edit), "beta-gama");
    // The caret after the last character still gives the word before it.
    c.setPosition(edit.document()->characterCount() - 1);
    edit.setTextCursor(c);
    EXPECT_EQ(SpellingCommandWord(&edit), "delta");

    // Added to the user dictionary, the word loses its mark in every open
    // editor that checks while typing.
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    // Four marks before; adding the caret word "delta" leaves three.
    ASSERT_EQ(marks(edit.document()->begin()).size(), 4);
    m_checker.addToUserDictionary(SpellingCommandWord(&edit));
    EXPECT_EQ(marks(edit.document()->begin()).size(), 3);
}

TEST_F(SpellingUiTest, commandStateFollowsKindReadOnlyAndDictionary)
{
    QTextEdit edit;
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));
    SpellChecker none;
    none.configure(QStringLiteral("english.lng"), m_config.path(), {});
    struct Case
    {
        NoteKind kind;
        bool readOnly;
        const SpellChecker *checker;
        SpellingCommandState expected;
    };
    // Text and writable: all four flags on. Read-only text, or text without a dictionary: only the
    // third flag. Writable spreadsheet: only the first flag. Read-only spreadsheet, diagram and no
    // note: all flags off.
    const Case cases[] = {
        { nkText, false, &m_checker, { true, true, true, true } },
        { nkText, true, &m_checker, { false, false, true, false } },
        { nkSpreadsheet, false, &m_checker, { true, false, false, false } },
        { nkSpreadsheet, true, &m_checker, {} },
        { nkDiagram, false, &m_checker, {} },
        { nkNone, false, &m_checker, {} },
        { nkText, false, &none, { false, false, true, false } },
    };
    for (const Case &c : cases) {
        const SpellingCommandState s = SpellingCommands(c.kind, c.readOnly, &edit, *c.checker);
        EXPECT_EQ(s, c.expected) << "kind " << int(c.kind) << " read-only " << c.readOnly;
    }
    // Without an editor live checking is never reported as checked.
    EXPECT_FALSE(SpellingCommands(nkText, false, nullptr, m_checker).liveSpellingChecked);
}

// --- the checking dialog ------------------------------------------------------

// Answers the checking dialogs that a command shows, one step per dialog in
// order. A dialog beyond the script, or one a step leaves open, fails the
// test and is closed, so that a wrong walk cannot hang it.
class DialogScript : public QObject
{
public:
    using Step = std::function<void(TdlgSpellCheck &)>;
    // A zero interval fires on every pass of the event loop, including the nested loop a modal
    // dialog runs, so a step runs as soon as its dialog shows.
    explicit DialogScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &DialogScript::tick);
        m_timer.start();
    }
    // Steps left over mean that fewer dialogs showed than the script expected.
    ~DialogScript() override { EXPECT_TRUE(m_steps.isEmpty()) << m_steps.size() << " dialogs did not show"; }

private:
    void tick()
    {
        // Between two dialogs there may be no modal checking dialog, or one not shown yet; the
        // tick then waits for the next pass.
        auto *dialog = qobject_cast<TdlgSpellCheck *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (m_steps.isEmpty()) {
            ADD_FAILURE() << "a checking dialog showed that was not expected";
            dialog->reject();
            return;
        }
        // takeFirst makes each step run exactly once, in order.
        m_steps.takeFirst()(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the step left the dialog open";
            dialog->reject();
        }
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

class SpellDialogTest : public SpellingUiTest
{
protected:
    static QPushButton *button(const QWidget &dialog, const char *name)
    {
        auto *b = dialog.findChild<QPushButton *>(QLatin1String(name));
        // Uses EXPECT rather than ASSERT because an ASSERT cannot return from a function that
        // returns a value; the name is reported if the button is not found.
        EXPECT_TRUE(b) << name;
        return b;
    }
    static QString shownWord(const QWidget &dialog)
    {
        // The field that shows the word being checked.
        return dialog.findChild<QLineEdit *>(QStringLiteral("dfNotInDictionary"))->text();
    }
    static QLineEdit *changeTo(const QWidget &dialog)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("dfChangeTo"));
    }

    test::ScriptedPrompter m_prompter;
};

TEST_F(SpellDialogTest, walksTheDocumentWithChangeChangeAllSkipAndAdd)
{
    QTextEdit edit;
    // Positions 15 to 18 are the second "teh", made bold to check that a replacement keeps the
    // format.
    edit.setPlainText(QStringLiteral("teh mat sat on teh mat.\nWrng wrd here. zorblat, zorblat!"));
    QTextCursor c(edit.document());
    c.setPosition(15);
    c.setPosition(18, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold); // the second "teh"

    // findNext must find the first misspelt word before the dialog gets the session; the dialog
    // then shows it and selects it in the editor.
    SpellCheckSession session(edit.document(), m_checker);
    ASSERT_TRUE(session.findNext());
    TdlgSpellCheck dialog;
    dialog.setSession(&session, &edit);
    dialog.show();
    EXPECT_EQ(shownWord(dialog), "teh");
    EXPECT_EQ(edit.textCursor().selectedText(), "teh");
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbSuggestions"));
    ASSERT_TRUE(list);
    ASSERT_GT(list->count(), 0);
    // The change-to field starts with the first suggestion.
    EXPECT_EQ(changeTo(dialog)->text(), list->item(0)->text());

    // Change all: this one and the later one, which is not shown again.
    changeTo(dialog)->setText(QStringLiteral("the"));
    button(dialog, "pbChangeAll")->click();
    EXPECT_EQ(shownWord(dialog), "Wrng");
    changeTo(dialog)->setText(QStringLiteral("Wrong"));
    button(dialog, "pbChange")->click();
    EXPECT_EQ(shownWord(dialog), "wrd");
    button(dialog, "pbIgnore")->click();
    EXPECT_EQ(shownWord(dialog), "zorblat");
    // Adding "zorblat" makes its second occurrence correct, so the walk ends and the dialog closes
    // as accepted.
    button(dialog, "pbAdd")->click();
    // The second "zorblat" is now known: the walk is over.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(
        edit.toPlainText(), QStringLiteral("the mat sat on the mat.\nWrong wrd here. zorblat, zorblat!"));
    // Three changes: the two "teh"s and "Wrng".
    EXPECT_EQ(session.changeCount(), 3);
    EXPECT_TRUE(m_checker.userWords().contains(QStringLiteral("zorblat")));
    QTextCursor at(edit.document());
    at.setPosition(16);
    // Position 16 is inside the second "the", which keeps the bold of the word it replaced.
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    // "wrd" was only skipped here: still unknown.
    EXPECT_FALSE(m_checker.isCorrect(QStringLiteral("wrd")));
    // The replacement is learned.
    EXPECT_EQ(m_checker.suggestions(QStringLiteral("Wrng")).value(0), "Wrong");
}

TEST_F(SpellDialogTest, correctionsInAnEncryptedNoteAreNotLearned)
{
    // The checker's learned replacements are written to this file in its config folder.
    const QString learnedFile = m_config.filePath(QStringLiteral("CustomSpell.adl"));
    QTextEdit edit;
    showEditor(edit, QStringLiteral("teh wrng"));
    // The document is marked as private before either correction is made.
    SetPrivateText(edit.document(), true);
    ASSERT_TRUE(SetLiveSpelling(&edit, true, m_checker));

    // The checking dialog's change and the right-click menu's suggestion.
    SpellCheckSession session(edit.document(), m_checker);
    ASSERT_TRUE(session.findNext());
    session.change(QStringLiteral("the"));
    QMenu menu;
    // Position 6 is inside "wrng", which starts at 4 after "the ".
    AddSpellingSuggestions(&menu, &edit, pointAt(edit, 6), m_checker);
    QAction *first = menu.findChild<QAction *>(QStringLiteral("mnuRightSuggestedWord_0"));
    ASSERT_TRUE(first);
    const QString replacement = first->text();
    first->trigger();

    // Both corrections are applied to the text, but the learned file is never written.
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("the ") + replacement);
    EXPECT_FALSE(QFileInfo::exists(learnedFile));

    // The same corrections elsewhere are learned.
    edit.setPlainText(QStringLiteral("teh"));
    SetPrivateText(edit.document(), false);
    SpellCheckSession open(edit.document(), m_checker);
    ASSERT_TRUE(open.findNext());
    open.change(QStringLiteral("the"));
    QFile learned(learnedFile);
    ASSERT_TRUE(learned.open(QIODevice::ReadOnly));
    EXPECT_TRUE(learned.readAll().contains("teh"));
}

TEST_F(SpellDialogTest, ignoreAllSkipsLaterPlacesAndCancelStops)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("qqq good qqq wrng zzz"));
    SpellCheckSession session(edit.document(), m_checker);
    ASSERT_TRUE(session.findNext());
    TdlgSpellCheck dialog;
    dialog.setSession(&session, &edit);
    dialog.show();
    // Ignore All skips the second "qqq" at once and puts "qqq" on the checker's ignored list.
    button(dialog, "pbIgnoreAll")->click();
    EXPECT_EQ(shownWord(dialog), "wrng");
    EXPECT_TRUE(m_checker.ignoredWords().contains(QStringLiteral("qqq")));
    // Cancel closes the dialog as rejected, leaving the text as it was.
    button(dialog, "pbCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("qqq good qqq wrng zzz"));
}

TEST_F(SpellDialogTest, spellCheckCommandEndsWithTheClosingMessage)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("good wrng text"));
    {
        // The script exists before RunSpellCheck opens its modal dialog; the inner block ends it
        // before the outcome checks, so its destructor reports unused steps there.
        DialogScript script({ [](TdlgSpellCheck &dialog) {
            changeTo(dialog)->setText(QStringLiteral("wrong"));
            button(dialog, "pbChange")->click();
        } });
        EXPECT_EQ(RunSpellCheck(&edit, m_checker), SpellCheckOutcome::Completed);
    }
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("good wrong text"));
    // The closing message, text 2328, is shown once through the prompter after a completed check.
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2328) }));

    // Nothing wrong: no dialog, the message all the same.
    m_prompter.clear();
    {
        // An empty script makes any dialog that shows a failure.
        DialogScript none({});
        EXPECT_EQ(RunSpellCheck(&edit, m_checker), SpellCheckOutcome::Completed);
    }
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2328) }));

    // Cancelled: no message.
    m_prompter.clear();
    edit.setPlainText(QStringLiteral("wrng"));
    {
        DialogScript script({ [](TdlgSpellCheck &dialog) { button(dialog, "pbCancel")->click(); } });
        EXPECT_EQ(RunSpellCheck(&edit, m_checker), SpellCheckOutcome::Cancelled);
    }
    EXPECT_TRUE(m_prompter.texts().isEmpty());

    // No dictionary, or a read-only note: nothing happens.
    SpellChecker none;
    none.configure(QStringLiteral("english.lng"), m_config.path(), {});
    // Neither a checker without a dictionary nor a read-only editor opens a dialog or shows a
    // message, and the text stays unchanged.
    EXPECT_EQ(RunSpellCheck(&edit, none), SpellCheckOutcome::Unavailable);
    edit.setReadOnly(true);
    EXPECT_EQ(RunSpellCheck(&edit, m_checker), SpellCheckOutcome::Unavailable);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("wrng"));
}

TEST_F(SpellDialogTest, textsOfASpreadsheetAreCheckedOneByOne)
{
    // Three texts checked in order, as the cells of a spreadsheet would be.
    QStringList texts { QStringLiteral("teh one\nline two"), QStringLiteral("good"),
        QStringLiteral("see teh") };
    {
        // The third text needs no dialog: "teh" is changed there by
        // "change all".
        DialogScript script({ [](TdlgSpellCheck &dialog) {
            // Only the first text needs a dialog; "good" has no misspelt word.
            EXPECT_EQ(shownWord(dialog), "teh");
            changeTo(dialog)->setText(QStringLiteral("the"));
            button(dialog, "pbChangeAll")->click();
            // "one", "line" and "two" are unknown too: skipped.
            while (dialog.isVisible())
                button(dialog, "pbIgnore")->click();
        } });
        EXPECT_EQ(SpellCheckTexts(texts, m_checker), SpellCheckOutcome::Completed);
    }
    // The list is changed in place: "teh" is replaced in the first and third texts, and the others
    // stay as they were.
    EXPECT_EQ(texts, QStringList({ "the one\nline two", "good", "see the" }));
    EXPECT_EQ(m_prompter.texts(), QStringList({ GetText(2328) }));

    m_prompter.clear();
    // Each text is checked in turn: the dialog for "wrng" is answered with Change, the dialog for
    // "qqq" is cancelled, and "zzz" is never reached.
    QStringList more { QStringLiteral("wrng"), QStringLiteral("qqq"), QStringLiteral("zzz") };
    {
        // The first text is done; the second one's dialog is cancelled and
        // the third is not looked at.
        DialogScript script({
            [](TdlgSpellCheck &dialog) {
                changeTo(dialog)->setText(QStringLiteral("wrong"));
                button(dialog, "pbChange")->click();
            },
            [](TdlgSpellCheck &dialog) { button(dialog, "pbCancel")->click(); },
        });
        EXPECT_EQ(SpellCheckTexts(more, m_checker), SpellCheckOutcome::Cancelled);
    }
    // The change to the first text stays after the cancel, and a cancelled run shows no closing
    // message.
    EXPECT_EQ(more, QStringList({ "wrong", "qqq", "zzz" }));
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// --- the options dialog -----------------------------------------------------

TEST_F(SpellingUiTest, optionsDialogChoosesTheDictionaryAndEditsTheLists)
{
    // A second dictionary is written and the checker configured again so that it finds both.
    test::writeSpellDictionary(m_dicts.path(), QStringLiteral("de_DE"), "UTF-8", { "gut" });
    m_checker.configure(QStringLiteral("english.lng"), m_config.path(), { m_dicts.path() });
    m_checker.addToUserDictionary(QStringLiteral("keepme"));
    m_checker.addToUserDictionary(QStringLiteral("dropme"));
    m_checker.ignoreAll(QStringLiteral("ignoreme"));

    {
        // Cancel changes nothing.
        TdlgSpellOptions dialog(m_checker);
        // Picking another dictionary and then rejecting leaves en_US in use.
        dialog.findChild<QComboBox *>(QStringLiteral("cmbDictionary"))->setCurrentIndex(1);
        dialog.reject();
        EXPECT_EQ(m_checker.dictionaryName(), "en_US");
    }

    TdlgSpellOptions dialog(m_checker);
    EXPECT_EQ(dialog.windowTitle(), GetText(2290));
    auto *dictionaries = dialog.findChild<QComboBox *>(QStringLiteral("cmbDictionary"));
    ASSERT_TRUE(dictionaries);
    // Three entries: item 0 has text 2649 and is selected even though en_US is in use, as the
    // label shows; item 1 is de_DE.
    ASSERT_EQ(dictionaries->count(), 3);
    EXPECT_EQ(dictionaries->itemText(0), GetText(2649));
    EXPECT_EQ(dictionaries->currentIndex(), 0);
    EXPECT_TRUE(dictionaries->itemText(1).startsWith(QStringLiteral("de_DE")));
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("lblDictionaryInUse"))->text().contains("en_US"));
    // The new dictionary, the cleared checkbox and the deletions take effect only when OK is
    // pressed.
    dictionaries->setCurrentIndex(1);
    dialog.findChild<QCheckBox *>(QStringLiteral("cbIgnoreWordsWithNumbers"))->setChecked(false);
    auto *userWords = dialog.findChild<QListWidget *>(QStringLiteral("lbUserWords"));
    ASSERT_EQ(userWords->count(), 2);
    userWords->findItems(QStringLiteral("dropme"), Qt::MatchExactly).first()->setSelected(true);
    dialog.findChild<QPushButton *>(QStringLiteral("pbDeleteUserWord"))->click();
    auto *ignored = dialog.findChild<QListWidget *>(QStringLiteral("lbIgnoredWords"));
    // The ignored list holds only "ignoreme", so item 0 is that word.
    ignored->item(0)->setSelected(true);
    dialog.findChild<QPushButton *>(QStringLiteral("pbDeleteIgnoredWord"))->click();
    dialog.findChild<QPushButton *>(QStringLiteral("pbOK"))->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After OK the checker uses de_DE and its options record it; only "keepme" is left as a user
    // word and no word is ignored.
    EXPECT_EQ(m_checker.dictionaryName(), "de_DE");
    EXPECT_EQ(m_checker.options().dictionary, "de_DE");
    EXPECT_FALSE(m_checker.options().ignoreWordsWithNumbers);
    EXPECT_EQ(m_checker.userWords(), QStringList({ "keepme" }));
    EXPECT_TRUE(m_checker.ignoredWords().isEmpty());

    // Without any dictionary the dialog says so.
    SpellChecker none;
    none.configure(QStringLiteral("english.lng"), m_config.path(), {});
    TdlgSpellOptions empty(none);
    // A checker without a dictionary gets text 2655 in the label instead of a dictionary name.
    EXPECT_EQ(empty.findChild<QLabel *>(QStringLiteral("lblDictionaryInUse"))->text(), GetText(2655));
}

} // namespace
