#pragma once

// Pieces shared by the editing dialogs of text notes: the colour chooser,
// a colour button and the table width editor (the OK/Cancel row is in
// DialogButtons.h).

#include <QColor>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QSpinBox;

namespace ov {

// Chooses a colour starting from `initial`; nothing when cancelled. The
// platform's colour dialog unless a test installed its own chooser (an
// empty one restores the dialog). Returns the previous chooser.
using ColorChooser = std::function<std::optional<QColor>(QWidget *parent, const QColor &initial)>;
ColorChooser SetColorChooser(ColorChooser chooser);
std::optional<QColor> ChooseColor(QWidget *parent, const QColor &initial);

// A button showing a colour; a click chooses another.
class OvColorButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvColorButton)

public:
    explicit OvColorButton(const QString &text, QWidget *parent = nullptr);
    ~OvColorButton() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Whether the user chose a colour since the last setColor().
    bool chosen() const { return m_chosen; }
    void choose();

signals:
    void colorChosen(const QColor &color);

private:
    QColor m_color;
    bool m_chosen = false;
};

// The width of a table as NewTableBestWidth keeps it: a mode box
// (`cmbWidthMode`: automatic, fixed pixels, percent) and a value
// (`dfWidth`).
class OvTableWidthEdit : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTableWidthEdit)

public:
    explicit OvTableWidthEdit(QWidget *parent = nullptr);
    ~OvTableWidthEdit() override;

    int bestWidth() const;
    void setBestWidth(int bestWidth);

private:
    void modeChanged();

    QComboBox *m_mode = nullptr;
    QSpinBox *m_value = nullptr;
};

} // namespace ov
