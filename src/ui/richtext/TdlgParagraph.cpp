/*
 * Edits a paragraph's alignment, indents, spacing before and after, and line spacing. Indents are
 * stored in pixels and shown in centimetres or inches through PixelsToLength and LengthToPixels.
 * Spacing is shown in points at 96/72 pixels per point. setSettings records both the given
 * settings and what each of the five length boxes ended up showing, so settings() can return an
 * untouched length exactly rather than in its rounded form. accept() checks the result with
 * ParagraphSettingsValid and keeps the dialog open when the check fails.
 */
#include "ui/richtext/TdlgParagraph.h"

#include "core/MessageBox.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ov {

namespace {

// 96 pixels and 72 points per inch, so a point is 1.333 pixels. For example, 12 pixels show as 9
// points.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Order matches the alignment combo's items (texts 2258, 2260, 2259, 2261). settings() clamps its
// index to 0..3 for this table.
const Qt::Alignment kAlignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify };

} // namespace

TdlgParagraph::TdlgParagraph(bool inch, QWidget *parent)
    : QDialog(parent)
    , m_inch(inch)
{
    setObjectName(QStringLiteral("TdlgParagraph"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2523));

    m_alignment = new QComboBox(this);
    m_alignment->setObjectName(QStringLiteral("cmbAlignment"));
    m_alignment->addItems({ GetText(2258), GetText(2260), GetText(2259), GetText(2261) });
    auto *top = new QFormLayout;
    top->addRow(GetText(2734), m_alignment);

    const QString unit = QStringLiteral(" (") + GetText(m_inch ? 2750 : 2749) + u')';
    auto *indents = new QGroupBox(GetText(2735), this);
    m_left = lengthBox("dfLeftIndent", 0);
    m_right = lengthBox("dfRightIndent", 0);
    // The first-line indent may go as far below zero as the largest allowed length, for a line
    // that starts left of the others. The left and right indents start at 0.
    m_firstLine = lengthBox("dfFirstLineIndent", -PixelsToLength(kMaxParagraphLength, m_inch));
    auto *indentForm = new QFormLayout(indents);
    indentForm->addRow(GetText(2736) + unit, m_left);
    indentForm->addRow(GetText(2737) + unit, m_right);
    indentForm->addRow(GetText(2738) + unit, m_firstLine);

    auto *spacing = new QGroupBox(GetText(2739), this);
    m_before = new QDoubleSpinBox(spacing);
    m_before->setObjectName(QStringLiteral("dfSpaceBefore"));
    m_after = new QDoubleSpinBox(spacing);
    m_after->setObjectName(QStringLiteral("dfSpaceAfter"));
    for (QDoubleSpinBox *box : { m_before, m_after }) {
        // The limit is the pixel maximum expressed in points.
        box->setRange(0, kMaxParagraphLength / kPixelsPerPoint);
        box->setDecimals(1);
    }
    m_lineSpacing = new QComboBox(spacing);
    m_lineSpacing->setObjectName(QStringLiteral("cmbLineSpacing"));
    // The six items' indices are cast straight to LineSpacing, so texts 2743 to 2748 must follow
    // that enum's order.
    for (int text = 2743; text <= 2748; ++text)
        m_lineSpacing->addItem(GetText(text));
    m_lineSpacingValue = new QDoubleSpinBox(spacing);
    m_lineSpacingValue->setObjectName(QStringLiteral("dfLineSpacing"));
    m_lineSpacingValue->setDecimals(1);
    auto *spacingForm = new QFormLayout(spacing);
    spacingForm->addRow(GetText(2740), m_before);
    spacingForm->addRow(GetText(2741), m_after);
    spacingForm->addRow(GetText(2742), m_lineSpacing);
    spacingForm->addRow(QString(), m_lineSpacingValue);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(indents);
    layout->addWidget(spacing);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));
    connect(m_lineSpacing, &QComboBox::currentIndexChanged, this, &TdlgParagraph::lineSpacingChanged);
    // Sets up the value box for the combo's initial index, since no signal fires for it.
    lineSpacingChanged();
}

TdlgParagraph::~TdlgParagraph() = default;

