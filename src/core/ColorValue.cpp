#include "core/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>
#include <limits>

namespace ov {

namespace {

// Default desktop colours by system colour index (as RGB values, red in the
// lowest byte); used when no GUI application gives us a palette.
constexpr ColorValue kDefaultSystemColors[31] = {
    RgbColor(200, 200, 200), // scroll bar
    RgbColor(0, 0, 0), // desktop background
    RgbColor(153, 180, 209), // active caption
    RgbColor(191, 205, 219), // inactive caption
    RgbColor(240, 240, 240), // menu
    RgbColor(255, 255, 255), // window
    RgbColor(100, 100, 100), // window frame
    RgbColor(0, 0, 0), // menu text
    RgbColor(0, 0, 0), // window text
    RgbColor(0, 0, 0), // caption text
    RgbColor(180, 180, 180), // active border
    RgbColor(244, 247, 252), // inactive border
    RgbColor(171, 171, 171), // application workspace
    RgbColor(0, 120, 215), // highlight
    RgbColor(255, 255, 255), // highlight text
    RgbColor(240, 240, 240), // button face
    RgbColor(160, 160, 160), // button shadow
    RgbColor(109, 109, 109), // grey text
    RgbColor(0, 0, 0), // button text
    RgbColor(0, 0, 0), // inactive caption text
    RgbColor(255, 255, 255), // button highlight
    RgbColor(105, 105, 105), // 3-D dark shadow
    RgbColor(227, 227, 227), // 3-D light
    RgbColor(0, 0, 0), // tooltip text
    RgbColor(255, 255, 225), // tooltip background
    RgbColor(0, 0, 0), // (unused index)
    RgbColor(0, 102, 204), // hot-tracked item
    RgbColor(185, 209, 234), // gradient of the active caption
    RgbColor(215, 228, 242), // gradient of the inactive caption
    RgbColor(0, 120, 215), // menu highlight
    RgbColor(240, 240, 240), // menu bar
};

struct PaletteSource
{
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::NoRole; // NoRole: the desktop has no role; use the table
};

// The palette role that plays the part of each system colour.
constexpr PaletteSource kPaletteSources[31] = {
    { QPalette::Active, QPalette::Button }, // scroll bar
    { QPalette::Active, QPalette::NoRole }, // desktop background
    { QPalette::Active, QPalette::Highlight }, // active caption
    { QPalette::Inactive, QPalette::Highlight }, // inactive caption
    { QPalette::Active, QPalette::Window }, // menu
    { QPalette::Active, QPalette::Base }, // window
    { QPalette::Active, QPalette::Shadow }, // window frame
    { QPalette::Active, QPalette::WindowText }, // menu text
    { QPalette::Active, QPalette::Text }, // window text
    { QPalette::Active, QPalette::HighlightedText }, // caption text
    { QPalette::Active, QPalette::Button }, // active border
    { QPalette::Active, QPalette::Window }, // inactive border
    { QPalette::Active, QPalette::Mid }, // application workspace
    { QPalette::Active, QPalette::Highlight }, // highlight
    { QPalette::Active, QPalette::HighlightedText }, // highlight text
    { QPalette::Active, QPalette::Button }, // button face
    { QPalette::Active, QPalette::Dark }, // button shadow
    { QPalette::Disabled, QPalette::Text }, // grey text
    { QPalette::Active, QPalette::ButtonText }, // button text
    { QPalette::Inactive, QPalette::HighlightedText }, // inactive caption text
    { QPalette::Active, QPalette::Light }, // button highlight
    { QPalette::Active, QPalette::Shadow }, // 3-D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 3-D light
    { QPalette::Active, QPalette::ToolTipText }, // tooltip text
    { QPalette::Active, QPalette::ToolTipBase }, // tooltip background
    { QPalette::Active, QPalette::NoRole }, // (unused index)
    { QPalette::Active, QPalette::Link }, // hot-tracked item
    { QPalette::Active, QPalette::Highlight }, // gradient of the active caption
    { QPalette::Inactive, QPalette::Highlight }, // gradient of the inactive caption
    { QPalette::Active, QPalette::Highlight }, // menu highlight
    { QPalette::Active, QPalette::Window }, // menu bar
};

constexpr int kSystemColorCount = 31;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString hex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ColorValue ResolveColor(ColorValue c)
{
    if (!IsSystemColor(c))
        return c;
    const int index = SystemColorIndex(c);
    if (index >= kSystemColorCount)
        return kColorBlack;
    const PaletteSource source = kPaletteSources[index];
    if (source.role != QPalette::NoRole && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return FromQColor(QGuiApplication::palette().color(source.group, source.role));
    return kDefaultSystemColors[index];
}

QColor ToQColor(ColorValue c)
{
    const ColorValue rgb = ResolveColor(c);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

ColorValue FromQColor(const QColor &color)
{
    if (!color.isValid())
        return kColorBlack;
    const QColor rgb = color.toRgb();
    return RgbColor(rgb.red(), rgb.green(), rgb.blue());
}

QString EncodeColorText(ColorValue c)
{
    const ColorValue rgb = ResolveColor(c);
    return hex(static_cast<quint32>(RedOf(rgb)), 2) + hex(static_cast<quint32>(GreenOf(rgb)), 2)
        + hex(static_cast<quint32>(BlueOf(rgb)), 2);
}

ColorValue DecodeColorText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.size() != 6)
        return kColorBlack;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(t[2 * i]);
        const int low = hexDigit(t[2 * i + 1]);
        if (high < 0 || low < 0)
            return kColorBlack;
        channels[i] = high * 16 + low;
    }
    return RgbColor(channels[0], channels[1], channels[2]);
}

QString EncodeOrgColor(ColorValue c)
{
    return QLatin1Char('$') + hex(ResolveColor(c), 8);
}

std::optional<ColorValue> DecodeOrgColor(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.startsWith(QLatin1Char('$'))) {
        const QStringView digits = t.mid(1);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        quint32 value = 0;
        for (const QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value << 4 | static_cast<quint32>(d);
        }
        return value;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<ColorValue>(value);
}

} // namespace ov
