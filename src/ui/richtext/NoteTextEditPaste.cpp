// The text note editor's clipboard, drops and picture resources.

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "documents/richtext/DocumentInsert.h"
#include "documents/richtext/RichTextFormatting.h"
#include "documents/richtext/RichTextTables.h"
#include "documents/rvf/Rvf.h"
#include "utilities/clips/ClipDrag.h"
#include "ui/richtext/HtmlPictureLoader.h"
#include "ui/richtext/NoteTextEdit.h"

#include "documents/richtext/RichTextTables.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <memory>
#include <optional>

namespace ov {

namespace {

// The fetcher installed through SetPictureFetcher. It is a function-local static shared by every
// editor, and it is empty until a fetcher is installed.
HtmlPictureFetcher &installedFetcher()
{
    static HtmlPictureFetcher fetcher;
    return fetcher;
}

// The editor's own clipboard forms (plain text, HTML ...) with our native
// format beside them. Each form is made only when someone asks for it, from
// a copy of the selection taken at copying time.
class NoteMimeData : public QMimeData
{
public:
    // The object takes ownership of base (QTextEdit's own forms, which may be null) and of the
    // copied selection; both are deleted along with it.
    NoteMimeData(QMimeData *base, std::unique_ptr<ClosedTextDocument> selection)
        : m_base(base)
        , m_selection(std::move(selection))
    { }

    // The native format is listed first, ahead of the base's formats, which follow in their own
    // order.
    QStringList formats() const override
    {
        QStringList list = m_base ? m_base->formats() : QStringList();
        list.prepend(QLatin1String(kNoteMimeType));
        return list;
    }
    // The list is rebuilt on each call, so the native format always counts as present, even when
    // there is no selection copy.
    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
    // Every format except the native one is handed to the base. The native bytes are built from
    // the selection copy on the first request and kept in m_native, so later requests, such as a
    // second paste, reuse them without building them again.
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType != QLatin1String(kNoteMimeType))
            return m_base ? m_base->data(mimeType) : QVariant();
        // m_native is mutable because retrieveData is const. Without a selection copy it stays
        // empty, and QMimeData's own stored data is returned instead.
        if (!m_native && m_selection)
            m_native = NativeClipboardBytes(*m_selection);
        return m_native ? QVariant(*m_native) : QMimeData::retrieveData(mimeType, type);
    }

private:
    std::unique_ptr<QMimeData> m_base;
    std::unique_ptr<ClosedTextDocument> m_selection;
    mutable std::optional<QByteArray> m_native;
};

} // namespace

// The new fetcher is swapped in and the old one returned, so a caller can restore it. Installing
// an empty fetcher makes pictureFetcher fall back to the window's loader.
HtmlPictureFetcher NoteTextEdit::SetPictureFetcher(HtmlPictureFetcher fetcher)
{
    HtmlPictureFetcher previous = std::move(installedFetcher());
    installedFetcher() = std::move(fetcher);
    return previous;
}

HtmlPictureFetcher NoteTextEdit::pictureFetcher()
{
    // A non-empty installed fetcher always takes precedence over the default loader.
    if (const HtmlPictureFetcher &fetcher = installedFetcher())
        return fetcher;
    // The progress dialog belongs to the window: the editor may go while
    // the pictures download (its encrypted note closes when the window is
    // minimised).
    return [this](const QStringList &sources) { return HtmlPictureLoader(window()).fetch(sources); };
}

