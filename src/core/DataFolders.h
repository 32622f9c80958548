#pragma once

#include "core/Settings.h"

#include <QString>

namespace ov {

// What the folder resolution needs to know about the machine. Passed in so
// that tests can point it anywhere.
struct FolderEnvironment
{
    QString programFilePath; // the running program file
    QString dataRoot; // the per-user data root (~/.local/share); empty when unknown
    QString loginName; // the user part of a custom data folder
};

// The running program, the user's generic data location (created when it is
// missing, as on a fresh account) and the given login name. The login name
// comes from the platform layer, which this library cannot use.
FolderEnvironment CurrentFolderEnvironment(const QString &loginName);

// Resolves the data folders at start. The record is first reset to its
// built-in defaults (LoadSettings replaces them later), then:
// - the program folder and, by default, "config", "trash", "notes" and
//   "temp" beside the program;
// - "vpcommon.ini" in the program folder, section "general": "debug_ov"
//   (profiling), "Portable" (keep the folders beside the program),
//   "CustomDataDir" (one pair of enclosing quotes or apostrophes removed, a
//   relative folder taken beside the program; data in folder + login name +
//   "/Ostravelina/...", the user part left out with
//   "CustomDataDirAddUser=0"; a missing folder is fatal), "MultiUser"
//   (default 1: dataRoot/tarvix/Ostravelina/... when the data root is longer
//   than 4 characters and exists);
// - creates the config, trash, notes, clips, groups and temp folders (one
//   that cannot be created is reported, and the program runs on), sets the
//   first-start flag ("velinpad.ini" neither in the config nor in the
//   program folder), runs MoveLegacyData and reads "tweak.ini".
// Returns false only after a fatal configuration error whose FatalExit
// handler returned (in production the process has ended).
bool InitFolders(AAA_STRUCT &s, const FolderEnvironment &env);
// The process-wide record and the running program.
bool InitFolders(const QString &loginName);

// Moves the data of the legacy layout (everything beside the program) into
// the resolved folders: runs only when the program folder holds
// "velinpad.clo" or "velinpad.ini" and the config folder holds neither.
// Notes ("*.rtf" and their generations, found recursively, subfolders kept,
// the notes folder itself left out) go to the notes folder; a note already
// at its target is never replaced, and that mask stops there. The organiser
// and tool files with their generations and "velinpad.ini" are copied to
// the config folder; a source file is deleted only after its copy
// succeeded, and a failed copy is the fatal "Error converting files!".
// Returns false after a fatal error whose handler returned.
bool MoveLegacyData(const AAA_STRUCT &s, const QString &programFilePath);

} // namespace ov
