#pragma once

#include <QString>

namespace ov {

// What the favourite-note commands need of the note tree: the direct
// children of the root entry, in tree order.
class FavouriteNoteTree
{
public:
    virtual ~FavouriteNoteTree() = default;
    virtual bool hasRoot() const = 0;
    virtual int topLevelCount() const = 0;
    virtual bool isFolder(int index) const = 0;
    virtual QString name(int index) const = 0;
    virtual void collapse(int index) = 0;
    // Saves the active note when it is modified, focuses, selects and
    // scrolls to the entry, opens it in the active tab, shows the note-tree
    // page of the left pane and focuses the editor.
    virtual void openNote(int index) = 0;
};

enum class FavouriteResult { NoTree, Opened, NotFound };

// Opens the favourite note: the first top-level note whose name equals
// `favouriteName` (case-blind); every folder passed on the way is collapsed.
// Notes in subfolders are never found. When none matches, the information
// box with text 2182 is shown. Nothing happens without a root. The caller
// switches to the Notes module first.
FavouriteResult SelectFavouriteNote(FavouriteNoteTree &tree, const QString &favouriteName);

} // namespace ov
