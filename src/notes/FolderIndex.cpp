#include "notes/FolderIndex.h"

#include "core/FileOps.h"
#include "core/IniValue.h"
#include "core/Profiling.h"
#include "core/Settings.h"
#include "core/XmlDocument.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>
#include <vector>

namespace ov {

namespace {

// The colour text that the default caption colour produces; an entry with it
// counts as undecorated.
constexpr QLatin1StringView kDefaultCaptionColor("080000");

// Whether two keys name the same entry follows the file system: on Linux
// "Plan" and "plan" are two different notes, so keys match exactly.
QString MatchingForm(const QString &key)
{
#ifdef Q_OS_WIN
    return key.toLower();
#else
    return key;
#endif
}

QString WithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Visits every node below `node` (depth first, parents first) with the
// folder path that holds it (trailing "/").
template<typename NodeT, typename Visit>
void WalkWithFolderPath(NodeT &node, const QString &folderPath, Visit &&visit)
{
    for (auto &child : node.children) {
        visit(*child, folderPath);
        if (child->data.isFolder())
            WalkWithFolderPath(*child, folderPath + child->data.name + QLatin1Char('/'), visit);
    }
}

// The key of a node whose containing folder path is `folderPath`: a folder's
// own path followed by its name once more, or the note's folder path
// followed by its name.
QString KeyOf(const RNoteData &data, const QString &folderPath)
{
    if (data.isFolder())
        return folderPath + data.name + QLatin1Char('/') + data.name;
    return folderPath + data.name;
}

bool IsDecorated(const NoteTreeModel::Node &node, bool rememberExpanded)
{
    if (!node.data.color.isEmpty() && node.data.color != kDefaultCaptionColor)
        return true;
    return rememberExpanded && node.data.isFolder() && node.expanded;
}

} // namespace

FolderIndexOptions FolderIndexOptionsFromSettings()
{
    return { QCoreApplication::applicationFilePath(), Settings().rememberExpandedStatus };
}

QString FolderIndexKey(const NoteTreeModel &model, const QModelIndex &entry)
{
    const RNoteData *data = model.entry(entry);
    if (!data)
        return {};
    // FolderPathOf of a folder already holds the folder itself.
    return FolderPathOf(model, entry) + data->name;
}

XmlDocument BuildFolderIndex(const NoteTreeModel &model, const FolderIndexOptions &options)
{
    XmlDocument document;
    document.addHeader();
    XmlNode body = document.addContainer(u"body");
    const NoteTreeModel::Node *root = model.node(model.rootIndex());
    if (!root)
        return document;
    // Keys are built the way FolderPathOf builds paths: the notes folder, then
    // each folder's name followed by "/", then the entry's name (a folder's
    // name twice). Readers build the same form, so keys match across runs.
    WalkWithFolderPath(*root, WithSeparator(model.notesFolder()),
        [&](const NoteTreeModel::Node &node, const QString &folderPath) {
            if (!IsDecorated(node, options.rememberExpandedStatus))
                return;
            XmlNode record = body.appendChild(u"node");
            record.writeText(u"type", FolderIndexWord(node.data.kind));
            record.writeText(
                u"name", EncodeDriveRelativePath(KeyOf(node.data, folderPath), options.programFilePath));
            if (!node.data.color.isEmpty())
                record.writeText(u"color", node.data.color);
            if (options.rememberExpandedStatus && node.data.isFolder() && node.expanded)
                record.writeBool(u"Expanded", true);
        });
    return document;
}

void ApplyFolderIndex(NoteTreeModel &model, const XmlDocument &document, const FolderIndexOptions &options)
{
    const QList<XmlNode> records = document.container(u"body").records();
    if (records.isEmpty() || !model.hasTree())
        return;

    // Every entry of the tree by its key: one pass over the tree, then one
    // look-up per record (all entries of a key, whatever their kind).
    QHash<QString, std::vector<const NoteTreeModel::Node *>> byKey;
    const NoteTreeModel::Node *root = model.node(model.rootIndex());
    const QString base = WithSeparator(model.notesFolder());
    byKey[MatchingForm(base + root->data.name)].push_back(root);
    WalkWithFolderPath(*root, base, [&](const NoteTreeModel::Node &node, const QString &folderPath) {
        byKey[MatchingForm(KeyOf(node.data, folderPath))].push_back(&node);
    });

    for (const XmlNode &record : records) {
        const int kind = EntryTypeOfIndexWord(record.readText(u"type"));
        if (kind == 0)
            continue;
        const QString key
            = MatchingForm(DecodeDriveRelativePath(record.readText(u"name"), options.programFilePath));
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd())
            continue;
        const QString color = record.readText(u"color");
        const bool expand = options.rememberExpandedStatus && record.readBool(u"Expanded", false);
        for (const NoteTreeModel::Node *node : *found) {
            if (node->data.kind != kind)
                continue;
            const QModelIndex index = model.indexOf(node);
            if (!color.isEmpty())
                model.setColor(index, color);
            if (expand && node->data.isFolder())
                model.setExpanded(index, true);
        }
    }
}

QList<FolderIndexEntry> FolderIndexEntries(const XmlDocument &document, const FolderIndexOptions &options)
{
    QList<FolderIndexEntry> entries;
    const QList<XmlNode> records = document.container(u"body").records();
    for (const XmlNode &record : records) {
        FolderIndexEntry entry;
        entry.kind = EntryTypeOfIndexWord(record.readText(u"type"));
        if (entry.kind == 0)
            continue;
        entry.key = DecodeDriveRelativePath(record.readText(u"name"), options.programFilePath);
        entry.color = record.readText(u"color");
        entry.expanded
            = options.rememberExpandedStatus && entry.kind == etFolder && record.readBool(u"Expanded", false);
        entries.append(entry);
    }
    return entries;
}

