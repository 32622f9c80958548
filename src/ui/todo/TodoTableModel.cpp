/*
 * Holds the grid's rows as a list of item pointers and serves their fields through the standard
 * and custom roles. The list is given whole by setItems, which sorts it by the last chosen column
 * and order, or changed one row at a time by appendItem and removeRowOf. Edits from the grid are
 * written straight into the items; when a list is set, each accepted edit also brings the item's
 * group colour and the group list up to date, then announces the row through rowCommitted. Sorting
 * reorders the pointers in place and moves persistent indexes along with their items.
 */
#include "ui/todo/TodoTableModel.h"

#include "core/ColorValue.h"
#include "organiser/todo/TTodoList.h"
#include "organiser/todo/TodoView.h"
#include "ui/todo/TodoIcons.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QCollator>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <algorithm>
#include <vector>

namespace ov {

namespace {

// columnKey indexes this array by column number, so it needs one key for each column, in column
// order.
const char *const kColumnKeys[] = { "colDone", "colTodoMemo", "colTodoPriority", "colTodoSubject",
    "colTodoGroup", "colTodoDueDate", "colTodoCompletion", "colTodoFinishDate" };

// Used as the text colour of done rows; taken from the application palette on each call.
QColor systemGrey()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

} // namespace

TodoTableModel::TodoTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Only the text columns use the collator; sortRows case-folds the texts as well.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

TodoTableModel::~TodoTableModel() = default;

QString TodoTableModel::columnKey(int column)
{
    // Any column outside 0..ColumnCount-1 gives an empty string.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumnKeys[column]) : QString();
}

void TodoTableModel::setItems(QList<TTodoListItem *> items)
{
    // The new rows come out already sorted by the column and order of the last sort call.
    beginResetModel();
    m_items = std::move(items);
    sortRows();
    endResetModel();
}

TTodoListItem *TodoTableModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

int TodoTableModel::rowOf(const TTodoListItem *item) const
{
    // A linear search; null or an item not in the list gives -1.
    return item ? int(m_items.indexOf(const_cast<TTodoListItem *>(item))) : -1;
}

void TodoTableModel::appendItem(TTodoListItem *item)
{
    // The new row goes to the end without sorting and stays there until the next sort or setItems.
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(item);
    endInsertRows();
}

void TodoTableModel::removeRowOf(const TTodoListItem *item)
{
    const int row = rowOf(item);
    // An item that is not shown is ignored.
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void TodoTableModel::refreshItem(const TTodoListItem *item)
{
    const int row = rowOf(item);
    // Every column of the row, for all roles, because a field change can alter icons, fonts and
    // colours in other columns.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TodoTableModel::setStrikeDone(bool strike)
{
    // Only the font changes with this setting, so only FontRole is announced.
    if (m_strikeDone == strike)
        return;
    m_strikeDone = strike;
    if (!m_items.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_items.size()) - 1, ColumnCount - 1), { Qt::FontRole });
}

int TodoTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int TodoTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TodoTableModel::dateText(OrgDateTime day)
{
    // Day 0 means no date and shows as an empty cell.
    return day == 0 ? QString() : QLocale().toString(OrgToDate(day), QLocale::ShortFormat);
}

bool TodoTableModel::parseDateText(const QString &text, OrgDateTime &day)
{
    const QString t = text.trimmed();
    // Empty text, or the text that day 0 would format to, clears the date and succeeds.
    if (t.isEmpty() || t == QLocale().toString(OrgToDate(0), QLocale::ShortFormat)) {
        day = 0;
        return true;
    }
    // Tried in the locale's short format first, then as an ISO date.
    QDate d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    // On failure day is left as it was.
    if (!d.isValid())
        return false;
    // Two-digit years of the short format mean this century.
    if (d.year() < 100)
        d = d.addYears(2000);
    day = OrgFromDate(d);
    return true;
}

QVariant TodoTableModel::data(const QModelIndex &index, int role) const
{
    TTodoListItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item || index.column() >= ColumnCount)
        return {};
    const int col = index.column();
    switch (role) {
    case ItemRole:
        // The raw pointer wrapped as void*; readers cast it back to the item.
        return QVariant::fromValue(static_cast<void *>(item));
    case CompletionRole:
        return item->Completion;
    case Qt::CheckStateRole:
        // Only the done column has a check box.
        return col == ColDone ? QVariant(item->Done ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (col) {
        case ColSubject:
            return item->Subject;
        case ColGroup:
            return item->Group;
        case ColPriority:
            // Priority shows as an icon only; the editor gets the number.
            return role == Qt::EditRole ? QVariant(item->GetPriority()) : QVariant();
        case ColDueDate:
            return dateText(item->DueDate);
        case ColFinishDate:
            return dateText(item->FinishDate);
        case ColCompletion:
            // Completion 40 displays as "40 %" and edits as the plain number 40.
            return role == Qt::EditRole ? QVariant(item->Completion)
                                        : QVariant(QString::number(item->Completion) + QLatin1String(" %"));
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (col == ColPriority)
            return TodoPriorityIcon(item->GetPriority());
        if (col == ColMemo && !item->Memo.isEmpty())
            return TodoMemoIcon();
        return {};
    case Qt::ToolTipRole:
        if (col == ColMemo)
            return item->Memo.isEmpty() ? QVariant() : QVariant(TodoMemoTooltip(item->Memo));
        if (col == ColPriority)
            return TodoPriorityName(item->GetPriority());
        if (col == ColSubject)
            return item->Subject;
        return {};
    case Qt::FontRole: {
        // Overdue rows are bold, done rows struck out only when strikeDone is on; neither gives
        // the view's default font.
        const bool overdue = IsTodoOverdue(*item, OrgToday());
        const bool strike = item->Done && m_strikeDone;
        if (!overdue && !strike)
            return {};
        QFont f;
        f.setBold(overdue);
        f.setStrikeOut(strike);
        return f;
    }
    case Qt::ForegroundRole:
        // Done grey wins over overdue red; the group colour appears only in the group column and
        // only when it differs from both the window text and window colours.
        if (item->Done)
            return systemGrey();
        if (IsTodoOverdue(*item, OrgToday()))
            return QColor(Qt::red);
        if (col == ColGroup) {
            const ColorValue c = ResolveColor(item->GroupColor);
            if (c != ResolveColor(kColorWindowText) && c != ResolveColor(kColorWindow))
                return ToQColor(c);
        }
        return {};
    default:
        return {};
    }
}

QVariant TodoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers have text.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColSubject:
            // The done, memo and priority columns have no header text; memo and priority get only
            // a tooltip below.
            return GetText(2424);
        case ColGroup:
            return GetText(2443);
        case ColDueDate:
            return GetText(2446);
        case ColCompletion:
            return GetText(2445);
        case ColFinishDate:
            return GetText(2223);
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case ColMemo:
            return GetText(2143);
        case ColPriority:
            return GetText(2444);
        default:
            // Other columns repeat their header text as the tooltip; the done column therefore has
            // none.
            return headerData(section, orientation, Qt::DisplayRole);
        }
    }
    return {};
}

