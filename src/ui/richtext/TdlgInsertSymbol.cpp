/*
 * Shows the printable characters of one of a fixed list of Unicode ranges in a grid, drawn in a
 * chosen font, and returns the one the user picks. A change of font or subset rebuilds the grid
 * through fillGrid, which also makes the first cell current. A change of current cell refreshes
 * the U+ code label. Each cell keeps its code point in Qt::UserRole, and the label, symbol() and
 * accept() all read it from the current item rather than from the cell's text. selectSymbol
 * searches the subsets in list order and switches the subset before it moves the current cell.
 */
#include "ui/richtext/TdlgInsertSymbol.h"

#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

// Cells per grid row. fillGrid and selectSymbol both map the character at index i to row i /
// kColumns and column i % kColumns, so they must use the same value.
constexpr int kColumns = 16;

} // namespace

// The subset combo box lists these entries in this order, and its current index picks the entry
// here. Inserting or reordering entries changes which range an index means. The first entry is the
// one shown when the dialog opens.
QList<SymbolSubset> SymbolSubsets()
{
    return {
        { "Latin-1 Supplement", 0x00A0, 0x00FF },
        { "Basic Latin", 0x0020, 0x007F },
        { "Latin Extended-A", 0x0100, 0x017F },
        { "Greek and Coptic", 0x0370, 0x03FF },
        { "Cyrillic", 0x0400, 0x04FF },
        { "General Punctuation", 0x2000, 0x206F },
        { "Currency Symbols", 0x20A0, 0x20CF },
        { "Letterlike Symbols", 0x2100, 0x214F },
        { "Number Forms", 0x2150, 0x218F },
        { "Arrows", 0x2190, 0x21FF },
        { "Mathematical Operators", 0x2200, 0x22FF },
        { "Box Drawing", 0x2500, 0x257F },
        { "Geometric Shapes", 0x25A0, 0x25FF },
        { "Miscellaneous Symbols", 0x2600, 0x26FF },
        { "Dingbats", 0x2700, 0x27BF },
    };
}

QList<char32_t> SymbolCharacters(const SymbolSubset &subset)
{
    QList<char32_t> characters;
    // Both bounds are inclusive. For example, Dingbats steps through 0x2700 to 0x27BF, which is
    // 192 codes before filtering.
    for (char32_t code = subset.first; code <= subset.last; ++code) {
        // Qt's Unicode data decides what is dropped: controls, unassigned code points and spaces
        // such as U+00A0 and U+2000. The number of cells per subset therefore follows the Unicode
        // version Qt carries.
        if (QChar::isPrint(code) && !QChar::isSpace(code)
            && QChar::category(code) != QChar::Other_NotAssigned)
            characters << code;
    }
    return characters;
}

TdlgInsertSymbol::TdlgInsertSymbol(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgInsertSymbol"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2253));

    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("cmbFontName"));
    m_subset = new QComboBox(this);
    m_subset->setObjectName(QStringLiteral("cmbSubset"));
    // The first addItem moves the index from -1 to 0. The connection to fillGrid is made only
    // below, so that first change cannot reach fillGrid before m_grid exists.
    for (const SymbolSubset &subset : SymbolSubsets())
        m_subset->addItem(QString::fromLatin1(subset.name));
    auto *form = new QFormLayout;
    form->addRow(GetText(2158), m_font);
    form->addRow(GetText(2764), m_subset);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdSymbols"));
    m_grid->setColumnCount(kColumns);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setDefaultSectionSize(28);
    m_grid->verticalHeader()->setDefaultSectionSize(28);
    // Cells are 28 pixels square. The minimum width fits kColumns cells plus 24 pixels of room,
    // and the minimum height shows eight rows (224 pixels).
    m_grid->setMinimumSize(28 * kColumns + 24, 28 * 8);

    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("lblCode"));
    auto *insert = new QPushButton(GetText(2054), this);
    insert->setObjectName(QStringLiteral("pbInsert"));
    // Enter triggers Insert. Close has autoDefault off, so focusing it does not take Enter away
    // from Insert.
    insert->setDefault(true);
    auto *close = new QPushButton(GetText(1010), this);
    close->setObjectName(QStringLiteral("pbClose"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_code);
    buttons->addStretch();
    buttons->addWidget(insert);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(m_font, &QFontComboBox::currentFontChanged, this, &TdlgInsertSymbol::fillGrid);
    connect(m_subset, &QComboBox::currentIndexChanged, this, &TdlgInsertSymbol::fillGrid);
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TdlgInsertSymbol::currentChanged);
    // A double click and Insert both go through the overridden accept(), which refuses when no
    // character is current.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TdlgInsertSymbol::accept);
    connect(insert, &QPushButton::clicked, this, &TdlgInsertSymbol::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // No signal fires for the initial font and subset, so the grid is filled once here.
    fillGrid();
}

