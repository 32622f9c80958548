#pragma once

#include "documents/richtext/RichTextFormatting.h"

#include <QDialog>
#include <array>

class QComboBox;
class QDoubleSpinBox;

namespace ov {

// The paragraph dialog of text notes (title text 2523): alignment
// (`cmbAlignment`), the left, right and first-line indents (`dfLeftIndent`,
// `dfRightIndent`, `dfFirstLineIndent`, in centimetres or inches as the
// ruler shows them), the spacing before and after in points
// (`dfSpaceBefore`, `dfSpaceAfter`) and the line spacing (`cmbLineSpacing`
// with its value `dfLineSpacing`). OK with values ParagraphSettingsValid
// refuses shows text 2751 and keeps the dialog open.
class TdlgParagraph : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgParagraph)

public:
    TdlgParagraph(bool inch, QWidget *parent = nullptr);
    ~TdlgParagraph() override;

    void setSettings(const ParagraphSettings &settings);
    ParagraphSettings settings() const;

    void accept() override;

private:
    void lineSpacingChanged();
    QDoubleSpinBox *lengthBox(const char *name, double minimum);

    bool m_inch = false;
    // What setSettings() gave and how the boxes showed it: a value left as
    // shown is returned exactly, not as rounded by the box.
    ParagraphSettings m_given;
    std::array<double, 5> m_shown {};
    QComboBox *m_alignment = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QDoubleSpinBox *m_firstLine = nullptr;
    QDoubleSpinBox *m_before = nullptr;
    QDoubleSpinBox *m_after = nullptr;
    QComboBox *m_lineSpacing = nullptr;
    QDoubleSpinBox *m_lineSpacingValue = nullptr;
};

} // namespace ov
