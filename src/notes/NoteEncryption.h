#pragma once

#include <QString>

namespace ov {

class NoteSession;

// Turns the loaded text note of a session into an encrypted note (newType
// etEncrypted, under `password`) or back into a plain one (etText; the
// password must be the note's own). The note moves to its path with the new
// kind's extension, made unique in its folder, and is saved there. Only
// once that file is written are the old file and its backup generations
// deleted (no plain copy stays beside an encrypted one) and the new file's
// generations rotated, which gives it a "_bak" copy at once. When the new
// file cannot be written the note stays what it was: its path, lock and
// password, the old file untouched. Returns the new path; empty on failure
// and when the change does not apply (no loaded, writable text note; an
// empty password; another password than the note's).
QString ChangeNoteEncryption(NoteSession &note, const QString &password, int newType);

} // namespace ov
