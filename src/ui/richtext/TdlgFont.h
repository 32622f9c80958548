#pragma once

#include "documents/richtext/RichTextFormatting.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

namespace ov {

class OvColorButton;

// The font dialog of text notes (title text 2158): the font (`cmbFontName`),
// its size (`cmbFontSize`, the font box's sizes, typed values accepted),
// bold, italic, underline and strike-out (`cbBold`, `cbItalic`,
// `cbUnderline`, `cbStrikeout`), the colour (`pbColor`) and a preview
// (`lblPreview`). OK with no font or a size outside 1 to 1638 shows text
// 2733 and keeps the dialog open.
class TdlgFont : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgFont)

public:
    explicit TdlgFont(QWidget *parent = nullptr);
    ~TdlgFont() override;

    void setChoice(const FontChoice &choice);
    // The colour is left invalid unless one was chosen or given.
    FontChoice choice() const;

    void accept() override;

private:
    void updatePreview();

    QFontComboBox *m_family = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    OvColorButton *m_color = nullptr;
    QLabel *m_preview = nullptr;
    bool m_colorGiven = false;
};

} // namespace ov