namespace {

using EntryId = QPair<int, QString>;

EntryId IdOf(const FolderIndexEntry &entry)
{
    return { entry.kind, MatchingForm(entry.key) };
}

QHash<EntryId, FolderIndexEntry> ById(const QList<FolderIndexEntry> &entries)
{
    QHash<EntryId, FolderIndexEntry> map;
    for (const FolderIndexEntry &entry : entries)
        map.insert(IdOf(entry), entry);
    return map;
}

QList<FolderIndexEntry> BaseEntries(const NoteTreeModel &model, const FolderIndexOptions &options)
{
    XmlDocument base;
    if (!model.hasFolderIndexBase() || !base.parse(model.folderIndexBase()))
        return {};
    return FolderIndexEntries(base, options);
}

// Whether the note or folder an entry names exists inside the notes folder,
// so another program's entry for it is worth keeping.
bool EntryExistsOnDisk(const FolderIndexEntry &entry, const QString &notesFolder)
{
    QString path = entry.key;
    if (entry.kind == etFolder) {
        // A folder's key repeats its name: ".../Projects/Projects".
        path = path.left(path.lastIndexOf(QLatin1Char('/')));
    } else {
        path += NoteExtension(entry.kind);
    }
    const QFileInfo info(path);
    return LiesInside(path, notesFolder) && (entry.kind == etFolder ? info.isDir() : info.isFile());
}

void AppendEntry(XmlNode &body, const FolderIndexEntry &entry, const FolderIndexOptions &options)
{
    XmlNode record = body.appendChild(u"node");
    record.writeText(u"type", FolderIndexWord(entry.kind));
    record.writeText(u"name", EncodeDriveRelativePath(entry.key, options.programFilePath));
    if (!entry.color.isEmpty())
        record.writeText(u"color", entry.color);
    if (entry.expanded)
        record.writeBool(u"Expanded", true);
}

QString IndexPathOf(const NoteTreeModel &model)
{
    return WithSeparator(model.notesFolder()) + QLatin1String(kFolderIndexFileName);
}

} // namespace

XmlDocument MergeFolderIndex(const NoteTreeModel &model, const XmlDocument &onDisk, bool diskReadable,
    const FolderIndexOptions &options)
{
    XmlDocument ours = BuildFolderIndex(model, options);
    if (!diskReadable || !model.hasFolderIndexBase())
        return ours;
    const QList<FolderIndexEntry> oursList = FolderIndexEntries(ours, options);
    const QList<FolderIndexEntry> diskList = FolderIndexEntries(onDisk, options);
    const QHash<EntryId, FolderIndexEntry> oursById = ById(oursList);
    const QHash<EntryId, FolderIndexEntry> baseById = ById(BaseEntries(model, options));
    const QHash<EntryId, FolderIndexEntry> diskById = ById(diskList);

    const auto changedByUs = [&](const EntryId &id) {
        const auto o = oursById.constFind(id);
        const auto b = baseById.constFind(id);
        if ((o == oursById.constEnd()) != (b == baseById.constEnd()))
            return true;
        return o != oursById.constEnd() && !o->sameDecoration(*b);
    };

    XmlDocument merged;
    merged.addHeader();
    XmlNode body = merged.addContainer(u"body");
    QSet<EntryId> done;
    // In the tree's order first, then what only the file on disk holds.
    for (const FolderIndexEntry &entry : oursList) {
        const EntryId id = IdOf(entry);
        done.insert(id);
        if (changedByUs(id)) {
            AppendEntry(body, entry, options);
        } else if (const auto d = diskById.constFind(id); d != diskById.constEnd()) {
            AppendEntry(body, *d, options);
        }
    }
    for (const FolderIndexEntry &entry : diskList) {
        const EntryId id = IdOf(entry);
        if (done.contains(id))
            continue;
        done.insert(id);
        // Taken off or renamed here since the last save: this program wins.
        if (changedByUs(id))
            continue;
        if (EntryExistsOnDisk(entry, model.notesFolder()))
            AppendEntry(body, entry, options);
    }
    return merged;
}

bool SaveFolderIndex(const NoteTreeModel &model, const FolderIndexOptions &options)
{
    if (!model.hasTree() || model.notesFolder().isEmpty())
        return false;
    const QString path = IndexPathOf(model);
    QByteArray diskBytes;
    const bool diskPresent = ReadFileBytes(path, diskBytes);
    XmlDocument onDisk;
    const bool diskReadable = diskPresent && onDisk.parse(diskBytes);
    const XmlDocument document = MergeFolderIndex(model, onDisk, diskReadable, options);
    const QByteArray bytes = document.serialize();
    // The same content again is not written: an unchanged index costs no
    // write (and no error box on a full disk).
    if (!diskPresent || diskBytes != bytes) {
        if (!SaveXmlDocument(document, path, 3, LinkRule::Refuse))
            return false;
    }
    model.setFolderIndexBase(BuildFolderIndex(model, options).serialize());
    return true;
}

void LoadFolderIndex(NoteTreeModel &model, const FolderIndexOptions &options)
{
    const ProfileScope timing(ProfileTimer::LoadFolderIndex);
    if (!model.hasTree() || model.notesFolder().isEmpty())
        return;
    XmlDocument document;
    document.clear();
    // A damaged file is ignored; the next save replaces it.
    if (LoadXmlDocument(document, IndexPathOf(model)))
        ApplyFolderIndex(model, document, options);
    model.setFolderIndexBase(BuildFolderIndex(model, options).serialize());
}

} // namespace ov
