#pragma once

#include "organiser/todo/TodoView.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace ov {

class TTodoList;
class TodoTableModel;

// The cells of the to-do grid: the completion as a progress bar, and the
// in-place editors of quick edit (group list, priority list, completion in
// steps of 25).
class TodoItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoItemDelegate)

public:
    explicit TodoItemDelegate(QObject *parent = nullptr);
    ~TodoItemDelegate() override;

    // The group names the group editor offers, read when an editor opens.
    void setGroupSource(std::function<QStringList()> source) { m_groups = std::move(source); }

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<QStringList()> m_groups;
};

// The to-do grid `NextGridTodo1`: its keys, clicks and type-ahead search.
// What the keys do is left to the module through the signals.
class TodoGrid : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoGrid)

public:
    explicit TodoGrid(QWidget *parent = nullptr);
    ~TodoGrid() override;

    // Writes an open cell editor into the model and closes it.
    void finishEditing();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Quick edit is under way: Delete, the number pad and typing stay with
    // the editor logic.
    void setQuickEdit(bool on) { m_quickEdit = on; }
    const TodoTypeAhead &typeAhead() const { return m_typeAhead; }

signals:
    void quickEditKey();
    void showGroupKey();
    void enterKey();
    void escapeKey();
    void deleteKey();
    void completionStep(int step);
    void openItem(); // double-click on an item cell
    void showMemo(); // double-click on the memo column
    void editorClosed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool m_quickEdit = false;
    TodoTypeAhead m_typeAhead;
};

} // namespace ov
