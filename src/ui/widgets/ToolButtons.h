#pragma once

#include <QStyle>

class QBoxLayout;
class QToolButton;
class QWidget;

namespace ov {

// A tool button with a standard icon beside its text, named for tests and
// tools. Module toolbars raise theirs only under the mouse (autoRaise).
QToolButton *MakeToolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, bool autoRaise = false);

// The row above a list dialog's list: new, edit and delete at the left,
// close at the right ("pbNew", "pbEdit", "pbDelete", "pbClose").
struct ListDialogButtons
{
    QToolButton *add = nullptr;
    QToolButton *edit = nullptr;
    QToolButton *remove = nullptr;
    QToolButton *close = nullptr;
};
ListDialogButtons AddListDialogButtons(QWidget *dialog, QBoxLayout *layout);

} // namespace ov
