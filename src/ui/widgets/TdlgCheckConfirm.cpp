/*
 * Extends the standard message box with a check box placed by hand under its buttons: the
 * constructor widens the layout's bottom margin to make room, and each show and resize moves the
 * check box into that strip. ask() runs one modal instance and copies the check state back
 * whichever button closed it.
 */
#include "ui/widgets/TdlgCheckConfirm.h"

#include "core/BusyCursor.h"
#include "core/Dpi.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLayout>

namespace ov {

TdlgCheckConfirm::TdlgCheckConfirm(
    QWidget *owner, MessageKind kind, const QString &text, const QString &checkText, bool checked)
    : QMessageBox(owner)
{
    setObjectName(QStringLiteral("dlgCheckConfirm"));
    ConfigureMessageBox(*this, kind, text);
    const std::pair<StandardButton, const char *> captions[]
        = { { Yes, "&Yes" }, { No, "&No" }, { Ok, "&OK" }, { Cancel, "&Cancel" } };
    for (const auto &[which, caption] : captions) {
        // Only buttons the box actually has are recaptioned; button() gives null for the others.
        if (QAbstractButton *b = button(which))
            b->setText(QString::fromLatin1(caption));
    }

    // The check box stands outside the box's own layout, in room added below
    // the buttons; the layout keeps that room whenever it recomputes the size.
    if (QLayout *l = layout()) {
        QMargins margins = l->contentsMargins();
        margins.setBottom(margins.bottom() + px(20));
        l->setContentsMargins(margins);
    }
    m_check = new QCheckBox(checkText, this);
    m_check->setObjectName(QStringLiteral("cbConfirm"));
    m_check->setChecked(checked);
}

TdlgCheckConfirm::~TdlgCheckConfirm() = default;

MessageResult TdlgCheckConfirm::ask(
    QWidget *owner, MessageKind kind, const QString &text, const QString &checkText, bool &checked)
{
    BusyCursor(0);
    TdlgCheckConfirm box(owner, kind, text, checkText, checked);
    const int pressed = box.exec();
    // Read while the box still exists; the exec() code is then mapped to a result.
    checked = box.m_check->isChecked();
    return ResultForButton(pressed);
}

int TdlgCheckConfirm::px(int pixels) const
{
    return ScaleForDpi(pixels, logicalDpiY());
}

void TdlgCheckConfirm::placeCheckBox()
{
    // Sits 25 above the bottom, inside the 20 added to the margin; raise() keeps it above any
    // layout child it overlaps.
    m_check->setGeometry(px(25), height() - px(25), width() - px(50), m_check->sizeHint().height());
    m_check->raise();
}

void TdlgCheckConfirm::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    placeCheckBox();
}

void TdlgCheckConfirm::resizeEvent(QResizeEvent *event)
{
    QMessageBox::resizeEvent(event);
    placeCheckBox();
}

} // namespace ov
