/*
 * Finds the word under a right-click point or the caret and turns the checker's suggestions for it
 * into menu items. Ranges the checker marks misspelt are tried before plain word ranges, so the
 * misspelt part of a word wins. Suggestion items and their separator carry fixed object names,
 * which is how a later opening finds and removes them. A chosen suggestion replaces the word only
 * if the word's cursor still selects the same text. SpellingCommands turns the note kind, the
 * read-only flag and the dictionary state into the enabled and checked states of the commands.
 */
#include "ui/spelling/SpellingMenu.h"

#include "core/PrivateText.h"
#include "ui/spelling/SpellHighlighter.h"
#include "utilities/spelling/SpellChecker.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace ov {

namespace {

// RemoveSpellingSuggestions matches this as a prefix, so every numbered suggestion item is found
// whatever its index.
const QString kSuggestionPrefix = QStringLiteral("mnuRightSuggestedWord_");
const QString kSeparatorName = QStringLiteral("mnuRightSuggestedWordSeparator");

// The range of `ranges` that holds the position (its ends included).
const SpellRange *rangeAt(const QList<SpellRange> &ranges, int position)
{
    // Both ends count, so a position on a range's boundary still finds it; the first range that
    // matches wins.
    for (const SpellRange &r : ranges) {
        if (r.start <= position && position <= r.end())
            return &r;
    }
    return nullptr;
}

// The word at a position of a paragraph; judged by the checker when one is
// given.
SpellingWord wordInBlock(
    const QTextEdit *editor, const QTextBlock &block, int positionInBlock, const SpellChecker *checker)
{
    SpellingWord result;
    const QString text = block.text();
    // Without a checker the list is empty, so only plain word ranges are used and `misspelt` stays
    // false.
    const QList<SpellRange> wrong = checker ? checker->misspellings(text) : QList<SpellRange>();
    const QList<SpellRange> words = SpellWordRanges(text);
    const SpellRange *r = rangeAt(wrong, positionInBlock);
    result.misspelt = r != nullptr;
    if (!r)
        r = rangeAt(words, positionInBlock);
    if (!r)
        return result;
    result.word = text.mid(r->start, r->length);
    // A cursor on the document moves with later edits, so the range still covers the word if text
    // before it changes.
    result.range = QTextCursor(editor->document());
    result.range.setPosition(block.position() + r->start);
    result.range.setPosition(block.position() + r->end(), QTextCursor::KeepAnchor);
    return result;
}

QString menuCaption(QString text)
{
    // In menu text a single '&' marks a shortcut letter; doubling it shows the character, e.g.
    // "R&D" becomes "R&&D".
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

SpellingWord SpellingWordAt(const QTextEdit *editor, const QPoint &viewportPos, const SpellChecker &checker)
{
    if (!editor)
        return {};
    QTextDocument *doc = editor->document();
    // Only a point on text counts, not the blank space after a line's end.
    const QPoint documentPos
        = viewportPos + QPoint(editor->horizontalScrollBar()->value(), editor->verticalScrollBar()->value());
    // Adding the scroll bar values turns viewport coordinates into document coordinates; a point
    // off the text gives a negative position.
    const int position = doc->documentLayout()->hitTest(documentPos, Qt::ExactHit);
    if (position < 0)
        return {};
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        return {};
    return wordInBlock(editor, block, position - block.position(), &checker);
}

void RemoveSpellingSuggestions(QMenu *menu)
{
    if (!menu)
        return;
    // Works on a copy of the action list, because actions are removed from the menu inside the
    // loop.
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        const QString name = a->objectName();
        if (!name.startsWith(kSuggestionPrefix) && name != kSeparatorName)
            continue;
        menu->removeAction(a);
        // Only actions owned by the menu are deleted, and deleteLater keeps each one alive until
        // control returns to the event loop.
        if (a->parent() == menu)
            a->deleteLater();
    }
}

SpellingWord AddSpellingSuggestions(
    QMenu *menu, QTextEdit *editor, const QPoint &viewportPos, SpellChecker &checker)
{
    // The old items go first in every case, even when the new word gets no suggestions.
    RemoveSpellingSuggestions(menu);
    if (!menu || !editor)
        return {};
    SpellingWord word = SpellingWordAt(editor, viewportPos, checker);
    // The word is still returned in these cases, so the add-word and ignore-all commands can act
    // on it.
    if (!word.misspelt || !IsLiveSpellingOn(editor) || editor->isReadOnly())
        return word;
    const QStringList suggestions = checker.suggestions(word.word).mid(0, kMaxSpellSuggestions);
    if (suggestions.isEmpty())
        return word;

    // Every item is inserted before this same original first action, so suggestions keep their
    // order at the top; with an empty menu it is null and they are appended.
    QAction *first = menu->actions().value(0, nullptr);
    // The guard turns null if the checker is destroyed before an item is chosen, and the learning
    // step is then skipped.
    QPointer<SpellChecker> guard(&checker);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const QString replacement = suggestions[i];
        auto *a = new QAction(menuCaption(replacement), menu);
        a->setObjectName(kSuggestionPrefix + QString::number(i));
        menu->insertAction(first, a);
        QObject::connect(a, &QAction::triggered, editor, [editor, word, replacement, guard] {
            QTextCursor range = word.range;
            // The text may have changed since the menu opened.
            if (editor->isReadOnly() || range.selectedText() != word.word)
                return;
            // charFormat() gives the format of the character before the position, so one past the
            // start gives the word's first character.
            QTextCursor first(editor->document());
            first.setPosition(range.selectionStart() + 1);
            const QTextCharFormat format = first.charFormat();
            range.beginEditBlock();
            range.insertText(replacement, format);
            range.endEditBlock();
            // The words of an encrypted note stay in its file.
            if (guard && !IsPrivateText(editor->document()))
                guard->learnReplacement(word.word, replacement);
        });
    }
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    separator->setObjectName(kSeparatorName);
    menu->insertAction(first, separator);
    return word;
}

