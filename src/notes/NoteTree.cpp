#include "notes/NoteTree.h"

#include "core/BusyCursor.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/PathIdentity.h"
#include "core/Profiling.h"
#include "core/TextCodec.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteKind.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteFileOps.h"
#include "notes/NoteTreeModel.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ov {

namespace {

QString WithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// --- paths of entries -------------------------------------------------------------

QString FolderPathOf(const NoteTreeModel &model, const QModelIndex &entry)
{
    QStringList names;
    for (QModelIndex i = entry; i.isValid() && !model.isRoot(i); i = i.parent()) {
        const RNoteData *data = model.entry(i);
        if (data && data->isFolder())
            names.prepend(data->name);
    }
    QString path = WithSeparator(model.notesFolder());
    for (const QString &name : std::as_const(names))
        path += name + QLatin1Char('/');
    return path;
}

QString FilePathOf(const NoteTreeModel &model, const QModelIndex &entry)
{
    const RNoteData *data = model.entry(entry);
    if (!data)
        return {};
    if (data->isFolder()) {
        QString folder = FolderPathOf(model, entry);
        if (folder.size() > 1)
            folder.chop(1);
        return folder;
    }
    return FolderPathOf(model, entry) + data->name + NoteExtension(data->kind);
}

QModelIndex TargetFolderEntry(const NoteTreeModel &model, const QModelIndex &selected)
{
    const QModelIndex entry = model.entry(selected) ? selected : model.rootIndex();
    return model.isFolder(entry) ? entry : entry.parent();
}

QModelIndex AddEntry(NoteTreeModel &model, const QModelIndex &parent, const QString &name, int kind)
{
    return model.addEntry(parent, name, kind);
}

QModelIndex FirstExistingNote(const NoteTreeModel &model)
{
    const QModelIndex root = model.rootIndex();
    const int rows = model.rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model.index(row, 0, root);
        if (!model.isFolder(child) && QFileInfo::exists(FilePathOf(model, child)))
            return child;
    }
    return {};
}

bool OpenSelectedNote(const NoteTreeModel &model, const QModelIndex &selected, bool newTab,
    const std::function<bool(const QString &, bool)> &openNote)
{
    const RNoteData *data = model.entry(selected);
    if (!data || data->isFolder() || !openNote)
        return false;
    return openNote(FilePathOf(model, selected), newTab);
}

// --- filling ---------------------------------------------------------------------------

namespace {

using Node = NoteTreeModel::Node;

// "Plan.txt" in F becomes F/Plan<ext>, or F/Plan-1<ext>, F/Plan-2<ext>, ...
// when that is taken.
QString ConversionTarget(const QString &folder, const QString &baseName, const QString &extension)
{
    QString target = folder + baseName + extension;
    for (int n = 1; PathTaken(target); ++n)
        target = folder + baseName + QLatin1Char('-') + QString::number(n) + extension;
    return target;
}

struct Scan
{
    const NoteTreeFillOptions &options;
    bool convert = true; // the second listing after a conversion only lists
    NoteTreeFillResult &result;
    // The real location of the notes folder: only what really lies inside it
    // is converted or removed; a linked folder that leads elsewhere is listed.
    QString notesReal;
    // The folders being scanned, by device and inode, so a link back to one
    // of them shows as an empty folder instead of recursing for ever.
    std::vector<FileIdentity> open = {};

    bool deleteFile(const QString &path) const
    {
        return options.deleteFile ? options.deleteFile(path) : DeleteFileQuiet(path);
    }
    bool moveFile(const QString &source, const QString &target) const
    {
        return options.moveFile ? options.moveFile(source, target) : MoveFileReplacing(source, target);
    }

