/*
 * Shows the note tree and turns mouse, keyboard and drag input into signals; the view never opens
 * or moves notes itself. A delegate paints each entry's kind icon, and paints the current drop
 * target in maroon. Expanded state flows both ways. User expands and collapses are written into
 * the model through setExpanded. The model's expandedChanged signal and its resets drive the view
 * back. The root is held open by re-expanding it whenever it collapses and by swallowing the keys
 * and double clicks that would close it. A drag starts in startDrag and moves through
 * dragMoveEvent, which sets m_dropTarget for the delegate. It ends in dropEvent, which emits
 * entryDropped with the selected entry as the source.
 */
#include "ui/notes/NoteTreeView.h"

#include "notes/NoteTreeModel.h"
#include "ui/notes/NoteKindIcon.h"
#include "utilities/translation/Translation.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace ov {

namespace {

const QColor kDropTargetColor(0x80, 0x00, 0x00); // maroon

// Paints an entry: its kind's icon, its caption colour, and the drop target
// in maroon while a drag is over it. Selection and hover keep the style's look.
class NoteTreeDelegate : public QStyledItemDelegate
{
public:
    explicit NoteTreeDelegate(NoteTreeView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    { }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The kind icon replaces whatever decoration the base class set; a kind with a null icon
        // keeps the base decoration.
        QStyledItemDelegate::initStyleOption(option, index);
        const QIcon icon = NoteKindIcon(index.data(NoteTreeModel::KindRole).toInt());
        if (!icon.isNull()) {
            option->icon = icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
        // The selected state is cleared so the style's selection highlight does not paint over the
        // maroon background; white text keeps the caption readable on it.
        if (index == m_view->dropTarget()) {
            option->backgroundBrush = kDropTargetColor;
            option->palette.setColor(QPalette::Text, Qt::white);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
            option->state &= ~QStyle::State_Selected;
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // std::max keeps every row at least one pixel tall. A base height of 18 with an increase
        // of -5 gives 13; a base of 4 with -5 would give -1 and becomes 1.
        size.setHeight(std::max(1, size.height() + m_view->rowHeightIncrease()));
        return size;
    }

private:
    NoteTreeView *m_view;
};

} // namespace

NoteTreeView::NoteTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("vtNotes"));
    setHeaderHidden(true);
    // Uniform heights mean one measured row sets the height of all rows, which is why
    // setRowHeightIncrease must schedule a fresh layout.
    setUniformRowHeights(true);
    setAnimated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // The single root has no expand button: it is always open.
    setRootIsDecorated(false);
    setItemsExpandable(true);
    // Tracking makes mouseMoveEvent fire with no button held, which keeps m_hovered current.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new NoteTreeDelegate(this));

    // Only drags from this view are accepted (see dragEnterEvent and acceptsDrop), and each one is
    // a move.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(true); // drop onto entries, never between them
    setDropIndicatorShown(false); // the target is painted in maroon instead
    setAcceptDrops(true);
    setDragEnabled(true);

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (m_model)
            m_model->setExpanded(index, true);
    });
    // Re-expanding the root emits expanded, whose handler writes true back into the model. The
    // root's flag therefore never stays false.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (isRoot(index)) {
            expand(index); // however it was asked for, the root stays open
            return;
        }
        if (m_model)
            m_model->setExpanded(index, false);
    });
}

NoteTreeView::~NoteTreeView() = default;

void NoteTreeView::setModel(QAbstractItemModel *model)
{
    // A model of another type is ignored and the current model stays. A null model clears the
    // view.
    auto *noteModel = qobject_cast<NoteTreeModel *>(model);
    if (model && !noteModel)
        return;
    // The old model's connections to this view are dropped so its signals no longer reach this
    // view.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = noteModel;
    QTreeView::setModel(noteModel);
    if (!m_model)
        return;
    connect(m_model, &NoteTreeModel::expandedChanged, this,
        [this](const QModelIndex &index, bool on) { setExpanded(index, on); });
    // A reset loses the view's expansion, so the model's flags are applied again after every
    // reset.
    connect(m_model, &QAbstractItemModel::modelReset, this, &NoteTreeView::applyExpandedFromModel);
    applyExpandedFromModel();
}

void NoteTreeView::applyExpandedFromModel()
{
    if (!m_model)
        return;
    // Each expand() emits expanded, which writes the same true flag back into the model.
    for (const QModelIndex &index : m_model->expandedEntries())
        expand(index);
}

void NoteTreeView::collapseAll()
{
    if (!m_model)
        return;
    // open is a copy taken before any collapse, so the model flags that change during the loop do
    // not alter the walk. Each collapse reaches the model through the collapsed handler.
    const QModelIndexList open = m_model->expandedEntries();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (!isRoot(*it))
            collapse(*it);
    }
}

bool NoteTreeView::isRoot(const QModelIndex &index) const
{
    return m_model && m_model->isRoot(index);
}

