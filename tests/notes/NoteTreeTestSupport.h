#pragma once

#include "documents/notefile/NoteKind.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace ov::test {

// The tree as indented lines: "Notes/", "  Projects/", "    Plan.rvf", with
// a colour in brackets ("Plan.rvf [FF0000]") and "+" after an expanded
// folder ("Projects/+").
inline void OutlineInto(const NoteTreeModel &model, const QModelIndex &index, int depth, QStringList &lines)
{
    const RNoteData *data = model.entry(index);
    QString line = QString(depth * 2, QLatin1Char(' ')) + data->name;
    if (data->isFolder())
        line += QLatin1Char('/');
    else
        line += NoteExtension(data->kind);
    if (data->isFolder() && model.isExpanded(index))
        line += QLatin1Char('+');
    if (!data->color.isEmpty())
        line += QStringLiteral(" [%1]").arg(data->color);
    lines << line;
    for (int row = 0; row < model.rowCount(index); ++row)
        OutlineInto(model, model.index(row, 0, index), depth + 1, lines);
}

inline QStringList Outline(const NoteTreeModel &model)
{
    QStringList lines;
    if (model.hasTree())
        OutlineInto(model, model.rootIndex(), 0, lines);
    return lines;
}

// The entry at a "/"-separated caption path below the root ("Projects/Plan");
// invalid when there is none. Takes the first match of each name.
inline QModelIndex EntryAt(const NoteTreeModel &model, const QString &captionPath)
{
    QModelIndex at = model.rootIndex();
    for (const QString &name : captionPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QModelIndex next;
        for (int row = 0; row < model.rowCount(at) && !next.isValid(); ++row) {
            const QModelIndex child = model.index(row, 0, at);
            if (model.entry(child)->name == name)
                next = child;
        }
        if (!next.isValid())
            return {};
        at = next;
    }
    return at;
}

// Creates a file (and its folders) below `root`; a name ending in "/" makes
// a folder.
inline void Touch(const QString &root, const QString &relative, const QByteArray &bytes = "x")
{
    const QString path = root + QLatin1Char('/') + relative;
    if (relative.endsWith(QLatin1Char('/'))) {
        ASSERT_TRUE(QDir().mkpath(path));
        return;
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    writeAll(path, bytes);
}

inline NoteTreeFillOptions TestFillOptions(bool rememberExpanded = false)
{
    NoteTreeFillOptions options;
    options.rootCaption = QStringLiteral("Notes");
    options.index.programFilePath = QStringLiteral("/opt/ostravelina/ostravelina");
    options.index.rememberExpandedStatus = rememberExpanded;
    return options;
}

} // namespace ov::test