    void scanFolder(const QString &folder, Node &into);
    void convertLegacy(const QString &folder, const QString &fileName, bool rtf);
};

void Scan::scanFolder(const QString &folder, Node &into)
{
    const std::optional<FileIdentity> id = IdentityOf(folder);
    if (!id)
        return; // unreadable: an empty folder entry
    if (std::find(open.begin(), open.end(), *id) != open.end())
        return;
    open.push_back(*id);

    struct Legacy
    {
        QString name;
        bool rtf;
    };
    std::vector<Legacy> legacy;
    std::vector<std::pair<Node *, QString>> subfolders;
    const QString prefix = WithSeparator(folder);
    const QString real = RealLocation(folder);
    const bool inside
        = !notesReal.isEmpty() && (real == notesReal || real.startsWith(WithSeparator(notesReal)));
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        const QString trimmed = name.trimmed();
        if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
            continue;
        if (info.isDir()) {
            Node *child = into.addChild({ name, etFolder, {} });
            if (info.isSymLink())
                child->linkTarget = RealLocation(prefix + name);
            subfolders.emplace_back(child, prefix + name);
            continue;
        }
        const bool text = name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
        if (text || name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
            // Converting reads the file and deletes it: only regular files
            // (a pipe would block the fill), never through a link, and only
            // what really lies inside the notes location.
            if (inside && info.isFile() && !info.isSymLink())
                legacy.push_back({ name, !text });
            continue;
        }
        const int kind = EntryTypeOfFile(name);
        if (kind == 0) {
            // Backups, lock files, the folder index, anything else. Hidden
            // copies left by saves cut short go, once they are old enough
            // not to belong to a save in progress.
            if (convert && inside && info.isFile() && !info.isSymLink())
                RemoveIfStaleTemporarySaveFile(prefix + name);
            continue;
        }
        into.addChild({ name.left(name.size() - NoteExtension(kind).size()), kind, {} });
    }

    for (const auto &[child, path] : subfolders)
        scanFolder(path, *child);

    // Converted after the listing, so a new file never shows up half-way
    // through it; the caller lists the folder again to show the new names.
    if (!legacy.empty()) {
        result.conversionHappened = true;
        if (convert) {
            for (const Legacy &file : legacy)
                convertLegacy(prefix, file.name, file.rtf);
        }
    }
    open.pop_back();
}

void Scan::convertLegacy(const QString &folder, const QString &fileName, bool rtf)
{
    const QString source = folder + fileName;
    const QString baseName = fileName.left(fileName.size() - 4); // ".txt", ".rtf"

    if (rtf && IsEncryptedNoteFile(source)) {
        // An encrypted note that only carries the wrong extension.
        const QString target = ConversionTarget(folder, baseName, NoteExtension(etEncrypted));
        if (moveFile(source, target))
            DeleteBackupGenerations(source);
        else
            result.conversionFailed = true;
        return;
    }

    QByteArray bytes;
    if (!ReadFileBytes(source, bytes)) {
        result.conversionFailed = true;
        return;
    }
    QTextDocument document;
    if (rtf) {
        const RtfLoadResult loaded = LoadRtf(bytes, document);
        if (!loaded.ok || loaded.damaged) {
            // No RTF at all, or only part of it readable: deleting the source
            // for what was read would lose the rest, so the file stays.
            result.conversionFailed = true;
            return;
        }
    } else {
        // UTF-16 with a byte-order mark, UTF-8, else the single-byte code page.
        document.setPlainText(DecodeText(bytes));
    }
    QByteArray note;
    const QString target = ConversionTarget(folder, baseName, NoteExtension(etText));
    // The source goes only once its content is safely in the new note.
    if (!SaveRvf(document, note) || !WriteFileBytes(target, note)) {
        result.conversionFailed = true;
        return;
    }
    if (!deleteFile(source))
        result.conversionFailed = true;
    DeleteBackupGenerations(source);
}

std::unique_ptr<Node> ListTree(
    const QString &notesFolder, const NoteTreeFillOptions &options, bool convert, NoteTreeFillResult &result)
{
    auto root = std::make_unique<Node>();
    root->data = { options.rootCaption, etFolder, {} };
    root->expanded = true;
    Scan scan { options, convert, result, RealLocation(notesFolder) };
    scan.scanFolder(notesFolder, *root);
    return root;
}

// The decoration of a tree by key, to carry over into a new listing.
struct Decoration
{
    int kind = 0;
    QString color;
    bool expanded = false;
};

