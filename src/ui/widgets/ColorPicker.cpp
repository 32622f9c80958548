/*
 * Builds a drop-down in which each entry carries a colour in an item data role. Entry 0 holds the
 * default colour, then come the sixteen basic colours, then any custom colours added by setColor,
 * and "Custom..." is always last with no colour data. color() reads the current entry's data, and
 * setColor finds an entry for a colour or inserts one. onActivated turns a pick of "Custom..."
 * into a call to the replaceable asker, followed by setColor. m_lastIndex follows the last entry
 * that has a colour, so a cancelled custom pick can return to it.
 */
#include "ui/widgets/ColorPicker.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace ov {

namespace {

// The role that holds an entry's colour as a quint32. "Custom..." has no value in it, and color()
// relies on that.
constexpr int kColorRole = Qt::UserRole + 1;

struct BasicColor
{
    const char *name;
    ColorValue color;
};

// The sixteen colours of the classic palette.
constexpr BasicColor kBasicColors[] = {
    { "Black", RgbColor(0, 0, 0) },
    { "Maroon", RgbColor(128, 0, 0) },
    { "Green", RgbColor(0, 128, 0) },
    { "Olive", RgbColor(128, 128, 0) },
    { "Navy", RgbColor(0, 0, 128) },
    { "Purple", RgbColor(128, 0, 128) },
    { "Teal", RgbColor(0, 128, 128) },
    { "Gray", RgbColor(128, 128, 128) },
    { "Silver", RgbColor(192, 192, 192) },
    { "Red", RgbColor(255, 0, 0) },
    { "Lime", RgbColor(0, 255, 0) },
    { "Yellow", RgbColor(255, 255, 0) },
    { "Blue", RgbColor(0, 0, 255) },
    { "Fuchsia", RgbColor(255, 0, 255) },
    { "Aqua", RgbColor(0, 255, 255) },
    { "White", RgbColor(255, 255, 255) },
};

// An icon of the colour: a filled square with a grey outline, drawn on a transparent 16 by 16
// pixmap.
QIcon swatch(ColorValue color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(ToQColor(color));
    painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

} // namespace

ColorPicker::ColorPicker(QWidget *parent)
    : QComboBox(parent)
    , m_askCustom([](QWidget *owner, ColorValue current) -> std::optional<ColorValue> {
        const QColor chosen = QColorDialog::getColor(ToQColor(current), owner);
        if (!chosen.isValid())
            return std::nullopt;
        return FromQColor(chosen);
    })
{
    addColorItem(0, QStringLiteral("Default"), m_default);
    for (const BasicColor &basic : kBasicColors)
        addColorItem(count(), QLatin1String(basic.name), basic.color);
    addItem(QStringLiteral("Custom..."));
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &ColorPicker::onActivated);
    // "Custom..." is skipped here, because color() would report the default colour for it and
    // onActivated moves away from it at once.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != customIndex())
            emit colorChanged(color());
    });
}

void ColorPicker::addColorItem(int at, const QString &text, ColorValue color)
{
    insertItem(at, swatch(color), text);
    setItemData(at, QVariant::fromValue(quint32(color)), kColorRole);
}

void ColorPicker::setDefaultColor(ColorValue color)
{
    m_default = color;
    setItemIcon(0, swatch(color));
    setItemData(0, QVariant::fromValue(quint32(color)), kColorRole);
}

ColorValue ColorPicker::color() const
{
    const QVariant value = itemData(currentIndex(), kColorRole);
    // Only "Custom..." lacks the role, so while it is current the picker reads as the default
    // colour.
    return value.isValid() ? ColorValue(value.toUInt()) : m_default;
}

void ColorPicker::setColor(ColorValue color)
{
    if (color == m_default) {
        setCurrentIndex(0);
        m_lastIndex = 0;
        return;
    }
    // Equal colours are found by what they show: a system colour matches
    // the basic colour it currently stands for.
    const ColorValue shown = ResolveColor(color);
    // Entries 1 up to the one before "Custom..." are the basic colours and any custom colours
    // added earlier, so a colour picked twice reuses its entry.
    for (int i = 1; i < customIndex(); ++i) {
        if (ResolveColor(ColorValue(itemData(i, kColorRole).toUInt())) == shown) {
            setCurrentIndex(i);
            m_lastIndex = i;
            return;
        }
    }
    // A new colour goes in just before "Custom...". With the sixteen basic colours and nothing
    // added, it lands at 17 and "Custom..." moves to 18.
    const int at = customIndex();
    addColorItem(at, EncodeColorText(color), color);
    setCurrentIndex(at);
    m_lastIndex = at;
}

void ColorPicker::onActivated(int index)
{
    if (index != customIndex()) {
        m_lastIndex = index;
        return;
    }
    // Back to the previous entry first: cancelling leaves it chosen.
    const ColorValue previous = ColorValue(itemData(m_lastIndex, kColorRole).toUInt());
    setCurrentIndex(m_lastIndex);
    if (const std::optional<ColorValue> chosen = m_askCustom(window(), previous))
        setColor(*chosen);
}

} // namespace ov
