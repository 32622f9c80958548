#pragma once

#include "notes/NoteFileOps.h"

#include <QString>
#include <cerrno>

namespace ov::test {

// The note commands' file operations, installed for the object's lifetime:
// the file layer's, except those told to fail (where the file system cannot
// be made to, the tests running with every permission).
class FailingNoteFiles : public NoteFiles
{
public:
    FailingNoteFiles() { setNoteFiles(this); }
    ~FailingNoteFiles() override { setNoteFiles(nullptr); }
    FailingNoteFiles(const FailingNoteFiles &) = delete;
    FailingNoteFiles &operator=(const FailingNoteFiles &) = delete;

    bool failWrite = false;
    bool failCopy = false;
    // The copy fails after the target it was to replace was removed.
    bool failCopyAfterRemovingTarget = false;
    bool failDelete = false;
    bool failMoveFolder = false;
    QString failMoveOf; // a file whose path ends in this does not move

    int failWriteError = ENOSPC; // what the system says of a failed write

    bool writeFile(const QString &path, const QByteArray &bytes) override
    {
        if (failWrite) {
            recordWriteFailure(path, failWriteError);
            return false;
        }
        return NoteFiles::writeFile(path, bytes);
    }
    bool copyFile(const QString &source, const QString &target) override
    {
        if (failCopyAfterRemovingTarget) {
            DeleteFileQuiet(target);
            return false;
        }
        return !failCopy && NoteFiles::copyFile(source, target);
    }
    bool moveFile(const QString &source, const QString &target) override
    {
        return (failMoveOf.isEmpty() || !source.endsWith(failMoveOf)) && NoteFiles::moveFile(source, target);
    }
    bool deleteFile(const QString &path) override { return !failDelete && NoteFiles::deleteFile(path); }
    bool moveFolder(const QString &source, const QString &target) override
    {
        return !failMoveFolder && NoteFiles::moveFolder(source, target);
    }
};

} // namespace ov::test
