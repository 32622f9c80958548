/*
 * Two dialogs for text-note tables. TdlgInsertTable asks for the rows, columns and width of a new
 * table. TdlgTableProperties edits an existing table's border, padding, spacing, width, background
 * and alignment. Each dialog copies a settings struct into its widgets through a setter and builds
 * a fresh struct from them through a getter. The constructors load defaults, so a dialog shown
 * without a setter call still holds usable values. The properties dialog also keeps the struct it
 * was given in m_given, so that properties() can return untouched lengths unrounded and leave an
 * unset border colour unset.
 */
#include "ui/richtext/TdlgInsertTable.h"

#include "ui/widgets/DialogButtons.h"
#include "ui/richtext/EditDialogParts.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ov {

namespace {


// Indices follow the alignment combo's items (texts 2258, 2260, 2259: left, centre, right).
// setProperties and properties() both index this table, so the two orders must stay the same.
const Qt::Alignment kAlignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };

// Counts start at 1, so neither rows nor columns can be set to zero.
QSpinBox *countBox(const char *name, int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(1, maximum);
    return box;
}

// One decimal. A given length with more decimals is held rounded by the box, and properties()
// restores the given value when the box is left at that rounded value.
QDoubleSpinBox *lengthBox(const char *name, double maximum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    box->setDecimals(1);
    return box;
}

} // namespace

// --- insert table ---------------------------------------------------------------

TdlgInsertTable::TdlgInsertTable(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgInsertTable"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2270));
    m_rows = countBox("dfRows", kMaxNewTableRows, this);
    m_columns = countBox("dfCols", kMaxNewTableColumns, this);
    m_width = new OvTableWidthEdit(this);
    auto *form = new QFormLayout;
    form->addRow(GetText(2766), m_rows);
    form->addRow(GetText(2767), m_columns);
    form->addRow(GetText(2768), m_width);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Loads the values a default-constructed NewTableSettings carries.
    setValues(NewTableSettings());
}

TdlgInsertTable::~TdlgInsertTable() = default;

void TdlgInsertTable::setValues(const NewTableSettings &values)
{
    m_rows->setValue(values.rows);
    m_columns->setValue(values.columns);
    m_width->setBestWidth(values.bestWidth);
}

NewTableSettings TdlgInsertTable::values() const
{
    // The braces fill NewTableSettings in member order, so this order must match its declaration:
    // rows, columns, best width.
    return { m_rows->value(), m_columns->value(), m_width->bestWidth() };
}

// --- table properties -------------------------------------------------------------

class TdlgTableProperties::Controls
{
public:
    // The widgets are created as children of the dialog, so Qt deletes them. The unique_ptr owns
    // only this struct of pointers, which keeps these widget types out of the header.
    QDoubleSpinBox *border = nullptr;
    OvColorButton *borderColor = nullptr;
    QDoubleSpinBox *padding = nullptr;
    QDoubleSpinBox *spacing = nullptr;
    OvTableWidthEdit *width = nullptr;
    QCheckBox *hasBackground = nullptr;
    OvColorButton *background = nullptr;
    QComboBox *alignment = nullptr;
};