QModelIndex NoteTreeView::selectedEntry() const
{
    if (!selectionModel())
        return {};
    // With single selection and whole-row behaviour, at most one row is returned here.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

void NoteTreeView::selectEntry(const QModelIndex &index)
{
    if (!selectionModel())
        return;
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    setCurrentIndex(index); // focus and selection
    scrollTo(index);
}

void NoteTreeView::setRowHeightIncrease(int pixels)
{
    // Out-of-range values are clamped: 30 becomes 20 and -8 becomes -5.
    m_rowHeightIncrease = std::clamp(pixels, -5, 20);
    // Uniform rows keep the first measured height: measure again.
    scheduleDelayedItemsLayout();
}

void NoteTreeView::setDragAndDropEnabled(bool enabled)
{
    // Only starting a drag is switched. Drops can only come from this view's own drags
    // (acceptsDrop checks the source), so with drags off no drop arrives.
    setDragEnabled(enabled);
}

bool NoteTreeView::acceptsDrop(const QObject *source, const QModelIndex &target) const
{
    // The target must map to a model entry and some entry must be selected. Dropping the selected
    // entry onto itself is not excluded here.
    return source == this && m_model && m_model->entry(target) && selectedEntry().isValid();
}

void NoteTreeView::setDropTarget(const QModelIndex &index)
{
    // An unchanged target causes no repaint. Otherwise both the old and new rows are repainted, so
    // the maroon moves with the mouse.
    if (QModelIndex(m_dropTarget) == index)
        return;
    const QModelIndex previous = m_dropTarget;
    m_dropTarget = index;
    if (previous.isValid())
        update(previous);
    if (index.isValid())
        update(index);
}

void NoteTreeView::setHovered(const QModelIndex &index)
{
    m_hovered = index;
}

bool NoteTreeView::onBranch(const QModelIndex &index, const QPoint &pos) const
{
    // The expand button and the tree lines lie left of the item's own rect.
    return index.isValid() && pos.x() < visualRect(index).left();
}

// --- mouse and keyboard ------------------------------------------------------------

void NoteTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Only a left press off the branch area is remembered. mouseReleaseEvent compares against it
    // to decide whether a click happened.
    m_pressed = event->button() == Qt::LeftButton && !onBranch(index, pos) ? index : QModelIndex();
    // The base press handler is skipped, so a right click only makes the entry current and
    // selected: no drag or expand toggle starts.
    if (event->button() == Qt::RightButton && index.isValid()) {
        // The right-click menu acts on the entry under the mouse.
        setCurrentIndex(index);
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void NoteTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the selection already reflects this click when the check
    // below reads it.
    QTreeView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Press and release must land on the same entry, both off the branch area. Pressing on A and
    // releasing on B opens nothing.
    const bool click
        = event->button() == Qt::LeftButton && index.isValid() && index == m_pressed && !onBranch(index, pos);
    m_pressed = QModelIndex();
    // Shift held at release asks for a new tab; Enter never does.
    if (click && selectionModel() && selectionModel()->isSelected(index))
        emit openRequested(event->modifiers().testFlag(Qt::ShiftModifier));
}

void NoteTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click already opened the note; the release that ends a
    // double click does not open it again.
    m_pressed = QModelIndex();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (isRoot(index)) {
        event->accept(); // nothing to toggle
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void NoteTreeView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(indexAt(event->position().toPoint()));
    QTreeView::mouseMoveEvent(event);
}

void NoteTreeView::leaveEvent(QEvent *event)
{
    setHovered({});
    QTreeView::leaveEvent(event);
}

void NoteTreeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit openRequested(false);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Minus:
    case Qt::Key_Asterisk:
        // These three keys are swallowed on the root only; on any other entry they reach the base
        // handler.
        if (isRoot(currentIndex())) {
            event->accept(); // the root neither collapses nor has a parent
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

// --- drag and drop -------------------------------------------------------------------

void NoteTreeView::startDrag(Qt::DropActions)
{
    const QModelIndex source = selectedEntry();
    // The root is never dragged, and nothing is dragged without a selected entry or a model.
    if (!m_model || !source.isValid() || isRoot(source))
        return;
    // dragStarting is emitted before the mime data is built, so it is sent even when the model
    // then returns no data and no drag follows.
    emit dragStarting();
    QMimeData *mime = m_model->mimeData({ source });
    if (!mime)
        return;
    // Our own drag: the base class would remove the dragged rows after a
    // move; here the drop handler decides what happens to the files.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QIcon icon = NoteKindIcon(source.data(NoteTreeModel::KindRole).toInt());
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(iconSize().isValid() ? iconSize() : QSize(16, 16)));
    // exec blocks until the drop or cancel. The highlight is cleared afterwards, because a
    // cancelled drag never reaches dropEvent.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    setDropTarget({});
}

void NoteTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags from elsewhere are refused at entry, so Qt sends no move or drop events for them.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void NoteTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base handler provides auto-scroll near the edges; its accept or ignore is then
    // overridden below.
    QTreeView::dragMoveEvent(event); // scrolling near the edges
    const QModelIndex target = indexAt(event->position().toPoint());
    if (!acceptsDrop(event->source(), target)) {
        setDropTarget({});
        event->ignore();
        return;
    }
    setDropTarget(target);
    event->setDropAction(Qt::MoveAction);
    // The answer is given for the whole row rectangle, so moves within that row need not be asked
    // again.
    event->accept(visualRect(target));
}

void NoteTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget({});
    QTreeView::dragLeaveEvent(event);
}

void NoteTreeView::dropEvent(QDropEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    // The highlight is cleared before the check, so it goes away whether or not the drop is taken.
    setDropTarget({});
    if (!acceptsDrop(event->source(), target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The source is taken from the selection, not from the mime data. The receiver decides what
    // happens to the files.
    emit entryDropped(selectedEntry(), target);
}

NoteTreeFillOptions NoteTreeFillOptionsFromSettings()
{
    // The root caption is interface text 2173; the folder index options come from the settings.
    NoteTreeFillOptions options;
    options.rootCaption = GetText(2173);
    options.index = FolderIndexOptionsFromSettings();
    return options;
}

} // namespace ov
