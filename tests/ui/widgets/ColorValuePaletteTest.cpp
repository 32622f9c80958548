/*
 * Checks that system colour values are resolved through the running application's palette, both
 * directly and in their text and QColor forms, while plain RGB values and unknown system indices
 * ignore the palette. The fixture installs a palette with distinct values and puts the saved
 * palette back in TearDown, so later tests see the original.
 */
#include "core/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// With a GUI application running, system colours follow its palette.
class ColorValuePalette : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = QGuiApplication::palette();
        QPalette p = m_saved;
        // Each role gets different values, so any mix-up between roles shows up in the expected
        // results.
        p.setColor(QPalette::Text, QColor(1, 2, 3));
        p.setColor(QPalette::Base, QColor(4, 5, 6));
        p.setColor(QPalette::Button, QColor(7, 8, 9));
        p.setColor(QPalette::Highlight, QColor(10, 11, 12));
        p.setColor(QPalette::ToolTipBase, QColor(13, 14, 15));
        // The grey-text colour is taken from the disabled Text colour, not from the active one.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
        QGuiApplication::setPalette(p);
    }
    void TearDown() override { QGuiApplication::setPalette(m_saved); }

    QPalette m_saved;
};

TEST_F(ColorValuePalette, systemColoursComeFromTheApplicationPalette)
{
    EXPECT_EQ(ResolveColor(kColorWindowText), RgbColor(1, 2, 3));
    EXPECT_EQ(ResolveColor(kColorWindow), RgbColor(4, 5, 6));
    EXPECT_EQ(ResolveColor(kColorButtonFace), RgbColor(7, 8, 9));
    EXPECT_EQ(ResolveColor(kColorHighlight), RgbColor(10, 11, 12));
    EXPECT_EQ(ResolveColor(kColorInfoBackground), RgbColor(13, 14, 15));
    EXPECT_EQ(ResolveColor(kColorGrayText), RgbColor(16, 17, 18));
    // The organiser form writes RGB(1, 2, 3) as a zero byte followed by blue, green and red,
    // whereas EncodeColorText gives red, green and blue.
    EXPECT_EQ(EncodeOrgColor(kColorWindowText), QStringLiteral("$00030201"));
    EXPECT_EQ(EncodeColorText(kColorWindow), QStringLiteral("040506"));
    EXPECT_EQ(ToQColor(kColorHighlight), QColor(10, 11, 12));
}

TEST_F(ColorValuePalette, unknownIndicesAndRgbValuesIgnoreThePalette)
{
    // Index 200 matches no system colour, so it resolves to black.
    EXPECT_EQ(ResolveColor(SystemColor(200)), kColorBlack);
    EXPECT_EQ(ResolveColor(RgbColor(9, 9, 9)), RgbColor(9, 9, 9));
}

} // namespace
