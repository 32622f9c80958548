/*
 * Checks that the colour combo box reports its default colour while the default entry is chosen,
 * labels basic colours by name, adds an entry of its own for a colour that matches no basic one,
 * and for the custom entry asks through a replaceable asker, keeping the old colour when the asker
 * returns nothing.
 */
#include "ui/widgets/ColorPicker.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ov;

TEST(ColorPickerTest, theDefaultEntryGivesTheDefaultColourAndOthersTheirOwn)
{
    ColorPicker picker;
    picker.setDefaultColor(kColorWindowText);
    EXPECT_TRUE(picker.isDefault());
    EXPECT_EQ(picker.color(), kColorWindowText);

    picker.setColor(RgbColor(255, 0, 0));
    EXPECT_FALSE(picker.isDefault());
    EXPECT_EQ(picker.currentText(), QStringLiteral("Red"));
    EXPECT_EQ(picker.color(), RgbColor(255, 0, 0));
    // A colour of no basic entry gets one of its own.
    const int entries = picker.count();
    // Adds one entry labelled with the colour's hex digits, 0x12, 0x34, 0x56 becoming "123456".
    picker.setColor(RgbColor(0x12, 0x34, 0x56));
    EXPECT_EQ(picker.count(), entries + 1);
    EXPECT_EQ(picker.currentText(), QStringLiteral("123456"));
    EXPECT_EQ(picker.color(), RgbColor(0x12, 0x34, 0x56));
    picker.setColor(kColorWindowText);
    EXPECT_TRUE(picker.isDefault());
}

TEST(ColorPickerTest, customAsksForAColourAndCancellingKeepsThePreviousOne)
{
    ColorPicker picker;
    picker.setColor(RgbColor(0, 0, 255));
    std::optional<ColorValue> answer;
    ColorValue offered = 0;
    // The asker receives the current colour; an empty optional counts as cancelling.
    picker.setCustomAsker([&](QWidget *, ColorValue current) {
        offered = current;
        return answer;
    });
    QSignalSpy changed(&picker, &ColorPicker::colorChanged);
    // The custom entry is the last one.
    const int custom = picker.count() - 1;

    picker.setCurrentIndex(custom);
    // Setting the index alone does not emit activated, since Qt emits it only for user picks, so
    // the test emits it itself.
    emit picker.activated(custom);
    EXPECT_EQ(offered, RgbColor(0, 0, 255));
    EXPECT_EQ(picker.color(), RgbColor(0, 0, 255));

    answer = RgbColor(1, 2, 3);
    picker.setCurrentIndex(custom);
    emit picker.activated(custom);
    EXPECT_EQ(picker.color(), RgbColor(1, 2, 3));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).value<ColorValue>(), RgbColor(1, 2, 3));
}
