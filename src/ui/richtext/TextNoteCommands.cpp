/*
 * Carries out the text note commands on the QTextEdit handed to setEditor, and filters that
 * editor's key and mouse events for address detection and link opening. Each command first checks
 * that an editor is set and, for changes, that it is not read-only. It then works through cursor,
 * document and format helpers and puts the resulting cursor back on the editor. Line-break mode
 * and printer text width are stored as dynamic properties on each editor, so they travel with it
 * when the current editor changes. Link opening runs through OpenLinkTarget, which resolves
 * in-note bookmarks itself and otherwise follows the plan from PlanOpenLinkTarget. Printer
 * measurements come from a replaceable probe held in a function-local static.
 */
#include "ui/richtext/TextNoteCommands.h"

#include "core/Clock.h"
#include "core/DateTimeFormat.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "documents/notefile/NoteKind.h"
#include "documents/richtext/Bookmarks.h"
#include "documents/richtext/LinkTargets.h"
#include "platform/OpenExternal.h"
#include "ui/richtext/TdlgBookmark.h"
#include "ui/richtext/TdlgInsertLink.h"
#include "ui/widgets/DatePickDialog.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

namespace ov {

namespace {

// Per-note state kept on the note's editor, so every note keeps its own
// line-break mode while the controller moves from tab to tab.
constexpr char kPrinterModeProperty[] = "ovLineBreakOnPrinter";
// The text width in editor pixels computed by setLineBreakOnPrinterMargin; applyLineBreakMode
// reads it back whenever wrapping is applied in printer mode.
constexpr char kPrinterWidthProperty[] = "ovPrinterTextWidth";

// Measures the page of the default printer, else the first available printer, else a PDF printer,
// and always returns a page. Results are in device pixels at the printer's resolution, converted
// from points by dpi / 72. At 600 dpi a 12 pt unprintable margin becomes 100 pixels, and a 595 pt
// page with two such margins gives (595 - 24) * 600 / 72 = 4758.33 printable pixels.
std::optional<PrinterPage> defaultPrinterPage()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer, any installed printer is used before falling back to a PDF page.
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            info = printers.first();
    }
    // Printing to a PDF file is always offered: without an installed
    // printer its page (the locale's paper size) stands in for one.
    const auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                       : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (info.isNull())
        printer->setOutputFormat(QPrinter::PdfFormat);
    // Working in points gives fullRect and minimumMargins one shared unit before they are scaled
    // to the resolution.
    QPageLayout layout = printer->pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QMarginsF unprintable = layout.minimumMargins();
    const double dpi = printer->resolution();
    PrinterPage page;
    page.dpi = dpi;
    page.unprintableLeft = unprintable.left() * dpi / 72.0;
    page.unprintableRight = unprintable.right() * dpi / 72.0;
    page.printableWidth = (full.width() - unprintable.left() - unprintable.right()) * dpi / 72.0;
    return page;
}

// The function-local static is built on first use, so SetPrinterProbe can be called before any
// command runs. An empty std::function means no probe is installed.
TextNoteCommands::PrinterProbe &installedProbe()
{
    static TextNoteCommands::PrinterProbe probe;
    return probe;
}

// An installed probe takes precedence over the real measurement. It may answer nothing, and
// callers treat that as having no printer.
std::optional<PrinterPage> probePrinter()
{
    if (const TextNoteCommands::PrinterProbe &probe = installedProbe())
        return probe();
    return defaultPrinterPage();
}

// The selection as one line of text for the dialogs.
QString plainSelection(const QTextCursor &cursor)
{
    QString text = cursor.selectedText();
    // selectedText marks paragraph ends with U+2029 and soft line breaks with U+2028 instead of
    // newlines. Both become spaces, so a selection across paragraphs fits a one-line field.
    text.replace(QChar::ParagraphSeparator, u' ');
    text.replace(QChar::LineSeparator, u' ');
    return text;
}

// Reads the text from `from` to `to` as one line through a fresh cursor, so the editor's own caret
// and selection stay untouched. The positions are used as given, without clamping.
QString textBetween(QTextDocument *document, int from, int to)
{
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return plainSelection(cursor);
}

// Read afresh from the settings on every call, so a changed notes folder applies to the next
// dialog or link.
QString notesFolder()
{
    return Settings().notesFolder;
}

