#pragma once

#include <QModelIndex>
#include <QString>

// The rules of the tab row that need no widgets: how wide a tab is, when a
// further tab no longer fits, which icon a tab shows, when opening a note
// wants a tab of its own, which tree entry shows a tab's file, and when two
// paths name one file.

namespace ov {

class NoteTreeModel;

// Width of a tab in the tab row, designed for 96 DPI: with one tab S(170);
// with more, the smaller of S(170) and the row's share of the control's
// width (width / count + overlap + 1).
inline constexpr int kTabWidthMax = 170;
// Below this width (designed for 96 DPI) no further tab is added.
inline constexpr int kTabWidthMin = 60;
// Tabs are never drawn narrower than this (96 DPI): when the window gets
// narrower the row scrolls instead, so captions stay readable. A row filled
// up to kTabWidthMin ends just above it.
inline constexpr int kTabWidthReadable = 55;
int TabWidthFor(int controlWidth, int tabCount, int rowOverlap, int dpi);
// Whether a further tab may be added to a row whose tabs are currently
// `currentTabWidth` wide. An empty row always takes one.
bool RoomForNewTab(int tabCount, int currentTabWidth, int dpi);

// What a tab shows for its note (the pictures are the interface's).
enum class TabIcon { None, Text, Encrypted, Spreadsheet, Diagram, Lock, Clip };

// The clip icon for a note in the clips folder of the settings, else the
// lock icon for a locked tab (an empty one too), else the icon of the entry
// type; none for other types.
TabIcon TabIconOf(int entryType, const QString &path, bool locked);

// Whether opening a note should use a new tab: the caller asked for one, or
// the setting "AlwaysOpenNotesInNewTabs" is on and the active tab already
// holds a note (loaded or read-only).
bool OpenNoteWantsNewTab(bool asked, bool alwaysInNewTabs, bool activeHoldsFile);

// Whether two paths name the note a tab holds: the same path, or paths that
// differ only in letter case, unless both name existing files that are not
// one (where letter case counts, "plan.rvf" and "Plan.rvf" are two notes).
bool SameNoteFile(const QString &a, const QString &b);

// The first note entry of the whole tree, in tree order, whose file is
// `path`; invalid when no entry shows it.
QModelIndex EntryOfPath(const NoteTreeModel &model, const QString &path);

} // namespace ov
