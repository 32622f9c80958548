#pragma once

#include "core/OrgDateTime.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHash>
#include <QList>

namespace ov {

class TTodoList;
class TTodoListItem;

// The rows of the to-do grid: one item of the to-do list per row, in the
// order of the grid's sort column. The items stay owned by the list; every
// edit goes straight into them.
class TodoTableModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoTableModel)

public:
    enum Column {
        ColDone,
        ColMemo,
        ColPriority,
        ColSubject,
        ColGroup,
        ColDueDate,
        ColCompletion,
        ColFinishDate,
        ColumnCount
    };
    enum Role { ItemRole = Qt::UserRole + 1, CompletionRole };

    explicit TodoTableModel(QObject *parent = nullptr);
    ~TodoTableModel() override;

    // The key name of a column ("colDone" ... "colTodoFinishDate").
    static QString columnKey(int column);

    void setList(TTodoList *list) { m_list = list; }
    // Replaces the rows and sorts them by the current sort column.
    void setItems(QList<TTodoListItem *> items);
    const QList<TTodoListItem *> &items() const { return m_items; }
    TTodoListItem *itemAt(int row) const;
    int rowOf(const TTodoListItem *item) const;
    void appendItem(TTodoListItem *item);
    void removeRowOf(const TTodoListItem *item);
    // The row's cells are written again from its item.
    void refreshItem(const TTodoListItem *item);

    // Done items are struck through except in the completed view.
    void setStrikeDone(bool strike);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

    // The due or finish date shown in a cell; empty for none.
    static QString dateText(OrgDateTime day);
    // The cell text of a due date back to a day: blank or the zero day is
    // none; false for text that is no date.
    static bool parseDateText(const QString &text, OrgDateTime &day);

signals:
    // A cell of the row was edited in place and written into its item.
    void rowCommitted(TTodoListItem *item, int column);

private:
    void sortRows();

    TTodoList *m_list = nullptr;
    QList<TTodoListItem *> m_items;
    int m_sortColumn = ColSubject;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_strikeDone = true;
    QCollator m_collator;
    // Collation keys of subject and group texts, kept between sorts: a
    // refill sorts thousands of rows by the same texts again.
    QHash<QString, QCollatorSortKey> m_sortKeys;
};

} // namespace ov
