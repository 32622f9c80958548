#include "organiser/todo/TodoView.h"

#include <algorithm>

namespace ov {

bool TodoFilter::accepts(const TTodoListItem &item) const
{
    // The trash view ignores search, group and done state.
    if (view == TodoView::Trash)
        return item.InTrash;
    if (item.InTrash)
        return false;
    if (view == TodoView::Completed && !item.Done)
        return false;
    // hideCompleted acts only in the All view; the Completed view shows done items regardless.
    if (view == TodoView::All && hideCompleted && item.Done)
        return false;
    // A search of only blanks is no filter, but a non-blank one is matched as typed, blanks
    // included.
    if (!search.trimmed().isEmpty()) {
        // Subject, group and memo, each on its own: the search field holds
        // one line, so no match can span two of them.
        if (!item.Subject.contains(search, Qt::CaseInsensitive)
            && !item.Group.contains(search, Qt::CaseInsensitive)
            && !item.Memo.contains(search, Qt::CaseInsensitive))
            return false;
    }
    return passesGroup(item);
}

TodoCounts CountTodos(const TTodoList &list, const TodoFilter &filter)
{
    TodoCounts c;
    for (const auto &p : list.Items()) {
        const TTodoListItem &item = *p;
        if (!filter.passesGroup(item))
            continue;
        if (item.InTrash)
            ++c.trash;
        else if (item.Done) {
            ++c.completed;
            // A done item always counts as completed, and counts under all only while completed
            // items are shown.
            if (!filter.hideCompleted)
                ++c.all;
        } else
            ++c.all;
    }
    return c;
}

QString TodoViewCaption(const QString &caption, int count)
{
    // For example, ("Trash", 3) gives "Trash  (3)".
    return caption + QLatin1String("  (") + QString::number(count) + QLatin1Char(')');
}

void SetTodoItemCompletion(TTodoListItem &item, int completion, OrgDateTime today)
{
    // For example, 150 becomes 100: the item is done and its FinishDate is set to today unless it
    // already has one. 99 clears both Done and the date.
    item.Completion = std::clamp(completion, 0, 100);
    item.Done = item.Completion == 100;
    if (!item.Done)
        item.FinishDate = 0;
    else if (item.FinishDate == 0)
        item.FinishDate = OrgDateOf(today);
}

void SetTodoItemDone(TTodoListItem &item, bool done, OrgDateTime today)
{
    item.Done = done;
    item.Completion = done ? 100 : 0;
    // Unlike SetTodoItemCompletion, ticking the box always resets the finish date to today.
    item.FinishDate = done ? OrgDateOf(today) : 0;
}

bool IsTodoOverdue(const TTodoListItem &item, OrgDateTime today)
{
    // Compares whole days, so an item due at any time today counts as overdue; a done item never
    // does.
    return !item.Done && item.DueDate != 0 && OrgDateOf(item.DueDate) <= OrgDateOf(today);
}

TTodoListItem *AddQuickTodo(TTodoList &list, const QString &subject, const QString &group, int priority)
{
    const QString s = subject.trimmed();
    if (s.isEmpty())
        return nullptr;
    TTodoListItem *item = list.AddItem();
    item->Subject = s;
    item->Group = list.MatchGroupName(group.trimmed()).trimmed();
    item->SetPriority(priority);
    // The colour is fetched before UpdateGroups. Passing the item itself excludes its
    // still-default colour from the search.
    item->GroupColor = list.GroupColorOf(item, item->Group);
    // The new item already carries the group, so the prune keeps the name.
    list.UpdateGroups(item->Group);
    return item;
}

QString TodoMemoTooltip(const QString &memo)
{
    constexpr int kLimit = 1000;
    if (memo.size() <= kLimit)
        return memo;
    // For example, a 1500-character memo gives its first 1000 characters, a CRLF and seven dots.
    return memo.left(kLimit) + QLatin1String("\r\n.......");
}

int TodoTypeAhead::type(QChar ch, const QDateTime &now, int focusedRow, int rowCount,
    const std::function<QString(int row)> &subjectOf)
{
    // For example, 'a' at 0 ms and 'b' at 300 ms give "ab", while 'c' at 900 ms starts "c". A
    // clock that has gone backwards also starts a new text.
    const bool extend = m_last.isValid() && m_last.msecsTo(now) >= 0 && m_last.msecsTo(now) < kExtendMs;
    m_last = now;
    m_text = extend ? m_text + ch : QString(ch);
    if (rowCount <= 0)
        return -1;
    const QString wanted = m_text.toUpper();
    // A new text starts one row after the focused row, so typing the same letter repeatedly steps
    // through matching subjects. An extended text rechecks the focused row first. For example,
    // focused row 4 of 5 with a new text gives start 5, which wraps to 0.
    int start = focusedRow < 0 ? 0 : focusedRow + (extend ? 0 : 1);
    if (start >= rowCount)
        start = 0;
    for (int i = 0; i < rowCount; ++i) {
        // The modulo visits each row exactly once.
        const int row = (start + i) % rowCount;
        if (subjectOf(row).toUpper().startsWith(wanted))
            return row;
    }
    return -1;
}

} // namespace ov
