#pragma once

#include "core/FileOps.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteKind.h"
#include "notes/NoteDocument.h"
#include "notes/NoteTabRules.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace ov {

// What a note session needs of the editors of its tab.
class NoteEditors
{
public:
    NoteEditors() = default;
    virtual ~NoteEditors() = default;
    NoteEditors(const NoteEditors &) = delete;
    NoteEditors &operator=(const NoteEditors &) = delete;

    // The document of a kind; null when the tab has no editor for it. The
    // text kind is always there.
    virtual NoteDocument *document(NoteKind kind) const = 0;
    // Shows the editor of the kind alone; the others are emptied.
    virtual void showKind(NoteKind kind) = 0;
    // The editors follow the read-only state; an empty note takes no typing.
    virtual void applyReadOnly(bool readOnly) = 0;
    // The text document was loaded or emptied: the word-wrap mode and the
    // style displays follow it.
    virtual void textReset() = 0;
    // A new text note: its editor starts in the default note font.
    virtual void startNewText() = 0;
    // The password of an encrypted note being opened; nothing when the
    // question was cancelled.
    virtual std::optional<QString> askPassword() = 0;
};

// The file side of one note tab, without widgets: the loaded file's path,
// its lock file, the note's kind, the password of an encrypted note with the
// key derived from it, the read-only state, and the rules of opening,
// saving and unloading. It also knows what the tab shows for the note
// (caption, hint, icon); the tab row writes them.
class NoteSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteSession)

public:
    // The session starts empty; the editors must outlive it.
    explicit NoteSession(NoteEditors &editors, QObject *parent = nullptr);
    // Wipes the password and releases the lock, deleting its file.
    ~NoteSession() override;

    // Loads a note file, choosing the kind by its extension; true when a
    // document was loaded (also read-only because another program holds its
    // lock). A file the tab cannot show is refused before anything changes.
    bool OpenFile(const QString &path);
    // Writes the loaded note back (with its backup generations); failures
    // are shown to the user. Nothing happens without a file or read-only.
    void Save();
    // Unloads the document: the tab becomes empty.
    void CloseNote();
    bool IsModified() const;
    void setModified(bool modified);
    // Clears the undo histories of every kind's document.
    void ClearUndo();
    void SetReadOnly(bool on);
    // The editor of that kind is the one shown.
    void setKind(NoteKind kind) { m_kind = kind; }
    // Encrypted notes are never reopened while the window starts.
    void setStartupCompleted(bool completed) { m_startupCompleted = completed; }

    // Encrypting and decrypting keep the document and change only the
    // password that Save writes with.
    void setPassword(const QString &password);
    // The loaded note is to be kept under another path (its lock moves
    // along). False when the new path's lock cannot be had.
    bool relocate(const QString &newPath);
    // The note is kept under another path whose lock is given; the previous
    // lock is handed back still held, so the note can return to it.
    std::unique_ptr<TMyLockFile> moveTo(const QString &newPath, std::unique_ptr<TMyLockFile> lock);
    // The same with the new path's lock already taken; a null lock keeps
    // the present one (where letter case does not matter it is the same
    // file). Caption and hint follow the new name.
    void adoptPath(const QString &newPath, std::unique_ptr<TMyLockFile> lock);
    // A new note of the kind at `path`, whose lock is given: the note the
    // tab held is unloaded (its lock released), the kind's document starts
    // empty, marked modified, and is saved, which writes the file. True
    // when the file was written.
    bool startNewNote(const QString &path, std::unique_ptr<TMyLockFile> lock, NoteKind kind);
    // Reads another file of this text note (one of its backup generations)
    // into a document, an encrypted note's with the note's password. False
    // when it cannot be read.
    bool loadCopyInto(const QString &path, QTextDocument &document) const;
    // The work of reading an encrypted note's other file (a backup
    // generation) for a preview: the key derivation may take seconds, so it
    // runs off the interface thread while the dialog that shows it stays
    // responsive. The work holds its own copy of the password (wiped once
    // used) and touches nothing of the session. Empty for a note that is not
    // encrypted.
    std::function<EncryptedNoteReadResult()> encryptedCopyReader(const QString &path) const;
    // Fills the document from what such work read; wipes the plain bytes.
    static bool loadDecryptedCopy(EncryptedNoteReadResult &result, QTextDocument &document);
    // Writes the unsaved changes of the note into a new file of the folder
    // (created when missing), named after the note and the time, in the
    // note's format: an encrypted note's only encrypted with the key it
    // keeps, never in the clear. The file written; empty when the note has
    // no unsaved changes or nothing could be written.
    QString writeRecoveryCopy(const QString &folder) const;
    // The entry type the tab's icon shows (with caption and hint anew).
    void setIconType(int entryType);
    void setTabLocked(bool locked);

    QString fileName() const { return m_fileName; }
    bool hasPassword() const { return !m_password.isEmpty(); }
    // Exact comparison, letter case counts.
    bool passwordMatches(const QString &typed) const { return !m_password.isEmpty() && typed == m_password; }
    NoteKind kind() const { return m_kind; }
    bool inClips() const { return m_inClips; }
    bool tabLocked() const { return m_tabLocked; }
    int iconType() const { return m_iconType; }
    bool readOnly() const { return m_readOnly; }
    bool holdsLock() const { return m_lockFile && m_lockFile->isLocked(); }
    bool startupCompleted() const { return m_startupCompleted; }

    QString caption() const { return m_caption; }
    QString hint() const { return m_hint; }
    TabIcon icon() const { return TabIconOf(m_iconType, m_fileName, m_tabLocked); }

signals:
    // Caption, hint or icon changed.
    void displayChanged();
    // The modified state of the note may have changed.
    void modificationChanged(bool modified);
    // The note became read-only or writable.
    void readOnlyChanged(bool readOnly);

private:
    // Says which generation names were left alone by a save (a link, a pipe
    // under a "_bak" name), each name once.
    void reportSkippedBackups(const QStringList &names);
    enum class LockOutcome { Locked, ReadOnly };
    LockOutcome acquireLock(const QString &path, std::unique_ptr<TMyLockFile> &lock);
    bool openText(const QString &path);
    bool openEncrypted(const QString &path);
    bool openDamaged(const QString &path, const QString &damage);
    bool openOther(const QString &path, NoteKind kind, int entryType);
    bool saveText(NoteDocument &text);
    void setDisplay(const QString &caption, const QString &hint);
    void setLoadedDisplay(int entryType);
    void clearModifiedAndUndo();
    void forgetPassword();
    void markTextPrivate();
    // Rewrites the backup generations that an older version of the format
    // encrypted (weakly) in the current version, with the same password.
    void upgradeBackupGenerations();

    NoteEditors &m_editors;
    QString m_fileName;
    QSet<QString> m_reportedBackups;
    // A key is being derived off the interface thread; saves wait.
    bool m_deriving = false;
    QString m_password;
    // The key derived from m_password, kept so that saving does not derive
    // it again; wiped with the password.
    EncryptedNoteKey m_key;
    NoteKind m_kind = nkNone;
    bool m_inClips = false;
    bool m_tabLocked = false;
    int m_iconType = 0;
    std::unique_ptr<TMyLockFile> m_lockFile;
    bool m_readOnly = false;
    bool m_startupCompleted = true;
    bool m_keepRecovered = false;
    // The format version of the encrypted file loaded; -1 when none.
    int m_loadedVersion = -1;
    QString m_caption;
    QString m_hint;
};

} // namespace ov
