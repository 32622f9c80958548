#include "ui/notes/TMyNote.h"

#include "core/BusyCursor.h"
#include "core/ColorValue.h"
#include "core/MessageBox.h"
#include "core/PathIdentity.h"
#include "core/Settings.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteFile.h"
#include "documents/richtext/RichTextCommands.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"
#include "notes/NoteTabRules.h"
#include "ui/notes/NoteKindIcon.h"
#include "ui/richtext/NoteRuler.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/notes/TdlgPassword.h"
#include "ui/notes/TextNoteView.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace ov {

namespace {

const QColor kReadOnlyColor(255, 208, 208);

// A password is overwritten before its memory is given back.
void WipePassword(QString &password)
{
    if (!password.isEmpty())
        std::fill(password.begin(), password.end(), QChar(u'\0'));
    password.clear();
}

TMyNote::PasswordAsker &passwordAsker()
{
    static TMyNote::PasswordAsker asker;
    return asker;
}

// An encrypted note's plain data: RTF from older versions, else our format.
bool LoadPlainNoteData(const QByteArray &plain, QTextDocument &doc)
{
    if (LooksLikeRtf(plain))
        return LoadRtf(plain, doc).ok;
    return LoadRvf(plain, doc).loaded();
}

// Extensions a note tab can hold, by the kind they open as.
NoteKind KindOfExtension(const QString &path)
{
    return NoteKindOfEntryType(EntryTypeOfFile(path));
}

} // namespace

TabIcon TabIconOf(int entryType, const QString &path, bool locked)
{
    if (PathIsInFolder(path, Settings().clipsFolder))
        return TabIcon::Clip;
    if (locked)
        return TabIcon::Lock;
    switch (entryType) {
    case etText:
        return TabIcon::Text;
    case etEncrypted:
        return TabIcon::Encrypted;
    case etSpreadsheet:
        return TabIcon::Spreadsheet;
    case etDiagram:
        return TabIcon::Diagram;
    default:
        return TabIcon::None;
    }
}

QIcon TabIconImage(TabIcon icon)
{
    // The note kinds show the same icons as in the note tree.
    QStyle *style = QApplication::style();
    switch (icon) {
    case TabIcon::None:
        return {};
    case TabIcon::Text:
        return NoteKindIcon(etText);
    case TabIcon::Encrypted:
        return NoteKindIcon(etEncrypted);
    case TabIcon::Spreadsheet:
        return NoteKindIcon(etSpreadsheet);
    case TabIcon::Diagram:
        return NoteKindIcon(etDiagram);
    case TabIcon::Lock:
        return QIcon::fromTheme(
            QStringLiteral("object-locked"), style->standardIcon(QStyle::SP_MessageBoxWarning));
    case TabIcon::Clip:
        return QIcon::fromTheme(
            QStringLiteral("edit-paste"), style->standardIcon(QStyle::SP_DialogSaveButton));
    }
    return {};
}

void TMyNote::setPasswordAsker(PasswordAsker asker)
{
    passwordAsker() = std::move(asker);
}

std::optional<QString> TMyNote::askPassword(QWidget *parent, bool confirmMode)
{
    if (passwordAsker())
        return passwordAsker()(parent, confirmMode);
    return TdlgPassword::ask(parent, confirmMode);
}

