#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

namespace ov {

// A colour as our files store it: red in the lowest byte, then green, then
// blue. A value whose high byte is 0xFF names a system colour by its index
// (low byte) and is resolved to RGB only when drawn or written as text.
using ColorValue = quint32;

// The indices of the system colours (the classic desktop colour scheme).
namespace SysColor {
enum Index : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};
} // namespace SysColor

constexpr ColorValue kSystemColorFlag = 0xFF000000u;

constexpr ColorValue SystemColor(int index)
{
    return kSystemColorFlag | (static_cast<quint32>(index) & 0xFFu);
}
constexpr bool IsSystemColor(ColorValue c)
{
    return (c & 0xFF000000u) == kSystemColorFlag;
}
constexpr int SystemColorIndex(ColorValue c)
{
    return static_cast<int>(c & 0xFFu);
}
constexpr ColorValue RgbColor(int red, int green, int blue)
{
    return (static_cast<quint32>(red) & 0xFFu) | (static_cast<quint32>(green) & 0xFFu) << 8
        | (static_cast<quint32>(blue) & 0xFFu) << 16;
}
constexpr int RedOf(ColorValue c)
{
    return static_cast<int>(c & 0xFFu);
}
constexpr int GreenOf(ColorValue c)
{
    return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int BlueOf(ColorValue c)
{
    return static_cast<int>((c >> 16) & 0xFFu);
}

constexpr ColorValue kColorBlack = 0x000000u;
constexpr ColorValue kColorWhite = 0xFFFFFFu;
constexpr ColorValue kColorWindow = SystemColor(SysColor::Window);
constexpr ColorValue kColorWindowText = SystemColor(SysColor::WindowText);
constexpr ColorValue kColorGrayText = SystemColor(SysColor::GrayText);
constexpr ColorValue kColorButtonFace = SystemColor(SysColor::ButtonFace);
constexpr ColorValue kColorHighlight = SystemColor(SysColor::Highlight);
constexpr ColorValue kColorInfoBackground = SystemColor(SysColor::InfoBackground);

// The RGB value a system colour currently stands for: from the application
// palette when a QGuiApplication runs, else from the default desktop scheme.
// An unknown index gives black. Any other value is returned unchanged.
ColorValue ResolveColor(ColorValue c);

// The resolved colour, opaque.
QColor ToQColor(ColorValue c);
// Alpha is dropped; an invalid QColor gives black.
ColorValue FromQColor(const QColor &color);

// Configuration text: "RRGGBB" upper-case, of the resolved colour.
QString EncodeColorText(ColorValue c);
// Exactly six hexadecimal digits, any case, blanks around ignored; anything
// else gives black.
ColorValue DecodeColorText(QStringView text);

// Organiser text: "$" and the resolved value as 8 upper-case hexadecimal
// digits, red in the lowest byte (pure red is "$000000FF").
QString EncodeOrgColor(ColorValue c);
// A 32-bit integer: hexadecimal after a leading "$" (up to 8 digits), else
// decimal from -2147483648 to 4294967295 (a negative number stands for its
// 32-bit pattern, the way signed colour values hold system colours). Blanks
// around are ignored. Nothing when the text is missing or unreadable; the
// caller picks its default.
std::optional<ColorValue> DecodeOrgColor(QStringView text);

} // namespace ov