TdlgInsertSymbol::~TdlgInsertSymbol() = default;

void TdlgInsertSymbol::fillGrid()
{
    const QList<SymbolSubset> subsets = SymbolSubsets();
    // currentIndex() is -1 when the combo has no current item; clamping it to 0 falls back to the
    // first subset.
    const SymbolSubset subset = subsets.value(std::max(0, m_subset->currentIndex()));
    const QList<char32_t> characters = SymbolCharacters(subset);
    QFont font = m_font->currentFont();
    font.setPointSize(14);
    m_grid->clear();
    // Rounds up. For example, 190 characters give (190 + 15) / 16 = 12 rows, and the last row has
    // 14 items and 2 empty cells.
    m_grid->setRowCount(int((characters.size() + kColumns - 1) / kColumns));
    for (qsizetype i = 0; i < characters.size(); ++i) {
        char32_t code = characters[i];
        // fromUcs4 gives two UTF-16 units for code points above U+FFFF. Every listed range lies
        // below that, so each cell text here is one unit.
        auto *item = new QTableWidgetItem(QString::fromUcs4(&code, 1));
        item->setData(Qt::UserRole, uint(code));
        item->setFont(font);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(int(i / kColumns), int(i % kColumns), item);
    }
    // clear() may leave the current cell at 0,0, in which case no currentCellChanged arrives. The
    // direct call keeps the label in step anyway.
    m_grid->setCurrentCell(0, 0);
    currentChanged();
}

void TdlgInsertSymbol::currentChanged()
{
    const QTableWidgetItem *item = m_grid->currentItem();
    // Formats at least four zero-padded hex digits, then upper-cases them. For example, 0x3B1
    // becomes "U+03B1". No current item gives an empty label.
    m_code->setText(item
            ? QStringLiteral("U+%1").arg(item->data(Qt::UserRole).toUInt(), 4, 16, QLatin1Char('0')).toUpper()
            : QString());
}

void TdlgInsertSymbol::setFontFamily(const QString &family)
{
    m_font->setCurrentFont(QFont(family));
}

QString TdlgInsertSymbol::fontFamily() const
{
    return m_font->currentFont().family();
}

QString TdlgInsertSymbol::symbol() const
{
    const QTableWidgetItem *item = m_grid->currentItem();
    // The empty cells at the end of the last row have no item, so making one current gives an
    // empty string here.
    if (!item)
        return QString();
    const char32_t code = item->data(Qt::UserRole).toUInt();
    return QString::fromUcs4(&code, 1);
}

// The first subset in list order that contains the code wins. Changing the subset index rebuilds
// the grid through fillGrid before the cell is set, so the row and column refer to the new grid.
// If no subset holds the code (a space, or a code outside every range), it returns false and the
// dialog is left unchanged.
bool TdlgInsertSymbol::selectSymbol(char32_t code)
{
    const QList<SymbolSubset> subsets = SymbolSubsets();
    for (qsizetype s = 0; s < subsets.size(); ++s) {
        const QList<char32_t> characters = SymbolCharacters(subsets[s]);
        const qsizetype at = characters.indexOf(code);
        if (at < 0)
            continue;
        m_subset->setCurrentIndex(int(s));
        m_grid->setCurrentCell(int(at / kColumns), int(at % kColumns));
        return true;
    }
    return false;
}

void TdlgInsertSymbol::accept()
{
    // Returning without calling the base keeps the dialog open while no character is current.
    if (symbol().isEmpty())
        return;
    QDialog::accept();
}

} // namespace ov
