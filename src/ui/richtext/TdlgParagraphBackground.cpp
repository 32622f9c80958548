/*
 * Edits a paragraph's background. A checkbox says whether there is one and a colour button holds
 * the colour; background() returns an invalid QColor while the box is unticked. setBackground maps
 * an invalid colour to an unticked box with a pale yellow placeholder in the button, and picking a
 * colour ticks the box. Paragraph borders are not edited; a label explains this instead.
 */
#include "ui/richtext/TdlgParagraphBackground.h"

#include "ui/widgets/DialogButtons.h"
#include "ui/richtext/EditDialogParts.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ov {

TdlgParagraphBackground::TdlgParagraphBackground(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgParagraphBackground"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2524));

    m_enabled = new QCheckBox(GetText(2157), this);
    m_enabled->setObjectName(QStringLiteral("cbBackground"));
    m_color = new OvColorButton(GetText(2227), this);
    m_color->setObjectName(QStringLiteral("pbBackground"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_enabled);
    row->addWidget(m_color);
    row->addStretch();
    auto *borders = new QLabel(GetText(2763), this);
    borders->setObjectName(QStringLiteral("lblBorders"));
    borders->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(borders);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));
    // Choosing a colour means wanting it.
    connect(m_color, &OvColorButton::colorChosen, this, [this] { m_enabled->setChecked(true); });
    // Starts with no background until setBackground is called.
    setBackground(QColor());
}

TdlgParagraphBackground::~TdlgParagraphBackground() = default;

void TdlgParagraphBackground::setBackground(const QColor &color)
{
    m_enabled->setChecked(color.isValid());
    // The placeholder is only shown in the button. It is returned only if the user ticks the box
    // without picking a colour.
    m_color->setColor(color.isValid() ? color : QColor(255, 255, 200));
}

QColor TdlgParagraphBackground::background() const
{
    return m_enabled->isChecked() ? m_color->color() : QColor();
}

} // namespace ov
