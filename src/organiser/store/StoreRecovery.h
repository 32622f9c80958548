#pragma once

#include <QString>

namespace ov {

// The damaged-file recovery shared by the organiser stores (to-do,
// calendar, contacts, alarms): what a store runs when its file exists but
// cannot be parsed.

// The exit codes of the two ways the recovery ends the process.
inline constexpr int kRecoveryExitCode = 1; // "Exit Ostravelina" or the dialog closed
inline constexpr int kRecoveryRestartExitCode = 0; // after starting the new instance

// Thrown by RunDamagedFileRecovery only when the handler that ends the
// process returned, which only a test handler does. It keeps the caller
// from going on with a store whose file could not be read.
struct StoreRecoveryEnded
{
    int exitCode = 0;
    bool restart = false; // a new instance was asked for
};

// The dialog's text for the damaged file at path and the store's sentence.
QString DamagedFileRecoveryText(const QString &path, const QString &storeSentence);

// Runs when a store's file exists but cannot be parsed. Shows the task
// dialog "Error reading file" with the buttons "Restore BAK file", "Delete
// all items" and "Exit Ostravelina":
// - Restore BAK file: without path + "_bak" tells so; otherwise asks
//   "Restore BAK file now?" and on Yes copies it over the file. Then restarts.
// - Delete all items: asks "Delete that file and all items now?" and on Yes
//   deletes the file (asking again while it cannot be deleted). Then restarts.
// - Exit Ostravelina, or the dialog closed: ends the process at once.
// Restarting starts a new instance (RestartProgram) that waits for this
// process to end; this process ends at once without saving anything. The
// function never returns, so nothing held in memory is saved over the file.
[[noreturn]] void RunDamagedFileRecovery(const QString &path, const QString &storeSentence);

} // namespace ov
