#pragma once

#include "notes/NoteTree.h"

#include <QPersistentModelIndex>
#include <QTreeView>

namespace ov {

class NoteTreeModel;

// The note tree `vtNotes`: one root entry that cannot be collapsed, whole-row
// selection, selection on right-click, hover tracking, caption colours, and
// drag and drop of entries within this tree only.
//
// The view keeps the model's expanded flags in step with what the user
// opens and closes, and follows the model when the folder index expands a
// folder. Opening and moving are the main window's: the view only signals.
class NoteTreeView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTreeView)

public:
    explicit NoteTreeView(QWidget *parent = nullptr);
    ~NoteTreeView() override;

    // Takes a NoteTreeModel (any other model is refused).
    void setModel(QAbstractItemModel *model) override;
    NoteTreeModel *noteModel() const { return m_model; }

    // Collapses every folder but the root, which stays open. (QTreeView's
    // own collapseAll would close the root without telling anyone.)
    void collapseAll();

    // The selected entry (invalid when none).
    QModelIndex selectedEntry() const;
    // Focuses and selects the entry and scrolls it into view; an invalid
    // index clears the selection.
    void selectEntry(const QModelIndex &index);

    // The setting "EnableDragAndDrop": on, dragging an entry starts a drag;
    // off, no drag starts.
    void setDragAndDropEnabled(bool enabled);
    // The list font's extra row height in pixels (-5 to 20).
    void setRowHeightIncrease(int pixels);
    int rowHeightIncrease() const { return m_rowHeightIncrease; }
    bool dragAndDropEnabled() const { return dragEnabled(); }
    // Whether a drop would be taken: the drag comes from this tree, there is
    // a target entry and a selected entry.
    bool acceptsDrop(const QObject *source, const QModelIndex &target) const;
    // The entry under the mouse while dragging (marked in maroon), else invalid.
    QModelIndex dropTarget() const { return m_dropTarget; }
    // The entry under the mouse, else invalid.
    QModelIndex hoveredEntry() const { return m_hovered; }

signals:
    // A click on the selected entry (the click that selects it counts), or
    // Enter (newTab false). Connect to OpenSelectedNote; folders are left to
    // it to ignore.
    void openRequested(bool newTab);
    // Emitted right before a drag starts (the main window saves the active
    // note there); synchronous.
    void dragStarting();
    // An entry was dropped onto another: source is the selected entry.
    void entryDropped(const QModelIndex &source, const QModelIndex &target);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applyExpandedFromModel();
    void setDropTarget(const QModelIndex &index);
    void setHovered(const QModelIndex &index);
    bool onBranch(const QModelIndex &index, const QPoint &pos) const;
    bool isRoot(const QModelIndex &index) const;

    NoteTreeModel *m_model = nullptr;
    QPersistentModelIndex m_dropTarget;
    QPersistentModelIndex m_hovered;
    QPersistentModelIndex m_pressed;
    int m_rowHeightIncrease = 0;
};

// The options of a fill from the process-wide settings: the root's caption
// (interface text 2173), the program file and "RememberExpandedStatus".
NoteTreeFillOptions NoteTreeFillOptionsFromSettings();

} // namespace ov
