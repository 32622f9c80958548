#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;

namespace ov {

class OvColorButton;

// The paragraph border-and-background dialog of text notes (title text
// 2524): a background colour (`cbBackground` on or off, `pbBackground` the
// colour). Notes keep no borders around paragraphs; the dialog says so
// (`lblBorders`, text 2763) instead of offering what would be lost.
class TdlgParagraphBackground : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgParagraphBackground)

public:
    explicit TdlgParagraphBackground(QWidget *parent = nullptr);
    ~TdlgParagraphBackground() override;

    // Invalid: no background.
    void setBackground(const QColor &color);
    QColor background() const;

private:
    QCheckBox *m_enabled = nullptr;
    OvColorButton *m_color = nullptr;
};

} // namespace ov
