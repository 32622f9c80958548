#pragma once

#include "notes/NoteSession.h"
#include "ui/noteview/NoteView.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;
class QWidget;

namespace ov {

class NoteRuler;
class NoteTextEdit;
class TextNoteView;

// The note of one tab as the user sees it: one editor per note kind (only
// the one that fits the loaded file is shown) over the note's session,
// which keeps the file, its lock and the rules of opening and saving. The
// note never writes its tab: the tab row shows the caption, hint and icon
// the session gives.
class TMyNote : public QObject, private NoteEditors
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
    bool OpenFile(const QString &path) { return m_session->OpenFile(path); }
    // Writes the loaded note back (with its backup generations); failures
    // are shown to the user. Nothing happens without a file or read-only.
    void Save() { m_session->Save(); }
    // Unloads the document: the tab becomes empty.
    void CloseNote() { m_session->CloseNote(); }
    bool IsModified() const { return m_session->IsModified(); }
    void ClearUndo() { m_session->ClearUndo(); }
    void SetReadOnly(bool on) { m_session->SetReadOnly(on); }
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
    bool wordWrap() const { return m_wordWrap; }
    void setRulerWanted(bool wanted);
    // Encrypted notes are never reopened while the window starts.
    void setStartupCompleted(bool completed) { m_session->setStartupCompleted(completed); }

    // Asks for a password (confirmMode: a new one, typed twice); nothing when
    // cancelled. The password dialog unless replaced (tests).
    using PasswordAsker = std::function<std::optional<QString>(QWidget *parent, bool confirmMode)>;
    static void setPasswordAsker(PasswordAsker asker);
    static std::optional<QString> askPassword(QWidget *parent, bool confirmMode);

    // The file side of the note.
    NoteSession &session() { return *m_session; }
    const NoteSession &session() const { return *m_session; }

    // Encrypting and decrypting keep the document and change only the
    // password that Save writes with.
    void setPassword(const QString &password) { m_session->setPassword(password); }
    // The loaded note is to be kept under another path (its lock moves
    // along). False when the new path's lock cannot be had.
    bool relocate(const QString &newPath) { return m_session->relocate(newPath); }
    // The same with the new path's lock already taken; a null lock keeps
    // the present one. Caption and hint follow the new name.
    void adoptPath(const QString &newPath, std::unique_ptr<TMyLockFile> lock)
    {
        m_session->adoptPath(newPath, std::move(lock));
    }
    // A new note of the kind at `path`, whose lock is given: the note the
    // tab held is unloaded (its lock released), the kind's editor starts
    // empty (text in the default note font), marked modified, and is saved,
    // which writes the file. True when the file was written.
    bool startNewNote(const QString &path, std::unique_ptr<TMyLockFile> lock, NoteKind kind)
    {
        return m_session->startNewNote(path, std::move(lock), kind);
    }
    // Reads another file of this text note (one of its backup generations)
    // into a document, an encrypted note's with the note's password. False
    // when it cannot be read.
    bool loadCopyInto(const QString &path, QTextDocument &document) const
    {
        return m_session->loadCopyInto(path, document);
    }
    // The same for an encrypted note, as work to run off the interface
    // thread (see NoteSession::encryptedCopyReader); empty when the note is
    // not encrypted.
    std::function<EncryptedNoteReadResult()> encryptedCopyReader(const QString &path) const
    {
        return m_session->encryptedCopyReader(path);
    }
    void setIconType(int entryType) { m_session->setIconType(entryType); }
    void setModified(bool modified) { m_session->setModified(modified); }

    // Plugs in the editor of a kind (spreadsheet, diagram) built elsewhere.
    void setView(NoteKind kind, std::unique_ptr<NoteView> view);
    NoteView *view(NoteKind kind) const;

    QWidget *tab() const { return m_tab; }
    NoteTextEdit *editor() const;
    NoteRuler *ruler() const;
    TextNoteView *textView() const { return m_text; }
    QString fileName() const { return m_session->fileName(); }
    bool hasPassword() const { return m_session->hasPassword(); }
    // Exact comparison, letter case counts.
    bool passwordMatches(const QString &typed) const { return m_session->passwordMatches(typed); }
    NoteKind kind() const { return m_session->kind(); }
    bool inClips() const { return m_session->inClips(); }
    bool tabLocked() const { return m_session->tabLocked(); }
    void setTabLocked(bool locked) { m_session->setTabLocked(locked); }
    int iconType() const { return m_session->iconType(); }
    bool readOnly() const { return m_session->readOnly(); }
    bool holdsLock() const { return m_session->holdsLock(); }

    QString caption() const { return m_session->caption(); }
    QString hint() const { return m_session->hint(); }
    TabIcon icon() const { return m_session->icon(); }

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
    // What the session asks of the editors.
    NoteDocument *document(NoteKind kind) const override { return view(kind); }
    void showKind(NoteKind kind) override;
    void applyReadOnly(bool readOnly) override;
    void textReset() override;
    void startNewText() override;
    std::optional<QString> askPassword() override;

    int slotOf(NoteKind kind) const;

    QWidget *m_tab;
    TextNoteView *m_text = nullptr; // owned through m_views
    std::array<std::unique_ptr<NoteView>, 3> m_views; // text, spreadsheet, diagram
    bool m_wordWrap = true;
    std::unique_ptr<NoteSession> m_session;
};

} // namespace ov
