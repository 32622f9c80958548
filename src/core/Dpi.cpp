/*
 * Converts pixel sizes designed for 96 DPI to a screen's DPI, with fixed steps for the standard
 * icon sizes.
 */
#include "core/Dpi.h"

#include <cmath>

namespace ov {

int ScaleForDpi(int pixels, int dpi)
{
    if (dpi <= 0)
        return pixels;
    // For example, 16 pixels at 120 DPI give 16*120/96 = 20; halves round away from zero.
    return static_cast<int>(std::lround(static_cast<double>(pixels) * dpi / 96.0));
}

int IconSizeForDpi(int basePixels, int dpi)
{
    struct Step
    {
        int base, at144, at192;
    };
    static constexpr Step steps[] = { { 16, 24, 32 }, { 24, 32, 48 }, { 32, 48, 64 } };
    for (const Step &s : steps) {
        if (s.base != basePixels)
            continue;
        if (dpi >= 192)
            return s.at192;
        if (dpi >= 144)
            return s.at144;
        return s.base;
    }
    return ScaleForDpi(basePixels, dpi);
}

} // namespace ov
