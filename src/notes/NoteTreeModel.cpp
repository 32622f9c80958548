/*
 * Keeps the note tree as a hierarchy of owned Node objects and shows it to views as a one-column
 * QAbstractItemModel whose only top-level row is the root entry. A fill builds a detached tree
 * with Node::addChild, orders it with sortTree and hands it over through resetTree. After that,
 * addEntry, removeEntry, renameEntry and moveEntry edit the tree in place, and each places its
 * entry with insertPosition. Every edit keeps each node's row and parent fields equal to its slot
 * in the parent's children, because index(), parent() and indexOf read them. A model index carries
 * its Node pointer as the internal pointer.
 */
#include "notes/NoteTreeModel.h"

#include "core/ColorValue.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteTree.h"

#include <QMimeData>
#include <algorithm>

namespace ov {

// Appends without sorting and without model signals, so it is only for detached trees. The row is
// the child's slot at the end, so the third child gets row 2; sortTree later reorders and
// renumbers.
NoteTreeModel::Node *NoteTreeModel::Node::addChild(RNoteData entry)
{
    auto child = std::make_unique<Node>();
    child->data = std::move(entry);
    child->parent = this;
    child->row = static_cast<int>(children.size());
    children.push_back(std::move(child));
    return children.back().get();
}

// The collator is made once here and replaced only by refreshCollator, so sorts and insertions
// share one ordering.
NoteTreeModel::NoteTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_collator(MakeNoteTreeCollator())
{ }

NoteTreeModel::~NoteTreeModel() = default;

QString NoteTreeModel::entryMimeType()
{
    return QStringLiteral("application/x-ostravelina-note-entry");
}

// --- the whole tree -------------------------------------------------------------

void NoteTreeModel::resetTree(std::unique_ptr<Node> root, const QString &notesFolder)
{
    // Dropping the old root between the reset calls destroys the old nodes while views are told to
    // forget every index; a null root leaves the model with no rows.
    beginResetModel();
    m_root = std::move(root);
    // The root is given row 0 and no parent here because sortTree numbers only children and
    // index() serves the root as the single top-level row.
    if (m_root) {
        m_root->parent = nullptr;
        m_root->row = 0;
    }
    m_notesFolder = notesFolder;
    // A folder index base describes the previous tree, so it is dropped; the next read or write of
    // the folder index sets it again.
    m_folderIndexBase.clear();
    m_hasFolderIndexBase = false;
    endResetModel();
}

void NoteTreeModel::sortTree(Node &root) const
{
    // Each name is turned into a collation key once; comparing keys is far
    // cheaper than comparing the names through the collator every time. The
    // C locale's keys ignore the case setting, so there the names are
    // compared directly (which costs no more there).
    const bool useKeys = m_collator.locale().language() != QLocale::C;
    // Pairs each key with the node it was made from, so the node travels with its key through the
    // sort.
    struct Keyed
    {
        QCollatorSortKey key;
        std::unique_ptr<Node> node;
    };
    // Folders sort before notes, then by key; stable_sort keeps equal keys in the order they were
    // listed.
    auto keyedLess = [](const Keyed &a, const Keyed &b) {
        const bool aFolder = a.node->data.isFolder();
        if (aFolder != b.node->data.isFolder())
            return aFolder;
        return a.key.compare(b.key) < 0;
    };
    auto nodeLess = [this](const std::unique_ptr<Node> &a, const std::unique_ptr<Node> &b) {
        return NoteEntryLess(a->data, b->data, m_collator);
    };
    // Levels are sorted with an explicit stack instead of recursion; only nodes that have children
    // are pushed.
    std::vector<Node *> pending { &root };
    std::vector<Keyed> keyed;
    while (!pending.empty()) {
        Node *parent = pending.back();
        pending.pop_back();
        auto &children = parent->children;
        if (children.size() > 1 && useKeys) {
            keyed.clear();
            keyed.reserve(children.size());
            // The children are moved out into keyed and moved back in sorted order, so children
            // holds empty pointers in between.
            for (auto &child : children) {
                QCollatorSortKey key = m_collator.sortKey(child->data.name);
                keyed.push_back({ std::move(key), std::move(child) });
            }
            std::stable_sort(keyed.begin(), keyed.end(), keyedLess);
            for (std::size_t i = 0; i < keyed.size(); ++i)
                children[i] = std::move(keyed[i].node);
        } else if (children.size() > 1) {
            std::stable_sort(children.begin(), children.end(), nodeLess);
        }
        // Rows and parent pointers are rewritten for every child, sorted or not, so a tree built
        // with addChild comes out consistent.
        for (std::size_t i = 0; i < children.size(); ++i) {
            children[i]->row = static_cast<int>(i);
            children[i]->parent = parent;
            if (!children[i]->children.empty())
                pending.push_back(children[i].get());
        }
    }
}

void NoteTreeModel::clear()
{
    // Keeps the notes folder so paths can still start there while there is no root.
    resetTree(nullptr, m_notesFolder);
}

void NoteTreeModel::refreshCollator()
{
    m_collator = MakeNoteTreeCollator();
}

QModelIndex NoteTreeModel::rootIndex() const
{
    return m_root ? createIndex(0, 0, m_root.get()) : QModelIndex();
}

// --- entries -----------------------------------------------------------------------

NoteTreeModel::Node *NoteTreeModel::nodeAt(const QModelIndex &index) const
{
    // An invalid index, or one of another model, yields nullptr, so the public accessors turn it
    // into false, nullptr or an invalid index.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<Node *>(index.internalPointer());
}

const NoteTreeModel::Node *NoteTreeModel::node(const QModelIndex &index) const
{
    return nodeAt(index);
}

QModelIndex NoteTreeModel::indexOf(const Node *n) const
{
    // Relies on the node's row being current; every edit renumbers before it hands out indexes.
    return n ? createIndex(n->row, 0, const_cast<Node *>(n)) : QModelIndex();
}

const RNoteData *NoteTreeModel::entry(const QModelIndex &index) const
{
    const Node *n = nodeAt(index);
    return n ? &n->data : nullptr;
}

bool NoteTreeModel::isRoot(const QModelIndex &index) const
{
    const Node *n = nodeAt(index);
    return n && n == m_root.get();
}

bool NoteTreeModel::isFolder(const QModelIndex &index) const
{
    const Node *n = nodeAt(index);
    return n && n->data.isFolder();
}

bool NoteTreeModel::isExpanded(const QModelIndex &index) const
{
    const Node *n = nodeAt(index);
    return n && n->expanded;
}

// Upper-bound binary search that returns the first slot whose sibling sorts after the entry. For
// siblings a, b, b, c, a new b gets 3. With skip set, the search runs as if skip were absent, so
// the result is a position among the other siblings.
int NoteTreeModel::insertPosition(const Node &parent, const RNoteData &entry, const Node *skip) const
{
    // After every sibling that does not sort behind the entry, so equal
    // names keep the order in which they came.
    const auto &children = parent.children;
    int lo = 0;
    int hi = static_cast<int>(children.size());
    // Binary search over the siblings without `skip` (the entry being moved).
    auto at = [&](int i) -> const Node * {
        // Search positions at or past skip's slot step over it; with skip at row 1, position 1
        // reads child 2.
        if (skip && skip->parent == &parent && i >= skip->row)
            ++i;
        return children[static_cast<std::size_t>(i)].get();
    };
    // With skip among the siblings, there is one sibling fewer to search.
    if (skip && skip->parent == &parent)
        --hi;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (NoteEntryLess(entry, at(mid)->data, m_collator))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void NoteTreeModel::renumber(Node &parent, int from)
{
    // A negative start is clamped to 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < parent.children.size(); ++i)
        parent.children[i]->row = static_cast<int>(i);
}

QModelIndex NoteTreeModel::addEntry(const QModelIndex &parentIndex, const QString &name, int kind)
{
    Node *parent = nodeAt(parentIndex);
    if (!parent || !parent->data.isFolder())
        return {};
    auto child = std::make_unique<Node>();
    child->data.name = name;
    child->data.kind = kind;
    child->parent = parent;
    // Name and kind are set before the search, so the new record is compared exactly as it will be
    // stored.
    const int position = insertPosition(*parent, child->data);
    // The signal goes out before the vector changes, so views still see the old rows until then.
    beginInsertRows(parentIndex, position, position);
    parent->children.insert(parent->children.begin() + position, std::move(child));
    // Each sibling after the new slot moves down one row.
    renumber(*parent, position);
    endInsertRows();
    return indexOf(parent->children[static_cast<std::size_t>(position)].get());
}

bool NoteTreeModel::removeEntry(const QModelIndex &index)
{
    Node *n = nodeAt(index);
    // The root cannot be removed; clear() empties the tree instead.
    if (!n || n == m_root.get())
        return false;
    Node *parent = n->parent;
    const int row = n->row;
    beginRemoveRows(indexOf(parent), row, row);
    // Erasing the owning pointer destroys the node and its whole subtree; the rows after it move
    // up by one.
    parent->children.erase(parent->children.begin() + row);
    renumber(*parent, row);
    endRemoveRows();
    return true;
}

QModelIndex NoteTreeModel::renameEntry(const QModelIndex &index, const QString &name)
{
    Node *n = nodeAt(index);
    if (!n)
        return {};
    // The root has no siblings to move among, and an unchanged name needs no move. In both cases
    // only the name is set, with dataChanged when it differs.
    if (n == m_root.get() || n->data.name == name) {
        if (n->data.name != name) {
            n->data.name = name;
            emit dataChanged(index, index);
        }
        return index;
    }
    RNoteData renamed = n->data;
    renamed.name = name;
    Node *parent = n->parent;
    const int from = n->row;
    const int to = insertPosition(*parent, renamed, n); // position among the others
    // beginMoveRows counts the destination before the move.
    const int destination = to >= from ? to + 1 : to;
    const bool moves = to != from;
    // If the move is refused, nothing has changed yet, the name included, and an invalid index is
    // returned.
    if (moves && !beginMoveRows(indexOf(parent), from, from, indexOf(parent), destination))
        return {};
    n->data.name = name;
    if (moves) {
        std::unique_ptr<Node> owned = std::move(parent->children[static_cast<std::size_t>(from)]);
        parent->children.erase(parent->children.begin() + from);
        parent->children.insert(parent->children.begin() + to, std::move(owned));
        // Only rows between the old and the new slot shift, so renumbering starts at the smaller
        // one.
        renumber(*parent, std::min(from, to));
        endMoveRows();
    }
    const QModelIndex now = indexOf(n);
    emit dataChanged(now, now);
    return now;
}

QModelIndex NoteTreeModel::moveEntry(const QModelIndex &index, const QModelIndex &newParentIndex)
{
    Node *n = nodeAt(index);
    Node *target = nodeAt(newParentIndex);
    if (!n || !target || n == m_root.get() || !target->data.isFolder())
        return {};
    // Walking up from the target meets the moved entry when the target is that entry or lies
    // inside it; such moves are refused.
    for (const Node *p = target; p; p = p->parent) {
        if (p == n)
            return {};
    }
    Node *oldParent = n->parent;
    // The place in the order depends only on the siblings, so a move into the current parent
    // changes nothing.
    if (oldParent == target)
        return index;
    const int from = n->row;
    // The slot is searched in the target before removal; the entry is not among the target's
    // children, so no skip is needed.
    const int to = insertPosition(*target, n->data);
    if (!beginMoveRows(indexOf(oldParent), from, from, newParentIndex, to))
        return {};
    std::unique_ptr<Node> owned = std::move(oldParent->children[static_cast<std::size_t>(from)]);
    oldParent->children.erase(oldParent->children.begin() + from);
    // Both parents are renumbered: the old one from the gap, the new one from the inserted slot.
    renumber(*oldParent, from);
    owned->parent = target;
    target->children.insert(target->children.begin() + to, std::move(owned));
    renumber(*target, to);
    endMoveRows();
    return indexOf(n);
}

void NoteTreeModel::setColor(const QModelIndex &index, const QString &colorText)
{
    Node *n = nodeAt(index);
    // An unchanged colour emits nothing.
    if (!n || n->data.color == colorText)
        return;
    n->data.color = colorText;
    // Only the roles that depend on the colour are announced.
    emit dataChanged(index, index, { Qt::ForegroundRole, ColorTextRole });
}

void NoteTreeModel::setExpanded(const QModelIndex &index, bool expanded)
{
    Node *n = nodeAt(index);
    if (!n || !n->data.isFolder())
        return;
    // The root stays expanded whatever is asked; note entries were already ignored.
    if (n == m_root.get())
        expanded = true;
    if (n->expanded == expanded)
        return;
    n->expanded = expanded;
    emit expandedChanged(index, expanded);
}

QModelIndexList NoteTreeModel::expandedEntries() const
{
    QModelIndexList list;
    // forEachNode visits in pre-order, so a parent always precedes its children in the list.
    forEachNode([&](const Node &n) {
        if (n.expanded)
            list.append(indexOf(&n));
    });
    return list;
}

void NoteTreeModel::forEachNode(const std::function<void(const Node &)> &visit) const
{
    if (!m_root)
        return;
    std::vector<const Node *> stack { m_root.get() };
    while (!stack.empty()) {
        const Node *n = stack.back();
        stack.pop_back();
        visit(*n);
        // Children are pushed in reverse so the first child is popped first, which keeps siblings
        // in tree order.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

void NoteTreeModel::forEachNode(const std::function<void(Node &)> &visit)
{
    if (!m_root)
        return;
    std::vector<Node *> stack { m_root.get() };
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        visit(*n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

// --- QAbstractItemModel ---------------------------------------------------------------

QModelIndex NoteTreeModel::index(int row, int column, const QModelIndex &parentIndex) const
{
    // The top level holds only the root, at row 0.
    if (column != 0 || row < 0)
        return {};
    if (!parentIndex.isValid())
        return row == 0 && m_root ? createIndex(0, 0, m_root.get()) : QModelIndex();
    const Node *parent = nodeAt(parentIndex);
    if (!parent || row >= static_cast<int>(parent->children.size()))
        return {};
    return createIndex(row, 0, parent->children[static_cast<std::size_t>(row)].get());
}

QModelIndex NoteTreeModel::parent(const QModelIndex &child) const
{
    const Node *n = nodeAt(child);
    if (!n || !n->parent)
        return {};
    return indexOf(n->parent);
}

int NoteTreeModel::rowCount(const QModelIndex &parentIndex) const
{
    if (!parentIndex.isValid())
        return m_root ? 1 : 0;
    // Only column 0 has children.
    if (parentIndex.column() != 0)
        return 0;
    const Node *parent = nodeAt(parentIndex);
    return parent ? static_cast<int>(parent->children.size()) : 0;
}

int NoteTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant NoteTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *n = nodeAt(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return n->data.name;
    case Qt::ToolTipRole:
        // A linked folder says where it leads, so its notes are not taken
        // for notes of this location.
        return n->linkTarget.isEmpty() ? n->data.name
                                       : n->data.name + QStringLiteral(" \u2192 ") + n->linkTarget;
    case Qt::ForegroundRole:
        // An empty colour paints black, like every other unset caption.
        return ToQColor(n->data.color.isEmpty() ? kColorBlack : DecodeColorText(n->data.color));
    case KindRole:
        return n->data.kind;
    case ColorTextRole:
        return n->data.color;
    case PathRole:
        // Folders give their path with a trailing "/" (FolderPathOf), notes give their file path
        // (FilePathOf).
        return n->data.isFolder() ? FolderPathOf(*this, index) : FilePathOf(*this, index);
    case ExpandedRole:
        return n->expanded;
    case IsRootRole:
        return n == m_root.get();
    case LinkTargetRole:
        return n->linkTarget;
    default:
        return {};
    }
}

Qt::ItemFlags NoteTreeModel::flags(const QModelIndex &index) const
{
    const Node *n = nodeAt(index);
    if (!n)
        return Qt::NoItemFlags;
    // Every entry, notes included, accepts drops. The root cannot be dragged, and notes are marked
    // as never having children.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (n != m_root.get())
        f |= Qt::ItemIsDragEnabled;
    if (!n->data.isFolder())
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QStringList NoteTreeModel::mimeTypes() const
{
    return { entryMimeType() };
}

QMimeData *NoteTreeModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !nodeAt(indexes.first()))
        return nullptr;
    // Only the first index is carried, as its path in UTF-8 under entryMimeType; nullptr when that
    // index is not of this model.
    auto *mime = new QMimeData;
    mime->setData(entryMimeType(), data(indexes.first(), PathRole).toString().toUtf8());
    return mime;
}

} // namespace ov
