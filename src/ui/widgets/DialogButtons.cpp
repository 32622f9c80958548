/*
 * Builds the OK and Cancel buttons as children of the dialog and returns a row layout, which the
 * caller adds to its own layout.
 */
#include "ui/widgets/DialogButtons.h"

#include "utilities/translation/Translation.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ov {

QHBoxLayout *OkCancelRow(QDialog *dialog, OkButtonStyle style)
{
    auto *ok = new QPushButton(GetText(1003), dialog);
    ok->setObjectName(QStringLiteral("pbOK"));
    if (style == OkButtonStyle::Bold) {
        QFont bold = ok->font();
        bold.setBold(true);
        ok->setFont(bold);
    }
    ok->setDefault(true);
    auto *cancel = new QPushButton(GetText(1004), dialog);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    // Only OK acts on Enter, even while Cancel has the focus.
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace ov
