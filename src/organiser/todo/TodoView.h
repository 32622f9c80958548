#pragma once

#include "core/OrgDateTime.h"
#include "organiser/todo/TTodoList.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace ov {

// The three views of the to-do page.
enum class TodoView { All, Completed, Trash };

// Which items the to-do grid shows.
struct TodoFilter
{
    TodoView view = TodoView::All;
    bool hideCompleted = true; // only in the "all" view
    QString search; // matched when not blank
    bool groupSet = false; // the group filter is on ...
    QString group; // ... and selects exactly this group ("" = items without group)

    // The item belongs into the grid. The trash view applies neither the
    // search nor the group filter.
    bool accepts(const TTodoListItem &item) const;
    bool passesGroup(const TTodoListItem &item) const { return !groupSet || item.Group == group; }
};

// The counts behind the three view buttons; the search and the chosen view
// do not change them, the group filter and "hide completed" do.
struct TodoCounts
{
    int all = 0;
    int completed = 0;
    int trash = 0;
    bool operator==(const TodoCounts &) const = default;
};
TodoCounts CountTodos(const TTodoList &list, const TodoFilter &filter);

// "<caption>  (<count>)".
QString TodoViewCaption(const QString &caption, int count);

// Completion of an item: held to 0..100; done exactly at 100; a newly done
// item is finished today, an open one has no finish date.
void SetTodoItemCompletion(TTodoListItem &item, int completion, OrgDateTime today);
// The done box: ticked is 100 % finished today, cleared 0 % unfinished.
void SetTodoItemDone(TTodoListItem &item, bool done, OrgDateTime today);

// Open and due today or earlier.
bool IsTodoOverdue(const TTodoListItem &item, OrgDateTime today);

// The quick input line's Enter: a new item with the trimmed subject, the
// group in the form the list already knows (trimmed), the priority and the
// colour of its group. Nothing is added for a blank subject (null).
TTodoListItem *AddQuickTodo(TTodoList &list, const QString &subject, const QString &group, int priority);

// The tooltip of the memo column: the memo, cut after 1000 characters.
QString TodoMemoTooltip(const QString &memo);

// Type-ahead search by subject in the grid: characters typed within 500 ms
// extend the search text, later ones start a new one. The search runs from
// the focused row (the next row for a new text) to the end, then from the
// top, for the first subject that begins with the text (case-blind).
class TodoTypeAhead
{
public:
    static constexpr qint64 kExtendMs = 500;

    // The row to select, or -1 when no subject matches.
    int type(QChar ch, const QDateTime &now, int focusedRow, int rowCount,
        const std::function<QString(int row)> &subjectOf);
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QDateTime m_last;
};

} // namespace ov
