/*
 * A table view for the to-do list together with its item delegate. The delegate draws the
 * completion column as a progress bar and gives the group, priority and completion columns their
 * own editors. createEditor, setEditorData and setModelData must agree on the editor type per
 * column, because the latter two cast without checking. The grid opens no editors by itself: it
 * turns keys and clicks into signals for quick edit, enter, escape, delete, completion steps, the
 * group, the memo and opening an item, and it jumps to rows by typed subject text. finishEditing
 * commits and closes whatever editor is open.
 */
#include "ui/todo/TodoGrid.h"

#include "core/Clock.h"
#include "ui/todo/TodoIcons.h"
#include "ui/todo/TodoTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

namespace ov {

namespace {

// Completion in steps of 25, no typing.
class CompletionSpin : public QSpinBox
{
public:
    explicit CompletionSpin(QWidget *parent)
        : QSpinBox(parent)
    {
        setObjectName(QStringLiteral("dfTodoCompletion"));
        setRange(0, 100);
        setSingleStep(25);
        setSuffix(QStringLiteral(" %"));
        // Read-only text means the value changes only through the arrows or keys, in steps of 25
        // within 0 to 100.
        lineEdit()->setReadOnly(true);
    }
};

} // namespace

// --- TodoItemDelegate ---------------------------------------------------------

TodoItemDelegate::TodoItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

TodoItemDelegate::~TodoItemDelegate() = default;

void TodoItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Every column but completion is drawn the default way.
    if (index.column() != TodoTableModel::ColCompletion) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as for every cell, then the bar.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text is cleared so background and selection are drawn without the number, which the bar
    // shows instead.
    opt.text.clear();
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    QStyleOptionProgressBar bar;
    // Inset by 2 pixels so the cell's selection stays visible around the bar.
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    bar.minimum = 0;
    bar.maximum = 100;
    // The value comes from CompletionRole; 75, for example, draws a bar three quarters full,
    // labelled "75 %".
    bar.progress = index.data(TodoTableModel::CompletionRole).toInt();
    bar.text = QString::number(bar.progress) + QLatin1String(" %");
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    bar.state = option.state | QStyle::State_Horizontal;
    bar.palette = option.palette;
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, w);
}

QWidget *TodoItemDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    switch (index.column()) {
    case TodoTableModel::ColGroup: {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmbTodoGroupEditor"));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The group entries are fetched from the callback each time an editor opens. With no
        // callback the list is empty, but typing still works.
        if (m_groups)
            box->addItems(m_groups());
        return box;
    }
    case TodoTableModel::ColPriority: {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmbTodoPriorityEditor"));
        // The entry index is the priority value, since setEditorData and setModelData use the
        // index directly.
        for (int p = 0; p < 4; ++p)
            box->addItem(TodoPriorityIcon(p), TodoPriorityName(p));
        return box;
    }
    case TodoTableModel::ColCompletion:
        return new CompletionSpin(parent);
    default: {
        // Other columns take the default editor, renamed so it can be told apart from the special
        // ones.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("dfTodoCellEditor"));
        return editor;
    }
    }
}

void TodoItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    switch (index.column()) {
    case TodoTableModel::ColGroup:
        // The cast relies on createEditor having made a QComboBox for this column.
        static_cast<QComboBox *>(editor)->setEditText(index.data(Qt::EditRole).toString());
        return;
    case TodoTableModel::ColPriority:
        static_cast<QComboBox *>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
        return;
    case TodoTableModel::ColCompletion:
        static_cast<QSpinBox *>(editor)->setValue(index.data(Qt::EditRole).toInt());
        return;
    default:
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void TodoItemDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (index.column()) {
    case TodoTableModel::ColGroup:
        // currentText is stored, so a typed group that is not among the entries still reaches the
        // model.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
        return;
    case TodoTableModel::ColPriority:
        model->setData(index, static_cast<QComboBox *>(editor)->currentIndex(), Qt::EditRole);
        return;
    case TodoTableModel::ColCompletion:
        model->setData(index, static_cast<QSpinBox *>(editor)->value(), Qt::EditRole);
        return;
    default:
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// --- TodoGrid -----------------------------------------------------------------

TodoGrid::TodoGrid(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("NextGridTodo1"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells open their editor only through quick edit; the done box takes
    // clicks at any time.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    // Row height is the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
}

TodoGrid::~TodoGrid() = default;

void TodoGrid::finishEditing()
{
    if (!isEditing())
        return;
    // Walks up from the focused widget to the viewport's direct child, which is the editor, even
    // when the focus sits inside one of the editor's own parts.
    QWidget *w = QApplication::focusWidget();
    while (w && w->parentWidget() != viewport())
        w = w->parentWidget();
    if (!w) {
        // The editor is open without the focus: the first editor child.
        for (QObject *o : viewport()->children())
            if (auto *child = qobject_cast<QWidget *>(o); child && child->isVisible()) {
                w = child;
                break;
            }
    }
    // The data is committed before the editor closes so the edited value reaches the model; NoHint
    // moves to no other cell.
    if (w) {
        commitData(w);
        closeEditor(w, QAbstractItemDelegate::NoHint);
    }
}

void TodoGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Emitted after the base has closed the editor, on every close path, including finishEditing.
    emit editorClosed();
}

void TodoGrid::keyPressEvent(QKeyEvent *event)
{
    // While an editor is open, every key goes to the default handling, so none of the shortcuts
    // below fire.
    if (isEditing()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool keypad = mods & Qt::KeypadModifier;
    // The keypad flag is stripped so that keypad Enter and main Enter compare alike against the
    // modifiers.
    const Qt::KeyboardModifiers plain = mods & ~Qt::KeypadModifier;
    if (key == Qt::Key_F2 && plain == Qt::NoModifier) {
        emit quickEditKey();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain == Qt::ControlModifier) {
        emit showGroupKey();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain == Qt::NoModifier) {
        emit enterKey();
        return;
    }
    if (key == Qt::Key_Escape) {
        emit escapeKey();
        return;
    }
    // In quick edit, only F2, Enter, Ctrl+Enter and Escape are taken; Delete, the keypad steps and
    // type-ahead fall through to the default navigation.
    if (m_quickEdit) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Delete && plain == Qt::NoModifier) {
        emit deleteKey();
        return;
    }
    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        // The keypad plus sends +25 and the keypad minus sends -25.
        emit completionStep(key == Qt::Key_Plus ? 25 : -25);
        return;
    }
    const QString text = event->text();
    // Keys with Ctrl or Alt are left out so shortcuts are not typed. Space on the done column is
    // left out so it reaches the default handling and the box.
    if (text.size() == 1 && text.at(0).isPrint() && !(plain & (Qt::ControlModifier | Qt::AltModifier))
        && !(text.at(0) == QLatin1Char(' ') && currentIndex().column() == TodoTableModel::ColDone)) {
        auto *m = qobject_cast<TodoTableModel *>(model());
        if (m) {
            // Type-ahead receives the character, the time, the current row, the row count and a
            // subject lookup; a negative result means no row matched.
            const int row = m_typeAhead.type(text.at(0), clock().now(), currentIndex().row(), m->rowCount(),
                [m](int r) { return m->itemAt(r)->Subject; });
            if (row >= 0) {
                // The current column is kept; when there is no current cell, the subject column is
                // used.
                const int col
                    = currentIndex().isValid() ? currentIndex().column() : TodoTableModel::ColSubject;
                setCurrentIndex(m->index(row, col));
                scrollTo(m->index(row, col));
            }
        }
        // A printable key is consumed even when there is no model or no match.
        return;
    }
    QTableView::keyPressEvent(event);
}

void TodoGrid::mousePressEvent(QMouseEvent *event)
{
    // Alt with a left click on a cell makes it current and asks for its group, as Ctrl+Enter does;
    // any other press is handled the default way.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::AltModifier) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) {
            setCurrentIndex(at);
            emit showGroupKey();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void TodoGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Double clicks with Ctrl, Shift or Alt held, or outside any cell, are swallowed.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) || !at.isValid()) {
        event->accept();
        return;
    }
    if (at.column() == TodoTableModel::ColDone) {
        // The box itself takes the second click as one more toggle.
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // A double click on the memo column asks for the memo; on other columns except done, it opens
    // the item.
    if (at.column() == TodoTableModel::ColMemo)
        emit showMemo();
    else
        emit openItem();
}

} // namespace ov
