/*
 * Tests the note editor's right-click menu on three levels. EditorMenuRules is checked as a pure
 * table from an EditorMenuContext to the items it enables. EditorMenuContextOf is checked reading
 * that context from a real editor and the clipboard. NoteEditorMenu is checked built on a
 * MainMenus whose commands record their names in m_triggered. prepare(point) must run before items
 * are read: it moves the caret or keeps a selection, reevaluates what is enabled, retranslates
 * captions, and for spell-checked text fills the suggestions and commandWord. The spelling tests
 * need the system en_US hunspell dictionary.
 */
#include "ui/richtext/NoteEditorMenu.h"

#include "documents/richtext/DocumentInsert.h"
#include "documents/richtext/LinkTargets.h"
#include "support/ScriptedPrompter.h"
#include "ui/commands/MainMenus.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/spelling/SpellHighlighter.h"
#include "utilities/spelling/SpellChecker.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// --- the rules -----------------------------------------------------------------

struct RuleCase
{
    // Label shown by SCOPED_TRACE, so a failing row names itself.
    const char *what;
    // Built with designated initializers: any field not named keeps its default, so each row lists
    // only what is on.
    EditorMenuContext context;
    EditorMenuEnabled enabled;
};

TEST(NoteEditorMenuRules, followTheSelectionClipboardTableLinkAndItem)
{
    // Of note: a read-only clipboard enables nothing, insertTable comes only with writable, and
    // openLink outlives read-only while editLink does not.
    const RuleCase cases[] = {
        { "nothing", { .writable = true }, { .insertTable = true } },
        { "selection", { .writable = true, .hasSelection = true },
            { .copy = true, .cut = true, .del = true, .reorganize = true, .insertTable = true } },
        { "read-only selection", { .hasSelection = true }, { .copy = true } },
        { "clipboard", { .writable = true, .canPaste = true }, { .paste = true, .insertTable = true } },
        { "read-only clipboard", { .canPaste = true }, {} },
        { "table", { .writable = true, .inTable = true }, { .tableItems = true, .insertTable = true } },
        { "link", { .writable = true, .onLink = true },
            { .insertTable = true, .editLink = true, .openLink = true } },
        { "read-only link", { .onLink = true }, { .openLink = true } },
        { "picture", { .writable = true, .onNonTextItem = true },
            { .insertTable = true, .itemProperties = true } },
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Whole structs are compared, so any item wrongly switched on or off fails the row.
        EXPECT_EQ(EditorMenuRules(c.context), c.enabled);
    }
}

class NoteEditorMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Captions are compared with translated texts later on, so English must be loaded first.
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
        ASSERT_TRUE(m_config.isValid());
        m_menus = std::make_unique<MainMenus>(&m_window);
        // Each listed main command is wired to append its own name, so triggering a context item
        // shows which main command it forwarded to.
        for (const char *name : { "ActionCut", "ActionCopy", "ActionPaste", "mnuEditDelete",
                 "ActionReorganize", "mnuEditLink", "ActionSelectAll", "mnuEditPasteSpecial" })
            m_menus->wire(
                QString::fromLatin1(name), &m_window, [this, name] { m_triggered << QLatin1String(name); });
        m_menu = std::make_unique<NoteEditorMenu>(*m_menus, &m_window);
        // Opening a link goes to its own handler rather than to a main-menu command, and records
        // "openLink".
        m_menu->setOpenLinkHandler([this] { m_triggered << QStringLiteral("openLink"); });
        m_editor = new NoteTextEdit(&m_window);
        m_window.setCentralWidget(m_editor);
        m_window.resize(600, 400);
        // The window is shown so layout gives real coordinates for cursorRect and pointAt.
        m_window.show();
        m_menu->setEditor(m_editor);
        // Clearing the clipboard makes canPaste start false in every test.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Live checking is switched off and the checker is reconfigured without the temporary
        // folder, so the real dictionary and any added words stay out of later tests.
        SetLiveSpelling(m_editor, false);
        Spelling().configure(QStringLiteral("english.lng"), QString(), {});
    }

    void setText(const QString &text)
    {
        m_editor->setPlainText(text);
        // Processing events lets layout and highlighting catch up before positions are measured.
        QApplication::processEvents();
    }
    QPoint pointAt(int position) const
    {
        QTextCursor c(m_editor->document());
        c.setPosition(position);
        const QRect r = m_editor->cursorRect(c);
        // The point sits 2 px right of the caret rectangle's left edge, at mid-height, so it falls
        // on the character starting at position rather than on the one before it.
        return QPoint(r.left() + 2, r.center().y());
    }
    bool enabled(const char *item) const
    {
        const QAction *a = m_menu->item(QLatin1String(item));
        EXPECT_TRUE(a) << item;
        return a && a->isEnabled();
    }
    QStringList suggestions() const
    {
        QStringList words;
        // Suggestion actions are found by their object-name prefix; '&' accelerator markers are
        // stripped from the words.
        for (const QAction *a : m_menu->menu()->actions()) {
            if (a->objectName().startsWith(QLatin1String("mnuRightSuggestedWord_")))
                words << a->text().remove(u'&');
        }
        return words;
    }
    // The text in the editor, checked while typing with the real en_US
    // dictionary.
    void checkWhileTyping(const QString &text)
    {
        useRealDictionary();
        setText(text);
        ASSERT_TRUE(SetLiveSpelling(m_editor, true));
        QApplication::processEvents();
    }
    void useRealDictionary()
    {
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
            << "the hunspell-en-us package is needed";
        // User words go under m_config, a temporary folder, and /usr/share/hunspell supplies the
        // dictionary.
        Spelling().configure(
            QStringLiteral("english.lng"), m_config.path(), { QStringLiteral("/usr/share/hunspell") });
        ASSERT_TRUE(Spelling().isAvailable());
        ASSERT_EQ(Spelling().dictionaryName(), QStringLiteral("en_US"));
    }

    QTemporaryDir m_config;
    test::ScriptedPrompter m_prompter;
    QMainWindow m_window;
    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<NoteEditorMenu> m_menu;
    NoteTextEdit *m_editor = nullptr;
    QStringList m_triggered;
};

