/*
 * Copies three example notes from the program's examples folder into the notes folder, skipping
 * any name that is already taken there regardless of case. It returns the names that were copied.
 */
#include "core/ExampleNotes.h"

#include "core/FileOps.h"

#include <QDir>
#include <QFileInfo>

namespace ov {

namespace {

bool holdsFileNamed(const QDir &folder, const QString &name)
{
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The example's file name in the program data, found case-blind as well.
QString sourceFile(const QDir &examples, const QString &name)
{
    const QStringList names = examples.entryList(QDir::Files);
    for (const QString &n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return examples.filePath(n);
    }
    return {};
}

} // namespace

QStringList CopyExampleNotes(const QString &examplesFolder, const QString &notesFolder)
{
    static const QStringList kExamples
        = { QStringLiteral("Hello.rvf"), QStringLiteral("Spreadsheet.tbl"), QStringLiteral("Modules.dgr") };
    const QDir examples(examplesFolder);
    const QDir notes(notesFolder);
    QStringList copied;
    // A notes folder that is unset or missing gets nothing, and the result is an empty list.
    if (notesFolder.isEmpty() || !notes.exists())
        return copied;
    for (const QString &name : kExamples) {
        // A note of the same name in any letter case is left alone, even though the copy itself
        // would replace it.
        if (holdsFileNamed(notes, name))
            continue;
        const QString source = sourceFile(examples, name);
        // A missing source is skipped; the target takes the list's spelling of the name rather
        // than the source file's.
        if (!source.isEmpty() && CopyFileReplacing(source, notes.filePath(name)))
            copied << name;
    }
    return copied;
}

} // namespace ov
