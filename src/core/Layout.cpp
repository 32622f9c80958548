/*
 * Stores and restores dialog sizes, data-grid column layouts and plain column widths in
 * configuration files through TAnsiIniFile. Widgets are reached only through the abstract targets
 * of Layout.h. Each call opens its own TAnsiIniFile on the file. Loads apply only values that pass
 * their checks, so missing or damaged entries leave the widget as designed. Grid values are five
 * numbers joined by the locale's list separator, so a file must be loaded under a locale with the
 * same separator it was saved with, or every value splits wrongly and is skipped.
 */
#include "core/Layout.h"

#include "core/IniValue.h"
#include "core/TAnsiIniFile.h"

#include <QStringList>
#include <array>

namespace ov {

namespace {

const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

QString columnsSection(const QString &name)
{
    return name + QStringLiteral("Columns");
}

} // namespace

void SaveFormSize(const FormSizeTarget &form, const QString &file, const QString &section)
{
    // A maximised or minimised dialog writes nothing, so its size never replaces the stored normal
    // size.
    if (!form.isNormalState())
        return;
    TAnsiIniFile ini(file);
    ini.WriteInteger(section, kWidth, form.width());
    ini.WriteInteger(section, kHeight, form.height());
}

void LoadFormSize(FormSizeTarget &form, const QString &file, const QString &section)
{
    const TAnsiIniFile ini(file);
    // The defaults 630 and 450 reach ReadInteger only for a key that exists; a missing key leaves
    // the dialog's size alone.
    if (ini.ValueExists(section, kWidth))
        form.setWidth(ini.ReadInteger(section, kWidth, 630));
    if (ini.ValueExists(section, kHeight))
        form.setHeight(ini.ReadInteger(section, kHeight, 450));
}

QChar ListSeparator(const QLocale &locale)
{
    // A locale that writes "1,5", such as German, gets ";"; one that writes "1.5" gets ",".
    return locale.decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

void SaveGridColumns(const GridColumnLayout &grid, const QString &file, const QString &name)
{
    const QString section = columnsSection(name);
    const QChar separator = ListSeparator();
    TAnsiIniFile ini(file);
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A visible column at position 2, width 120, sort kind 0 and not sorted is stored as
        // "1,2,120,0,0" under a "." locale.
        const QStringList parts { QString::number(grid.columnVisible(c) ? 1 : 0),
            QString::number(grid.columnPosition(c)), QString::number(grid.columnWidth(c)),
            QString::number(grid.columnSortKind(c)), QString::number(grid.columnSorted(c) ? 1 : 0) };
        ini.WriteString(section, grid.columnName(c), parts.join(separator));
    }
}

void LoadGridColumns(GridColumnLayout &grid, const QString &file, const QString &name)
{
    const QString section = columnsSection(name);
    const QChar separator = ListSeparator();
    const TAnsiIniFile ini(file);
    const int count = grid.columnCount();
    for (int c = 0; c < count; ++c) {
        // A missing key reads as empty, which splits into one part and is skipped.
        const QStringList parts = ini.ReadString(section, grid.columnName(c), QString()).split(separator);
        if (parts.size() != 5)
            continue;
        std::array<int, 5> v {};
        for (int i = 0; i < 5; ++i) {
            bool ok = false;
            v[i] = parts[i].trimmed().toInt(&ok);
            // Returning also skips every later column; columns already applied keep their new
            // values.
            if (!ok)
                return; // a damaged value ends the loading, leaving the rest as designed
        }
        grid.setColumnVisible(c, v[0] == 1);
        // A negative position would not name a place either.
        if (v[1] >= 0 && v[1] < count)
            grid.setColumnPosition(c, v[1]);
        grid.setColumnWidth(c, v[2]);
        grid.setColumnSortKind(c, v[3]);
        grid.setColumnSorted(c, v[4] == 1);
    }
}

void SaveColumnWidths(
    const ColumnWidthTarget &tree, const QString &file, const QString &section, const QString &key)
{
    QStringList widths;
    for (int c = 0; c < tree.columnCount(); ++c)
        widths.append(QString::number(tree.columnWidth(c)));
    TAnsiIniFile ini(file);
    ini.WriteString(section, key, widths.join(QLatin1Char('\t')));
}

void LoadColumnWidths(
    ColumnWidthTarget &tree, const QString &file, const QString &section, const QString &key)
{
    const TAnsiIniFile ini(file);
    // A missing key gives one empty part, which reads as -1 and ends the loop before any width is
    // set.
    const QStringList parts = ini.ReadString(section, key, QString()).split(QLatin1Char('\t'));
    for (int c = 0; c < tree.columnCount(); ++c) {
        if (c >= parts.size())
            return;
        // Lenient, so "120px" sets 120, while "-5" reads as negative and stops the loop.
        const int width = DecodeLenientInt(parts[c], -1);
        if (width < 0)
            return;
        tree.setColumnWidth(c, width);
    }
}

} // namespace ov