TEST_F(NoteEditorMenuTest, contextOfTheEditor_readsCaretAndClipboard)
{
    // The text is "word " (positions 0–4). The link covers 0–4, the picture goes in at 5, and the
    // table follows it.
    setText(QStringLiteral("word "));
    QTextCursor c = m_editor->textCursor();
    c.movePosition(QTextCursor::End);
    SetLink(*m_editor->document(), 0, 4, QStringLiteral("https://example.org"));
    InsertPicture(c, QImage(2, 2, QImage::Format_RGB32));
    c.insertTable(1, 1);

    QTextCursor caret(m_editor->document());
    caret.setPosition(2);
    m_editor->setTextCursor(caret);
    EditorMenuContext context = EditorMenuContextOf(*m_editor);
    EXPECT_TRUE(context.writable && context.onLink);
    EXPECT_FALSE(context.hasSelection || context.inTable || context.onNonTextItem || context.canPaste);

    caret.setPosition(5);
    // The selection 5–6 covers exactly the picture character.
    caret.setPosition(6, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(caret);
    context = EditorMenuContextOf(*m_editor);
    EXPECT_TRUE(context.hasSelection && context.onNonTextItem);
    EXPECT_FALSE(context.onLink);
    caret.setPosition(5);
    // Position 5 is directly before the picture, so the cursor counts as on it; position 4 is
    // before the space and does not.
    EXPECT_TRUE(CursorOnNonTextItem(caret));
    caret.setPosition(4);
    EXPECT_FALSE(CursorOnNonTextItem(caret));

    caret.movePosition(QTextCursor::End);
    // From the end, the previous block is the table's cell.
    caret.movePosition(QTextCursor::PreviousBlock);
    m_editor->setTextCursor(caret);
    EXPECT_TRUE(EditorMenuContextOf(*m_editor).inTable);

    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_TRUE(EditorMenuContextOf(*m_editor).canPaste);
    // Read-only switches off canPaste even though the clipboard still holds text.
    m_editor->setReadOnly(true);
    context = EditorMenuContextOf(*m_editor);
    EXPECT_FALSE(context.writable || context.canPaste);
}

TEST_F(NoteEditorMenuTest, itemsFollowTheRulesAndRunTheMainCommands)
{
    setText(QStringLiteral("alpha beta"));
    // Position 1 is inside "alpha", with no selection and an empty clipboard.
    m_menu->prepare(pointAt(1));
    EXPECT_FALSE(enabled("mnuRightCopy"));
    EXPECT_FALSE(enabled("mnuRightCut"));
    EXPECT_FALSE(enabled("mnuRightPaste"));
    EXPECT_FALSE(enabled("mnuRightEditLink"));
    EXPECT_FALSE(enabled("mnuRightOpenLink"));
    EXPECT_TRUE(enabled("mnuRightSelectAll"));
    // The table commands are not wired in this window: they stay off.
    EXPECT_FALSE(enabled("mnuRightTableInsert"));
    // Accelerator letters aside, the captions and shortcut texts of the
    // main menu.
    EXPECT_EQ(m_menu->item(QStringLiteral("mnuRightCopy"))->text().remove(u'&'),
        GetText(2007) + QStringLiteral("\tCtrl+C"));
    EXPECT_EQ(m_menu->item(QStringLiteral("mnuRightDelete"))->text().remove(u'&'),
        GetText(1009) + u'\t' + GetText(1011));
    // The menu was built before this language: the key's name follows the
    // language loaded when the menu opens, not the one of its building.
    ASSERT_TRUE(LoadLanguage(QStringLiteral("german.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    m_menu->prepare(pointAt(1));
    EXPECT_TRUE(m_menu->item(QStringLiteral("mnuRightDelete"))->text().endsWith(QStringLiteral("\tEntf")));
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    // English is restored and the menu prepared again, so later checks do not depend on German
    // captions.
    m_menu->prepare(pointAt(1));

    // A right click inside the selection keeps it.
    QTextCursor selection = m_editor->textCursor();
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(selection);
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    // Point 2 lies inside the 0–5 selection, so the selection must survive the right click.
    m_menu->prepare(pointAt(2));
    EXPECT_EQ(m_editor->textCursor().selectedText(), QStringLiteral("alpha"));
    EXPECT_TRUE(enabled("mnuRightCopy"));
    EXPECT_TRUE(enabled("mnuRightCut"));
    EXPECT_TRUE(enabled("mnuRightDelete"));
    EXPECT_TRUE(enabled("mnuRightReorganize"));
    EXPECT_TRUE(enabled("mnuRightPaste"));
    m_menu->item(QStringLiteral("mnuRightCopy"))->trigger();
    m_menu->item(QStringLiteral("mnuRightDelete"))->trigger();
    // Context items forward to the wired main commands in the order they were triggered.
    EXPECT_EQ(m_triggered, (QStringList { "ActionCopy", "mnuEditDelete" }));

    // A right click outside it moves the caret there: onto a link.
    SetLink(*m_editor->document(), 6, 10, QStringLiteral("https://example.org"));
    // Point 8 is outside "alpha" and inside the link set over 6–10.
    m_menu->prepare(pointAt(8));
    EXPECT_FALSE(m_editor->textCursor().hasSelection());
    EXPECT_EQ(m_editor->textCursor().position(), 8);
    EXPECT_TRUE(enabled("mnuRightEditLink"));
    EXPECT_TRUE(enabled("mnuRightOpenLink"));
    m_menu->item(QStringLiteral("mnuRightOpenLink"))->trigger();
    EXPECT_EQ(m_triggered.last(), QStringLiteral("openLink"));

    // A command the main window switched off stays off here too.
    m_menus->setCommandEnabled(u"mnuEditLink", false);
    m_menu->prepare(pointAt(8));
    EXPECT_FALSE(enabled("mnuRightEditLink"));
}

TEST_F(NoteEditorMenuTest, rightClickOnTheEditorOpensTheMenu)
{
    setText(QStringLiteral("alpha"));
    // A mouse context-menu event at position 1, carrying both viewport and global coordinates.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, pointAt(1), m_editor->viewport()->mapToGlobal(pointAt(1)));
    QApplication::sendEvent(m_editor->viewport(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(m_menu->menu()->isVisible());
    // The menu is hidden so the visibility check after detaching means something.
    m_menu->menu()->hide();

    // Another editor is no longer served.
    m_menu->setEditor(nullptr);
    QApplication::sendEvent(m_editor->viewport(), &event);
    EXPECT_FALSE(m_menu->menu()->isVisible());
}

TEST_F(NoteEditorMenuTest, misspeltWordUnderTheMouse_getsSuggestionsAndCanBeAdded)
{
    checkWhileTyping(QStringLiteral("This sentence has a speling mistake."));
    // The point falls inside "speling", the misspelt word.
    const int at = QStringLiteral("This sentence has a spe").size();

    m_menu->prepare(pointAt(at));
    const QStringList words = suggestions();
    EXPECT_TRUE(words.contains(QStringLiteral("spelling"))) << words.join(u',').toStdString();
    // At most 16 suggestions are offered.
    EXPECT_LE(words.size(), 16);
    EXPECT_EQ(m_menu->commandWord(), QStringLiteral("speling"));
    EXPECT_TRUE(enabled("mnuRightAddWord"));
    EXPECT_TRUE(enabled("mnuRightIgnoreAllWords"));
    // Suggestions come first in the menu, numbered from 0.
    EXPECT_EQ(m_menu->menu()->actions().first()->objectName(), QStringLiteral("mnuRightSuggestedWord_0"));

    // A second opening replaces the suggestions of the first.
    m_menu->prepare(pointAt(at));
    EXPECT_EQ(suggestions(), words);

    // Choosing one replaces the word.
    m_menu->menu()->actions().value(words.indexOf(QStringLiteral("spelling")))->trigger();
    EXPECT_EQ(m_editor->toPlainText(), QStringLiteral("This sentence has a spelling mistake."));
}

TEST_F(NoteEditorMenuTest, addWord_putsItInTheUserDictionaryAndChecksItAgain)
{
    // "Zorblax" is not in the dictionary, so live checking marks it.
    checkWhileTyping(QStringLiteral("My cat Zorblax sleeps."));
    const int at = QStringLiteral("My cat Zor").size();
    // Looks for a wave underline among the first block's layout formats, which is how a marked
    // word shows.
    const auto marked = [this] {
        for (const QTextLayout::FormatRange &f : m_editor->document()->firstBlock().layout()->formats()) {
            if (f.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(marked());

    m_menu->prepare(pointAt(at));
    ASSERT_EQ(m_menu->commandWord(), QStringLiteral("Zorblax"));
    m_menu->item(QStringLiteral("mnuRightAddWord"))->trigger();
    EXPECT_TRUE(Spelling().userWords().contains(QStringLiteral("Zorblax")));
    EXPECT_TRUE(Spelling().isCorrect(QStringLiteral("Zorblax")));
    // Once the word is added, the checker accepts it and the mark is gone.
    EXPECT_FALSE(marked());
    m_menu->prepare(pointAt(at));
    EXPECT_TRUE(suggestions().isEmpty());
    // A word the checker takes is not offered for adding or ignoring.
    EXPECT_FALSE(enabled("mnuRightAddWord"));
    EXPECT_FALSE(enabled("mnuRightIgnoreAllWords"));
    // "My c" points into "cat", a correct word, for which adding stays off.
    m_menu->prepare(pointAt(QStringLiteral("My c").size()));
    EXPECT_EQ(m_menu->commandWord(), QStringLiteral("cat"));
    EXPECT_FALSE(enabled("mnuRightAddWord"));

    // Without checking while typing there are no suggestions.
    setText(QStringLiteral("Another speling error"));
    SetLiveSpelling(m_editor, false);
    m_menu->prepare(pointAt(QStringLiteral("Another spe").size()));
    EXPECT_TRUE(suggestions().isEmpty());
    m_menu->item(QStringLiteral("mnuRightIgnoreAllWords"))->trigger();
    EXPECT_TRUE(Spelling().ignoredWords().contains(QStringLiteral("speling")));
}

} // namespace
