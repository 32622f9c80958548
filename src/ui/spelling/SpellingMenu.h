#pragma once

#include "documents/notefile/NoteKind.h"

#include <QString>
#include <QTextCursor>

class QMenu;
class QPoint;
class QTextEdit;

namespace ov {

class SpellChecker;

// The word of an editor at a point, as the checker sees it.
struct SpellingWord
{
    QString word; // empty when the point is on no word
    QTextCursor range; // selects the word; follows later edits of the text
    bool misspelt = false;
};

// The word at a point of the editor's viewport (where the mouse was
// right-clicked). Of a hyphenated word the part under the point.
SpellingWord SpellingWordAt(const QTextEdit *editor, const QPoint &viewportPos, const SpellChecker &checker);

// Removes the suggestion items that an earlier opening put into the menu.
void RemoveSpellingSuggestions(QMenu *menu);

// For the right-click menu of a text note, before it shows: removes the
// suggestions of the earlier opening; then, when checking while typing is
// on for the editor and the word under the point is marked misspelt, puts
// up to 16 suggestions at the top of the menu (actions named
// "mnuRightSuggestedWord_0" ... "mnuRightSuggestedWord_15", followed by a
// separator named "mnuRightSuggestedWordSeparator"). Choosing one replaces
// the word, keeping its character format, as one undo step. Returns the
// word under the point, for mnuRightAddWord and mnuRightIgnoreAllWords.
SpellingWord AddSpellingSuggestions(
    QMenu *menu, QTextEdit *editor, const QPoint &viewportPos, SpellChecker &checker);
SpellingWord AddSpellingSuggestions(QMenu *menu, QTextEdit *editor, const QPoint &viewportPos);

// The word that mnuRightAddWord and mnuRightIgnoreAllWords act on: the
// selected text when it is one word, else the word under the mouse when the
// menu opened, else the word at the caret. Empty when there is none.
QString SpellingCommandWord(const QTextEdit *editor, const SpellingWord &underMouse = {});

// Which spelling commands the main window offers for the current note.
struct SpellingCommandState
{
    bool spellCheck = false; // ActionSpellCheck: text notes and spreadsheets
    bool liveSpelling = false; // ActionLiveSpelling: text notes
    bool liveSpellingChecked = false; // the current editor checks while typing
    bool wordCommands = false; // mnuRightAddWord, mnuRightIgnoreAllWords
    bool operator==(const SpellingCommandState &) const = default;
};
// Without a dictionary every command is off; a read-only note is not
// checked (checking may change it). `textEditor` is the editor of a text
// note (or null).
SpellingCommandState SpellingCommands(
    NoteKind kind, bool readOnly, const QTextEdit *textEditor, const SpellChecker &checker);

} // namespace ov
