#pragma once

#include "organiser/calendar/CalendarRules.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace ov {

class PlannerSource;

// The rows of the calendar's table page: one per appointment that passed the
// search, sortable by every column. Rows name their entries; when the item
// list deletes entries the rows of those entries go at once, so the table
// never shows freed entries.
class PlannerTableModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlannerTableModel)

public:
    enum Column {
        colPlannerImage,
        colPlannerSubject,
        colPlannerStartDate,
        colPlannerStartTime,
        colPlannerEndDate,
        colPlannerEndTime,
        ColumnCount
    };
    // The icon number (103 series, 98 single) of the image column.
    static constexpr int IconNumberRole = Qt::UserRole + 1;
    static QString columnName(int column);

    explicit PlannerTableModel(QObject *parent = nullptr);
    ~PlannerTableModel() override;

    // The list whose removals are followed (not owned).
    void setSource(PlannerSource *source);
    // Replaces every row, then sorts by the current sort column.
    void setRows(const QList<PlannerTableRow> &rows);
    PlannerEntry *entryAt(int row) const;
    int rowOf(const PlannerEntry *entry) const;
    // Header captions from the loaded language.
    void applyTexts();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void dropDeletedEntries();

    QPointer<PlannerSource> m_source;
    QList<PlannerTableRow> m_rows;
    QStringList m_headers;
    int m_sortColumn = colPlannerStartDate;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace ov
