/*
 * Adds page-break markers and a command dispatcher to QTextEdit for text notes. After the standard
 * paint, markers for the part in view are drawn over the viewport. A flag records whether any were
 * drawn, so the textChanged connection repaints the whole viewport only while markers show.
 * runCommand maps each note command onto character formats, block alignment, clipboard calls or
 * undo and redo. It returns false when a command is refused, a clipboard step cannot be confirmed
 * or the command is not handled.
 */
#include "ui/richtext/NoteTextEdit.h"

#include "core/BusyCursor.h"
#include "documents/richtext/RichTextFormatting.h"
#include "utilities/translation/Translation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>
#include <new>

namespace ov {

NoteTextEdit::NoteTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("Editor"));
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // A text change may move drawn markers anywhere, so the whole viewport is repainted while any
    // show.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (m_markersShown)
            viewport()->update();
    });
}

NoteTextEdit::~NoteTextEdit() = default;

QColor NoteTextEdit::commandColor(NoteCommand command)
{
    switch (command) {
    case NoteCommand::ColorRed:
        return QColor(255, 0, 0);
    case NoteCommand::ColorGreen:
        return QColor(0, 128, 0);
    case NoteCommand::ColorBlue:
        return QColor(0, 0, 255);
    // Any command that is not a colour gives black.
    default:
        return QColor(0, 0, 0);
    }
}

QColor NoteTextEdit::pageBreakMarkerColor(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    // E.g. black text on a white base gives (127, 127, 127).
    return QColor(
        (text.red() + base.red()) / 2, (text.green() + base.green()) / 2, (text.blue() + base.blue()) / 2);
}

void NoteTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    paintPageBreakMarkers(event->rect());
}

void NoteTextEdit::paintPageBreakMarkers(const QRect &area)
{
    // The document's coordinates as QTextEdit paints them.
    const int x = isRightToLeft() ? horizontalScrollBar()->maximum() - horizontalScrollBar()->value()
                                  : horizontalScrollBar()->value();
    // x follows QTextEdit's scrolling, counting from the scroll bar's maximum in right-to-left
    // layout; y is the plain vertical offset.
    const int y = verticalScrollBar()->value();
    // Only what the viewport shows is looked at (this runs at every caret
    // blink), and a line below it whose hint reaches up into it.
    const QRect shown = viewport()->rect().translated(x, y).adjusted(0, 0, 0, fontMetrics().height());
    const QList<QLineF> lines = PageBreakMarkerLines(*document(), QRectF(shown));
    m_markersShown = !lines.isEmpty();
    if (lines.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setClipRect(area);
    painter.translate(-x, -y);
    const QColor color = pageBreakMarkerColor(viewport()->palette());
    QFont font = this->font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.75));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QString hint = GetText(2521);
    // Lines outside the repaint area, widened by one hint height each way, are skipped, so a hint
    // reaching into the area is still drawn.
    const QRectF visible = QRectF(area).translated(x, y).adjusted(0, -metrics.height(), 0, metrics.height());
    for (const QLineF &line : lines) {
        if (line.y1() < visible.top() || line.y1() > visible.bottom())
            continue;
        painter.setPen(QPen(color, 1, Qt::DashLine));
        painter.drawLine(line);
        // The hint stands at the right end above the line, where the last
        // line of the paragraph before seldom reaches; below it at the top.
        const double width = metrics.horizontalAdvance(hint) + 4;
        // A line within one hint height of the document's top gets its hint below it.
        const double top = line.y1() >= metrics.height() ? line.y1() - metrics.height() : line.y1();
        painter.setPen(color);
        painter.drawText(
            QRectF(line.x2() - width, top, width, metrics.height()), Qt::AlignRight | Qt::AlignVCenter, hint);
    }
}

namespace {

// The clipboard holds what was just copied; a desktop without a working
// clipboard leaves it unchanged.
bool clipboardHolds(const QString &text)
{
    // Comparing plain text after copy() shows whether the clipboard took the copy.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->text() == text;
}

} // namespace

bool NoteTextEdit::runCommand(NoteCommand command)
{
    QTextCharFormat format;
    const QTextCharFormat current = currentCharFormat();
    switch (command) {
    case NoteCommand::Bold:
        // Any weight above Normal counts as bold, so e.g. demi-bold text becomes normal.
        format.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::Italic:
        format.setFontItalic(!current.fontItalic());
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::Underline:
        format.setFontUnderline(!current.fontUnderline());
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::Strikeout:
        format.setFontStrikeOut(!current.fontStrikeOut());
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::ColorRed:
    case NoteCommand::ColorGreen:
    case NoteCommand::ColorBlue:
    case NoteCommand::ColorBlack:
        format.setForeground(commandColor(command));
        mergeCurrentCharFormat(format);
        return true;
    case NoteCommand::JustifyLeft:
        // AlignAbsolute keeps left and right literal in right-to-left text.
        setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        return true;
    case NoteCommand::JustifyRight:
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        return true;
    case NoteCommand::JustifyCenter:
        setAlignment(Qt::AlignHCenter);
        return true;
    case NoteCommand::JustifyBlock:
        setAlignment(Qt::AlignJustify);
        return true;
    case NoteCommand::Copy: {
        const QTextCursor c = textCursor();
        // Without a selection there is nothing to copy, which counts as success.
        if (!c.hasSelection())
            return true;
        copy();
        // True only when the clipboard's plain text equals the selection's.
        return clipboardHolds(c.selection().toPlainText());
    }
    case NoteCommand::Cut: {
        if (isReadOnly())
            return false;
        QTextCursor c = textCursor();
        if (!c.hasSelection())
            return true;
        const QString text = c.selection().toPlainText();
        copy();
        if (!clipboardHolds(text))
            return false; // keep the text: it is nowhere else
        c.removeSelectedText();
        return true;
    }
    case NoteCommand::Paste: {
        if (isReadOnly())
            return false;
        // The busy cursor shows for the length of the paste.
        const BusyCursorGuard busy;
        try {
            paste();
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }
    case NoteCommand::Delete: {
        QTextCursor c = textCursor();
        // Without a selection nothing is removed.
        if (c.hasSelection())
            c.removeSelectedText();
        return true;
    }
    case NoteCommand::Undo:
        undo();
        return true;
    case NoteCommand::Redo:
        redo();
        return true;
    }
    // Any command the switch does not handle returns false.
    return false;
}

} // namespace ov
