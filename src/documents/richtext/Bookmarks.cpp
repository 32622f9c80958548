/*
 * Keeps named bookmarks as anchor names in character formats: on the characters of a non-empty
 * paragraph, or on the block character format of an empty one. ListBookmarks reads them back as
 * one entry per stretch of consecutive runs that carry a name, placed at the stretch's first
 * position, and removal works on those same stretches. Each editing function wraps its changes in
 * one edit block, so a single undo step, and sets the document modified when it set or removed a
 * bookmark.
 */
#include "documents/richtext/Bookmarks.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ov {

namespace {

// When names go, IsAnchor is cleared only if the format holds no link target, so a link stays a
// link.
QTextCharFormat withNames(QTextCharFormat format, const QStringList &names)
{
    if (names.isEmpty()) {
        format.clearProperty(QTextFormat::AnchorName);
        if (format.anchorHref().isEmpty())
            format.clearProperty(QTextFormat::IsAnchor);
    } else {
        format.setAnchor(true);
        format.setAnchorNames(names);
    }
    return format;
}

bool isEmptyBlock(const QTextBlock &block)
{
    // The length includes the paragraph separator, so 1 means a paragraph with no characters.
    return block.length() <= 1;
}

// One run of equal format, absolute positions.
struct Run
{
    int from = 0;
    int to = 0;
    QTextCharFormat format;
};

// Each fragment is a run of one format; its positions are absolute in the document.
QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            runs.append(
                { fragment.position(), fragment.position() + fragment.length(), fragment.charFormat() });
    }
    return runs;
}

void setRunFormat(QTextDocument &document, int from, int to, const QTextCharFormat &format)
{
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

void setBlockFormatNames(const QTextBlock &block, const QStringList &names)
{
    QTextCursor cursor(block);
    cursor.setBlockCharFormat(withNames(block.charFormat(), names));
}

// Removes `name` from the stretch of runs of `block` that starts at
// `position`, or from every stretch when position is -1. An empty
// paragraph's own format counts as a stretch at the paragraph's start. The
// number of stretches changed.
int removeNameInBlock(QTextDocument &document, const QTextBlock &block, const QString &name, int position)
{
    int removed = 0;
    // The block format's names are removed when every stretch goes, or when the position is an
    // empty paragraph's start; they count only in an empty paragraph, where ListBookmarks lists
    // them.
    const QStringList blockNames = block.charFormat().anchorNames();
    if (blockNames.contains(name)
        && (position < 0 || (isEmptyBlock(block) && position == block.position()))) {
        QStringList names = blockNames;
        names.removeAll(name);
        setBlockFormatNames(block, names);
        if (isEmptyBlock(block))
            ++removed;
    }
    // An empty paragraph has no character runs to scan.
    if (isEmptyBlock(block))
        return removed;
    const QList<Run> runs = runsOf(block);
    bool inStretch = false;
    bool removing = false;
    for (const Run &run : runs) {
        const bool has = run.format.anchorNames().contains(name);
        // A stretch starts where a run has the name and the previous run did not: runs [0,3) "a",
        // [3,5) "a" bold, [5,8) none, [8,9) "a" form stretches at 0 and 8, and position 8 removes
        // only the last.
        if (has && !inStretch) {
            removing = position < 0 || run.from == position;
            if (removing)
                ++removed;
        }
        inStretch = has;
        if (has && removing) {
            QStringList names = run.format.anchorNames();
            names.removeAll(name);
            // The runs were collected before any change, and formatting moves no positions, so the
            // later runs stay valid.
            setRunFormat(document, run.from, run.to, withNames(run.format, names));
        }
    }
    return removed;
}

} // namespace

QList<Bookmark> ListBookmarks(const QTextDocument &document)
{
    QList<Bookmark> list;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (isEmptyBlock(block)) {
            for (const QString &name : block.charFormat().anchorNames())
                list.append({ name, block.position() });
            continue;
        }
        // Reset for every paragraph, so a name running across a paragraph break is listed once in
        // each paragraph.
        QStringList previous;
        for (const Run &run : runsOf(block)) {
            const QStringList names = run.format.anchorNames();
            for (const QString &name : names) {
                if (!previous.contains(name))
                    list.append({ name, run.from });
            }
            previous = names;
        }
    }
    return list;
}

