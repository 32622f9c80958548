#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace ov {

// What the layout helpers need of a dialog: its size and whether it is in
// its normal state (neither maximised nor minimised). Dialogs implement it
// with a small adapter, so this library needs no widget header.
class FormSizeTarget
{
public:
    virtual ~FormSizeTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool isNormalState() const = 0;
    virtual void setWidth(int width) = 0;
    virtual void setHeight(int height) = 0;
};

// The column widths of a tree or list, in column order.
class ColumnWidthTarget
{
public:
    virtual ~ColumnWidthTarget() = default;
    virtual int columnCount() const = 0;
    virtual int columnWidth(int column) const = 0;
    virtual void setColumnWidth(int column, int width) = 0;
};

// The layout of a data grid's columns (to-do, calendar table, contacts):
// per column its key name, visibility, display position, width, sort kind
// and whether the grid is sorted by it.
class GridColumnLayout : public ColumnWidthTarget
{
public:
    virtual QString columnName(int column) const = 0;
    virtual bool columnVisible(int column) const = 0;
    virtual int columnPosition(int column) const = 0;
    virtual int columnSortKind(int column) const = 0;
    virtual bool columnSorted(int column) const = 0;
    virtual void setColumnVisible(int column, bool visible) = 0;
    virtual void setColumnPosition(int column, int position) = 0;
    virtual void setColumnSortKind(int column, int sortKind) = 0;
    virtual void setColumnSorted(int column, bool sorted) = 0;
};

// "Width" and "Height" of the section, written only in the normal state.
void SaveFormSize(const FormSizeTarget &form, const QString &file, const QString &section);
// Sets each dimension whose key exists; missing keys leave the designed size.
void LoadFormSize(FormSizeTarget &form, const QString &file, const QString &section);

// The separator of the five column values. There is no system list
// separator on Linux; like the Windows default it is ";" where the locale
// writes decimals with "," and "," elsewhere.
QChar ListSeparator(const QLocale &locale = QLocale());

// Section name + "Columns", one key per column: visible (1/0), position,
// width, sort kind, sorted (1/0), joined by ListSeparator().
void SaveGridColumns(const GridColumnLayout &grid, const QString &file, const QString &name);
// Applies a value only when it has exactly five parts, the position only
// when it names an existing place; stops at the first part that is not a
// number.
void LoadGridColumns(GridColumnLayout &grid, const QString &file, const QString &name);

// All widths joined by TAB.
void SaveColumnWidths(
    const ColumnWidthTarget &tree, const QString &file, const QString &section, const QString &key);
// Applies the widths in order up to the first part that is missing or
// negative.
void LoadColumnWidths(
    ColumnWidthTarget &tree, const QString &file, const QString &section, const QString &key);

} // namespace ov
