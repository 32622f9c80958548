#pragma once

#include "documents/notefile/NoteKind.h"
#include "notes/NoteDocument.h"

#include <QColor>
#include <QString>

class QWidget;

namespace ov {

// The main window's commands that act on the current note; each kind of
// editor carries them out its own way.
enum class NoteCommand {
    Bold,
    Italic,
    Underline,
    Strikeout,
    ColorRed,
    ColorGreen,
    ColorBlue,
    ColorBlack,
    JustifyLeft,
    JustifyRight,
    JustifyCenter,
    JustifyBlock,
    Copy,
    Cut,
    Paste,
    Delete,
    Undo,
    Redo,
};

// The editor of one note kind inside a note tab: its document (which the
// note session loads and saves) and its widgets. A note owns one view per
// kind and shows only the one that fits its file; the spreadsheet and
// diagram editors plug in through this interface.
class NoteView : public NoteDocument
{
public:
    // Shows or hides every widget of this kind (editor, ruler, title...).
    virtual void setShown(bool shown) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void setBackground(const QColor &color) = 0;
    virtual void moveCaretToStart() = 0;
    // Whether this kind has the command at all (toolbar enable rules).
    virtual bool supports(NoteCommand command) const = 0;
    // Carries out a supported command; false when it failed and changed
    // nothing (the caller beeps).
    virtual bool run(NoteCommand command) = 0;
    // The widget that takes the keyboard focus.
    virtual QWidget *focusTarget() const = 0;
};

} // namespace ov
