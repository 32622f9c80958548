/*
 * Ties one tab's editors to its NoteSession. The constructor builds the text view, hands this
 * object to the session as its NoteEditors and forwards the session's and the text editor's
 * signals. The session then calls back into showKind, applyReadOnly, textReset, startNewText and
 * askPassword. The window calls the Show*View and command methods, which look up the view of the
 * session's current kind in m_views. Spreadsheet and diagram slots stay empty until setView fills
 * them, and every loop over m_views skips empty slots.
 */
#include "ui/notes/TMyNote.h"

#include "core/ColorValue.h"
#include "core/MessageBox.h"
#include "core/PathIdentity.h"
#include "core/Settings.h"
#include "documents/notefile/NoteKind.h"
#include "documents/richtext/RichTextCommands.h"
#include "ui/notes/TdlgPassword.h"
#include "ui/notes/TextNoteView.h"
#include "ui/richtext/NoteRuler.h"
#include "ui/richtext/NoteTextEdit.h"

#include <QBoxLayout>
#include <QTextDocument>

namespace ov {

namespace {

// Background of every view while the session reports read-only; otherwise the views use the note
// background colour from the settings.
const QColor kReadOnlyColor(255, 208, 208);

TMyNote::PasswordAsker &passwordAsker()
{
    // One asker for the whole program; while this std::function is empty, askPassword falls back
    // to the password dialog.
    static TMyNote::PasswordAsker asker;
    return asker;
}

} // namespace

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
{
    // A tab page without a layout gets a zero-margin, zero-spacing vertical box; a page that
    // already has a layout keeps it.
    if (!tab->layout()) {
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // m_text keeps a raw pointer for direct access, while slot 0 of m_views owns the view and
    // frees it.
    auto text = std::make_unique<TextNoteView>(tab);
    m_text = text.get();
    m_views[slotOf(nkText)] = std::move(text);
    // The session is given this object as its NoteEditors; the text view must exist first, because
    // editor(), ruler() and applyAppearance below all reach through m_text.
    m_session = std::make_unique<NoteSession>(static_cast<NoteEditors &>(*this));
    connect(m_session.get(), &NoteSession::displayChanged, this, &TMyNote::tabDisplayChanged);
    connect(m_session.get(), &NoteSession::modificationChanged, this, &TMyNote::modificationChanged);
    connect(m_session.get(), &NoteSession::readOnlyChanged, this, &TMyNote::readOnlyChanged);
    connect(editor()->document(), &QTextDocument::modificationChanged, this, &TMyNote::modificationChanged);
    connect(editor(), &QTextEdit::currentCharFormatChanged, this, &TMyNote::styleDisplaysChanged);
    applyAppearance();
    // A fresh tab is empty: nothing to edit until a file is loaded. Tabs
    // make their note a text note; loading a file sets the real kind.
    CloseNote();
    m_session->setKind(nkText);
}

TMyNote::~TMyNote()
{
    // The session wipes the password and lets the lock go; the editors go
    // after it, so it never sees them half gone.
    m_session.reset();
    for (auto &v : m_views)
        v.reset();
}

// Maps a kind to its index in m_views; any other kind gives -1, which view() answers with nullptr
// and setView ignores.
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
    // Refuses unknown kinds (-1) and a null view as well as the text slot. A later view for the
    // same kind replaces the earlier one and destroys it.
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

// Shows only the view whose kind matches and clears every other one, so switching kind drops the
// content of the hidden editors.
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

// Passes the state to every view, then makes the text editor read-only again when no file is
// loaded, so an empty tab takes no typing even when the session is writable. The background is
// picked again last.
void TMyNote::applyReadOnly(bool readOnly)
{
    for (auto &v : m_views) {
        if (v)
            v->setReadOnly(readOnly);
    }
    // An empty note shows an editor that takes no typing.
    if (m_session && m_session->fileName().isEmpty())
        editor()->setReadOnly(true);
    applyAppearance();
}

void TMyNote::textReset()
{
    m_text->setWordWrap(m_wordWrap);
    emit styleDisplaysChanged();
}

void TMyNote::startNewText()
{
    // The style named by the default-font setting becomes both the document's default font and the
    // typing format; textReset then re-applies word wrap and refreshes the style boxes.
    const QTextCharFormat format = NamedStyleFormat(Settings().defFont);
    editor()->document()->setDefaultFont(format.font());
    editor()->setCurrentCharFormat(format);
    textReset();
}

std::optional<QString> TMyNote::askPassword()
{
    // Session callback: always asks for an existing password (not a confirmed new one), parented
    // to the tab's top-level window.
    return askPassword(m_tab->window(), false);
}

void TMyNote::ShowTextView()
{
    showKind(nkText);
    m_session->setKind(nkText);
    emit styleDisplaysChanged();
}

void TMyNote::ShowSpreadsheetView()
{
    if (!view(nkSpreadsheet))
        return;
    showKind(nkSpreadsheet);
    m_session->setKind(nkSpreadsheet);
}

void TMyNote::ShowDiagramView()
{
    if (!view(nkDiagram))
        return;
    showKind(nkDiagram);
    m_session->setKind(nkDiagram);
}

void TMyNote::MoveCaretToStart()
{
    // Diagrams have no caret, so they are skipped.
    if (NoteView *v = view(kind()); v && kind() != nkDiagram)
        v->moveCaretToStart();
}

bool TMyNote::commandApplies(NoteCommand command) const
{
    const NoteView *v = view(kind());
    return v && v->supports(command);
}

bool TMyNote::runCommand(NoteCommand command)
{
    if (fileName().isEmpty())
        return false;
    // A read-only note shows its document in the editor of its kind; only
    // copying from it is allowed.
    NoteKind shown = kind();
    if (readOnly()) {
        if (command != NoteCommand::Copy)
            return false;
        // Example: for a read-only note whose file's entry type maps to nkSpreadsheet, Copy runs
        // in the spreadsheet view whatever kind the session holds.
        shown = NoteKindOfEntryType(EntryTypeOfFile(fileName()));
    }
    NoteView *v = view(shown);
    if (!v || !v->supports(command))
        return false;
    // A supported command that fails beeps and returns false.
    if (!v->run(command)) {
        prompter().beep();
        return false;
    }
    return true;
}

void TMyNote::applyAppearance()
{
    const bool readOnly = m_session && m_session->readOnly();
    const QColor background = readOnly ? kReadOnlyColor : ToQColor(Settings().noteBackgroundColor);
    for (auto &v : m_views) {
        if (v)
            v->setBackground(background);
    }
    ruler()->setInches(Settings().rulerInInch);
}

void TMyNote::setWordWrap(bool wrap)
{
    // Stored so textReset can apply it again after the session resets the text.
    m_wordWrap = wrap;
    m_text->setWordWrap(m_wordWrap);
}

void TMyNote::setRulerWanted(bool wanted)
{
    m_text->setRulerWanted(wanted);
}

} // namespace ov