bool SetBookmark(QTextDocument &document, int caret, const QString &name)
{
    // A name is cut to the limit, and one that is empty after cutting is refused.
    const QString cut = name.left(kBookmarkNameLimit);
    if (cut.isEmpty())
        return false;
    const QTextBlock block = document.findBlock(caret);
    if (!block.isValid())
        return false;
    QTextCursor group(&document);
    group.beginEditBlock();
    if (isEmptyBlock(block)) {
        QStringList names = block.charFormat().anchorNames();
        names.append(cut);
        setBlockFormatNames(block, names);
    } else {
        // The last character before the separator. A caret at the paragraph's end moves back onto
        // it: a block at 10 of length 6 gives 14, and caret 15 becomes 14.
        const int lastChar = block.position() + block.length() - 2;
        const int at = std::min(caret, lastChar);
        for (const Run &run : runsOf(block)) {
            if (at >= run.from && at < run.to) {
                QStringList names = run.format.anchorNames();
                names.append(cut);
                // Only the one character at `at` gets the name, which splits its run.
                setRunFormat(document, at, at + 1, withNames(run.format, names));
                break;
            }
        }
    }
    group.endEditBlock();
    document.setModified(true);
    return true;
}

QString QuickBookmarkName(int number)
{
    // Only 0, 8 and 9 have names ("#0", "#8", "#9"); any other number gives an empty name, which
    // SetQuickBookmark refuses.
    if (number == 0 || number == 8 || number == 9)
        return u'#' + QString::number(number);
    return {};
}

bool SetQuickBookmark(QTextDocument &document, int caret, int number)
{
    const QString name = QuickBookmarkName(number);
    if (name.isEmpty())
        return false;
    QTextCursor group(&document);
    group.beginEditBlock();
    // The older bookmark of the same name goes first, so one remains; the inner edit blocks join
    // this outer one, so both steps undo together. When setting fails, the removal still stands.
    RemoveBookmarksNamed(document, name);
    const bool set = SetBookmark(document, caret, name);
    group.endEditBlock();
    return set;
}

std::optional<int> FindBookmark(const QTextDocument &document, const QString &name)
{
    // The first stretch in document order wins.
    for (const Bookmark &bookmark : ListBookmarks(document)) {
        if (bookmark.name == name)
            return bookmark.position;
    }
    return std::nullopt;
}

bool RemoveBookmark(QTextDocument &document, const Bookmark &bookmark)
{
    // The position should be a stretch start as ListBookmarks gives it; any other position in the
    // paragraph matches no stretch and removes nothing.
    const QTextBlock block = document.findBlock(bookmark.position);
    if (!block.isValid())
        return false;
    QTextCursor group(&document);
    group.beginEditBlock();
    const int removed = removeNameInBlock(document, block, bookmark.name, bookmark.position);
    group.endEditBlock();
    if (removed > 0)
        document.setModified(true);
    return removed > 0;
}

int RemoveBookmarksNamed(QTextDocument &document, const QString &name)
{
    int removed = 0;
    QTextCursor group(&document);
    group.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        removed += removeNameInBlock(document, block, name, -1);
    group.endEditBlock();
    if (removed > 0)
        document.setModified(true);
    return removed;
}

bool RemoveAllBookmarks(QTextDocument &document)
{
    bool any = false;
    QTextCursor group(&document);
    group.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The block format's names are always cleared, but as in removal they count only for an
        // empty paragraph.
        if (!block.charFormat().anchorNames().isEmpty()) {
            any = any || isEmptyBlock(block);
            setBlockFormatNames(block, {});
        }
        for (const Run &run : runsOf(block)) {
            if (run.format.anchorNames().isEmpty())
                continue;
            any = true;
            setRunFormat(document, run.from, run.to, withNames(run.format, {}));
        }
    }
    group.endEditBlock();
    if (any)
        document.setModified(true);
    return any;
}

} // namespace ov
