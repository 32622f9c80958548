#pragma once

namespace ov {

// Pixel sizes are designed for 96 DPI and scaled to the screen's DPI.
int ScaleForDpi(int pixels, int dpi);

// Icon sets follow the screen DPI in steps: a 16-pixel icon becomes 24 from
// 144 DPI and 32 from 192 DPI; 24 becomes 32 and 48; 32 becomes 48 and 64.
// Other sizes are scaled like any pixel size.
int IconSizeForDpi(int basePixels, int dpi);

} // namespace ov
