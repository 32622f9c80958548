/*
 * Keeps the table page's rows in a list sorted by the last chosen column, and serves their texts,
 * icons and tooltips to Qt's item views. setRows replaces the list and then re-sorts it, and sort
 * reorders it in place, carrying each persistent index to the row of the same entry. setSource
 * ties the model to an item list: the list's removals and resets prune rows whose entries it no
 * longer holds, and the list's destruction empties the model. applyTexts fills the header captions
 * from the translation table; the constructor calls it once.
 */
#include "ui/calendar/PlannerTableModel.h"

#include "organiser/calendar/PlannerSource.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QIcon>
#include <QSet>
#include <QStyle>
#include <algorithm>

namespace ov {

namespace {

// Indexed by Column, so the order must follow the enum; columnName hands these out as Latin-1
// strings.
constexpr const char *kColumnNames[PlannerTableModel::ColumnCount] = { "colPlannerImage", "colPlannerSubject",
    "colPlannerStartDate", "colPlannerStartTime", "colPlannerEndDate", "colPlannerEndTime" };
// Text ids for each column. A 0 marks a column with no caption, the image column here, and
// applyTexts turns it into an empty header without looking anything up.
constexpr int kColumnTexts[PlannerTableModel::ColumnCount] = { 0, 2424, 2966, 2967, 2968, 2969 };

// An invalid time, meaning no time is set, shows as an empty cell.
QString timeText(QTime time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

// Compares two rows by a column; ties keep the item-list order (stable sort).
int compareRows(const PlannerTableRow &a, const PlannerTableRow &b, int column)
{
    // cmp gives -1, 0 or 1 using only operator<, so the same lambda serves ints and date-times.
    const auto cmp = [](const auto &x, const auto &y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case PlannerTableModel::colPlannerImage:
        return cmp(a.icon, b.icon);
    case PlannerTableModel::colPlannerSubject:
        return a.subject.compare(b.subject, Qt::CaseInsensitive);
    case PlannerTableModel::colPlannerStartDate:
        return cmp(a.entry->StartTime, b.entry->StartTime);
    case PlannerTableModel::colPlannerStartTime:
        // Rows without a valid time map to -1, so in ascending order they come before any real
        // time: an empty start sorts ahead of 00:00, which is 0 ms.
        return cmp(a.startTime.isValid() ? a.startTime.msecsSinceStartOfDay() : -1,
            b.startTime.isValid() ? b.startTime.msecsSinceStartOfDay() : -1);
    case PlannerTableModel::colPlannerEndDate:
        return cmp(a.entry->EndTime, b.entry->EndTime);
    case PlannerTableModel::colPlannerEndTime:
        return cmp(a.endTime.isValid() ? a.endTime.msecsSinceStartOfDay() : -1,
            b.endTime.isValid() ? b.endTime.msecsSinceStartOfDay() : -1);
    // An unknown column compares equal, so the stable sort leaves the order as it was.
    default:
        return 0;
    }
}

} // namespace

QString PlannerTableModel::columnName(int column)
{
    // An out-of-range column gives an empty name instead of reading past the array.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumnNames[column]) : QString();
}

PlannerTableModel::PlannerTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    applyTexts();
}

PlannerTableModel::~PlannerTableModel() = default;

void PlannerTableModel::setSource(PlannerSource *source)
{
    // Drops the old list's connections, so its later removals can no longer prune these rows.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &PlannerSource::entryRemoved, this, &PlannerTableModel::dropDeletedEntries);
        connect(source, &PlannerSource::reset, this, &PlannerTableModel::dropDeletedEntries);
        // When the list itself goes, every row names a freed entry, so all rows are cleared in one
        // reset. From then on m_source, a QPointer, reads null.
        connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_rows.clear();
            endResetModel();
        });
    }
}

void PlannerTableModel::setRows(const QList<PlannerTableRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
    // Sorting after the reset keeps the chosen column and order across refills; sort emits its own
    // layout signals.
    sort(m_sortColumn, m_sortOrder);
}

PlannerEntry *PlannerTableModel::entryAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].entry : nullptr;
}

int PlannerTableModel::rowOf(const PlannerEntry *entry) const
{
    // A linear search that returns the first row naming the entry, or -1 when no row does.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].entry == entry)
            return i;
    return -1;
}

void PlannerTableModel::applyTexts()
{
    m_headers.clear();
    for (int c = 0; c < ColumnCount; ++c)
        m_headers << (kColumnTexts[c] ? GetText(kColumnTexts[c]) : QString());
    // Tells attached views to repaint every caption, for example after a language change.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int PlannerTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlannerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlannerTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes from other models or with a parent, which keeps m_rows[index.row()] below in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlannerTableRow &row = m_rows[index.row()];
    const QLocale locale;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colPlannerSubject:
            return row.subject;
        case colPlannerStartDate:
            return locale.toString(row.startDate, QLocale::ShortFormat);
        case colPlannerStartTime:
            return timeText(row.startTime);
        case colPlannerEndDate:
            return locale.toString(row.endDate, QLocale::ShortFormat);
        case colPlannerEndTime:
            return timeText(row.endTime);
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == colPlannerImage)
            return QApplication::style()->standardIcon(
                row.icon == kSeriesIcon ? QStyle::SP_BrowserReload : QStyle::SP_FileIcon);
        return {};
    case IconNumberRole:
        return index.column() == colPlannerImage ? QVariant(row.icon) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == colPlannerSubject && row.entry ? QVariant(row.entry->Text) : QVariant();
    default:
        return {};
    }
}

QVariant PlannerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void PlannerTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are recorded by entry before the rows move, because the sort changes row
    // numbers.
    const QModelIndexList before = persistentIndexList();
    QList<PlannerEntry *> entriesBefore;
    for (const QModelIndex &i : before)
        entriesBefore << entryAt(i.row());
    // Rows that compare equal keep their relative order in both directions, because descending
    // tests c > 0 instead of reversing the ascending result.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, order](const PlannerTableRow &a, const PlannerTableRow &b) {
        const int c = compareRows(a, b, column);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QModelIndexList after;
    // Each old index moves to the row that now holds the same entry and keeps its column.
    for (int i = 0; i < before.size(); ++i)
        after << index(rowOf(entriesBefore[i]), before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PlannerTableModel::dropDeletedEntries()
{
    // Collects the entries the list still holds. With no source, or a destroyed one, the set stays
    // empty and every row is dropped.
    QSet<const PlannerEntry *> alive;
    if (m_source)
        for (int i = 0; i < m_source->count(); ++i)
            alive.insert(m_source->at(i));
    // Walks backwards, so removing row i does not shift the rows still to be checked; each removal
    // is signalled on its own.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (!alive.contains(m_rows[i].entry)) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
}

} // namespace ov
