#pragma once

#include "documents/richtext/RichTextCommands.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QTextEdit;
class QWidget;

namespace ov {

struct AAA_STRUCT;

// The text note commands of the main window, carried out on the editor of
// the current text note. The main window sets the editor when the current
// note changes (null when it is no text note) and calls one function per
// command; each returns whether it changed or opened something. Commands
// that change the note do nothing on a read-only editor.
//
// While an editor is set the controller also watches it: Tab, Enter and
// Space run automatic address detection, Ctrl+click on a link (a plain
// click in a read-only note) opens it asking first, and a double click
// opens it without asking when "DblClickOpensNote" is on.
class TextNoteCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextNoteCommands)

public:
    // Dialogs are owned by `dialogParent` (the main window).
    explicit TextNoteCommands(QWidget *dialogParent = nullptr, QObject *parent = nullptr);
    ~TextNoteCommands() override;

    void setEditor(QTextEdit *editor);
    QTextEdit *editor() const { return m_editor; }
    // The ruler above the current editor, for mnuViewRuler.
    void setRuler(QWidget *ruler) { m_ruler = ruler; }

    // Opens a note file in a new tab; the main window's tab handling.
    using NoteOpener = std::function<bool(const QString &path)>;
    void setNoteOpener(NoteOpener opener) { m_noteOpener = std::move(opener); }

    // --- text ----------------------------------------------------------------
    bool reorganize(); // ActionReorganize
    bool insertDate(); // ActionInsertDate
    bool insertTime(); // ActionInsertTime
    bool insertSpecifiedDate(); // mnuInsertSpecifiedDate
    bool insertUserText(int number); // ActionInsertUserText1..5
    bool applyStyle(int slot); // mnuApplyStyle1..9
    bool setFontName(const QString &family); // font name box
    bool setFontSizeText(const QString &text); // font size box
    bool sortLines(bool ascending); // mnuEditSortAsc, mnuEditSortDesc
    void wordCount(); // mnuWordCount
    // The word statistics text as shown (task dialog mark-up).
    QString wordStatisticsText() const;

    // --- view ----------------------------------------------------------------
    void setWordWrap(bool wrap); // mnuWordWrap
    bool wordWrap() const;
    bool setLineBreakOnWindow(); // mnuLineBreakOnWindow
    bool setLineBreakOnPrinterMargin(); // mnuLineBreakOnPrinterMargin
    // The current note's mode, for ticking the two menu items.
    bool lineBreakOnPrinterMargin() const;
    // A new or opened note: the mode of "LineBreakWindow" (without a
    // printer the window mode, without a message).
    void applyDefaultLineBreakMode();
    void setRulerVisible(bool visible); // mnuViewRuler
    void setSpecialCharactersVisible(bool visible); // mnuViewSpecialCharacters
    bool specialCharactersVisible() const;

    // --- links ---------------------------------------------------------------
    bool insertHyperlink(); // ActionInsertHyperlink
    bool editLink(); // mnuEditLink
    bool addReferenceToNote(); // ActionAddReferenceToNote
    bool openLinkAtCaret(); // mnuRightOpenLink
    bool highlightAllUrls(); // mnuHighlightAllUrls
    // Edit-link and open-link are offered only on a link.
    bool caretOnLink() const;
    // Opens a link target; `asking` is the asking mode (a click, the menu).
    bool OpenLinkTarget(const QString &target, bool asking);

    // --- bookmarks -------------------------------------------------------------
    bool setBookmark(); // ActionBookmarkSet
    bool setQuickBookmark(int number); // mnuSetBookmark0, 8, 9
    bool gotoQuickBookmark(int number); // mnuGotoBookmark0, 8, 9
    bool showBookmarks(); // ActionBookmarkGoto
    bool deleteAllBookmarks(); // mnuBookmarkDeleteAll
    // Caret to the position, scrolled to a third of the editor's height.
    bool goToPosition(int position);

    // The nine style actions (slot order): captions from the names, unnamed
    // and "(unused)" slots hidden, enabled only for text notes.
    static void UpdateStyleActions(
        const QList<QAction *> &actions, const AAA_STRUCT &settings, bool textNote);

    // The default printer's page; nothing when no printer is installed.
    // Tests install their own probe; an empty one restores the real one.
    using PrinterProbe = std::function<std::optional<PrinterPage>()>;
    static PrinterProbe SetPrinterProbe(PrinterProbe probe);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool writable() const;
    void insertText(const QString &text);
    void applyLink(int from, int to, const QString &text, const QString &address);
    void endLinkTyping();
    void applyLineBreakMode(bool wrap);
    bool autoDetectAddress();

    QWidget *m_dialogParent = nullptr;
    QPointer<QTextEdit> m_editor;
    QPointer<QWidget> m_ruler;
    NoteOpener m_noteOpener;
};

} // namespace ov
