#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace ov {

// Dragging a clip from the clip list (`ListViewClip`) into a text note.
//
// The drag carries one format of its own, kClipMimeType, whose data is UTF-8
// text of three lines separated by line feeds:
//   1. the id of the process that started the drag (decimal);
//   2. the clip folder the list shows (the clips folder or a subfolder);
//   3. the clip's caption (its file name without ".rvf").
// A text note accepts exactly this format and only when the process id is
// its own, so a drag from another program (or another running copy) never
// names a file for the note to read. The clip file is folder + "/" +
// caption + ".rvf".
inline constexpr char kClipMimeType[] = "application/x-ostravelina-clip";

struct DraggedClip
{
    QString folder;
    QString caption;
    QString filePath() const;
};

// The drag data of a clip row; the caller owns it (QDrag takes it).
QMimeData *NewClipDragData(const QString &clipFolder, const QString &caption);

// The clip a drag carries: nothing when the data lacks the format, is
// malformed, or comes from another process.
std::optional<DraggedClip> DraggedClipOf(const QMimeData &data);

} // namespace ov
