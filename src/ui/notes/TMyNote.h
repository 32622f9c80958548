#pragma once

#include "core/FileOps.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/notefile/NoteKind.h"
#include "ui/noteview/NoteView.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTabWidget;
class QTextDocument;
class QWidget;

namespace ov {

class NoteRuler;
class NoteTextEdit;
class TextNoteView;

// What a tab shows for its note.
enum class TabIcon { None, Text, Encrypted, Spreadsheet, Diagram, Lock, Clip };

// The clip icon for a note in the clips folder, else the lock icon for a
// locked tab, else the icon of the entry type (none for other types).
TabIcon TabIconOf(int entryType, const QString &path, bool locked);
QIcon TabIconImage(TabIcon icon);

// The note of one tab: one editor per note kind (only the one that fits the
// loaded file is shown), the loaded file's path and state, and the lock file
// that keeps a second writer out. The note writes its tab's caption, hint
// and icon.
class TMyNote : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMyNote)

public:
    // Builds the editors inside the tab page (which needs a box layout) as
    // an empty text note.
    explicit TMyNote(QWidget *tab);
    // Frees the editors and releases the lock, deleting its file.
    ~TMyNote() override;

    // Loads a note file, choosing the kind by its extension; true when a
    // document was loaded (also read-only because another program holds it).
    bool OpenFile(const QString &path);
    // Writes the loaded note back (with its backup generations); failures
    // are shown to the user. Nothing happens without a file or read-only.
    void Save();
    // Unloads the document: the tab becomes empty.
    void CloseNote();
    bool IsModified() const;
    void ClearUndo();
    void SetReadOnly(bool on);
    void ShowTextView();
    void ShowSpreadsheetView();
    void ShowDiagramView();
    void MoveCaretToStart();

    // The main window's commands on this note: only on a loaded, writable
    // note (Copy also read-only); a failing command beeps. True when the
    // command ran.
    bool runCommand(NoteCommand command);
    // Whether the command applies to the current kind (toolbar rules).
    bool commandApplies(NoteCommand command) const;

    // Background colour and ruler units from the settings.
    void applyAppearance();
    void setWordWrap(bool wrap);
    void setRulerWanted(bool wanted);
    // Encrypted notes are never reopened while the window starts.
    void setStartupCompleted(bool completed) { m_startupCompleted = completed; }

    // Asks for a password (confirmMode: a new one, typed twice); nothing when
    // cancelled. The password dialog unless replaced (tests).
    using PasswordAsker = std::function<std::optional<QString>(QWidget *parent, bool confirmMode)>;
    static void setPasswordAsker(PasswordAsker asker);
    static std::optional<QString> askPassword(QWidget *parent, bool confirmMode);

    // Encrypting and decrypting keep the document and change only the
    // password that Save writes with.
    void setPassword(const QString &password);
    // The loaded note is to be kept under another path (its lock moves
    // along). False when the new path's lock cannot be had.
    bool relocate(const QString &newPath);
    // The same with the new path's lock already taken; a null lock keeps
    // the present one (where letter case does not matter it is the same
    // file). Caption and hint follow the new name.
    void adoptPath(const QString &newPath, std::unique_ptr<TMyLockFile> lock);
    // A new note of the kind at `path`, whose lock is given: the note the
    // tab held is unloaded (its lock released), the kind's editor starts
    // empty (text in the default note font), marked modified, and is saved,
    // which writes the file. True when the file was written.
    bool StartNewNote(const QString &path, std::unique_ptr<TMyLockFile> lock, NoteKind kind);
    // Reads another file of this text note (one of its backup generations)
    // into a document, an encrypted note's with the note's password. False
    // when it cannot be read.
    bool LoadCopyInto(const QString &path, QTextDocument &document) const;
    void setIconType(int entryType);
    void setModified(bool modified);

    // Plugs in the editor of a kind (spreadsheet, diagram) built elsewhere.
    void setView(NoteKind kind, std::unique_ptr<NoteView> view);
    NoteView *view(NoteKind kind) const;

    QWidget *tab() const { return m_tab; }
    NoteTextEdit *editor() const;
    NoteRuler *ruler() const;
    TextNoteView *textView() const { return m_text; }
    QString fileName() const { return m_fileName; }
    bool hasPassword() const { return !m_password.isEmpty(); }
    // Exact comparison, letter case counts.
    bool passwordMatches(const QString &typed) const { return !m_password.isEmpty() && typed == m_password; }
    NoteKind kind() const { return m_kind; }
    bool inClips() const { return m_inClips; }
    bool tabLocked() const { return m_tabLocked; }
    void setTabLocked(bool locked);
    int iconType() const { return m_iconType; }
    bool readOnly() const { return m_readOnly; }
    bool holdsLock() const { return m_lockFile && m_lockFile->isLocked(); }

    QString caption() const { return m_caption; }
    QString hint() const { return m_hint; }
    TabIcon icon() const { return m_icon; }

signals:
    // Caption, hint or icon changed.
    void tabDisplayChanged();
    // The modified state of the note may have changed.
    void modificationChanged(bool modified);
    // The main window's style boxes should show the editor's state again.
    void styleDisplaysChanged();
    // The note became read-only or writable: the commands that change it follow.
    void readOnlyChanged(bool readOnly);

private:
    enum class LockOutcome { Locked, ReadOnly };
    LockOutcome acquireLock(const QString &path, std::unique_ptr<TMyLockFile> &lock);
    bool openText(const QString &path);
    bool openEncrypted(const QString &path);
    bool loadPlainData(const QByteArray &plain);
    void showKind(NoteKind kind);
    void setTabDisplay(const QString &caption, const QString &hint, TabIcon icon);
    void setLoadedDisplay(int entryType);
    void clearModifiedAndUndo();
    void applyWordWrap();
    bool saveText();
    QTabWidget *hostTabs() const;
    int slotOf(NoteKind kind) const;

    QWidget *m_tab;
    TextNoteView *m_text = nullptr; // owned through m_views
    std::array<std::unique_ptr<NoteView>, 3> m_views; // text, spreadsheet, diagram
    QString m_fileName;
    QString m_password;
    // The key derived from m_password, kept so that saving does not derive
    // it again; wiped with the password.
    EncryptedNoteKey m_key;
    NoteKind m_kind = nkText;
    bool m_inClips = false;
    bool m_tabLocked = false;
    int m_iconType = 0;
    std::unique_ptr<TMyLockFile> m_lockFile;
    bool m_readOnly = false;
    bool m_wordWrap = true;
    bool m_startupCompleted = true;
    QString m_caption;
    QString m_hint;
    TabIcon m_icon = TabIcon::None;
};

} // namespace ov
