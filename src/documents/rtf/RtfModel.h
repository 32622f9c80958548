#pragma once

// What the RTF parser reads, before it becomes a QTextDocument: paragraphs
// with their runs, and tables whose column grid is only known once all their
// rows are read. Shared by the parser and the document builder.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <QTextLength>
#include <memory>
#include <optional>
#include <vector>

namespace ov::rtf {

// A Qt length unit is a pixel at 96 per inch; RTF measures in twips.
inline constexpr double kTwipsPerUnit = 15.0;

inline double TwipsToUnits(int twips)
{
    return twips / kTwipsPerUnit;
}

struct Run
{
    QString text;
    QTextCharFormat format; // a QTextImageFormat for a picture (text U+FFFC)
};

struct Paragraph
{
    QTextBlockFormat block;
    QTextCharFormat mark; // the format of the paragraph mark (typing format)
    int list = -1; // index into Content::lists, -1 for none
    int listIndent = 0; // the list's indent level, to turn \li into a margin
    std::vector<Run> runs;
};

struct Table;

struct Item
{
    Paragraph paragraph; // when table is null
    std::unique_ptr<Table> table;
};

struct CellDef
{
    int right = 0; // \cellx, twips from the row's origin
    bool mergeFirst = false; // \clmgf
    bool mergePrevious = false; // \clmrg
    bool vmergeFirst = false; // \clvmgf
    bool vmergePrevious = false; // \clvmrg
    std::optional<QColor> background;
    std::optional<int> verticalAlignment; // QTextCharFormat::VerticalAlignment
    std::optional<int> padding[4]; // twips: left, top, right, bottom
    int widthType = 0; // \clftsWidth: 0/1 auto, 2 fiftieths of a percent, 3 twips
    int width = 0; // \clwWidth
    std::optional<int> borderWidth; // twips of the cell's first border seen
};

struct RowDef
{
    std::vector<CellDef> cells;
    int left = 0; // \trleft
    bool header = false; // \trhdr
    std::optional<int> alignment; // Qt::Alignment of the table
    std::optional<int> borderWidth; // twips (\trbrdr*)
    std::optional<int> borderStyle; // QTextFrameFormat::BorderStyle
    std::optional<QColor> borderColor;
    std::optional<int> padding; // twips (\trpaddl)
    std::optional<int> spacing; // twips (\trspdl)
    std::optional<QColor> background; // \trcbpat
    int widthType = 0; // \trftsWidth, as for cells
    int width = 0; // \trwWidth
};

struct Cell
{
    std::vector<Item> items;
};

struct Row
{
    std::vector<Cell> cells;
    RowDef def;
};

struct Table
{
    std::vector<Row> rows;
};

struct Content
{
    std::vector<Item> body;
    QList<QTextListFormat> lists;
    QHash<QString, QImage> images; // resource name -> picture
    std::optional<QString> defaultFamily;
    std::optional<double> defaultPointSize;
    std::optional<QString> title;
};

} // namespace ov::rtf