Qt::ItemFlags TodoTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every cell is enabled and selectable.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case ColDone:
        f |= Qt::ItemIsUserCheckable;
        break;
    // Editable only when the view opens an editor (quick edit).
    case ColSubject:
    case ColPriority:
    case ColGroup:
    case ColCompletion:
    case ColDueDate:
        f |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return f;
}

bool TodoTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TTodoListItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return false;
    const int col = index.column();
    if (col == ColDone && role == Qt::CheckStateRole) {
        // Goes through SetTodoItemDone with today's date.
        SetTodoItemDone(*item, value.toInt() == Qt::Checked, OrgToday());
    } else if (role == Qt::EditRole) {
        switch (col) {
        case ColSubject:
            item->Subject = value.toString();
            break;
        case ColPriority:
            item->SetPriority(value.toInt());
            break;
        case ColCompletion:
            // Editing the number in place leaves the done mark alone.
            item->Completion = std::clamp(value.toInt(), 0, 100);
            break;
        case ColDueDate: {
            OrgDateTime day = 0;
            // Unreadable text rejects the edit: the item and views are left unchanged and no
            // signal is sent.
            if (!parseDateText(value.toString(), day))
                return false;
            item->DueDate = day;
            break;
        }
        case ColGroup:
            // The typed name is matched against the list's groups; without a list it is taken as
            // typed.
            item->Group = m_list ? m_list->MatchGroupName(value.toString()) : value.toString();
            break;
        default:
            return false;
        }
    } else {
        return false;
    }
    // The group colour is the one the other items of the group carry.
    if (m_list) {
        item->GroupColor = m_list->GroupColorOf(item, item->Group);
        m_list->UpdateGroups(item->Group);
    }
    // The row is not re-sorted after an edit; it stays where it was until the next sort.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit rowCommitted(item, col);
    return true;
}

