#pragma once

#include "notes/RNoteData.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ov {

// The note tree: one root entry standing for the notes folder, below it the
// folders and notes of that folder, each level kept in the tree's order
// (folders first, then names case-blind in the user's locale).
//
// Every node owns its RNoteData. Besides the record a node remembers whether
// its folder is expanded, so the folder index can be written without asking
// the view; a view keeps that flag in step (see setExpanded).
class NoteTreeModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTreeModel)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // int, the entry type (etFolder, etText, ...)
        ColorTextRole, // QString RRGGBB, empty for the default colour
        PathRole, // QString: a note's file path, a folder's own path
        ExpandedRole, // bool
        IsRootRole, // bool
        // QString: for a folder entry that is a link, the real folder it
        // leads to; empty for every other entry.
        LinkTargetRole,
    };

    // A subtree built away from the model (by a fill); handed over whole by
    // resetTree.
    struct Node
    {
        RNoteData data;
        Node *parent = nullptr;
        int row = 0;
        bool expanded = false;
        // A folder entry that is a link: the real folder it leads to. Shown
        // and opened like any folder; the file commands act on the link.
        QString linkTarget;
        std::vector<std::unique_ptr<Node>> children;

        Node *addChild(RNoteData entry);
    };

    explicit NoteTreeModel(QObject *parent = nullptr);
    ~NoteTreeModel() override;

    // --- the whole tree -----------------------------------------------------
    // Replaces the tree in one reset. `root` is the root entry; the children
    // of every node must already be in order (see sortTree). The notes
    // folder is kept for building paths.
    void resetTree(std::unique_ptr<Node> root, const QString &notesFolder);
    // Sorts every level of a detached tree with the model's collator and
    // numbers the rows. One collator serves the whole sort.
    void sortTree(Node &root) const;
    // Empties the tree (no root entry; paths then start at the notes folder).
    void clear();
    // A new collator of the user's locale for the following sorts and
    // insertions (the locale may have changed since the last fill).
    void refreshCollator();

    // The folder the tree was filled from, without trailing separator.
    QString notesFolder() const { return m_notesFolder; }

    // Bookkeeping of the folder index file (see FolderIndex.h), not of the
    // tree: the decoration of this tree as the index would be written when
    // the file was last read or written, so a save can tell this program's
    // changes from another program's. Empty (no base) after resetTree.
    QByteArray folderIndexBase() const { return m_folderIndexBase; }
    bool hasFolderIndexBase() const { return m_hasFolderIndexBase; }
    void setFolderIndexBase(const QByteArray &base) const
    {
        m_folderIndexBase = base;
        m_hasFolderIndexBase = true;
    }
    bool hasTree() const { return m_root != nullptr; }
    QModelIndex rootIndex() const;

    // --- entries ------------------------------------------------------------
    // The record of an entry; nullptr for an invalid index.
    const RNoteData *entry(const QModelIndex &index) const;
    bool isRoot(const QModelIndex &index) const;
    bool isFolder(const QModelIndex &index) const;
    bool isExpanded(const QModelIndex &index) const;
    const Node *node(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;

    // Adds an entry below `parent` (a folder entry) at its place in the
    // order and returns it; invalid when `parent` is no folder entry.
    QModelIndex addEntry(const QModelIndex &parent, const QString &name, int kind);
    // Removes the entry and everything below it; the root stays.
    bool removeEntry(const QModelIndex &index);
    // Gives the entry a new name and moves it to its new place among its
    // siblings. Returns the entry's new index.
    QModelIndex renameEntry(const QModelIndex &index, const QString &name);
    // Moves an entry (with its subtree) below another folder entry, at its
    // place in the order. Refused for the root, for a target that is no
    // folder, and for a target inside the moved entry. Returns the new index.
    QModelIndex moveEntry(const QModelIndex &index, const QModelIndex &newParent);
    void setColor(const QModelIndex &index, const QString &colorText);
    // Records whether a folder entry is expanded. Emits expandedChanged when
    // the flag changes, so a view can follow; the root never collapses.
    void setExpanded(const QModelIndex &index, bool expanded);
    // Every expanded folder entry, parents before their children.
    QModelIndexList expandedEntries() const;

    // Visits every node, depth first, parents before children (root
    // included when it exists).
    void forEachNode(const std::function<void(const Node &)> &visit) const;
    void forEachNode(const std::function<void(Node &)> &visit);

    // --- QAbstractItemModel -------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    // The MIME type of a dragged entry (its path); only this tree takes it.
    static QString entryMimeType();

signals:
    void expandedChanged(const QModelIndex &index, bool expanded);

private:
    Node *nodeAt(const QModelIndex &index) const;
    int insertPosition(const Node &parent, const RNoteData &entry, const Node *skip = nullptr) const;
    static void renumber(Node &parent, int from);

    std::unique_ptr<Node> m_root;
    QString m_notesFolder;
    mutable QByteArray m_folderIndexBase;
    mutable bool m_hasFolderIndexBase = false;
    QCollator m_collator;
};

} // namespace ov
