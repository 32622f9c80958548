/*
 * Draws the to-do grid's 16-pixel priority and memo icons the first time they are asked for, and
 * keeps each one in a function-local cache so later calls return it without redrawing. It also
 * maps a priority to its translated caption. Priorities outside 0..3 fall back to 1 for both the
 * icon and the caption.
 */
#include "ui/todo/TodoIcons.h"

#include "utilities/translation/Translation.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace ov {

namespace {

constexpr int kSize = 16;

// Every icon starts from a fully transparent square, so only the drawn shapes show in the grid.
QPixmap blank()
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

// Urgent: red "!!" disc, high: orange up arrow, normal: small blue dot,
// low: grey down arrow.
QIcon drawPriority(int priority)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (priority) {
    case 0: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x20, 0x20));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(6, 4), QPointF(6, 9));
        p.drawLine(QPointF(10, 4), QPointF(10, 9));
        p.drawPoint(QPointF(6, 12));
        p.drawPoint(QPointF(10, 12));
        break;
    }
    case 1:
    case 3: {
        const bool up = priority == 1;
        QPainterPath path;
        if (up) {
            path.moveTo(8, 2);
            path.lineTo(14, 9);
            path.lineTo(10, 9);
            path.lineTo(10, 14);
            path.lineTo(6, 14);
            path.lineTo(6, 9);
            path.lineTo(2, 9);
        } else {
            path.moveTo(8, 14);
            path.lineTo(14, 7);
            path.lineTo(10, 7);
            path.lineTo(10, 2);
            path.lineTo(6, 2);
            path.lineTo(6, 7);
            path.lineTo(2, 7);
        }
        path.closeSubpath();
        p.fillPath(path, up ? QColor(0xe0, 0x80, 0x10) : QColor(0x80, 0x80, 0x80));
        break;
    }
    default:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x70, 0xc0));
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    }
    // Painting is ended before the pixmap goes into the icon.
    p.end();
    return QIcon(pm);
}

} // namespace

QIcon TodoPriorityIcon(int priority)
{
    // One slot per priority. A null slot means that icon has not been drawn yet.
    static std::array<QIcon, 4> icons;
    if (priority < 0 || priority > 3)
        priority = 1;
    if (icons[priority].isNull())
        icons[priority] = drawPriority(priority);
    return icons[priority];
}

QIcon TodoMemoIcon()
{
    static QIcon icon;
    if (icon.isNull()) {
        QPixmap pm = blank();
        QPainter p(&pm);
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.setBrush(QColor(0xff, 0xf0, 0x90));
        p.drawRect(QRect(2, 1, 11, 13));
        // y takes the values 4, 7 and 10, which gives three ruled lines on the note.
        for (int y = 4; y <= 11; y += 3)
            p.drawLine(4, y, 11, y);
        p.end();
        icon = QIcon(pm);
    }
    return icon;
}

QString TodoPriorityName(int priority)
{
    if (priority < 0 || priority > 3)
        priority = 1;
    // The captions use consecutive text ids, one per priority. For example, priority 2 reads text
    // 2882, and an out-of-range 7 falls back to 1 and reads 2881.
    return GetText(2880 + priority);
}

} // namespace ov
