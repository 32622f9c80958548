/*
 * Draws a ruler above a rich-text editor and lets the user drag the current paragraph's indents on
 * it. xOfTextPosition and textPositionOfX map between document distances and ruler x coordinates,
 * using the viewport's place, the document margin and horizontal scrolling. currentIndents reads
 * the caret's block format; painting draws ticks and three markers from it. A drag started on a
 * marker writes a new block format on each mouse move and on release. Editor signals repaint the
 * ruler when the caret, text or scroll position changes.
 */
#include "ui/richtext/NoteRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Half the width of a marker triangle in pixels, and also how far from a marker a press still hits
// it.
constexpr int kMarkerHalfWidth = 5;

} // namespace

NoteRuler::NoteRuler(QTextEdit *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("Ruler"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
    // Follow the caret, the text and horizontal scrolling.
    connect(editor, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(editor->document(), &QTextDocument::contentsChanged, this, qOverload<>(&QWidget::update));
}

NoteRuler::~NoteRuler() = default;

void NoteRuler::setInches(bool inches)
{
    if (m_inches == inches)
        return;
    m_inches = inches;
    update();
}

QSize NoteRuler::sizeHint() const
{
    // One text line plus 10 pixels for ticks and markers; the width is left to the layout.
    return { 100, fontMetrics().height() + 10 };
}

double NoteRuler::pixelsPerUnit() const
{
    const double perInch = logicalDpiX();
    // E.g. at 96 logical dpi an inch is 96 pixels and a centimetre 96 / 2.54 ≈ 37.8.
    return m_inches ? perInch : perInch / 2.54;
}

int NoteRuler::xOfTextPosition(double documentX) const
{
    // The editor's viewport starts at its frame; the text at the document
    // margin inside it.
    const int viewportLeft = mapFromGlobal(m_editor->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const double margin = m_editor->document()->documentMargin();
    // E.g. viewport at ruler x 2, margin 4, scrolled by 30: document x 100 lands at 2 + 4 + 100 −
    // 30 = 76.
    return int(std::lround(viewportLeft + margin + documentX - m_editor->horizontalScrollBar()->value()));
}

double NoteRuler::textPositionOfX(int x) const
{
    // The inverse subtracts where document x 0 lands; it works in whole pixels because
    // xOfTextPosition rounds.
    return x - xOfTextPosition(0);
}

NoteRuler::Indents NoteRuler::currentIndents() const
{
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    const double indentWidth = m_editor->document()->indentWidth();
    Indents in;
    // E.g. left margin 20, indent level 2, indent width 40: left is 100, and a text indent of −20
    // puts the first line at 80.
    in.left = f.leftMargin() + f.indent() * indentWidth;
    in.firstLine = in.left + f.textIndent();
    const double textWidth = m_editor->viewport()->width() - 2 * m_editor->document()->documentMargin();
    // The right edge is the text width minus the right margin, kept no further left than the left
    // indent.
    in.right = std::max(in.left, textWidth - f.rightMargin());
    return in;
}

void NoteRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int textLeft = xOfTextPosition(0);
    const Indents in = currentIndents();
    const int textRight = xOfTextPosition(in.right);
    // The text area is filled from the text's left edge to the right indent, never with negative
    // width.
    p.fillRect(
        QRect(QPoint(textLeft, 2), QPoint(std::max(textLeft, textRight), height() - 3)), palette().base());

    // Ticks: whole units numbered, halves long, then millimetres or
    // eighths of an inch short.
    const double unit = pixelsPerUnit();
    // Steps per unit: millimetres for centimetres, eighths for inches.
    const int steps = m_inches ? 8 : 10;
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);
    // Only the steps in view are drawn, from the ruler's left edge to its right edge, and none
    // before 0.
    const int firstStep = int(std::floor(textPositionOfX(0) / unit * steps));
    const int lastStep = int(std::ceil(textPositionOfX(width()) / unit * steps));
    const int bottom = height() - 3;
    for (int i = std::max(0, firstStep); i <= lastStep; ++i) {
        const int x = xOfTextPosition(i * unit / steps);
        // E.g. in centimetres, step 20 draws "2", step 15 a long half tick and step 13 a short
        // one; step 0 draws nothing.
        if (i % steps == 0) {
            if (i > 0)
                p.drawText(QRect(x - 20, 0, 40, height()), Qt::AlignCenter, QString::number(i / steps));
        } else if (i % (steps / 2) == 0) {
            p.drawLine(x, bottom - 5, x, bottom);
        } else {
            p.drawLine(x, bottom - 2, x, bottom);
        }
    }

    // Indent markers: first line on top, left indent and right indent below.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().button());
    // Top markers point down from the top edge; bottom markers point up from the bottom edge.
    const auto triangle = [&](int x, bool pointingDown) {
        const int h = kMarkerHalfWidth;
        QPolygon poly;
        if (pointingDown)
            poly << QPoint(x - h, 0) << QPoint(x + h, 0) << QPoint(x, h + 1);
        else
            poly << QPoint(x - h, height() - 1) << QPoint(x + h, height() - 1) << QPoint(x, height() - h - 2);
        p.drawPolygon(poly);
    };
    triangle(xOfTextPosition(in.firstLine), true);
    triangle(xOfTextPosition(in.left), false);
    triangle(xOfTextPosition(in.right), false);
}

NoteRuler::Marker NoteRuler::markerAt(const QPoint &pos) const
{
    const Indents in = currentIndents();
    const auto near
        = [&](double position) { return std::abs(pos.x() - xOfTextPosition(position)) <= kMarkerHalfWidth; };
    // The upper half hits only the first-line marker; the lower half tries left before right, so
    // when both overlap, left wins.
    if (pos.y() < height() / 2) {
        if (near(in.firstLine))
            return Marker::FirstLine;
    } else {
        if (near(in.left))
            return Marker::Left;
        if (near(in.right))
            return Marker::Right;
    }
    return Marker::None;
}

void NoteRuler::mousePressEvent(QMouseEvent *event)
{
    // Read-only notes still show the markers, but a press starts no drag.
    if (event->button() == Qt::LeftButton && !m_editor->isReadOnly())
        m_dragging = markerAt(event->position().toPoint());
}

void NoteRuler::mouseMoveEvent(QMouseEvent *event)
{
    // While dragging, each move changes the paragraph at once; otherwise only the pointer shape
    // shows whether a marker is under it.
    if (m_dragging != Marker::None)
        applyDrag(event->position().toPoint().x());
    else
        setCursor(
            markerAt(event->position().toPoint()) == Marker::None ? Qt::ArrowCursor : Qt::SizeHorCursor);
}

void NoteRuler::mouseReleaseEvent(QMouseEvent *event)
{
    // Release applies the final position, then ends the drag.
    if (m_dragging != Marker::None)
        applyDrag(event->position().toPoint().x());
    m_dragging = Marker::None;
}

void NoteRuler::applyDrag(int x)
{
    // Snap to the small ticks so indents come out as round numbers.
    const double unit = pixelsPerUnit() / (m_inches ? 8 : 10);
    // E.g. centimetres at 96 dpi: a step is 3.78 pixels; x 50 is 13.2 steps, rounded to 13, giving
    // 49.1; never below 0.
    const double pos = std::max(0.0, std::round(textPositionOfX(x) / unit) * unit);
    QTextCursor cursor = m_editor->textCursor();
    QTextBlockFormat f = cursor.blockFormat();
    const Indents in = currentIndents();
    const double indentWidth = m_editor->document()->indentWidth();
    // The part of the left position coming from the indent level is kept; only the margin changes.
    const double nested = f.indent() * indentWidth;
    switch (m_dragging) {
    case Marker::FirstLine:
        // The first line is stored as an offset from the left indent.
        f.setTextIndent(pos - in.left);
        break;
    case Marker::Left:
        // The first line keeps its place while the other lines move.
        f.setLeftMargin(std::max(0.0, pos - nested));
        // E.g. first line at 80, nested 80, left dragged to 120: left margin 40, text indent 80 −
        // 120 = −40, so the first line stays at 80.
        f.setTextIndent(in.firstLine - (f.leftMargin() + nested));
        break;
    case Marker::Right: {
        const double textWidth = m_editor->viewport()->width() - 2 * m_editor->document()->documentMargin();
        // The right marker cannot pass the left indent, and the margin never goes negative.
        f.setRightMargin(std::max(0.0, textWidth - std::max(pos, in.left)));
        break;
    }
    case Marker::None:
        return;
    }
    // Writing through a copy of the caret's cursor changes the paragraph under the caret.
    cursor.setBlockFormat(f);
    update();
}

} // namespace ov