QDoubleSpinBox *TdlgParagraph::lengthBox(const char *name, double minimum)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    // The step size follows the unit: 0.1 in inches, 0.25 in centimetres.
    box->setSingleStep(m_inch ? 0.1 : 0.25);
    box->setRange(minimum, PixelsToLength(kMaxParagraphLength, m_inch));
    return box;
}

void TdlgParagraph::lineSpacingChanged()
{
    switch (LineSpacing(m_lineSpacing->currentIndex())) {
    case LineSpacing::Proportional:
        m_lineSpacingValue->setRange(kMinProportionalSpacing, kMaxProportionalSpacing);
        m_lineSpacingValue->setEnabled(true);
        break;
    case LineSpacing::AtLeast:
    case LineSpacing::Exactly:
        m_lineSpacingValue->setRange(1, kMaxLineSpacingPoints);
        m_lineSpacingValue->setEnabled(true);
        break;
    // The other modes take no value. The box is disabled, and settings() then reports 100.
    default:
        m_lineSpacingValue->setEnabled(false);
        break;
    }
}

void TdlgParagraph::setSettings(const ParagraphSettings &s)
{
    for (int i = 0; i < 4; ++i) {
        if (kAlignments[i] == (s.alignment & Qt::AlignHorizontal_Mask))
            m_alignment->setCurrentIndex(i);
    }
    m_left->setValue(PixelsToLength(s.leftIndent, m_inch));
    m_right->setValue(PixelsToLength(s.rightIndent, m_inch));
    m_firstLine->setValue(PixelsToLength(s.firstLineIndent, m_inch));
    m_before->setValue(s.spaceBefore / kPixelsPerPoint);
    m_after->setValue(s.spaceAfter / kPixelsPerPoint);
    // setCurrentIndex emits a signal only when the index changes, so lineSpacingChanged is called
    // directly as well. It must run before setValue, or the value would be clamped to the previous
    // mode's range.
    m_lineSpacing->setCurrentIndex(int(s.lineSpacing));
    lineSpacingChanged();
    m_lineSpacingValue->setValue(s.lineSpacingValue);
    m_given = s;
    // These are read back from the boxes, so they hold the values as rounded to the boxes'
    // decimals.
    m_shown
        = { m_left->value(), m_right->value(), m_firstLine->value(), m_before->value(), m_after->value() };
}

ParagraphSettings TdlgParagraph::settings() const
{
    ParagraphSettings s;
    s.alignment = kAlignments[std::clamp(m_alignment->currentIndex(), 0, 3)];
    // Both sides of the comparison come from the same box, so the exact compare is reliable. A box
    // left at its loaded value returns the given value; any other value returns the freshly
    // converted one.
    const auto value = [this](const QDoubleSpinBox *box, size_t index, double given, double fresh) {
        return box->value() == m_shown[index] ? given : fresh;
    };
    s.leftIndent = value(m_left, 0, m_given.leftIndent, LengthToPixels(m_left->value(), m_inch));
    s.rightIndent = value(m_right, 1, m_given.rightIndent, LengthToPixels(m_right->value(), m_inch));
    s.firstLineIndent
        = value(m_firstLine, 2, m_given.firstLineIndent, LengthToPixels(m_firstLine->value(), m_inch));
    s.spaceBefore = value(m_before, 3, m_given.spaceBefore, m_before->value() * kPixelsPerPoint);
    s.spaceAfter = value(m_after, 4, m_given.spaceAfter, m_after->value() * kPixelsPerPoint);
    s.lineSpacing = LineSpacing(m_lineSpacing->currentIndex());
    // A disabled box means the mode takes no value, and 100 is reported in its place.
    s.lineSpacingValue = m_lineSpacingValue->isEnabled() ? m_lineSpacingValue->value() : 100;
    return s;
}

void TdlgParagraph::accept()
{
    // The whole result is validated together, so a refused combination keeps every field as typed.
    if (!ParagraphSettingsValid(settings())) {
        ShowMessage(MessageKind::Information, GetText(2751));
        return;
    }
    QDialog::accept();
}

} // namespace ov
