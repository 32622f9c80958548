#include "notes/NoteEncryption.h"

#include "core/FileOps.h"
#include "core/Settings.h"
#include "documents/notefile/NoteFile.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteSession.h"

#include <QFileInfo>

namespace ov {

namespace {

QString withExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + extension;
}

} // namespace

QString ChangeNoteEncryption(NoteSession &note, const QString &password, int newType)
{
    const QString oldPath = note.fileName();
    if (oldPath.isEmpty() || note.readOnly() || note.kind() != nkText)
        return {};
    // Encrypting needs a plain note and a password, decrypting the note's
    // own password: the note can always go back to what it was.
    const bool encrypting = newType == etEncrypted;
    if (encrypting ? note.hasPassword() || password.isEmpty()
                   : newType != etText || !note.passwordMatches(password))
        return {};
    const int oldType = encrypting ? etText : etEncrypted;
    const QString oldPassword = encrypting ? QString() : password;
    const QString newPath = UniqueFileName(withExtension(oldPath, NoteExtension(newType)));
    auto newLock = std::make_unique<TMyLockFile>();
    if (!newLock->Acquire(NoteLockFileName(newPath)))
        return {};
    // The old lock stays held until the new file is there, so the note can
    // go back to it whatever other programs do meanwhile.
    std::unique_ptr<TMyLockFile> oldLock = note.moveTo(newPath, std::move(newLock));
    note.setPassword(encrypting ? password : QString());
    note.setIconType(newType);
    note.setModified(true);
    note.Save();
    if (note.IsModified() || !QFileInfo::exists(newPath)) {
        // Not written: the note stays what it was, still marked modified.
        note.moveTo(oldPath, std::move(oldLock))->Release(true);
        note.setPassword(oldPassword);
        note.setIconType(oldType);
        return {};
    }
    oldLock->Release(true);
    DeleteFileWithBackups(oldPath);
    RotateBackups(newPath, Settings().tweaks.bakFiles);
    return newPath;
}

} // namespace ov