namespace {

// Ctrl+Shift+Ins is the window's insert-row key; Qt's X11 key table also
// lists it as paste, which the editor would take first.
bool isInsertRowKey(const QKeyEvent *event)
{
    // Apart from the keypad flag, the modifiers must be exactly Ctrl+Shift: the numpad Insert key
    // matches, but Ctrl+Shift+Alt+Insert does not.
    return event->key() == Qt::Key_Insert
        && (event->modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

bool NoteTextEdit::event(QEvent *event)
{
    // Ignoring the override and returning true tells Qt the editor does not want the key, so the
    // window's shortcut runs instead of QTextEdit's paste.
    if (event->type() == QEvent::ShortcutOverride && isInsertRowKey(static_cast<QKeyEvent *>(event))) {
        // Not taken here: the window's shortcut runs.
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

void NoteTextEdit::keyPressEvent(QKeyEvent *event)
{
    // If the key still arrives as a key press, it is ignored so it passes on to the parent widget.
    if (isInsertRowKey(event)) {
        event->ignore();
        return;
    }
    // Paste runs the editor's own paste command instead of QTextEdit's. A failed command beeps,
    // and the key is accepted even when read-only so QTextEdit never handles it.
    if (event == QKeySequence::Paste) {
        if (!isReadOnly() && !runCommand(NoteCommand::Paste))
            prompter().beep();
        event->accept();
        return;
    }
    const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Tab with Ctrl, Alt or Meta goes to QTextEdit. Shift+Tab and Backtab move backward.
    if (tabKey && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Inside a table Tab goes from cell to cell (a new row after the
        // last one) instead of typing a tab character.
        QTextCursor caret = textCursor();
        const bool backward = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // New rows may be added only when the editor is editable, and the caret's current formats
        // are passed along. When this returns false, the key falls through to QTextEdit and is
        // typed as usual.
        if (MoveToNeighbourCell(caret, backward, !isReadOnly(), caret.charFormat(), caret.blockFormat())) {
            setTextCursor(caret);
            event->accept();
            return;
        }
    }
    const bool paragraphBreak = event == QKeySequence::InsertParagraphSeparator && !isReadOnly();
    QTextEdit::keyPressEvent(event);
    if (paragraphBreak) {
        // The new paragraph would take the page break of the one it was
        // split from; it goes in the same undo step as the break.
        QTextCursor caret = textCursor();
        caret.joinPreviousEditBlock();
        EndParagraphSplit(caret);
        caret.endEditBlock();
    }
}

// The editor offers a paste or drop only when at least one paste format recognises the data; a
// null source is refused.
bool NoteTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && !AvailablePasteFormats(*source).isEmpty();
}

// The formats are tried in the order AvailablePasteFormats gives them, stopping at the first that
// inserts. Fetching pictures can show a dialog during which the editor may be deleted. The
// QPointer detects this, and once the editor is gone, nothing touches this object again.
void NoteTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    const QList<PasteFormat> formats = AvailablePasteFormats(*source);
    QTextCursor cursor = textCursor();
    const QPointer<NoteTextEdit> alive(this);
    for (const PasteFormat format : formats) {
        if (InsertMimeData(cursor, *source, format, pictureFetcher()) || !alive)
            break;
    }
    if (!alive)
        return;
    // The working cursor ends after the inserted content, so making it current places the caret
    // after the paste.
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Without a selection, only QTextEdit's forms are offered. With one, the selection is copied now,
// because the document may change before the clipboard is read, and NoteMimeData takes ownership
// of the base forms.
QMimeData *NoteTextEdit::createMimeDataFromSelection() const
{
    QMimeData *base = QTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return base;
    auto copy = std::make_unique<ClosedTextDocument>();
    CopySelection(selection, *copy);
    return new NoteMimeData(base, std::move(copy));
}

// Only the requested format is tried. It returns false when read-only, when the clipboard is empty
// or lacks the format, when insertion fails, or when the editor was deleted during insertion.
bool NoteTextEdit::pasteAs(PasteFormat format)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (isReadOnly() || !data || !AvailablePasteFormats(*data).contains(format))
        return false;
    QTextCursor cursor = textCursor();
    const QPointer<NoteTextEdit> alive(this);
    if (!InsertMimeData(cursor, *data, format, pictureFetcher()) || !alive)
        return false;
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// The path must be a regular, readable file that loads as RVF; otherwise the document is left
// untouched and false is returned. On success, the content is inserted at the caret and the caret
// moves past it.
bool NoteTextEdit::insertNativeFile(const QString &path)
{
    QByteArray bytes;
    if (isReadOnly() || !QFileInfo(path).isFile() || !ReadFileBytes(path, bytes))
        return false;
    ClosedTextDocument content;
    if (!LoadRvf(bytes, content).loaded())
        return false;
    QTextCursor cursor = textCursor();
    InsertDocument(cursor, content);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// Every resource request gets NoResource, so the editor itself never loads images or other
// resources from URLs.
QVariant NoteTextEdit::loadResource(int, const QUrl &)
{
    return ClosedTextDocument::NoResource();
}

// A drag counts as the editor's own when it started in the editor or in its viewport. A drag from
// another application has a null source.
bool NoteTextEdit::isOwnDrag(const QDropEvent *event) const
{
    const QObject *source = event->source();
    return source && (source == this || source == viewport());
}

// Returns true when the event was settled here. Dragged clips are accepted only while editable.
// The editor's own drags return false so QTextEdit can move or copy the text, and anything else
// from outside is refused.
bool NoteTextEdit::decideDrag(QDragMoveEvent *event) const
{
    if (!isReadOnly() && DraggedClipOf(*event->mimeData())) {
        event->acceptProposedAction();
        return true;
    }
    if (isOwnDrag(event))
        return false;
    event->ignore();
    return true;
}

void NoteTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!decideDrag(event))
        QTextEdit::dragEnterEvent(event);
}

void NoteTextEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!decideDrag(event))
        QTextEdit::dragMoveEvent(event);
}

void NoteTextEdit::dropEvent(QDropEvent *event)
{
    if (const std::optional<DraggedClip> clip = DraggedClipOf(*event->mimeData())) {
        const QString path = clip->filePath();
        // A clip is refused when the editor is read-only or the clip's path is not an existing
        // file.
        if (isReadOnly() || !QFileInfo(path).isFile()) {
            event->ignore();
            return;
        }
        // The caret is moved to the drop point first, so the file's content lands where it was
        // dropped.
        setTextCursor(cursorForPosition(event->position().toPoint()));
        if (insertNativeFile(path)) {
            event->acceptProposedAction();
            viewport()->update();
            // Focus moves to the editor so typing continues in the note after the drop.
            setFocus(Qt::OtherFocusReason);
        } else {
            event->ignore();
        }
        return;
    }
    // The editor's own drags use QTextEdit's drop. Other outside drops that are not clips are
    // refused, matching decideDrag.
    if (isOwnDrag(event)) {
        QTextEdit::dropEvent(event);
        return;
    }
    event->ignore();
}

} // namespace ov
