#include "notes/NoteSession.h"

#include "core/BusyCursor.h"
#include "core/Clock.h"
#include "core/MessageBox.h"
#include "core/OffThread.h"
#include "core/PathIdentity.h"
#include "core/PrivateText.h"
#include "core/Settings.h"
#include "documents/notefile/NoteFile.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteFileOps.h"
#include "utilities/translation/Translation.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace ov {

namespace {

constexpr NoteKind kKinds[] = { nkText, nkSpreadsheet, nkDiagram };

const QString kOpenError = QStringLiteral("ERROR: Could not open note!");

// Reads an encrypted note: the file here, under the file layer's rules; the
// key derivation and the decryption, which take seconds at the highest cost
// a file may ask for, off the interface thread.
EncryptedNoteReadResult ReadEncryptedOffThread(
    const QString &path, const QString &password, EncryptedNoteKey *key)
{
    if (key)
        key->clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return {};
    return RunOffInterfaceThread(
        [&bytes, &password, key] { return ReadEncryptedNote(bytes, password, {}, key); });
}

// Marks a derivation in progress for its scope; the interface keeps running
// meanwhile, and a save that comes in between waits for the next turn.
class DerivingGuard
{
public:
    explicit DerivingGuard(bool &flag)
        : m_flag(flag)
        , m_old(std::exchange(flag, true))
    { }
    ~DerivingGuard() { m_flag = m_old; }
    DerivingGuard(const DerivingGuard &) = delete;
    DerivingGuard &operator=(const DerivingGuard &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// A password is overwritten before its memory is given back. Writing to a
// shared string would only wipe a fresh copy: the last holder wipes it.
void WipePassword(QString &password)
{
    if (!password.isEmpty() && password.isDetached())
        std::fill(password.data(), password.data() + password.size(), QChar(u'\0'));
    password.clear();
}

// Decrypted note data is overwritten before its memory is given back. A
// buffer shared with another holder is left to that holder.
class WipedOnExit
{
public:
    explicit WipedOnExit(QByteArray &bytes)
        : m_bytes(bytes)
    { }
    ~WipedOnExit()
    {
        if (!m_bytes.isEmpty() && m_bytes.isDetached())
            std::fill(m_bytes.data(), m_bytes.data() + m_bytes.size(), '\0');
        m_bytes.clear();
    }
    Q_DISABLE_COPY_MOVE(WipedOnExit)

private:
    QByteArray &m_bytes;
};

} // namespace

NoteSession::NoteSession(NoteEditors &editors, QObject *parent)
    : QObject(parent)
    , m_editors(editors)
    , m_lockFile(std::make_unique<TMyLockFile>())
{ }

NoteSession::~NoteSession()
{
    forgetPassword();
    m_lockFile->Release(true);
}

void NoteSession::forgetPassword()
{
    WipePassword(m_password);
    m_key.clear();
    m_loadedVersion = -1;
    markTextPrivate();
}

void NoteSession::upgradeBackupGenerations()
{
    for (int generation = 1; generation <= 3; ++generation) {
        const QString path = BackupGenerationPath(m_fileName, generation);
        if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
            continue;
        // A generation under another password (changed since) stays as it
        // is: it cannot be read with this one.
        // Each generation asks for its own key derivation (a planted one may
        // ask for the highest cost): off the interface thread, as the save's.
        const QString &password = m_password;
        const DerivingGuard deriving(m_deriving);
        EncryptedNoteReadResult old
            = RunOffInterfaceThread([&path, &password] { return ReadEncryptedNoteFile(path, password); });
        const WipedOnExit wipePlain(old.plain);
        if (old.status == EncryptedNoteStatus::Ok && old.version < kEncryptedNoteVersion)
            SaveEncryptedNoteFile(path, old.plain, m_key);
    }
}

void NoteSession::markTextPrivate()
{
    // Spelling learns nothing from an encrypted note's text.
    if (auto *text = dynamic_cast<TextNoteDocument *>(m_editors.document(nkText)))
        SetPrivateText(text->document(), !m_password.isEmpty());
}

void NoteSession::setDisplay(const QString &caption, const QString &hint)
{
    m_caption = caption;
    m_hint = hint;
    emit displayChanged();
}

void NoteSession::setLoadedDisplay(int entryType)
{
    const QString caption = NoteCaption(m_fileName);
    m_iconType = entryType;
    setDisplay(caption, TabHint(caption, m_fileName, Settings().notesFolder));
}

void NoteSession::setTabLocked(bool locked)
{
    m_tabLocked = locked;
    emit displayChanged();
}

void NoteSession::setIconType(int entryType)
{
    if (!m_fileName.isEmpty())
        setLoadedDisplay(entryType);
}

NoteSession::LockOutcome NoteSession::acquireLock(const QString &path, std::unique_ptr<TMyLockFile> &lock)
{
    lock = std::make_unique<TMyLockFile>();
    while (!lock->Acquire(NoteLockFileName(path))) {
        AAA_STRUCT &s = Settings();
        if (s.messageOpenLockedNote) {
            bool dontAsk = false;
            const MessageResult answer = prompter().confirmWithCheckBox(
                MessageKind::QuestionYesNoCancel, LockedNoteQuestion(path), GetText(2371), dontAsk);
            if (dontAsk)
                s.messageOpenLockedNote = false;
            if (answer == MessageResult::Yes)
                continue;
        }
        return LockOutcome::ReadOnly;
    }
    return LockOutcome::Locked;
}

bool NoteSession::OpenFile(const QString &path)
{
    // Loaded already; where letter case counts, a name that differs only in
    // case may be another note.
    if (SameNoteFile(path, m_fileName))
        return true;
    // A file this tab cannot show is refused before anything changes: the
    // loaded note keeps its lock and its document.
    const int entryType = EntryTypeOfFile(path);
    const NoteKind kind = NoteKindOfEntryType(entryType);
    if (kind == nkNone || !m_editors.document(kind))
        return false;

    std::unique_ptr<TMyLockFile> lock;
    const bool readOnly = acquireLock(path, lock) == LockOutcome::ReadOnly;
    if (readOnly)
        CloseNote();
    m_inClips = PathIsInFolder(path, Settings().clipsFolder);
    std::swap(m_lockFile, lock);
    lock->Release(true);
    m_kind = nkNone;
    forgetPassword();

    bool loaded = false;
    if (entryType == etText)
        loaded = openText(path);
    else if (entryType == etEncrypted)
        loaded = openEncrypted(path);
    else
        loaded = openOther(path, kind, entryType);
    if (!loaded) {
        m_lockFile->Release(true);
        return false;
    }
    if (readOnly) {
        m_kind = nkNone;
        setDisplay(m_caption + QLatin1String(" [ReadOnly]"), m_hint);
        SetReadOnly(true);
    }
    clearModifiedAndUndo();
    // The recovered text of a damaged note that the user keeps replaces the
    // file at the next save.
    if (std::exchange(m_keepRecovered, false) && !m_readOnly)
        setModified(true);
    return true;
}

bool NoteSession::openText(const QString &path)
{
    m_fileName = path;
    m_editors.showKind(nkText);
    m_kind = nkText;
    NoteDocument &text = *m_editors.document(nkText);
    text.clear();
    QString error;
    if (!text.loadFile(path, error)) {
        CloseNote();
        // What is under the name when it is no file at all (a pipe, a
        // device, a folder).
        const FileOpenError found = CheckRegularFile(path);
        const bool foreign = found != FileOpenError::None && found != FileOpenError::Missing;
        ShowMessage(MessageKind::Information,
            foreign ? kOpenError + QStringLiteral("\r\n\r\n") + FileOpenErrorText(found, path) : kOpenError);
        return false;
    }
    m_kind = nkText;
    setLoadedDisplay(etText);
    m_editors.textReset();
    SetReadOnly(false);
    if (const QString damage = text.damage(); !damage.isEmpty())
        return openDamaged(path, damage);
    return true;
}

namespace {

// The newest backup generation of a note that is a regular file; empty when
// there is none.
QString NewestBackupGeneration(const QString &path)
{
    for (int generation = 1; generation <= 3; ++generation) {
        const QString candidate = BackupGenerationPath(path, generation);
        if (QFileInfo(candidate).isFile() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

} // namespace

bool NoteSession::openDamaged(const QString &path, const QString &damage)
{
    // What could be read is shown; the file is never written over unless the
    // user chooses so, and then its damaged bytes stay as a generation.
    const QString newest = NewestBackupGeneration(path);
    QStringList buttons;
    if (!newest.isEmpty())
        buttons << GetText(2832);
    buttons << GetText(2833) << GetText(2834);
    const int chosen = prompter().taskChooseButton(
        GetText(2830), GetText(2831) + QStringLiteral("<br><br>") + damage.toHtmlEscaped(), buttons);
    const QString button = chosen >= 1 && chosen <= buttons.size() ? buttons.at(chosen - 1) : QString();

    if (!newest.isEmpty() && button == GetText(2832)) {
        QByteArray good;
        if (ReadFileBytes(newest, good)) {
            // The damaged file becomes generation 1, the others move up.
            RotateBackups(path, 3);
            if (WriteFileBytes(path, good)) {
                m_editors.document(nkText)->clear();
                return openText(path);
            }
        }
        ShowMessage(MessageKind::Information, kOpenError);
    } else if (button == GetText(2833)) {
        // Kept: written at the next save, which makes the damaged file the
        // first generation. Without generations that copy is made now.
        if (Settings().tweaks.bakFiles < 1)
            RotateBackups(path, 1);
        m_keepRecovered = true;
        return true;
    }
    setDisplay(m_caption + QStringLiteral(" [") + GetText(2835) + u']', m_hint);
    SetReadOnly(true);
    return true;
}

bool NoteSession::openEncrypted(const QString &path)
{
    m_fileName = path;
    m_editors.showKind(nkText);
    m_kind = nkText;
    NoteDocument &text = *m_editors.document(nkText);
    text.clear();
    // Encrypted notes are never reopened by the start-up: no password is
    // asked before the window is there.
    if (!m_startupCompleted) {
        CloseNote();
        return false;
    }
    std::optional<QString> password;
    // The typed password is wiped on every way out; the session keeps its
    // own reference when the note opens.
    const auto wipeTyped = qScopeGuard([&password] {
        if (password)
            WipePassword(*password);
    });
    {
        const BusyCursorGuard normal(0);
        password = m_editors.askPassword();
    }
    if (!password || password->isEmpty()) {
        CloseNote();
        prompter().beep();
        return false;
    }
    const BusyCursorGuard busy;
    EncryptedNoteKey key;
    EncryptedNoteReadResult result;
    {
        const DerivingGuard deriving(m_deriving);
        result = ReadEncryptedOffThread(path, *password, &key);
    }
    const WipedOnExit wipePlain(result.plain);
    switch (result.status) {
    case EncryptedNoteStatus::Ok:
        break;
    case EncryptedNoteStatus::Unreadable:
        CloseNote();
        ShowMessage(MessageKind::Information, kOpenError);
        return false;
    case EncryptedNoteStatus::NotAChecksumFile:
        CloseNote();
        return false;
    case EncryptedNoteStatus::PayloadDamaged: {
        CloseNote();
        const MessageResult answer = ShowMessage(
            MessageKind::QuestionYesNoCancel, GetText(2110) + QLatin1Char('\n') + GetText(2349));
        // Restored from the backups, the note is opened afresh (with a new
        // password question); what that gives is the outcome.
        if (answer == MessageResult::Yes) {
            RestoreEncryptedNoteFromBackup(path);
            return OpenFile(path);
        }
        return false;
    }
    case EncryptedNoteStatus::WrongPassword:
        CloseNote();
        ShowMessage(MessageKind::Information, GetText(2082));
        return false;
    }
    if (!text.loadData(result.plain)) {
        CloseNote();
        ShowMessage(MessageKind::Information, kOpenError);
        return false;
    }
    m_fileName = path;
    m_kind = nkText;
    m_password = *password;
    m_key = std::move(key);
    m_loadedVersion = result.version;
    markTextPrivate();
    setLoadedDisplay(etEncrypted);
    m_editors.textReset();
    SetReadOnly(false);
    return true;
}

bool NoteSession::openOther(const QString &path, NoteKind kind, int entryType)
{
    // Spreadsheets and diagrams come with their own editors.
    m_fileName = path;
    m_editors.showKind(kind);
    QString error;
    if (!m_editors.document(kind)->loadFile(path, error)) {
        CloseNote();
        return false;
    }
    m_kind = kind;
    setLoadedDisplay(entryType);
    SetReadOnly(false);
    return true;
}

void NoteSession::setPassword(const QString &password)
{
    forgetPassword();
    m_password = password;
    markTextPrivate();
}

bool NoteSession::relocate(const QString &newPath)
{
    auto lock = std::make_unique<TMyLockFile>();
    if (!lock->Acquire(NoteLockFileName(newPath)))
        return false;
    moveTo(newPath, std::move(lock))->Release(true);
    return true;
}

std::unique_ptr<TMyLockFile> NoteSession::moveTo(const QString &newPath, std::unique_ptr<TMyLockFile> lock)
{
    std::swap(m_lockFile, lock);
    if (!m_lockFile)
        m_lockFile = std::make_unique<TMyLockFile>();
    m_fileName = newPath;
    return lock;
}

void NoteSession::adoptPath(const QString &newPath, std::unique_ptr<TMyLockFile> lock)
{
    if (lock) {
        std::swap(m_lockFile, lock);
        lock->Release(true);
    }
    m_fileName = newPath;
    if (m_readOnly)
        setDisplay(NoteCaption(newPath) + QLatin1String(" [ReadOnly]"),
            TabHint(NoteCaption(newPath), newPath, Settings().notesFolder));
    else
        setLoadedDisplay(m_iconType);
}

bool NoteSession::startNewNote(const QString &path, std::unique_ptr<TMyLockFile> lock, NoteKind kind)
{
    NoteDocument *document = m_editors.document(kind);
    if (!document || !lock || path.isEmpty())
        return false;
    CloseNote();
    std::swap(m_lockFile, lock);
    lock->Release(true);
    m_fileName = path;
    m_inClips = PathIsInFolder(path, Settings().clipsFolder);
    m_editors.showKind(kind);
    m_kind = kind;
    document->clear();
    if (kind == nkText)
        m_editors.startNewText();
    SetReadOnly(false);
    ClearUndo();
    m_iconType = EntryTypeOfFile(path);
    document->setModified(true);
    Save();
    return !IsModified() && QFileInfo::exists(path);
}

QString NoteSession::writeRecoveryCopy(const QString &folder) const
{
    if (m_fileName.isEmpty() || !IsModified())
        return {};
    NoteDocument *document = m_editors.document(m_kind);
    if (!document || !ForceFolder(folder))
        return {};
    const QFileInfo note(m_fileName);
    const QString name = note.completeBaseName() + u' '
        + clock().now().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")) + u'.' + note.suffix();
    const QString target = UniqueFileName(QDir(folder).filePath(name));
    const bool encrypted
        = !m_password.isEmpty() || m_fileName.endsWith(NoteExtension(etEncrypted), Qt::CaseInsensitive);
    if (encrypted) {
        if (!m_key.isValid())
            return {};
        QByteArray plain = document->saveToBytes();
        const WipedOnExit wipePlain(plain);
        return !plain.isEmpty() && SaveEncryptedNoteFile(target, plain, m_key) ? target : QString();
    }
    return document->saveFile(target) ? target : QString();
}

bool NoteSession::loadCopyInto(const QString &path, QTextDocument &document) const
{
    if (m_password.isEmpty()) {
        QByteArray bytes;
        return ReadFileBytes(path, bytes) && LoadRvf(bytes, document).loaded();
    }
    // A preview chosen in a dialog: derived here, so that no event loop
    // runs between the choice and the dialog that shows it.
    EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, m_password);
    const WipedOnExit wipePlain(result.plain);
    return result.status == EncryptedNoteStatus::Ok && LoadTextNoteData(result.plain, document);
}

std::function<EncryptedNoteReadResult()> NoteSession::encryptedCopyReader(const QString &path) const
{
    if (m_password.isEmpty())
        return {};
    return [path, password = m_password]() mutable {
        EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, password);
        // fill() detaches first, so only this copy is overwritten; the
        // session's own stays as it is.
        password.fill(QChar(0));
        return result;
    };
}

bool NoteSession::loadDecryptedCopy(EncryptedNoteReadResult &result, QTextDocument &document)
{
    const WipedOnExit wipePlain(result.plain);
    return result.status == EncryptedNoteStatus::Ok && LoadTextNoteData(result.plain, document);
}

void NoteSession::setModified(bool modified)
{
    if (NoteDocument *document = m_editors.document(m_kind)) {
        document->setModified(modified);
        emit modificationChanged(modified);
    }
}

void NoteSession::clearModifiedAndUndo()
{
    for (const NoteKind kind : kKinds) {
        if (NoteDocument *document = m_editors.document(kind)) {
            document->setModified(false);
            document->clearUndo();
        }
    }
    emit modificationChanged(false);
}

void NoteSession::Save()
{
    if (m_fileName.isEmpty() || m_readOnly || m_deriving)
        return;
    NoteDocument *document = m_editors.document(m_kind);
    if (!document)
        return;
    // An encrypted note's file never receives the note in the clear, e.g.
    // while its password is still being asked for.
    const bool clearUnderEncryptedName = m_kind == nkText && m_password.isEmpty()
        && m_fileName.endsWith(NoteExtension(etEncrypted), Qt::CaseInsensitive);
    // A note file that is a link to a file outside is not written through:
    // the note becomes a file of its own under its name, and the file the
    // link led to keeps its content. (A link to another note inside the
    // notes folder is saved through.)
    if (NoteFileLinksOutside(m_fileName)) {
        if (!DeleteFileQuiet(m_fileName) || NoteFileLinksOutside(m_fileName)) {
            ShowMessage(
                MessageKind::Information, QStringLiteral("Error: Could not save note!\r\n\r\n") + m_fileName);
            return;
        }
        ShowMessage(MessageKind::Information, GetText(2874) + QLatin1Char('\n') + m_fileName);
    }
    QStringList skippedBackups;
    if (!clearUnderEncryptedName)
        skippedBackups = RotateBackups(m_fileName, Settings().tweaks.bakFiles);
    bool ok = false;
    switch (m_kind) {
    case nkText:
        ok = !clearUnderEncryptedName && saveText(*document);
        if (!ok)
            ShowMessage(
                MessageKind::Information, QStringLiteral("Error: Could not save note!\r\n\r\n") + m_fileName);
        break;
    case nkSpreadsheet:
        ok = document->saveFile(m_fileName);
        if (!ok)
            ShowMessage(MessageKind::Information,
                QStringLiteral("Error: Could not save spreadsheet!\r\n\r\n") + m_fileName);
        break;
    case nkDiagram:
        ok = document->saveFile(m_fileName); // the diagram reports its own failures
        break;
    case nkNone:
        return;
    }
    if (!ok)
        return;
    setLoadedDisplay(m_iconType);
    document->setModified(false);
    emit modificationChanged(false);
    reportSkippedBackups(skippedBackups);
}

void NoteSession::reportSkippedBackups(const QStringList &names)
{
    // Once per name: the next saves skip the same names again, and a
    // message at every save would stand in the way of writing.
    QStringList fresh;
    for (const QString &name : names) {
        if (!m_reportedBackups.contains(name)) {
            m_reportedBackups.insert(name);
            fresh.append(name);
        }
    }
    if (fresh.isEmpty())
        return;
    QString text = GetText(2872);
    for (const QString &name : std::as_const(fresh))
        text += QLatin1Char('\n') + FileOpenErrorText(CheckRegularFile(name, LinkRule::Refuse), name);
    ShowMessage(MessageKind::Information, text);
}

bool NoteSession::saveText(NoteDocument &text)
{
    if (!m_password.isEmpty()) {
        QByteArray plain = text.saveToBytes();
        const WipedOnExit wipePlain(plain);
        if (plain.isEmpty())
            return false;
        // The key is derived once per note and password; a key read from a
        // file with weaker limits than ours is replaced.
        if (!m_key.isAtLeast(EncryptedNoteKdfCost::Moderate)) {
            const BusyCursorGuard busy; // deriving the key takes a moment
            const QString password = m_password;
            const DerivingGuard deriving(m_deriving);
            m_key = RunOffInterfaceThread([&password] { return DeriveEncryptedNoteKey(password); });
        }
        if (!SaveEncryptedNoteFile(m_fileName, plain, m_key))
            return false;
        // The first save of an older note writes the current version; its
        // generations in the weak older format follow at once.
        if (m_loadedVersion >= 0 && m_loadedVersion < kEncryptedNoteVersion) {
            upgradeBackupGenerations();
            m_loadedVersion = kEncryptedNoteVersion;
        }
        return true;
    }
    return SaveWithRetries([this, &text] { return text.saveFile(m_fileName); });
}

void NoteSession::CloseNote()
{
    m_lockFile->Release(true);
    m_fileName.clear();
    forgetPassword();
    for (const NoteKind kind : kKinds) {
        if (NoteDocument *document = m_editors.document(kind))
            document->clear();
    }
    m_editors.textReset();
    // An empty note takes no typing (the editors see the file is gone).
    SetReadOnly(false);
    m_editors.showKind(nkText);
    m_kind = nkNone;
    m_iconType = 0;
    m_tabLocked = false;
    m_inClips = false;
    setDisplay(QLatin1Char('(') + GetText(2345) + QLatin1Char(')'), QString());
    clearModifiedAndUndo();
}

bool NoteSession::IsModified() const
{
    if (m_readOnly)
        return false;
    const NoteDocument *document = m_editors.document(m_kind);
    return document && document->isModified();
}

void NoteSession::ClearUndo()
{
    for (const NoteKind kind : kKinds) {
        if (NoteDocument *document = m_editors.document(kind))
            document->clearUndo();
    }
}

void NoteSession::SetReadOnly(bool on)
{
    const bool changed = m_readOnly != on;
    m_readOnly = on;
    m_editors.applyReadOnly(on);
    if (changed)
        emit readOnlyChanged(on);
}

} // namespace ov
