#pragma once

#include <QList>
#include <QTreeWidget>
#include <QVariant>

namespace ov {

// The object of a list's first selected row, found by the address the row
// keeps in column 0's Qt::UserRole; nullptr when nothing is selected or the
// object has left the list meanwhile. `items` holds owning pointers.
template<class Items> auto SelectedRowObject(const QTreeWidget &tree, const Items &items)
    -> decltype(items.begin()->get())
{
    const QList<QTreeWidgetItem *> rows = tree.selectedItems();
    if (rows.isEmpty())
        return nullptr;
    const auto wanted = rows.first()->data(0, Qt::UserRole).template value<quintptr>();
    for (const auto &item : items)
        if (quintptr(item.get()) == wanted)
            return item.get();
    return nullptr;
}

} // namespace ov
