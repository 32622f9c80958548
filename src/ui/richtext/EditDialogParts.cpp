/*
 * Provides a replaceable colour chooser and two small widgets for the text-note dialogs.
 * ChooseColor uses an installed chooser when one is set, otherwise the platform colour dialog.
 * OvColorButton shows its colour as a swatch icon and calls ChooseColor on click. OvTableWidthEdit
 * encodes a table width as one int: positive pixels, negative percent, zero automatic.
 */
#include "ui/richtext/EditDialogParts.h"

#include "documents/richtext/RichTextTables.h"
#include "utilities/translation/Translation.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>

namespace ov {

namespace {

// A function-local static, created on first use and shared by SetColorChooser and ChooseColor.
ColorChooser &installedChooser()
{
    static ColorChooser chooser;
    return chooser;
}

// The order matches the combo items added in the constructor, so currentIndex maps directly onto
// these values.
enum WidthMode { Automatic, Fixed, Percent };

} // namespace

ColorChooser SetColorChooser(ColorChooser chooser)
{
    // The old chooser is moved out before the new one is installed; an empty std::function makes
    // ChooseColor fall back to the dialog.
    ColorChooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

std::optional<QColor> ChooseColor(QWidget *parent, const QColor &initial)
{
    if (const ColorChooser &chooser = installedChooser())
        return chooser(parent, initial);
    // An invalid initial colour starts the dialog at black; on cancel QColorDialog returns an
    // invalid colour, mapped to nullopt.
    const QColor color = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::black), parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

// --- colour button ------------------------------------------------------------

OvColorButton::OvColorButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    // Keeps Enter in a dialog from triggering this button and opening the chooser.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &OvColorButton::choose);
    setColor(QColor(Qt::black));
}

OvColorButton::~OvColorButton() = default;

void OvColorButton::setColor(const QColor &color)
{
    m_color = color;
    // setColor resets m_chosen, which is why choose() sets it only after calling setColor.
    m_chosen = false;
    // 16×16 swatch, transparent for an invalid colour, outlined in the window-text colour; the
    // rectangle spans 0..15 so it stays inside the pixmap.
    QPixmap swatch(16, 16);
    swatch.fill(color.isValid() ? color : QColor(Qt::transparent));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(0, 0, 15, 15);
    painter.end();
    setIcon(QIcon(swatch));
}

void OvColorButton::choose()
{
    const std::optional<QColor> color = ChooseColor(window(), m_color);
    if (!color)
        return;
    setColor(*color);
    m_chosen = true;
    emit colorChosen(*color);
}

// --- table width --------------------------------------------------------------

OvTableWidthEdit::OvTableWidthEdit(QWidget *parent)
    : QWidget(parent)
{
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cmbWidthMode"));
    m_mode->addItems({ GetText(2769), GetText(2770), GetText(2771) });
    m_value = new QSpinBox(this);
    m_value->setObjectName(QStringLiteral("dfWidth"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mode);
    layout->addWidget(m_value);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &OvTableWidthEdit::modeChanged);
    // Called once so the value box starts in the state of the first mode, automatic, which
    // disables it.
    modeChanged();
}

OvTableWidthEdit::~OvTableWidthEdit() = default;

void OvTableWidthEdit::modeChanged()
{
    switch (m_mode->currentIndex()) {
    case Fixed:
        m_value->setRange(1, kMaxTableWidthPixels);
        m_value->setEnabled(true);
        break;
    case Percent:
        m_value->setRange(1, 100);
        m_value->setEnabled(true);
        break;
    default:
        m_value->setEnabled(false);
        break;
    }
}

int OvTableWidthEdit::bestWidth() const
{
    switch (m_mode->currentIndex()) {
    case Fixed:
        return m_value->value();
    case Percent:
        // Percent is returned negated: 50% gives -50, and setBestWidth(-50) selects Percent and
        // shows 50.
        return -m_value->value();
    default:
        return 0;
    }
}

void OvTableWidthEdit::setBestWidth(int bestWidth)
{
    if (bestWidth > 0) {
        m_mode->setCurrentIndex(Fixed);
        m_value->setValue(bestWidth);
    } else if (bestWidth < 0) {
        m_mode->setCurrentIndex(Percent);
        m_value->setValue(-bestWidth);
    } else {
        m_mode->setCurrentIndex(Automatic);
        // In automatic mode the value is set to 100 in range 1..100, so switching to percent
        // starts at full width.
        m_value->setRange(1, 100);
        m_value->setValue(100);
    }
    // setCurrentIndex signals only when the index changes; calling modeChanged here applies the
    // range and enabled state either way.
    modeChanged();
}

} // namespace ov
