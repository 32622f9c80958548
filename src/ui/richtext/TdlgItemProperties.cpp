/*
 * Edits the pixel size at which a picture is shown. While the keep box is ticked, the ratio of the
 * picture's natural size (or of the shown size when the natural size is unknown) is kept. setSizes
 * loads both spin boxes and the ratio. Each box's change handler then recomputes the other box,
 * and m_updating stops the two handlers from feeding each other. The original-size button reloads
 * the natural size.
 */
#include "ui/richtext/TdlgItemProperties.h"

#include "documents/richtext/RichTextFormatting.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace ov {

TdlgItemProperties::TdlgItemProperties(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgItemProperties"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2526));
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("dfWidth"));
    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("dfHeight"));
    // QSpinBox clamps values outside 1..kMaxPictureSide, so the kept proportion can end up off at
    // the limits.
    for (QSpinBox *box : { m_width, m_height })
        box->setRange(1, int(kMaxPictureSide));
    m_keep = new QCheckBox(GetText(2777), this);
    m_keep->setObjectName(QStringLiteral("cbKeepProportions"));
    m_keep->setChecked(true);
    auto *original = new QPushButton(GetText(2778), this);
    original->setObjectName(QStringLiteral("pbOriginalSize"));
    original->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(GetText(2779), m_width);
    form->addRow(GetText(2780), m_height);
    form->addRow(m_keep);
    form->addRow(original);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_width, &QSpinBox::valueChanged, this, &TdlgItemProperties::widthChanged);
    connect(m_height, &QSpinBox::valueChanged, this, &TdlgItemProperties::heightChanged);
    // An unknown (empty) natural size makes the button do nothing.
    connect(original, &QPushButton::clicked, this, [this] {
        if (!m_natural.isEmpty())
            setSizes(m_natural, m_natural);
    });
}

TdlgItemProperties::~TdlgItemProperties() = default;

void TdlgItemProperties::setSizes(const QSizeF &shown, const QSizeF &natural)
{
    m_natural = natural;
    // For example, a natural size of 800 x 600 gives a ratio of 1.333, so typing a width of 400
    // sets the height to lround(400 / 1.333) = 300. A height of 0 falls back to a ratio of 1.
    const QSizeF basis = natural.isEmpty() ? shown : natural;
    m_ratio = basis.height() > 0 ? basis.width() / basis.height() : 1;
    // Loading both boxes under m_updating stops the first setValue from rescaling the second box
    // before it is set.
    m_updating = true;
    m_width->setValue(int(std::lround(shown.width())));
    m_height->setValue(int(std::lround(shown.height())));
    m_updating = false;
}

QSizeF TdlgItemProperties::pictureSize() const
{
    return QSizeF(m_width->value(), m_height->value());
}

void TdlgItemProperties::widthChanged(int width)
{
    // A zero ratio, which comes from a basis of zero width, would make width / m_ratio infinite,
    // so no height is derived then.
    if (m_updating || !m_keep->isChecked() || m_ratio <= 0)
        return;
    m_updating = true;
    // At least 1, matching the box minimum. For example, a ratio of 10 and a width of 4 round to 0
    // and become 1.
    m_height->setValue(std::max(1, int(std::lround(width / m_ratio))));
    m_updating = false;
}

void TdlgItemProperties::heightChanged(int height)
{
    if (m_updating || !m_keep->isChecked())
        return;
    m_updating = true;
    m_width->setValue(std::max(1, int(std::lround(height * m_ratio))));
    m_updating = false;
}

} // namespace ov
