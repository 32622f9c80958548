/*
 * Scans the root's direct children in tree order, collapsing each folder it passes and opening the
 * first note whose name matches case-insensitively; otherwise it shows an information message.
 */
#include "notes/FavouriteNotes.h"

#include "core/MessageBox.h"
#include "utilities/translation/Translation.h"

namespace ov {

FavouriteResult SelectFavouriteNote(FavouriteNoteTree &tree, const QString &favouriteName)
{
    if (!tree.hasRoot())
        return FavouriteResult::NoTree;
    const int count = tree.topLevelCount();
    for (int i = 0; i < count; ++i) {
        if (tree.isFolder(i)) {
            tree.collapse(i);
            continue;
        }
        if (tree.name(i).compare(favouriteName, Qt::CaseInsensitive) == 0) {
            tree.openNote(i);
            return FavouriteResult::Opened;
        }
    }
    ShowMessage(MessageKind::Information, GetText(2182));
    return FavouriteResult::NotFound;
}

} // namespace ov
