#pragma once

#include <QString>
#include <QStringList>

namespace ov {

// At the very first start the notes folder gets the three example notes of
// the program data ("templates/examples"): "Hello.rvf", "Spreadsheet.tbl"
// and "Modules.dgr", each only when the notes folder holds no file of that
// name in any letter case, so a note the user already has is never
// replaced. Returns the names copied.
QStringList CopyExampleNotes(const QString &examplesFolder, const QString &notesFolder);

} // namespace ov
