/*
 * Works out the tab row's rules from plain numbers, paths and the note tree model, without
 * widgets. Tab width and room for a further tab both depend on the DPI-scaled limits from the
 * header. The icon, new-tab and same-file rules are independent checks on their inputs.
 * EntryOfPath walks the model depth-first to find the entry that shows a path.
 */
#include "notes/NoteTabRules.h"

#include "core/Dpi.h"
#include "core/FileOps.h"
#include "core/PathIdentity.h"
#include "core/Settings.h"
#include "documents/notefile/NoteFile.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ov {

int TabWidthFor(int controlWidth, int tabCount, int rowOverlap, int dpi)
{
    const int widest = ScaleForDpi(kTabWidthMax, dpi);
    if (tabCount <= 1)
        return widest;
    // For example, with a 600-wide control, 4 tabs and overlap 2, the share is 600/4+2+1 = 153,
    // used when it is below the scaled maximum.
    return std::min(widest, controlWidth / tabCount + rowOverlap + 1);
}

bool RoomForNewTab(int tabCount, int currentTabWidth, int dpi)
{
    return tabCount < 1 || currentTabWidth >= ScaleForDpi(kTabWidthMin, dpi);
}

TabIcon TabIconOf(int entryType, const QString &path, bool locked)
{
    // The clips folder is tested first, so a clip note shows the clip icon even in a locked tab.
    if (PathIsInFolder(path, Settings().clipsFolder))
        return TabIcon::Clip;
    if (locked)
        return TabIcon::Lock;
    switch (entryType) {
    case etText:
        return TabIcon::Text;
    case etEncrypted:
        return TabIcon::Encrypted;
    case etSpreadsheet:
        return TabIcon::Spreadsheet;
    case etDiagram:
        return TabIcon::Diagram;
    default:
        return TabIcon::None;
    }
}

bool OpenNoteWantsNewTab(bool asked, bool alwaysInNewTabs, bool activeHoldsFile)
{
    return asked || (alwaysInNewTabs && activeHoldsFile);
}

bool SameNoteFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString cleanA = QDir::cleanPath(a);
    const QString cleanB = QDir::cleanPath(b);
    if (cleanA == cleanB)
        return true;
    // Paths that differ in more than letter case are always two notes.
    if (cleanA.compare(cleanB, Qt::CaseInsensitive) != 0)
        return false;
    // If either file is missing, a case-only difference counts as the same note; only when both
    // exist does file identity decide.
    return !QFileInfo::exists(cleanA) || !QFileInfo::exists(cleanB) || SameFile(cleanA, cleanB);
}

namespace {

QModelIndex findEntry(const NoteTreeModel &model, const QModelIndex &parent, const QString &path)
{
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex entry = model.index(row, 0, parent);
        if (model.isFolder(entry)) {
            // A folder's subtree is searched before its later siblings, so the first match in tree
            // order wins.
            if (const QModelIndex found = findEntry(model, entry, path); found.isValid())
                return found;
        } else if (SameFilePath(FilePathOf(model, entry), path)) {
            return entry;
        }
    }
    return {};
}

} // namespace

QModelIndex EntryOfPath(const NoteTreeModel &model, const QString &path)
{
    // An empty path or a model without a tree gives an invalid index without walking anything.
    if (path.isEmpty() || !model.hasTree())
        return {};
    return findEntry(model, model.rootIndex(), path);
}

} // namespace ov
