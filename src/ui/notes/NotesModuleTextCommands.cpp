// The Notes module's commands of text notes: dates and user texts, styles,
// sorting, statistics, line breaks, links and bookmarks.

#include "core/Settings.h"
#include "documents/notefile/NoteKind.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NotesModule.h"
#include "ui/notes/TMyNote.h"
#include "ui/notes/TextNoteView.h"
#include "ui/richtext/NoteRuler.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/richtext/TextNoteCommands.h"
#include "ui/spelling/SpellHighlighter.h"
#include "ui/spelling/SpellingMenu.h"
#include "ui/spelling/TdlgSpellCheck.h"
#include "ui/spelling/TdlgSpellOptions.h"
#include "utilities/spelling/SpellChecker.h"

#include <QAction>
#include <QTextEdit>

namespace ov {

namespace {

// Commands that act on the text of the current note.
const char16_t *const kTextCommands[] = {
    u"ActionReorganize",
    u"ActionInsertDate",
    u"ActionInsertTime",
    u"mnuInsertSpecifiedDate",
    u"ActionInsertUserText1",
    u"ActionInsertUserText2",
    u"ActionInsertUserText3",
    u"ActionInsertUserText4",
    u"ActionInsertUserText5",
    u"mnuEditSortAsc",
    u"mnuEditSortDesc",
    u"mnuWordCount",
    u"mnuLineBreakOnWindow",
    u"mnuLineBreakOnPrinterMargin",
    u"ActionInsertHyperlink",
    u"mnuEditLink",
    u"ActionAddReferenceToNote",
    u"mnuHighlightAllUrls",
    u"ActionBookmarkSet",
    u"mnuBookmarkDeleteAll",
    u"mnuSetBookmark0",
    u"mnuSetBookmark8",
    u"mnuSetBookmark9",
};

// The commands that only read the note: they also work on a read-only one.
const char16_t *const kReadingTextCommands[] = {
    u"ActionBookmarkGoto",
    u"mnuGotoBookmark0",
    u"mnuGotoBookmark8",
    u"mnuGotoBookmark9",
};

// Collects the actions of the nine style slots in slot order, so index 0 holds mnuApplyStyle1.
QList<QAction *> styleActions(const MainMenus &menus)
{
    QList<QAction *> actions;
    for (int slot = 1; slot <= 9; ++slot)
        actions << menus.action(QStringLiteral("mnuApplyStyle%1").arg(slot));
    return actions;
}

} // namespace

void NotesModule::wireTextNoteCommands()
{
    m_textCommands = new TextNoteCommands(m_host.dialogParent(), this);
    // A link to another note opens that note in a new tab.
    m_textCommands->setNoteOpener([this](const QString &path) { return openNoteFile(path, true); });
    TextNoteCommands *t = m_textCommands;
    MainMenus &m = m_host.mainMenus();
    // Every command acts only while the Notes module shows.
    const auto notes = [this](auto &&run) {
        // The returned wrapper checks inNotes() on every call; run is copied into it.
        return [this, run] {
            if (inNotes())
                run();
        };
    };
    m.wire(u"ActionReorganize", this, notes([t] { t->reorganize(); }));
    m.wire(u"ActionInsertDate", this, notes([t] { t->insertDate(); }));
    m.wire(u"ActionInsertTime", this, notes([t] { t->insertTime(); }));
    m.wire(u"mnuInsertSpecifiedDate", this, notes([t] { t->insertSpecifiedDate(); }));
    // Five user texts: n = 3 wires ActionInsertUserText3 to insertUserText(3). n is captured by
    // value, so each item keeps its own number.
    for (int n = 1; n <= 5; ++n)
        m.wire(
            QStringLiteral("ActionInsertUserText%1").arg(n), this, notes([t, n] { t->insertUserText(n); }));
    // Nine style slots, wired the same way as the user texts.
    for (int n = 1; n <= 9; ++n)
        m.wire(QStringLiteral("mnuApplyStyle%1").arg(n), this, notes([t, n] { t->applyStyle(n); }));
    m.wire(u"mnuEditSortAsc", this, notes([t] { t->sortLines(true); }));
    m.wire(u"mnuEditSortDesc", this, notes([t] { t->sortLines(false); }));
    m.wire(u"mnuWordCount", this, notes([t] { t->wordCount(); }));
    // Wrapping, the line-break mode and the special characters belong to
    // each note; the ticks show the current note's (updateTextNoteCommands).
    m.wire(u"mnuWordWrap", this, [this](bool on) {
        // Word wrap is not limited to the Notes module: it goes to the active note, if there is
        // one, and is also stored in the commands.
        if (TMyNote *note = m_noteTabs->activeNote())
            note->setWordWrap(on);
        m_textCommands->setWordWrap(on);
        // Re-syncs the ticks from the commands' state after the change.
        updateTextNoteCommands();
    });
    m.wire(u"mnuLineBreakOnWindow", this, [this, t] {
        // Outside the Notes module the mode stays as it was, but the ticks are still reset from
        // the commands' state.
        if (inNotes())
            t->setLineBreakOnWindow();
        updateTextNoteCommands();
    });
    m.wire(u"mnuLineBreakOnPrinterMargin", this, [this, t] {
        if (inNotes())
            t->setLineBreakOnPrinterMargin();
        updateTextNoteCommands();
    });
    // Special characters are switched without the inNotes() check.
    m.wire(u"mnuViewSpecialCharacters", this, [this, t](bool on) {
        t->setSpecialCharactersVisible(on);
        updateTextNoteCommands();
    });
    m.wire(u"ActionInsertHyperlink", this, notes([t] { t->insertHyperlink(); }));
    m.wire(u"mnuEditLink", this, notes([t] { t->editLink(); }));
    m.wire(u"ActionAddReferenceToNote", this, notes([t] { t->addReferenceToNote(); }));
    m.wire(u"mnuHighlightAllUrls", this, notes([t] { t->highlightAllUrls(); }));
    m.wire(u"ActionBookmarkSet", this, notes([t] { t->setBookmark(); }));
    m.wire(u"ActionBookmarkGoto", this, notes([t] { t->showBookmarks(); }));
    m.wire(u"mnuBookmarkDeleteAll", this, notes([t] { t->deleteAllBookmarks(); }));
    // Only quick bookmarks 0, 8 and 9 exist, each with a set item and a goto item.
    for (int n : { 0, 8, 9 }) {
        m.wire(QStringLiteral("mnuSetBookmark%1").arg(n), this, notes([t, n] { t->setQuickBookmark(n); }));
        m.wire(QStringLiteral("mnuGotoBookmark%1").arg(n), this, notes([t, n] { t->gotoQuickBookmark(n); }));
    }
    m.wire(u"ActionSpellCheck", this, notes([this] {
        // Only a text note is checked; other kinds are ignored.
        if (TMyNote *note = m_noteTabs->activeNote(); note && note->kind() == nkText)
            RunSpellCheck(note->editor());
    }));
    m.wire(u"ActionLiveSpelling", this, [this](bool on) {
        TMyNote *note = m_noteTabs->activeNote();
        // The tick shows whether live spelling really took effect. It stays off when there is no
        // text note or when SetLiveSpelling returns false.
        const bool checking = note && note->kind() == nkText && SetLiveSpelling(note->editor(), on);
        m_host.mainMenus().action(u"ActionLiveSpelling")->setChecked(checking);
    });
    m.wire(u"mnuOptionSpellingCheck", this, [this] {
        RunSpellOptionsDialog(m_host.dialogParent());
        // The states are recomputed after the dialog, since the spelling states are derived from
        // Spelling().
        updateTextNoteCommands();
    });
    // On each opened note the commands are pointed at its editor first, so the default line-break
    // mode and the ticks then apply to that note.
    connect(m_noteTabs, &NoteTabs::noteOpened, this, [this] {
        followActiveNote();
        m_textCommands->applyDefaultLineBreakMode();
        updateTextNoteCommands();
    });
    // Binds the commands to whatever note is active when wiring runs.
    followActiveNote();
}

// The text commands work on the editor of the active note.
void NotesModule::followActiveNote()
{
    const TMyNote *note = m_noteTabs->activeNote();
    // The editor and ruler become null when no note is active.
    m_textCommands->setEditor(note ? note->editor() : nullptr);
    m_textCommands->setRuler(note ? note->ruler() : nullptr);
    // The connections to the previous editor are dropped first. Otherwise every switch would add
    // another pair, and old editors would keep driving the format ticks.
    for (const QMetaObject::Connection &c : std::as_const(m_formatWatch))
        disconnect(c);
    m_formatWatch.clear();
    if (note) {
        // The format ticks follow both format changes and caret moves in the new editor.
        m_formatWatch << connect(note->editor(), &QTextEdit::currentCharFormatChanged, this,
            &NotesModule::updateFormatChecks);
        m_formatWatch << connect(
            note->editor(), &QTextEdit::cursorPositionChanged, this, &NotesModule::updateFormatChecks);
    }
    // Refreshes the ticks at once for the new editor.
    updateFormatChecks();
}

void NotesModule::updateTextNoteCommands()
{
    // Does nothing until wireTextNoteCommands has made the commands object.
    if (!m_textCommands)
        return;
    const TMyNote *note = m_noteTabs ? m_noteTabs->activeNote() : nullptr;
    // A read-only text note can be read and its bookmarks visited; the
    // commands that change it are off.
    const bool loaded = inNotes() && note && !note->fileName().isEmpty();
    // A note is writable only when it is loaded, is a text note and is not read-only, while the
    // Notes module shows.
    const bool writable = loaded && note->kind() == nkText && !note->readOnly();
    // A read-only note has no kind of its own; it shows its file's kind.
    const bool readable = writable
        || (loaded && note->readOnly() && NoteKindOfEntryType(EntryTypeOfFile(note->fileName())) == nkText);
    // Commands that change the text need a writable note; the goto commands below also work on a
    // readable one.
    for (const char16_t *name : kTextCommands)
        m_host.mainMenus().setCommandEnabled(QStringView(name), writable);
    for (const char16_t *name : kReadingTextCommands)
        m_host.mainMenus().setCommandEnabled(QStringView(name), readable);
    MainMenus &m = m_host.mainMenus();
    // The two line-break items are exclusive: exactly one of them is ticked.
    m.action(u"mnuLineBreakOnPrinterMargin")->setChecked(m_textCommands->lineBreakOnPrinterMargin());
    m.action(u"mnuLineBreakOnWindow")->setChecked(!m_textCommands->lineBreakOnPrinterMargin());
    m.action(u"mnuWordWrap")->setChecked(m_textCommands->wordWrap());
    m.action(u"mnuViewSpecialCharacters")->setChecked(m_textCommands->specialCharactersVisible());
    // Style items are enabled only for a writable note; the settings are passed along with that
    // flag.
    TextNoteCommands::UpdateStyleActions(styleActions(m_host.mainMenus()), Settings(), writable);
    // Spelling needs a dictionary; a read-only note is not checked.
    SpellingCommandState spelling;
    // Without a loaded note in the Notes module, the state stays default-constructed.
    if (inNotes() && note && !note->fileName().isEmpty())
        spelling = SpellingCommands(note->kind(), note->readOnly(), note->editor(), Spelling());
    m_host.mainMenus().setCommandEnabled(u"ActionSpellCheck", spelling.spellCheck);
    m_host.mainMenus().setCommandEnabled(u"ActionLiveSpelling", spelling.liveSpelling);
    m_host.mainMenus().action(u"ActionLiveSpelling")->setChecked(spelling.liveSpellingChecked);
    // The paste and edit-dialog commands are refreshed too, so one call keeps all these groups in
    // step.
    updatePasteCommands();
    updateEditDialogCommands();
}

} // namespace ov