// Builds an underlined heading followed by four labelled counts, one per line: words in bold, then
// characters, paragraphs and lines, each grouped by thousands.
QString statisticsBlock(int heading, const TextStatistics &stats)
{
    return QStringLiteral("<u>") + GetText(heading) + QStringLiteral("</u>\n<b>") + GetText(2575)
        + QStringLiteral("  ") + GroupThousands(stats.words) + QStringLiteral("</b>\n") + GetText(2576)
        + QStringLiteral("  ") + GroupThousands(stats.characters) + u'\n' + GetText(2577)
        + QStringLiteral("  ") + GroupThousands(stats.paragraphs) + u'\n' + GetText(2578) + u' '
        + GroupThousands(stats.lines);
}

// The question of the asking mode: the target, an empty line, text 2145.
bool askToOpen(const QString &target, MessageKind kind)
{
    // Only the Yes answer counts as consent; No, Cancel or closing the box all refuse.
    return ShowMessage(kind, target + QStringLiteral("\n\n") + GetText(2145)) == MessageResult::Yes;
}

} // namespace

// Starts with no editor; commands that need one return false or do nothing until setEditor is
// called.
TextNoteCommands::TextNoteCommands(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
{ }

TextNoteCommands::~TextNoteCommands()
{
    // Takes the event filters off the last editor, so that editor stops calling into a controller
    // that is being destroyed.
    setEditor(nullptr);
}

void TextNoteCommands::setEditor(QTextEdit *editor)
{
    // Setting the same editor again would otherwise install its filters twice.
    if (m_editor == editor)
        return;
    // The QPointer reads null if the old editor was already destroyed, and the removal is then
    // skipped.
    if (m_editor) {
        m_editor->removeEventFilter(this);
        m_editor->viewport()->removeEventFilter(this);
    }
    m_editor = editor;
    if (m_editor) {
        m_editor->installEventFilter(this);
        // A QTextEdit receives its mouse events on the viewport, so the filter goes there too.
        // Mouse tracking makes MouseMove arrive without a pressed button, which the link cursor
        // needs.
        m_editor->viewport()->installEventFilter(this);
        m_editor->viewport()->setMouseTracking(true);
    }
}

bool TextNoteCommands::writable() const
{
    // True only with an editor that accepts changes; every command that changes the note checks
    // this first.
    return m_editor && !m_editor->isReadOnly();
}

void TextNoteCommands::insertText(const QString &text)
{
    // Works on a copy of the editor's cursor and sets it back afterwards, so the caret ends after
    // the inserted text. Callers must have checked writable(), because m_editor is not checked
    // here.
    QTextCursor cursor = m_editor->textCursor();
    InsertPlainText(cursor, text);
    m_editor->setTextCursor(cursor);
}

// --- text ---------------------------------------------------------------------

bool TextNoteCommands::reorganize()
{
    if (!writable())
        return false;
    QTextCursor cursor = m_editor->textCursor();
    // JoinSelectedLines reports whether it changed anything, and the cursor is put back only then.
    if (!JoinSelectedLines(cursor))
        return false;
    m_editor->setTextCursor(cursor);
    return true;
}

bool TextNoteCommands::insertDate()
{
    if (!writable())
        return false;
    insertText(FormatDateTime(Settings().dateFormat, clock().now()));
    return true;
}

bool TextNoteCommands::insertTime()
{
    if (!writable())
        return false;
    insertText(FormatDateTime(Settings().timeFormat, clock().now()));
    return true;
}

bool TextNoteCommands::insertSpecifiedDate()
{
    if (!writable())
        return false;
    // The dialog opens on today's date. The editor may be destroyed while the dialog is open, and
    // the QPointer then reads null, hence the check below.
    const std::optional<QDate> date = DatePickDialog::pick(m_dialogParent, clock().now().date());
    if (!date || !date->isValid() || !m_editor)
        return false;
    // A picked date is formatted with the date format at midnight, the same way insertDate formats
    // today.
    insertText(FormatDateTime(Settings().dateFormat, QDateTime(*date, QTime(0, 0))));
    return true;
}

bool TextNoteCommands::insertUserText(int number)
{
    // The five user texts are numbered 1 to 5 and stored from index 0, so number 3 reads
    // userdefTexts[2].
    if (!writable() || number < 1 || number > 5)
        return false;
    const AAA_STRUCT &s = Settings();
    insertText(
        ExpandUserText(s.userdefTexts[size_t(number - 1)], true, clock().now(), s.dateFormat, s.timeFormat));
    return true;
}

bool TextNoteCommands::applyStyle(int slot)
{
    // Slots run from 1 to kNamedStyleCount, with slot 1 reading styleFonts[0].
    // mergeCurrentCharFormat applies to the selection, or without one to what is typed next.
    if (!writable() || slot < 1 || slot > kNamedStyleCount)
        return false;
    m_editor->mergeCurrentCharFormat(NamedStyleFormat(Settings().styleFonts[size_t(slot - 1)]));
    return true;
}

bool TextNoteCommands::setFontName(const QString &family)
{
    if (!writable() || family.isEmpty())
        return false;
    m_editor->mergeCurrentCharFormat(FontNameFormat(family));
    // The font name box held the focus; giving it back to the editor lets typing continue in the
    // note.
    m_editor->setFocus();
    return true;
}

bool TextNoteCommands::setFontSizeText(const QString &text)
{
    if (!writable())
        return false;
    // A result of zero or below means the text gave no usable size, and nothing changes.
    const int size = FontSizeFromText(text);
    if (size <= 0)
        return false;
    m_editor->mergeCurrentCharFormat(FontSizeFormat(size));
    m_editor->setFocus();
    return true;
}

bool TextNoteCommands::sortLines(bool ascending)
{
    if (!writable())
        return false;
    QTextCursor cursor = m_editor->textCursor();
    if (!SortSelectedLines(cursor, ascending))
        return false;
    m_editor->setTextCursor(cursor);
    return true;
}

QString TextNoteCommands::wordStatisticsText() const
{
    if (!m_editor)
        return {};
    const QTextDocument &document = *m_editor->document();
    // The selection counts are given the document's text width, so their line count follows the
    // current wrapping. The whole document is counted separately.
    const TextStatistics selection = SelectionStatistics(m_editor->textCursor(), document.textWidth());
    const TextStatistics whole = DocumentStatistics(document);
    return statisticsBlock(TextNo(2574), selection) + QStringLiteral("\n\n")
        + statisticsBlock(TextNo(2579), whole);
}

void TextNoteCommands::wordCount()
{
    if (!m_editor)
        return;
    // Shown through the prompter's text task with an empty caption.
    prompter().taskShowText(QString(), wordStatisticsText());
}

// --- view ---------------------------------------------------------------------

bool TextNoteCommands::wordWrap() const
{
    // Without an editor, wrapping is reported as on.
    return !m_editor || m_editor->lineWrapMode() != QTextEdit::NoWrap;
}

void TextNoteCommands::setWordWrap(bool wrap)
{
    // Only the editor's wrap mode changes. The stored line-break mode is kept for when wrapping is
    // turned on again.
    if (m_editor)
        applyLineBreakMode(wrap);
}

bool TextNoteCommands::lineBreakOnPrinterMargin() const
{
    // An unset property converts to false, so an editor that never had a mode set counts as window
    // mode.
    return m_editor && m_editor->property(kPrinterModeProperty).toBool();
}

// Turns the wrap flag and the editor's stored mode into one of three QTextEdit wrap modes: no
// wrap, the widget's width, or a fixed pixel width.
void TextNoteCommands::applyLineBreakMode(bool wrap)
{
    if (!wrap) {
        m_editor->setLineWrapMode(QTextEdit::NoWrap);
        return;
    }
    if (!lineBreakOnPrinterMargin()) {
        m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    // The editor's wrap width includes the document margins on both sides;
    // the text itself gets the computed width.
    const int textWidth = m_editor->property(kPrinterWidthProperty).toInt();
    const int margins = int(2 * m_editor->document()->documentMargin());
    m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // For example, a stored text width of 600 with a document margin of 4 gives a fixed wrap width
    // of 608 pixels.
    m_editor->setLineWrapColumnOrWidth(textWidth + margins);
}

bool TextNoteCommands::setLineBreakOnWindow()
{
    if (!m_editor)
        return false;
    // Only the mode is stored. Applying it with the current wrap flag leaves a note whose wrapping
    // is off unwrapped.
    m_editor->setProperty(kPrinterModeProperty, false);
    applyLineBreakMode(wordWrap());
    return true;
}

bool TextNoteCommands::setLineBreakOnPrinterMargin()
{
    if (!m_editor)
        return false;
    // Measured on every call, so a printer added or removed in the meantime is noticed.
    const std::optional<PrinterPage> page = probePrinter();
    if (!page) {
        ShowMessage(MessageKind::Information, QStringLiteral("No printer found!"));
        return false;
    }
    const AAA_STRUCT &s = Settings();
    const int margins = int(2 * m_editor->document()->documentMargin());
    // Combines the page, the configured print margins, the screen's horizontal DPI and the
    // document margins into a text width in editor pixels.
    const int width = PrinterMarginTextWidth(
        *page, s.rtfPrintMarginLeft, s.rtfPrintMarginRight, m_editor->logicalDpiX(), margins);
    // The width is stored before the mode, so applyLineBreakMode can read it as soon as the mode
    // turns on.
    m_editor->setProperty(kPrinterWidthProperty, width);
    m_editor->setProperty(kPrinterModeProperty, true);
    applyLineBreakMode(wordWrap());
    return true;
}

void TextNoteCommands::applyDefaultLineBreakMode()
{
    if (!m_editor)
        return;
    // Choosing window mode when no printer answers avoids the "no printer" message that
    // setLineBreakOnPrinterMargin would show. The probe then runs a second time inside that call.
    if (Settings().lineBreakWindow || !probePrinter()) {
        setLineBreakOnWindow();
        return;
    }
    setLineBreakOnPrinterMargin();
}

void TextNoteCommands::setRulerVisible(bool visible)
{
    // A ruler that has been destroyed reads null through the QPointer and is skipped.
    if (m_ruler)
        m_ruler->setVisible(visible);
}

void TextNoteCommands::setSpecialCharactersVisible(bool visible)
{
    if (!m_editor)
        return;
    QTextDocument *document = m_editor->document();
    QTextOption option = document->defaultTextOption();
    const QTextOption::Flags marks
        = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    // Only the two mark flags change; any other flags of the option stay as they were.
    option.setFlags(visible ? option.flags() | marks : option.flags() & ~marks);
    document->setDefaultTextOption(option);
    // The option is read when a paragraph is laid out: lay them all out anew.
    document->markContentsDirty(0, document->characterCount());
}

bool TextNoteCommands::specialCharactersVisible() const
{
    // Only ShowTabsAndSpaces is tested, because setSpecialCharactersVisible always sets and clears
    // both flags together.
    return m_editor
        && m_editor->document()->defaultTextOption().flags().testFlag(QTextOption::ShowTabsAndSpaces);
}

// --- links --------------------------------------------------------------------

void TextNoteCommands::endLinkTyping()
{
    // Stops link and anchor formatting from spreading into text typed after a link. If the current
    // format carries neither a link nor an anchor name, nothing is done. An editor must be set.
    QTextCharFormat format = m_editor->currentCharFormat();
    if (!IsLinkFormat(format) && format.anchorNames().isEmpty())
        return;
    format = UnlinkedFormat(format);
    format.clearProperty(QTextFormat::AnchorName);
    format.clearProperty(QTextFormat::IsAnchor);
    // Without a selection this is the format of what is typed next.
    if (!m_editor->textCursor().hasSelection())
        m_editor->setCurrentCharFormat(format);
}

// Turns [from, to) into a link to `address`, or removes the link when the address is empty, all in
// one undo step. If the text there differs from `text`, it is replaced first, keeping the old
// character format minus link and anchor. For example, from 10 to 14 with the 7-character text
// "example" makes the link cover 10 to 17. With from equal to to, the text is simply inserted.
// Afterwards the caret sits at the link's end and what is typed next is unlinked.
void TextNoteCommands::applyLink(int from, int to, const QString &text, const QString &address)
{
    QTextDocument *document = m_editor->document();
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    int end = to;
    if (textBetween(document, from, to) != text) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        QTextCharFormat format = UnlinkedFormat(cursor.charFormat());
        format.clearProperty(QTextFormat::AnchorName);
        format.clearProperty(QTextFormat::IsAnchor);
        cursor.insertText(text, format);
        end = from + int(text.size());
    }
    if (address.isEmpty())
        ClearLink(*document, from, end);
    else
        SetLink(*document, from, end, address);
    cursor.endEditBlock();
    cursor.setPosition(end);
    m_editor->setTextCursor(cursor);
    endLinkTyping();
}

bool TextNoteCommands::insertHyperlink()
{
    if (!writable())
        return false;
    const QTextCursor cursor = m_editor->textCursor();
    // The link under the caret, if any, prefills the address; an invalid run means the caret is
    // not on a link.
    const LinkRun run = LinkRunAt(*m_editor->document(), cursor.position());
    TdlgInsertLink dialog(m_dialogParent);
    dialog.setNotesFolder(notesFolder());
    dialog.setLinkText(plainSelection(cursor));
    dialog.setAddress(run.isValid() ? run.target : QString());
    // exec runs a nested event loop in which the note may be closed, so the editor is checked
    // again.
    if (dialog.exec() != QDialog::Accepted || !m_editor)
        return false;
    // The positions come from the cursor copied before the dialog opened.
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    // An empty address removes a link, over the selection if there is one, else over the whole
    // link under the caret. With neither, nothing changes, yet the command still returns true.
    if (dialog.address().isEmpty()) {
        if (cursor.hasSelection())
            ClearLink(*m_editor->document(), from, to);
        else if (run.isValid())
            ClearLink(*m_editor->document(), run.from, run.to);
        endLinkTyping();
        return true;
    }
    applyLink(from, to, dialog.linkText(), dialog.address());
    return true;
}

// Changes only the address of the link under the caret. Its text is shown read-only and stays as
// it is.
bool TextNoteCommands::editLink()
{
    if (!writable())
        return false;
    QTextDocument *document = m_editor->document();
    const LinkRun run = LinkRunAt(*document, m_editor->textCursor().position());
    if (!run.isValid())
        return false;
    TdlgInsertLink dialog(m_dialogParent);
    dialog.setNotesFolder(notesFolder());
    dialog.setLinkText(textBetween(document, run.from, run.to));
    dialog.setTextEditable(false);
    dialog.setAddress(run.target);
    if (dialog.exec() != QDialog::Accepted || !m_editor)
        return false;
    if (dialog.address().isEmpty())
        ClearLink(*document, run.from, run.to);
    else
        SetLink(*document, run.from, run.to, dialog.address());
    return true;
}

bool TextNoteCommands::addReferenceToNote()
{
    if (!writable())
        return false;
    const QString folder = notesFolder();
    // The filter offers the note file patterns first and all files second.
    const QString path = ChooseNoteFile(
        m_dialogParent, folder, QStringLiteral("Notes (%1);;*.* (*)").arg(NoteNamePatterns()));
    if (path.isEmpty() || !m_editor)
        return false;
    const QTextCursor cursor = m_editor->textCursor();
    // Without a selection, the link text is the file name up to its last dot; for example,
    // "a.b.note" gives "a.b". This text is inserted at the caret.
    const QString text = cursor.hasSelection() ? plainSelection(cursor) : QFileInfo(path).completeBaseName();
    applyLink(cursor.selectionStart(), cursor.selectionEnd(), text, NoteLinkTarget(path, folder));
    return true;
}

bool TextNoteCommands::caretOnLink() const
{
    return m_editor && LinkRunAt(*m_editor->document(), m_editor->textCursor().position()).isValid();
}

bool TextNoteCommands::openLinkAtCaret()
{
    if (!m_editor)
        return false;
    const LinkRun run = LinkRunAt(*m_editor->document(), m_editor->textCursor().position());
    // The caret route uses asking mode, the same as a click.
    return run.isValid() && OpenLinkTarget(run.target, true);
}

// Returns true only if something was opened or jumped to. With `asking` false, the
// ask-before-opening setting is ignored and missing targets stay silent, but a scheme other than a
// plain web scheme is still asked about.
bool TextNoteCommands::OpenLinkTarget(const QString &target, bool asking)
{
    // "#name": a bookmark of this same note.
    if (target.startsWith(QLatin1Char('#')) && m_editor) {
        const QTextDocument &document = *m_editor->document();
        // The name without its hash is tried first, then the whole target.
        std::optional<int> at = FindBookmark(document, target.mid(1));
        if (!at)
            at = FindBookmark(document, target); // the quick bookmarks are named "#0", "#8", "#9"
        if (at)
            return goToPosition(*at);
        if (asking)
            prompter().beep();
        return false;
    }
    const bool askFirst = asking && Settings().askBeforeOpeningAnUrl;
    // Evaluated only inside the cases that call it, so the question appears only for actions that
    // would open something.
    auto confirmed = [&] { return !askFirst || askToOpen(target, MessageKind::QuestionYesNoCancel); };
    const LinkOpenPlan plan = PlanOpenLinkTarget(
        target, notesFolder(), [](const QString &path) { return QFileInfo::exists(path); });
    switch (plan.action) {
    case LinkOpenPlan::Action::Nothing:
        return false;
    case LinkOpenPlan::Action::OpenNote:
        // If no note opener is set, nothing opens, even after the user agreed.
        return confirmed() && m_noteOpener && m_noteOpener(plan.path);
    case LinkOpenPlan::Action::NoteMissing:
        if (asking)
            ShowMessage(MessageKind::Information, GetText(2182));
        return false;
    case LinkOpenPlan::Action::OpenAddress: {
        if (!confirmed())
            return false;
        // An address that AddressUrl cannot turn into a URL only beeps, in either mode.
        const std::optional<QUrl> url = AddressUrl(plan.address);
        if (!url) {
            prompter().beep();
            return false;
        }
        // Another scheme starts whatever program claims it: never without
        // the user's word.
        if (!IsPlainWebScheme(*url) && !askFirst && !askToOpen(target, MessageKind::QuestionYesNo))
            return false;
        return platform::OpenUrl(*url);
    }
    case LinkOpenPlan::Action::OpenFile:
        return confirmed() && platform::OpenLocalPath(plan.path);
    case LinkOpenPlan::Action::FileMissing:
        // With asking-before-opening on, the user is asked before being told the file is missing,
        // and a refusal silences the message.
        if (confirmed() && asking)
            ShowMessage(MessageKind::Information, QStringLiteral("File not found"));
        return false;
    }
    return false;
}

// Marks every address in the note as a link in one pass and returns whether anything changed.
// Repainting is off during the scan, and the caret, the selection and both scroll positions are
// put back afterwards.
bool TextNoteCommands::highlightAllUrls()
{
    if (!writable())
        return false;
    QTextDocument *document = m_editor->document();
    const QTextCursor saved = m_editor->textCursor();
    const int anchor = saved.anchor();
    const int position = saved.position();
    const int vertical = m_editor->verticalScrollBar()->value();
    const int horizontal = m_editor->horizontalScrollBar()->value();
    m_editor->setUpdatesEnabled(false);
    // The scan is not undoable: the history is cleared before it.
    document->setUndoRedoEnabled(false);
    const bool changed = HighlightAllAddresses(*document);
    document->setUndoRedoEnabled(true);
    // The modified flag is set only when the scan changed something, so a pass that found nothing
    // leaves the note as it was.
    if (changed)
        document->setModified(true);
    QTextCursor restored(document);
    // The last valid cursor position is characterCount() - 1, because the count includes the final
    // paragraph separator; a 120-character count allows positions 0 to 119. Clamping keeps the
    // saved positions valid after the scan.
    const int last = document->characterCount() - 1;
    restored.setPosition(std::clamp(anchor, 0, last));
    restored.setPosition(std::clamp(position, 0, last), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(restored);
    m_editor->verticalScrollBar()->setValue(vertical);
    m_editor->horizontalScrollBar()->setValue(horizontal);
    m_editor->setUpdatesEnabled(true);
    return changed;
}

bool TextNoteCommands::autoDetectAddress()
{
    // Looks for an address that ends at the caret. It is called from the key filter before the
    // triggering key is inserted, and an editor must be set.
    return DetectAddressBefore(*m_editor->document(), m_editor->textCursor().position());
}

// --- bookmarks ------------------------------------------------------------------

bool TextNoteCommands::setBookmark()
{
    if (!writable())
        return false;
    const QTextCursor cursor = m_editor->textCursor();
    // A selection prefills the name; the text the user enters replaces `name`.
    QString name = plainSelection(cursor);
    if (!prompter().taskAskText(GetText(2329), QString(), name) || !m_editor)
        return false;
    // The bookmark goes at the start of the selection, or at the caret when there is none.
    const int at = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    return SetBookmark(*m_editor->document(), at, name);
}

bool TextNoteCommands::setQuickBookmark(int number)
{
    if (!writable())
        return false;
    return SetQuickBookmark(*m_editor->document(), m_editor->textCursor().position(), number);
}

bool TextNoteCommands::gotoQuickBookmark(int number)
{
    // Numbers without a quick bookmark give an empty name and are refused.
    if (!m_editor || QuickBookmarkName(number).isEmpty())
        return false;
    const std::optional<int> position = FindBookmark(*m_editor->document(), QuickBookmarkName(number));
    return position && goToPosition(*position);
}

bool TextNoteCommands::showBookmarks()
{
    if (!m_editor)
        return false;
    TdlgBookmark dialog(m_editor->document(), m_dialogParent);
    // Deleting from the bookmark list is offered only when the note may change.
    dialog.setDeleteAllowed(!m_editor->isReadOnly());
    if (dialog.exec() != QDialog::Accepted || !m_editor)
        return false;
    const std::optional<Bookmark> chosen = dialog.chosen();
    return chosen && goToPosition(chosen->position);
}

bool TextNoteCommands::deleteAllBookmarks()
{
    return writable() && RemoveAllBookmarks(*m_editor->document());
}

// Clamps the position into 0 .. characterCount() - 1, moves the caret there, and scrolls until the
// caret's top sits a third of the viewport's height below the viewport's top. For example, with a
// 300-pixel viewport, a scroll value of 500 and a caret top of 700, the new value is 500 + 700 -
// 100 = 1100, which the scroll bar keeps within its range.
bool TextNoteCommands::goToPosition(int position)
{
    if (!m_editor)
        return false;
    QTextDocument *document = m_editor->document();
    QTextCursor cursor(document);
    cursor.setPosition(std::clamp(position, 0, document->characterCount() - 1));
    m_editor->setTextCursor(cursor);
    QScrollBar *bar = m_editor->verticalScrollBar();
    const QRect caret = m_editor->cursorRect(cursor);
    bar->setValue(bar->value() + caret.top() - m_editor->viewport()->height() / 3);
    return true;
}

// --- styles -----------------------------------------------------------------------

void TextNoteCommands::UpdateStyleActions(
    const QList<QAction *> &actions, const AAA_STRUCT &settings, bool textNote)
{
    // Stops at whichever runs out first, the actions or the named style slots; null entries are
    // skipped.
    for (qsizetype i = 0; i < actions.size() && i < kNamedStyleCount; ++i) {
        QAction *action = actions[i];
        if (!action)
            continue;
        const QString &name = settings.styles[size_t(i)].name;
        // A user's name: an ampersand is shown, not taken as a mnemonic.
        action->setText(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setVisible(NamedStyleShown(name));
        action->setEnabled(textNote);
    }
}

// Swaps in the new probe and returns the one it replaces, so the caller can restore it later.
TextNoteCommands::PrinterProbe TextNoteCommands::SetPrinterProbe(PrinterProbe probe)
{
    PrinterProbe previous = std::move(installedProbe());
    installedProbe() = std::move(probe);
    return previous;
}

// --- editor events ------------------------------------------------------------------

bool TextNoteCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Without an editor, nothing is intercepted. Apart from a handled double click, every event is
    // passed on.
    if (!m_editor)
        return false;
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool trigger = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Shift is not excluded, so Shift+Enter and Shift+Space also trigger detection.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // With a selection the key replaces it; nothing to detect.
        if (trigger && plain && writable() && Settings().autoUrlDetection
            && !m_editor->textCursor().hasSelection()) {
            autoDetectAddress();
            // Returning false afterwards lets the key itself be typed, now without link
            // formatting.
            endLinkTyping();
        }
        return false;
    }
    // From here on, only mouse events on the viewport are handled.
    if (watched != m_editor->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool onLink = !m_editor->anchorAt(mouse->position().toPoint()).isEmpty();
        m_editor->viewport()->setCursor(onLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release that leaves a selection opens nothing, so dragging over a link to select it
        // works.
        if (mouse->button() != Qt::LeftButton || m_editor->textCursor().hasSelection())
            return false;
        // In an editable note only Ctrl+click opens a link; in a read-only note a plain click
        // does.
        const bool jumps = (mouse->modifiers() & Qt::ControlModifier) || m_editor->isReadOnly();
        const QString target = m_editor->anchorAt(mouse->position().toPoint());
        if (jumps && !target.isEmpty()) {
            // After the click is done: opening may ask a question.
            QMetaObject::invokeMethod(
                this, [this, target] { OpenLinkTarget(target, true); }, Qt::QueuedConnection);
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QString target = m_editor->anchorAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || target.isEmpty() || !Settings().dblClickOpensNote)
            return false;
        QMetaObject::invokeMethod(
            this, [this, target] { OpenLinkTarget(target, false); }, Qt::QueuedConnection);
        // The double click is consumed, so the editor does not also select the word under it.
        return true;
    }
    default:
        return false;
    }
}

} // namespace ov