TdlgTableProperties::TdlgTableProperties(QWidget *parent)
    : QDialog(parent)
    , m_controls(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("TdlgTableProperties"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2271));
    Controls &c = *m_controls;
    c.border = lengthBox("dfBorderWidth", kMaxTableBorder, this);
    c.borderColor = new OvColorButton(GetText(2227), this);
    c.borderColor->setObjectName(QStringLiteral("pbBorderColor"));
    c.padding = lengthBox("dfCellPadding", kMaxCellPadding, this);
    c.spacing = lengthBox("dfCellSpacing", kMaxCellSpacing, this);
    c.width = new OvTableWidthEdit(this);
    c.hasBackground = new QCheckBox(GetText(2157), this);
    c.hasBackground->setObjectName(QStringLiteral("cbBackground"));
    c.background = new OvColorButton(GetText(2227), this);
    c.background->setObjectName(QStringLiteral("pbBackground"));
    // A picked colour turns the background on; otherwise properties() would return no background
    // and drop the pick.
    connect(c.background, &OvColorButton::colorChosen, this,
        [this] { m_controls->hasBackground->setChecked(true); });
    auto *backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(c.hasBackground);
    backgroundRow->addWidget(c.background);
    c.alignment = new QComboBox(this);
    c.alignment->setObjectName(QStringLiteral("cmbAlignment"));
    // Item order must match kAlignments.
    c.alignment->addItems({ GetText(2258), GetText(2260), GetText(2259) });

    auto *form = new QFormLayout;
    form->addRow(GetText(2772), c.border);
    form->addRow(GetText(2773), c.borderColor);
    form->addRow(GetText(2774), c.padding);
    form->addRow(GetText(2775), c.spacing);
    form->addRow(GetText(2768), c.width);
    // A row given as a layout spans both form columns, so the checkbox and colour button sit
    // together without a label.
    form->addRow(backgroundRow);
    form->addRow(GetText(2734), c.alignment);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, OkButtonStyle::Bold));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Loads defaults, which also sets m_given.
    setProperties(DefaultTableProperties());
}

TdlgTableProperties::~TdlgTableProperties() = default;

void TdlgTableProperties::setProperties(const TableProperties &p)
{
    m_given = p;
    Controls &c = *m_controls;
    c.border->setValue(p.borderWidth);
    // A table with no border colour shows kDefaultTableBorderColor, while m_given keeps the
    // invalid colour for properties() to return.
    c.borderColor->setColor(p.borderColor.isValid() ? p.borderColor : kDefaultTableBorderColor);
    c.padding->setValue(p.cellPadding);
    c.spacing->setValue(p.cellSpacing);
    c.width->setBestWidth(p.bestWidth);
    // The checkbox follows whether a background colour exists. White is only a placeholder in the
    // button while no background is set.
    c.hasBackground->setChecked(p.background.isValid());
    c.background->setColor(p.background.isValid() ? p.background : QColor(Qt::white));
    // Only the horizontal bits are compared, so an alignment that also carries vertical flags
    // still matches. If none of the three matches, the combo keeps the index it already had.
    for (int i = 0; i < 3; ++i) {
        if (kAlignments[i] == (p.alignment & Qt::AlignHorizontal_Mask))
            c.alignment->setCurrentIndex(i);
    }
}

TableProperties TdlgTableProperties::properties() const
{
    const Controls &c = *m_controls;
    TableProperties p;
    p.borderWidth = c.border->value();
    // A table that names no border colour keeps none until one is chosen.
    p.borderColor = c.borderColor->chosen() ? c.borderColor->color() : m_given.borderColor;
    p.cellPadding = c.padding->value();
    p.cellSpacing = c.spacing->value();
    p.bestWidth = c.width->bestWidth();
    p.background = c.hasBackground->isChecked() ? c.background->color() : QColor();
    // The clamp maps an index of -1 (no current item) to left.
    p.alignment = kAlignments[std::clamp(c.alignment->currentIndex(), 0, 2)];
    // Values the boxes could only show rounded stay as they were.
    if (c.border->value() == QString::number(m_given.borderWidth, 'f', 1).toDouble())
        p.borderWidth = m_given.borderWidth;
    // Same check as for the border. For example, a given padding of 1.26 shows as 1.3: a box still
    // at 1.3 returns 1.26, while 1.4 returns 1.4. Typing 1.3 back in also counts as untouched. The
    // test depends on QString::number rounding the same way the box does.
    if (c.padding->value() == QString::number(m_given.cellPadding, 'f', 1).toDouble())
        p.cellPadding = m_given.cellPadding;
    if (c.spacing->value() == QString::number(m_given.cellSpacing, 'f', 1).toDouble())
        p.cellSpacing = m_given.cellSpacing;
    return p;
}

} // namespace ov
