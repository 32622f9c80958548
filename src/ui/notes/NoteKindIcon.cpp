/*
 * Draws the note-kind and tab icons with QPainter in a 16-unit square, rendered at 16, 24, 32 and
 * 48 pixels into one QIcon. NoteIconImage builds each note icon on its first request and keeps it
 * in a function-local cache for later calls; folders use the style's directory icon instead of a
 * drawing. TabIconImage maps tab states onto those note icons, draws the padlock once into a
 * static, and takes the clip icon from the theme with a style fallback.
 */
#include "ui/notes/NoteKindIcon.h"

#include "documents/notefile/NoteKind.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace ov {

namespace {

// A sheet of paper with a folded corner, the common ground of the note icons,
// drawn in a 16-unit square scaled to `size`.
void DrawPage(QPainter &p, const QColor &fill)
{
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 0.8));
    p.setBrush(fill);
    p.drawPath(page);
    p.drawLine(QPointF(10, 1), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(13, 4));
}

void DrawText(QPainter &p)
{
    DrawPage(p, Qt::white);
    p.setPen(QPen(QColor(0x30, 0x60, 0xA0), 0.9));
    for (int y = 6; y <= 13; y += 2)
        p.drawLine(QPointF(5, y), QPointF(y == 13 ? 9 : 11, y));
}

void DrawEncrypted(QPainter &p)
{
    DrawText(p);
    // A padlock over the lower right corner.
    p.setPen(QPen(QColor(0x70, 0x50, 0x00), 1.1));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half: the
    // shackle. It is drawn before the body so the filled rectangle covers its ends.
    p.drawArc(QRectF(8.5, 6.5, 5, 6), 0, 180 * 16);
    p.setPen(QPen(QColor(0x70, 0x50, 0x00), 0.8));
    p.setBrush(QColor(0xE8, 0xB0, 0x20));
    p.drawRect(QRectF(7.5, 9.5, 7, 5.5));
}

// A padlock alone: a locked tab keeps its note.
void DrawPadlock(QPainter &p)
{
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
    p.setBrush(Qt::NoBrush);
    // Same shackle shape as the encrypted overlay, but larger and with short straight legs down to
    // the body.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
    p.setPen(QPen(QColor(0x70, 0x50, 0x00), 0.9));
    p.setBrush(QColor(0xE8, 0xB0, 0x20));
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.2, 1.2);
    p.setBrush(QColor(0x70, 0x50, 0x00));
    p.drawEllipse(QPointF(8, 10.6), 1.1, 1.1);
    p.drawLine(QPointF(8, 11), QPointF(8, 13));
}

void DrawSpreadsheet(QPainter &p)
{
    DrawPage(p, Qt::white);
    p.setPen(QPen(QColor(0x20, 0x80, 0x40), 0.8));
    p.setBrush(QColor(0xD8, 0xF0, 0xD8));
    p.drawRect(QRectF(4.5, 5.5, 7, 8));
    // The 11.4 bound stops just short of the border at 11.5, so rounding in the repeated 7/3 steps
    // cannot add a line on the border: x goes 6.83, 9.17, then 11.5 ends the loop, giving three
    // columns. Rows likewise: 7.5, 9.5, 11.5, then 13.5 ends it, giving four rows.
    for (qreal x = 4.5 + 7.0 / 3; x < 11.4; x += 7.0 / 3)
        p.drawLine(QPointF(x, 5.5), QPointF(x, 13.5));
    for (qreal y = 5.5 + 2; y < 13.4; y += 2)
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void DrawDiagram(QPainter &p)
{
    DrawPage(p, Qt::white);
    p.setPen(QPen(QColor(0x80, 0x30, 0x90), 0.8));
    p.drawLine(QPointF(6.5, 7), QPointF(9.5, 11.5));
    p.setBrush(QColor(0xE8, 0xD0, 0xF0));
    p.drawRect(QRectF(4.5, 5, 4, 3));
    p.setBrush(QColor(0xFF, 0xE0, 0xB0));
    p.drawEllipse(QRectF(7.5, 10, 4.5, 3.5));
}

QIcon DrawnIcon(void (*draw)(QPainter &))
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling by size/16 lets every Draw function use 16-unit coordinates; at 48 pixels the
        // scale is 3.
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // Ends painting before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon NoteIconImage(NoteIcon id)
{
    // Lives for the whole program and is filled lazily, one entry per id.
    static QHash<NoteIcon, QIcon> cache;
    const auto found = cache.constFind(id);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    switch (id) {
    case NoteIcon::Folder:
        icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        break;
    case NoteIcon::Text:
        icon = DrawnIcon(DrawText);
        break;
    case NoteIcon::Encrypted:
        icon = DrawnIcon(DrawEncrypted);
        break;
    case NoteIcon::Spreadsheet:
        icon = DrawnIcon(DrawSpreadsheet);
        break;
    case NoteIcon::Diagram:
        icon = DrawnIcon(DrawDiagram);
        break;
    }
    // Stored even when no case matched and the icon is null, so later calls return that empty
    // icon.
    cache.insert(id, icon);
    return icon;
}

QIcon NoteKindIcon(int entryType)
{
    const NoteType *type = NoteTypeOf(entryType);
    // A type number that NoteTypeOf does not know yields an empty icon.
    return type ? NoteIconImage(type->icon) : QIcon();
}

QIcon TabIconImage(TabIcon icon)
{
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
    case TabIcon::Lock: {
        // Built on the first Lock request and reused afterwards.
        static const QIcon padlock = DrawnIcon(DrawPadlock);
        return padlock;
    }
    case TabIcon::Clip:
        return QIcon::fromTheme(
            QStringLiteral("edit-paste"), style->standardIcon(QStyle::SP_DialogSaveButton));
    }
    return {};
}

} // namespace ov
