#include "documents/notefile/NoteKind.h"

namespace ov {

int EntryTypeOfFile(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".rvf"), Qt::CaseInsensitive))
        return etText;
    if (fileName.endsWith(QLatin1String(".rvfenc"), Qt::CaseInsensitive))
        return etEncrypted;
    if (fileName.endsWith(QLatin1String(".tbl"), Qt::CaseInsensitive))
        return etSpreadsheet;
    if (fileName.endsWith(QLatin1String(".dgr"), Qt::CaseInsensitive))
        return etDiagram;
    return 0;
}

QString NoteExtension(int entryType)
{
    switch (entryType) {
    case etText:
        return QStringLiteral(".rvf");
    case etEncrypted:
        return QStringLiteral(".rvfenc");
    case etSpreadsheet:
        return QStringLiteral(".tbl");
    case etDiagram:
        return QStringLiteral(".dgr");
    default:
        return {};
    }
}

NoteKind NoteKindOfEntryType(int entryType)
{
    switch (entryType) {
    case etText:
    case etEncrypted:
        return nkText;
    case etSpreadsheet:
        return nkSpreadsheet;
    case etDiagram:
        return nkDiagram;
    default:
        return nkNone;
    }
}

} // namespace ov
