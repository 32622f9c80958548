#pragma once

#include "core/ColorValue.h"

#include <QComboBox>
#include <functional>
#include <optional>

namespace ov {

// A colour picker with a default entry: a drop-down list of the default
// colour, the sixteen basic colours and "Custom...", which asks for any
// colour. The chosen colour is a ColorValue; the default entry gives the
// default colour exactly as set (a system colour stays one).
class ColorPicker : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorPicker)

public:
    explicit ColorPicker(QWidget *parent = nullptr);

    void setDefaultColor(ColorValue color);
    ColorValue defaultColor() const { return m_default; }
    // Selects the colour; the default entry when it is the default colour,
    // else a basic colour's entry or a custom entry added for it.
    void setColor(ColorValue color);
    ColorValue color() const;
    bool isDefault() const { return currentIndex() == 0; }

    // Asks for a custom colour (the platform's colour dialog unless a test
    // replaces it); nothing when cancelled.
    using CustomAsker = std::function<std::optional<ColorValue>(QWidget *parent, ColorValue current)>;
    void setCustomAsker(CustomAsker asker) { m_askCustom = std::move(asker); }

signals:
    void colorChanged(ov::ColorValue color);

private:
    void addColorItem(int at, const QString &text, ColorValue color);
    void onActivated(int index);
    int customIndex() const { return count() - 1; }

    ColorValue m_default = kColorWindowText;
    int m_lastIndex = 0;
    CustomAsker m_askCustom;
};

} // namespace ov