void TodoTableModel::sort(int column, Qt::SortOrder order)
{
    // An unknown column leaves the current sort unchanged.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The item under each persistent index is recorded before sorting, so each index can be moved
    // to that item's new row.
    const QModelIndexList before = persistentIndexList();
    QList<TTodoListItem *> beforeItems;
    beforeItems.reserve(before.size());
    for (const QModelIndex &i : before)
        beforeItems.append(itemAt(i.row()));
    sortRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf(beforeItems.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TodoTableModel::sortRows()
{
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    if (m_sortColumn == ColSubject || m_sortColumn == ColGroup) {
        // Keys of the case-folded texts (not every collation backend honours
        // the case setting in its keys). Every key is made first (an
        // insertion may move the others), then each is looked up once and
        // the rows are sorted by the keys.
        auto textOf = [this](const TTodoListItem *item) -> const QString & {
            return m_sortColumn == ColSubject ? item->Subject : item->Group;
        };
        // The cache is keyed by the original text; once it passes 100000 entries it is emptied and
        // rebuilt.
        if (m_sortKeys.size() > 100000) // texts edited away are not kept for ever
            m_sortKeys.clear();
        for (const TTodoListItem *item : std::as_const(m_items))
            if (!m_sortKeys.contains(textOf(item)))
                m_sortKeys.insert(textOf(item), m_collator.sortKey(textOf(item).toCaseFolded()));
        std::vector<std::pair<const QCollatorSortKey *, TTodoListItem *>> keyed;
        keyed.reserve(size_t(m_items.size()));
        for (TTodoListItem *item : std::as_const(m_items))
            keyed.emplace_back(&*m_sortKeys.constFind(textOf(item)), item);
        // Stable sort: items with equal keys keep their previous order in both directions, since
        // descending swaps the operands rather than reversing the result.
        std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
            return ascending ? a.first->compare(*b.first) < 0 : b.first->compare(*a.first) < 0;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            m_items[qsizetype(i)] = keyed[i].second;
        return;
    }
    auto less = [&](const TTodoListItem *a, const TTodoListItem *b) -> bool {
        switch (m_sortColumn) {
        case ColDone:
            // Ascending puts open items before done ones.
            return a->Done < b->Done;
        case ColMemo:
            // Ascending puts items without a memo first.
            return a->Memo.isEmpty() > b->Memo.isEmpty();
        case ColPriority:
            return a->Priority < b->Priority;
        case ColDueDate:
            return a->DueDate < b->DueDate;
        case ColCompletion:
            return a->Completion < b->Completion;
        case ColFinishDate:
            return a->FinishDate < b->FinishDate;
        // Any other column compares equal, leaving the order as it was.
        default:
            return false;
        }
    };
    // Descending swaps the arguments so equal items still keep their order.
    if (ascending)
        std::stable_sort(m_items.begin(), m_items.end(), less);
    else
        std::stable_sort(m_items.begin(), m_items.end(), [&](auto *a, auto *b) { return less(b, a); });
}

} // namespace ov
