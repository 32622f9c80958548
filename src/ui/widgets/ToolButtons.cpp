/*
 * Builds the tool buttons of dialogs and toolbars. MakeToolButton makes one named button parented
 * to a widget, and AddListDialogButtons makes four of them, appends them as one horizontal row to
 * the caller's layout and returns their pointers so the dialog can connect them.
 */
#include "ui/widgets/ToolButtons.h"

#include <QBoxLayout>
#include <QToolButton>

namespace ov {

QToolButton *MakeToolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, bool autoRaise)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The icon comes from the parent's style, so parent must not be null.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(autoRaise);
    return button;
}

ListDialogButtons AddListDialogButtons(QWidget *dialog, QBoxLayout *layout)
{
    ListDialogButtons buttons;
    buttons.add = MakeToolButton(dialog, "pbNew", QStyle::SP_FileIcon);
    buttons.edit = MakeToolButton(dialog, "pbEdit", QStyle::SP_FileDialogDetailedView);
    buttons.remove = MakeToolButton(dialog, "pbDelete", QStyle::SP_TrashIcon);
    buttons.close = MakeToolButton(dialog, "pbClose", QStyle::SP_DialogCloseButton);
    // The row has no parent until addLayout below puts it into the caller's layout; the buttons
    // already belong to the dialog.
    auto *bar = new QHBoxLayout;
    for (QToolButton *button : { buttons.add, buttons.edit, buttons.remove })
        bar->addWidget(button);
    bar->addStretch(1);
    bar->addWidget(buttons.close);
    layout->addLayout(bar);
    return buttons;
}

} // namespace ov