SpellingWord AddSpellingSuggestions(QMenu *menu, QTextEdit *editor, const QPoint &viewportPos)
{
    return AddSpellingSuggestions(menu, editor, viewportPos, Spelling());
}

// Example: a selection "  hello " trims to "hello", which is one word range covering it all and is
// returned; "hello world" gives two ranges and falls through.
QString SpellingCommandWord(const QTextEdit *editor, const SpellingWord &underMouse)
{
    if (!editor)
        return {};
    const QTextCursor caret = editor->textCursor();
    if (caret.hasSelection()) {
        const QString selected = caret.selectedText().trimmed();
        const QList<SpellRange> words = SpellWordRanges(selected);
        if (words.size() == 1 && words.first() == SpellRange { 0, int(selected.size()) })
            return selected;
    }
    if (!underMouse.word.isEmpty())
        return underMouse.word;
    const QTextBlock block = caret.block();
    // With no checker this takes the plain word at the caret, misspelt or not.
    return wordInBlock(editor, block, caret.position() - block.position(), nullptr).word;
}

SpellingCommandState SpellingCommands(
    NoteKind kind, bool readOnly, const QTextEdit *textEditor, const SpellChecker &checker)
{
    SpellingCommandState state;
    const bool text = kind == nkText;
    // Set before the read-only and dictionary tests, so the check mark shows even when the command
    // is disabled.
    state.liveSpellingChecked = text && IsLiveSpellingOn(textEditor);
    if (readOnly || !checker.hasDictionary())
        return state;
    // Spreadsheets get only the full check; live checking and word commands are for text notes.
    state.spellCheck = text || kind == nkSpreadsheet;
    state.liveSpelling = text;
    state.wordCommands = text;
    return state;
}

} // namespace ov
