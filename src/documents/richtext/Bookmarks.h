#pragma once

// Bookmarks of text notes: named anchors kept in the document (a name in the
// anchor names of a character's format; in an empty paragraph, of the
// paragraph's own character format), so they are saved inside the note.
//
// One bookmark is a stretch of neighbouring characters of one paragraph that
// carry the name; text typed right after it may carry the name on, which
// keeps it one bookmark. It stands at the first of those characters.

#include <QList>
#include <QString>
#include <optional>

class QTextDocument;

namespace ov {

inline constexpr int kBookmarkNameLimit = 200;

struct Bookmark
{
    QString name;
    int position = 0; // where it stands
    bool operator==(const Bookmark &) const = default;
};

// Every bookmark in document order (a paragraph's bookmarks by position;
// several names on one character in the order they were set).
QList<Bookmark> ListBookmarks(const QTextDocument &document);

// Attaches a bookmark to the caret's character: the one after the caret, or
// at the end of a paragraph the one before it; in an empty paragraph, the
// paragraph itself. The name is cut to its first kBookmarkNameLimit
// characters. False (nothing changed) for an empty name.
bool SetBookmark(QTextDocument &document, int caret, const QString &name);

// The quick bookmarks "#0", "#8" and "#9"; empty for any other number.
QString QuickBookmarkName(int number);
// Removes every bookmark of the quick bookmark's name, then sets it at the
// caret. False for a number that has no quick bookmark.
bool SetQuickBookmark(QTextDocument &document, int caret, int number);

// The position of the first bookmark of that name.
std::optional<int> FindBookmark(const QTextDocument &document, const QString &name);

// Removes one bookmark (its name on the stretch that starts at its
// position). False when there is no such bookmark.
bool RemoveBookmark(QTextDocument &document, const Bookmark &bookmark);
// Removes every bookmark of a name; the number removed.
int RemoveBookmarksNamed(QTextDocument &document, const QString &name);
// Removes every bookmark; false when there was none.
bool RemoveAllBookmarks(QTextDocument &document);

} // namespace ov
