#include "notes/FolderIndex.h"

#include "core/IniValue.h"
#include "core/Profiling.h"
#include "core/Settings.h"
#include "core/XmlDocument.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"

#include <QCoreApplication>
#include <QHash>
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

bool SaveFolderIndex(const NoteTreeModel &model, const FolderIndexOptions &options)
{
    if (!model.hasTree() || model.notesFolder().isEmpty())
        return false;
    const XmlDocument document = BuildFolderIndex(model, options);
    return SaveXmlDocument(
        document, WithSeparator(model.notesFolder()) + QLatin1String(kFolderIndexFileName), 3);
}

void LoadFolderIndex(NoteTreeModel &model, const FolderIndexOptions &options)
{
    const ProfileScope timing(ProfileTimer::LoadFolderIndex);
    if (!model.hasTree() || model.notesFolder().isEmpty())
        return;
    XmlDocument document;
    document.clear();
    if (!LoadXmlDocument(document, WithSeparator(model.notesFolder()) + QLatin1String(kFolderIndexFileName)))
        return; // damaged: ignored, the next save replaces it
    ApplyFolderIndex(model, document, options);
}

} // namespace ov