template<typename NodeT, typename Visit> void WalkKeys(NodeT &node, const QString &folderPath, Visit &&visit)
{
    for (auto &child : node.children) {
        if (child->data.isFolder()) {
            const QString own = folderPath + child->data.name + QLatin1Char('/');
            visit(*child, own + child->data.name);
            WalkKeys(*child, own, visit);
        } else {
            visit(*child, folderPath + child->data.name);
        }
    }
}

// The decoration given since the folder index was last read or written
// (all of it when the model has no such base): what the file does not know
// yet. What the file already had is left to the file, which another program
// may have changed since.
QHash<QString, std::vector<Decoration>> DecorationOf(
    const NoteTreeModel &model, const FolderIndexOptions &options)
{
    QHash<QString, std::vector<Decoration>> map;
    const Node *root = model.node(model.rootIndex());
    if (!root)
        return map;
    QHash<QPair<int, QString>, FolderIndexEntry> base;
    XmlDocument baseDocument;
    const bool hasBase = model.hasFolderIndexBase() && baseDocument.parse(model.folderIndexBase());
    if (hasBase) {
        for (const FolderIndexEntry &entry : FolderIndexEntries(baseDocument, options))
            base.insert({ entry.kind, entry.key }, entry);
    }
    WalkKeys(*root, WithSeparator(model.notesFolder()), [&](const Node &n, const QString &key) {
        if (hasBase) {
            const FolderIndexEntry known = base.value({ n.data.kind, key });
            if (n.data.color == known.color
                && (!options.rememberExpandedStatus || !n.data.isFolder() || n.expanded == known.expanded))
                return;
        }
        map[key].push_back({ n.data.kind, n.data.color, n.expanded });
    });
    return map;
}

void ApplyDecoration(
    NoteTreeModel &model, const QHash<QString, std::vector<Decoration>> &map, bool rememberExpanded)
{
    const Node *root = model.node(model.rootIndex());
    if (!root || map.isEmpty())
        return;
    std::vector<std::pair<const Node *, Decoration>> changes;
    WalkKeys(*root, WithSeparator(model.notesFolder()), [&](const Node &n, const QString &key) {
        const auto found = map.constFind(key);
        if (found == map.constEnd())
            return;
        for (const Decoration &d : *found) {
            if (d.kind == n.data.kind) {
                changes.emplace_back(&n, d);
                break;
            }
        }
    });
    for (const auto &[node, d] : changes) {
        const QModelIndex index = model.indexOf(node);
        model.setColor(index, d.color);
        if (rememberExpanded && node->data.isFolder())
            model.setExpanded(index, d.expanded);
    }
}

} // namespace

NoteTreeFillResult FillNoteTree(
    NoteTreeModel &model, const QString &notesFolder, const NoteTreeFillOptions &options)
{
    const ProfileScope timing(ProfileTimer::FillNoteTree);
    NoteTreeFillResult result;
    // The note commands work in the location listed here.
    SetCurrentNotesLocation(notesFolder);

    // Colours given since the index was last written live only in the tree;
    // refilling the same location must not lose them.
    QHash<QString, std::vector<Decoration>> carried;
    if (model.hasTree() && model.notesFolder() == notesFolder)
        carried = DecorationOf(model, options.index);

    std::unique_ptr<Node> root;
    {
        const BusyCursorGuard busy;
        model.refreshCollator();
        root = ListTree(notesFolder, options, true, result);
    }
    if (result.conversionHappened) {
        if (result.conversionFailed)
            ShowMessage(MessageKind::Information, QLatin1String(kConversionErrorMessage));
        // Once more, so the converted notes show under their new names. This
        // listing converts nothing: a source that could not be removed is
        // converted again by the next fill, not twice by this one.
        const BusyCursorGuard busy;
        NoteTreeFillResult again;
        root = ListTree(notesFolder, options, false, again);
    }
    model.sortTree(*root);
    model.resetTree(std::move(root), notesFolder);

    LoadFolderIndex(model, options.index);
    ApplyDecoration(model, carried, options.index.rememberExpandedStatus);
    return result;
}

} // namespace ov