TMyNote::TMyNote(QWidget *tab)
    : QObject(tab)
    , m_tab(tab)
    , m_lockFile(std::make_unique<TMyLockFile>())
{
    if (!tab->layout()) {
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    auto text = std::make_unique<TextNoteView>(tab);
    m_text = text.get();
    m_views[slotOf(nkText)] = std::move(text);
    connect(editor()->document(), &QTextDocument::modificationChanged, this, &TMyNote::modificationChanged);
    connect(editor(), &QTextEdit::currentCharFormatChanged, this, &TMyNote::styleDisplaysChanged);
    applyAppearance();
    // A fresh tab is empty: nothing to edit until a file is loaded.
    CloseNote();
    m_kind = nkText;
}

TMyNote::~TMyNote()
{
    WipePassword(m_password);
    m_key.clear();
    for (auto &v : m_views)
        v.reset();
    m_lockFile->Release(true);
}

int TMyNote::slotOf(NoteKind kind) const
{
    switch (kind) {
    case nkText:
        return 0;
    case nkSpreadsheet:
        return 1;
    case nkDiagram:
        return 2;
    default:
        return -1;
    }
}

void TMyNote::setView(NoteKind kind, std::unique_ptr<NoteView> view)
{
    const int slot = slotOf(kind);
    if (slot <= 0 || !view)
        return; // the text editor is built in
    view->setShown(false);
    m_views[slot] = std::move(view);
    applyAppearance();
}

NoteView *TMyNote::view(NoteKind kind) const
{
    const int slot = slotOf(kind);
    return slot < 0 ? nullptr : m_views[slot].get();
}

NoteTextEdit *TMyNote::editor() const
{
    return m_text->editor();
}

NoteRuler *TMyNote::ruler() const
{
    return m_text->ruler();
}

QTabWidget *TMyNote::hostTabs() const
{
    for (QWidget *w = m_tab->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            return tabs;
    }
    return nullptr;
}

void TMyNote::setTabDisplay(const QString &caption, const QString &hint, TabIcon icon)
{
    m_caption = caption;
    m_hint = hint;
    m_icon = icon;
    if (QTabWidget *tabs = hostTabs()) {
        const int index = tabs->indexOf(m_tab);
        if (index >= 0) {
            // A file name may hold "&"; it is no accelerator here.
            tabs->setTabText(index, QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
            tabs->setTabToolTip(index, hint);
            tabs->setTabIcon(index, TabIconImage(icon));
        }
    }
    emit tabDisplayChanged();
}

void TMyNote::setLoadedDisplay(int entryType)
{
    const QString caption = NoteCaption(m_fileName);
    m_iconType = entryType;
    setTabDisplay(caption, TabHint(caption, m_fileName, Settings().notesFolder),
        TabIconOf(entryType, m_fileName, m_tabLocked));
}

void TMyNote::setTabLocked(bool locked)
{
    m_tabLocked = locked;
    if (!m_fileName.isEmpty())
        setTabDisplay(m_caption, m_hint, TabIconOf(m_iconType, m_fileName, m_tabLocked));
}

TMyNote::LockOutcome TMyNote::acquireLock(const QString &path, std::unique_ptr<TMyLockFile> &lock)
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

bool TMyNote::OpenFile(const QString &path)
{
    // Loaded already; where letter case counts, a name that differs only in
    // case may be another note.
    if (SameNoteFile(path, m_fileName))
        return true;
    // A file this tab cannot show is refused before anything changes: the
    // loaded note keeps its lock and its document.
    const NoteKind kind = KindOfExtension(path);
    const int entryType = EntryTypeOfFile(path);
    if (kind == nkNone || !view(kind))
        return false;

    std::unique_ptr<TMyLockFile> lock;
    const bool readOnly = acquireLock(path, lock) == LockOutcome::ReadOnly;
    if (readOnly)
        CloseNote();
    m_inClips = PathIsInFolder(path, Settings().clipsFolder);
    std::swap(m_lockFile, lock);
    lock->Release(true);
    m_kind = nkNone;
    WipePassword(m_password);
    m_key.clear();

    bool loaded = false;
    if (entryType == etText) {
        loaded = openText(path);
    } else if (entryType == etEncrypted) {
        loaded = openEncrypted(path);
    } else {
        // Spreadsheets, diagrams and encrypted notes come with their own
        // editors and password handling.
        m_fileName = path;
        showKind(kind);
        QString error;
        loaded = view(kind)->loadFile(path, error);
        if (loaded) {
            m_kind = kind;
            setLoadedDisplay(entryType);
            SetReadOnly(false);
        } else {
            CloseNote();
        }
    }
    if (!loaded) {
        m_lockFile->Release(true);
        return false;
    }
    if (readOnly) {
        m_kind = nkNone;
        setTabDisplay(m_caption + QLatin1String(" [ReadOnly]"), m_hint, m_icon);
        SetReadOnly(true);
    }
    clearModifiedAndUndo();
    return true;
}

bool TMyNote::openText(const QString &path)
{
    m_fileName = path;
    ShowTextView();
    m_text->clear();
    QString error;
    if (!m_text->loadFile(path, error)) {
        CloseNote();
        ShowMessage(MessageKind::Information, QStringLiteral("ERROR: Could not open note!"));
        return false;
    }
    m_kind = nkText;
    setLoadedDisplay(etText);
    emit styleDisplaysChanged();
    applyWordWrap();
    SetReadOnly(false);
    return true;
}

bool TMyNote::openEncrypted(const QString &path)
{
    m_fileName = path;
    ShowTextView();
    m_text->clear();
    // Encrypted notes are never reopened by the start-up: no password is
    // asked before the window is there.
    if (!m_startupCompleted) {
        CloseNote();
        return false;
    }
    std::optional<QString> password;
    {
        const BusyCursorGuard normal(0);
        password = askPassword(m_tab->window(), false);
    }
    if (!password || password->isEmpty()) {
        CloseNote();
        prompter().beep();
        return false;
    }
    const BusyCursorGuard busy;
    EncryptedNoteKey key;
    const EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, *password, &key);
    switch (result.status) {
    case EncryptedNoteStatus::Ok:
        break;
    case EncryptedNoteStatus::Unreadable:
        CloseNote();
        ShowMessage(MessageKind::Information, QStringLiteral("ERROR: Could not open note!"));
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
    if (!loadPlainData(result.plain)) {
        CloseNote();
        ShowMessage(MessageKind::Information, QStringLiteral("ERROR: Could not open note!"));
        return false;
    }
    m_fileName = path;
    m_kind = nkText;
    m_password = *password;
    m_key = std::move(key);
    setLoadedDisplay(etEncrypted);
    emit styleDisplaysChanged();
    applyWordWrap();
    SetReadOnly(false);
    return true;
}

bool TMyNote::loadPlainData(const QByteArray &plain)
{
    return LoadPlainNoteData(plain, *editor()->document());
}

void TMyNote::setPassword(const QString &password)
{
    WipePassword(m_password);
    m_key.clear();
    m_password = password;
}

bool TMyNote::relocate(const QString &newPath)
{
    auto lock = std::make_unique<TMyLockFile>();
    if (!lock->Acquire(NoteLockFileName(newPath)))
        return false;
    std::swap(m_lockFile, lock);
    lock->Release(true);
    m_fileName = newPath;
    return true;
}

void TMyNote::adoptPath(const QString &newPath, std::unique_ptr<TMyLockFile> lock)
{
    if (lock) {
        std::swap(m_lockFile, lock);
        lock->Release(true);
    }
    m_fileName = newPath;
    if (m_readOnly)
        setTabDisplay(NoteCaption(newPath) + QLatin1String(" [ReadOnly]"),
            TabHint(NoteCaption(newPath), newPath, Settings().notesFolder), m_icon);
    else
        setLoadedDisplay(m_iconType);
}

bool TMyNote::StartNewNote(const QString &path, std::unique_ptr<TMyLockFile> lock, NoteKind kind)
{
    NoteView *v = view(kind);
    if (!v || !lock || path.isEmpty())
        return false;
    CloseNote();
    std::swap(m_lockFile, lock);
    lock->Release(true);
    m_fileName = path;
    m_inClips = PathIsInFolder(path, Settings().clipsFolder);
    showKind(kind);
    m_kind = kind;
    v->clear();
    if (kind == nkText) {
        const QTextCharFormat format = NamedStyleFormat(Settings().defFont);
        editor()->document()->setDefaultFont(format.font());
        editor()->setCurrentCharFormat(format);
        applyWordWrap();
        emit styleDisplaysChanged();
    }
    SetReadOnly(false);
    ClearUndo();
    m_iconType = EntryTypeOfFile(path);
    v->setModified(true);
    Save();
    return !IsModified() && QFileInfo::exists(path);
}

bool TMyNote::LoadCopyInto(const QString &path, QTextDocument &document) const
{
    if (m_password.isEmpty()) {
        QByteArray bytes;
        return ReadFileBytes(path, bytes) && LoadRvf(bytes, document).loaded();
    }
    const EncryptedNoteReadResult result = ReadEncryptedNoteFile(path, m_password);
    return result.status == EncryptedNoteStatus::Ok && LoadPlainNoteData(result.plain, document);
}

void TMyNote::setIconType(int entryType)
{
    if (!m_fileName.isEmpty())
        setLoadedDisplay(entryType);
}

void TMyNote::setModified(bool modified)
{
    if (NoteView *v = view(m_kind)) {
        v->setModified(modified);
        emit modificationChanged(modified);
    }
}

void TMyNote::clearModifiedAndUndo()
{
    for (auto &v : m_views) {
        if (v) {
            v->setModified(false);
            v->clearUndo();
        }
    }
    emit modificationChanged(false);
}

void TMyNote::Save()
{
    if (m_fileName.isEmpty() || m_readOnly)
        return;
    NoteView *v = view(m_kind);
    if (!v)
        return;
    // An encrypted note's file never receives the note in the clear, e.g.
    // while its password is still being asked for.
    const bool clearUnderEncryptedName = m_kind == nkText && m_password.isEmpty()
        && m_fileName.endsWith(NoteExtension(etEncrypted), Qt::CaseInsensitive);
    if (!clearUnderEncryptedName)
        RotateBackups(m_fileName, Settings().tweaks.bakFiles);
    bool ok = false;
    switch (m_kind) {
    case nkText:
        ok = !clearUnderEncryptedName && saveText();
        if (!ok)
            ShowMessage(
                MessageKind::Information, QStringLiteral("Error: Could not save note!\r\n\r\n") + m_fileName);
        break;
    case nkSpreadsheet:
        ok = v->saveFile(m_fileName);
        if (!ok)
            ShowMessage(MessageKind::Information,
                QStringLiteral("Error: Could not save spreadsheet!\r\n\r\n") + m_fileName);
        break;
    case nkDiagram:
        ok = v->saveFile(m_fileName); // the diagram reports its own failures
        break;
    case nkNone:
        return;
    }
    if (!ok)
        return;
    setLoadedDisplay(m_iconType);
    v->setModified(false);
    emit modificationChanged(false);
}

bool TMyNote::saveText()
{
    // Our native format stores every picture as PNG already.
    if (!m_password.isEmpty()) {
        const QByteArray plain = m_text->saveToBytes();
        if (plain.isEmpty())
            return false;
        // The key is derived once per note and password; a key read from a
        // file with weaker limits than ours is replaced.
        if (!m_key.isAtLeast(EncryptedNoteKdfCost::Moderate)) {
            const BusyCursorGuard busy; // deriving the key takes a moment
            m_key = DeriveEncryptedNoteKey(m_password);
        }
        return SaveEncryptedNoteFile(m_fileName, plain, m_key);
    }
    return SaveWithRetries([this] { return m_text->saveFile(m_fileName); });
}

void TMyNote::CloseNote()
{
    m_lockFile->Release(true);
    m_fileName.clear();
    WipePassword(m_password);
    m_key.clear();
    for (auto &v : m_views) {
        if (v && v.get() != m_text)
            v->clear();
    }
    m_text->clear();
    applyWordWrap();
    SetReadOnly(false);
    editor()->setReadOnly(true);
    showKind(nkText);
    m_kind = nkNone;
    m_iconType = 0;
    m_tabLocked = false;
    m_inClips = false;
    setTabDisplay(QLatin1Char('(') + GetText(2345) + QLatin1Char(')'), QString(), TabIcon::None);
    clearModifiedAndUndo();
}

bool TMyNote::IsModified() const
{
    if (m_readOnly)
        return false;
    const NoteView *v = view(m_kind);
    return v && v->isModified();
}

void TMyNote::ClearUndo()
{
    for (auto &v : m_views) {
        if (v)
            v->clearUndo();
    }
}

void TMyNote::SetReadOnly(bool on)
{
    const bool changed = m_readOnly != on;
    m_readOnly = on;
    for (auto &v : m_views) {
        if (v)
            v->setReadOnly(on);
    }
    applyAppearance();
    if (changed)
        emit readOnlyChanged(on);
}

void TMyNote::showKind(NoteKind kind)
{
    for (auto &v : m_views) {
        if (!v)
            continue;
        const bool shown = v->kind() == kind;
        v->setShown(shown);
        if (!shown)
            v->clear();
    }
}

void TMyNote::ShowTextView()
{
    showKind(nkText);
    m_kind = nkText;
    emit styleDisplaysChanged();
}

void TMyNote::ShowSpreadsheetView()
{
    if (!view(nkSpreadsheet))
        return;
    showKind(nkSpreadsheet);
    m_kind = nkSpreadsheet;
}

void TMyNote::ShowDiagramView()
{
    if (!view(nkDiagram))
        return;
    showKind(nkDiagram);
    m_kind = nkDiagram;
}

void TMyNote::MoveCaretToStart()
{
    if (NoteView *v = view(m_kind); v && m_kind != nkDiagram)
        v->moveCaretToStart();
}

bool TMyNote::commandApplies(NoteCommand command) const
{
    const NoteView *v = view(m_kind);
    return v && v->supports(command);
}

bool TMyNote::runCommand(NoteCommand command)
{
    if (m_fileName.isEmpty())
        return false;
    // A read-only note shows its document in the editor of its kind; only
    // copying from it is allowed.
    NoteKind shown = m_kind;
    if (m_readOnly) {
        if (command != NoteCommand::Copy)
            return false;
        shown = KindOfExtension(m_fileName);
    }
    NoteView *v = view(shown);
    if (!v || !v->supports(command))
        return false;
    if (!v->run(command)) {
        prompter().beep();
        return false;
    }
    return true;
}

void TMyNote::applyAppearance()
{
    const QColor background = m_readOnly ? kReadOnlyColor : ToQColor(Settings().noteBackgroundColor);
    for (auto &v : m_views) {
        if (v)
            v->setBackground(background);
    }
    ruler()->setInches(Settings().rulerInInch);
}

void TMyNote::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    applyWordWrap();
}

void TMyNote::applyWordWrap()
{
    m_text->setWordWrap(m_wordWrap);
}

void TMyNote::setRulerWanted(bool wanted)
{
    m_text->setRulerWanted(wanted);
}

} // namespace ov
