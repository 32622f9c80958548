/*
 * Lays out, paints and handles input for the month and year grids of day cells. shownRangeChanged
 * builds m_rows from date(). rebuildLayout indexes the entries over the shown days and splits each
 * into per-row pieces with lanes. computeGeometry turns the widget size and row count into
 * measures that are cached in m_geometry. rowTop, cellRect, pieceRect and dayAt read that cache,
 * so the public rect queries, entryAt and the mouse handlers call ensureLayout first. The
 * selection is the inclusive day range between m_anchor and m_current, and dragging an entry
 * shifts it by whole days on release through commitTimes.
 */
#include "ui/calendar/views/DayGridView.h"

#include "organiser/calendar/PlannerSource.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace ov {

using namespace planner;

namespace {

constexpr int kMaxContentHeight = 4000000; // far beyond any real day, short of overflowing

} // namespace

DayGridView::DayGridView(PlannerViewKind kind, QWidget *parent)
    : PlannerViewBase(kind, parent)
{
    // Only Year gets the year name and label; every other kind is set up as the month grid.
    setObjectName(kind == PlannerViewKind::Year ? QStringLiteral("plannerYearView")
                                                : QStringLiteral("plannerMonthView"));
    setAccessibleName(kind == PlannerViewKind::Year ? GetText(2943) : GetText(2942));
    // Rows are built before the geometry because computeGeometry divides the height by the row
    // count.
    shownRangeChanged();
    refreshGeometry();
}

DayGridView::~DayGridView() = default;

QDate DayGridView::firstShownDay() const
{
    // Invalid when there are no rows, which happens when date() is invalid.
    return m_rows.isEmpty() ? QDate() : m_rows.first().first;
}

QDate DayGridView::lastShownDay() const
{
    return m_rows.isEmpty() ? QDate() : m_rows.last().last;
}

// --- geometry ---------------------------------------------------------------

DayGridView::Geometry DayGridView::computeGeometry() const
{
    const QFontMetrics fm(font());
    const QRect vp = viewportRect();
    Geometry g;
    // One text line plus 6 px of padding.
    g.headerHeight = fm.height() + 6;
    if (isYear()) {
        const QLocale locale;
        // The year view's left column is as wide as the widest short month name in the current
        // locale, plus 10 px.
        for (int m = 1; m <= 12; ++m)
            g.leftWidth
                = std::max(g.leftWidth, fm.horizontalAdvance(locale.monthName(m, QLocale::ShortFormat)));
        g.leftWidth += 10;
    }
    g.left = vp.left() + g.leftWidth;
    // Kept at least 1 px so the divisions in dayAt and entryAt never divide by zero. Example: a
    // viewport 740 px wide with a 40 px left column gives 700 / 37 ≈ 18.9 px per year-view column.
    g.columnWidth = std::max(1.0, (vp.width() - g.leftWidth) / static_cast<double>(columnCount()));
    g.dayNumberHeight = fm.height() + 2;
    // Year bars are thin strips; month bars are tall enough for a line of text.
    g.laneHeight = isYear() ? 6 : fm.height() + 3;
    // Counted as at least one row, so the division below is safe before any rows exist.
    const int rows = std::max<qsizetype>(1, m_rows.size());
    // The rows share the taller of the content height and the widget height, minus the header.
    // Example: content 800 px, header 20 px, 6 rows gives 130 px per row.
    g.rowHeight = (std::max(lastContentHeight(), height()) - g.headerHeight) / static_cast<double>(rows);
    return g;
}

int DayGridView::capacity(const Geometry &g) const
{
    // Counts the whole lanes that fit below the day number and a 2 px gap, never fewer than 0. The
    // 1e-9 keeps an exact fit from rounding down. Example: row 130, day number 17, lane 18 gives
    // (130 − 17 − 2) / 18 ≈ 6.2, so 6 lanes.
    return std::max(0, static_cast<int>((g.rowHeight - g.dayNumberHeight - 2) / g.laneHeight + 1e-9));
}

int DayGridView::laneCapacity()
{
    ensureLayout();
    return capacity(geometry());
}

double DayGridView::rowTop(int row) const
{
    const Geometry &g = geometry();
    // In widget coordinates: the header stays fixed and the rows move up by the scroll offset.
    return g.headerHeight + row * g.rowHeight - scrollOffset();
}

QRectF DayGridView::cellRect(int row, int column) const
{
    const Geometry &g = geometry();
    return QRectF(g.left + column * g.columnWidth, rowTop(row), g.columnWidth, g.rowHeight);
}

QRectF DayGridView::pieceRect(const Piece &piece, int row) const
{
    const Geometry &g = geometry();
    // Lanes stack below the day number. The 1 px insets and the 1 px shorter height leave gaps
    // between neighbouring bars.
    const double top = rowTop(row) + g.dayNumberHeight + piece.lane * g.laneHeight;
    const double left = g.left + piece.firstColumn * g.columnWidth + 1;
    const double right = g.left + (piece.lastColumn + 1) * g.columnWidth - 1;
    return QRectF(left, top, right - left, g.laneHeight - 1);
}

QRect DayGridView::dayRect(QDate day)
{
    ensureLayout();
    // The column is the row's firstColumn plus the day's offset from the row's first day. Example:
    // a March row starting in column 3 puts 10 March in column 12.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (day >= m_rows[r].first && day <= m_rows[r].last)
            return cellRect(r, m_rows[r].firstColumn + m_rows[r].first.daysTo(day)).toAlignedRect();
    }
    // Empty for a day outside every row.
    return {};
}

QRect DayGridView::markRect(QDate day)
{
    return MarkIn(dayRect(day));
}

QRect DayGridView::MarkIn(const QRect &cell)
{
    if (cell.isEmpty())
        return {};
    // A third of the cell width, clamped to 3–12 px, and 4 px tall, near the top-right corner.
    // Example: a 60 px cell gives 20, clamped to 12.
    const int w = std::clamp(cell.width() / 3, 3, 12);
    return QRect(cell.right() - w - 2, cell.top() + 3, w, 4);
}

QRect DayGridView::entryRect(const PlannerEntry *entry)
{
    ensureLayout();
    // Returns the entry's first drawn piece. Pieces in lanes beyond the capacity are not painted,
    // so they are skipped; the rect is empty if none is visible.
    const int fits = capacity(geometry());
    for (int r = 0; r < static_cast<int>(m_pieces.size()); ++r) {
        for (const Piece &p : m_pieces[r]) {
            if (p.entry == entry && p.lane < fits)
                return pieceRect(p, r).toAlignedRect();
        }
    }
    return {};
}

QDate DayGridView::dayAt(QPoint pos) const
{
    const Geometry &g = geometry();
    // The header and the year view's month-name column hold no day.
    if (pos.y() < g.headerHeight || pos.x() < g.left || m_rows.isEmpty())
        return {};
    const int column = static_cast<int>((pos.x() - g.left) / g.columnWidth);
    // Adding the scroll offset back turns the widget y into a content y.
    const int row = static_cast<int>((pos.y() - g.headerHeight + scrollOffset()) / g.rowHeight);
    if (row < 0 || row >= m_rows.size() || column >= columnCount())
        return {};
    const DayRow &r = m_rows[row];
    // Year-view columns before the 1st or after the month's last day fall outside the row.
    // Example: a February row with firstColumn 3 maps column 1 to 30 January, so the result is
    // invalid.
    const QDate day = r.first.addDays(column - r.firstColumn);
    return day >= r.first && day <= r.last ? day : QDate();
}

// --- layout -----------------------------------------------------------------

void DayGridView::shownRangeChanged()
{
    // Rows are rebuilt from scratch. With an invalid date none remain, and the first and last
    // shown days become invalid.
    m_rows.clear();
    const QDate d = date();
    if (!d.isValid())
        return;
    if (isYear()) {
        for (int m = 1; m <= 12; ++m) {
            const QDate first(d.year(), m, 1);
            // firstColumn is the 1st's weekday offset from the week start. Example: week start
            // Monday (1) and the 1st on Thursday (4) gives column 3. An offset of at most 6 plus
            // 31 days fits in 37 columns.
            m_rows.append(
                { first, first.addDays(first.daysInMonth() - 1), (first.dayOfWeek() - weekStart() + 7) % 7 });
        }
    } else {
        // Six weeks from the week start on or before the 1st; at most 6 leading days plus 31 fit
        // in 42 cells.
        const QDate start = MonthGridStart(d, weekStart());
        for (int w = 0; w < 6; ++w)
            m_rows.append({ start.addDays(7 * w), start.addDays(7 * w + 6), 0 });
    }
}

void DayGridView::rebuildLayout()
{
    // m_pieces gets one empty list per row before any entry is placed.
    m_index.build(source(), firstShownDay(), lastShownDay());
    m_pieces.assign(m_rows.size(), {});
    for (PlannerEntry *e : m_index.entries()) {
        // A multi-day entry yields one piece per row it crosses, with columns taken from the day
        // offsets within that row.
        for (const RowPiece &piece : SplitIntoRows(EntryDays(e->StartTime, e->EndTime), m_rows)) {
            const DayRow &row = m_rows[piece.row];
            Piece p;
            p.entry = e;
            p.firstColumn = row.firstColumn + static_cast<int>(row.first.daysTo(piece.first));
            p.lastColumn = row.firstColumn + static_cast<int>(row.first.daysTo(piece.last));
            m_pieces[piece.row].push_back(p);
        }
    }
    // Reset and then raised to the highest lane + 1 over all rows; computeContentHeight sizes the
    // view from it.
    m_lanesNeeded = 0;
    for (auto &row : m_pieces) {
        // Bars that start earlier get the upper lanes, longer ones first.
        std::stable_sort(row.begin(), row.end(), [](const Piece &a, const Piece &b) {
            if (a.firstColumn != b.firstColumn)
                return a.firstColumn < b.firstColumn;
            return a.lastColumn > b.lastColumn;
        });
        std::vector<BarColumns> columns;
        columns.reserve(row.size());
        for (const Piece &p : row)
            columns.push_back({ p.firstColumn, p.lastColumn });
        // AssignLanes places the bars in the sorted order, so that order decides which bar gets
        // the upper lanes.
        const std::vector<int> lanes = AssignLanes(columns);
        for (size_t i = 0; i < row.size(); ++i) {
            row[i].lane = lanes[i];
            m_lanesNeeded = std::max(m_lanesNeeded, lanes[i] + 1);
        }
    }
}

int DayGridView::computeContentHeight()
{
    int h = height();
    // Without auto-size, or with no rows, the content is exactly the widget height.
    if (!autoSize() || m_rows.isEmpty())
        return h;
    const Geometry g = computeGeometry();
    // Each row needs its day number, a 2 px gap and every lane. It is computed in qint64 so a
    // large lane count cannot overflow.
    const qint64 needed = g.headerHeight
        + m_rows.size() * static_cast<qint64>(g.dayNumberHeight + 2 + m_lanesNeeded * g.laneHeight);
    if (needed > h) {
        // Grows in whole steps, rounding up, and is capped at kMaxContentHeight. Example: h 600,
        // needed 730, step 120 gives (130 + 119) / 120 = 2 steps, so 840.
        const qint64 steps = (needed - h + growStep() - 1) / growStep();
        h = static_cast<int>(std::min<qint64>(kMaxContentHeight, h + steps * growStep()));
    }
    return h;
}

void DayGridView::entriesVanished()
{
    // When the dragged entry is gone from the source, or there is no source, the drag ends so
    // painting and release stop using the entry.
    if (m_dragEntry && (!source() || source()->indexOf(m_dragEntry) < 0)) {
        m_drag = DragMode::None;
        m_dragEntry = nullptr;
    }
}

// --- painting ---------------------------------------------------------------

void DayGridView::paintContent(QPainter &painter, const QRect &dirty)
{
    // Rows meeting the dirty rect are painted under a clip that excludes the header. The header is
    // painted last so rows scrolled beneath it stay hidden.
    const Geometry &g = geometry();
    const QRect vp = viewportRect();
    const QLocale locale;
    const QDate today = OrgToDate(OrgToday());
    const int fits = capacity(g);
    const QColor todayTint(255, 249, 214);
    const QColor lines = palette().mid().color();
    const QColor weekendRed(200, 0, 0);
    QColor selectionFill = palette().highlight().color();
    selectionFill.setAlpha(70);
    QFont bold = font();
    bold.setBold(true);

    // Preview of a drag: the days the entry would cover.
    DaySpan dropSpan;
    if (m_drag == DragMode::Move && m_dragEntry && m_dropDay.isValid()) {
        // The preview shifts the entry's day span by the days from the press to the hover day.
        // Example: an entry on 3–4 May pressed on the 4th and hovered on the 7th previews 6–7 May.
        const qint64 delta = m_pressDay.daysTo(m_dropDay);
        const DaySpan span = EntryDays(m_dragEntry->StartTime, m_dragEntry->EndTime);
        dropSpan = { span.first.addDays(delta), span.last.addDays(delta) };
    }

    painter.save();
    painter.setClipRect(
        QRect(vp.left(), g.headerHeight, vp.width(), vp.height() - g.headerHeight), Qt::IntersectClip);
    for (int r = 0; r < m_rows.size(); ++r) {
        const double top = rowTop(r);
        // Rows wholly outside the dirty rect are skipped.
        if (top > dirty.bottom() || top + g.rowHeight < dirty.top())
            continue;
        const DayRow &row = m_rows[r];
        if (isYear()) {
            painter.fillRect(QRectF(vp.left(), top, g.leftWidth, g.rowHeight), palette().window());
            painter.setPen(palette().windowText().color());
            painter.drawText(QRectF(vp.left() + 4, top, g.leftWidth - 6, g.rowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, locale.monthName(row.first.month(), QLocale::ShortFormat));
        }
        for (int c = 0; c < columnCount(); ++c) {
            const QRectF cell = cellRect(r, c);
            const QDate day = row.first.addDays(c - row.firstColumn);
            if (day < row.first || day > row.last) {
                painter.fillRect(cell, palette().window()); // no day here (year view)
                continue;
            }
            // Only the month view dims neighbouring months' days. The base fill is the today tint
            // first, then the other-month fill, then the weekend fill; selection and drop preview
            // are laid translucently on top.
            const bool otherMonth = !isYear() && day.month() != date().month();
            if (day == today)
                painter.fillRect(cell, todayTint);
            else if (otherMonth)
                painter.fillRect(cell, palette().window());
            else if (IsWeekend(day))
                painter.fillRect(cell, palette().alternateBase());
            if (isSelectedDay(day))
                painter.fillRect(cell, selectionFill);
            if (dropSpan.first.isValid() && day >= dropSpan.first && day <= dropSpan.last) {
                QColor c2 = ToQColor(m_dragEntry->Color);
                c2.setAlpha(110);
                painter.fillRect(cell, c2);
            }
            painter.setPen(lines);
            painter.drawRect(cell);
            if (day == today) {
                painter.setPen(QPen(QColor(230, 160, 0), 2));
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
            }
            QColor number = IsWeekend(day) ? weekendRed : palette().text().color();
            if (otherMonth)
                number.setAlpha(110);
            painter.setPen(number);
            painter.setFont(day == today ? bold : font());
            // In the month view the 1st of each month also shows the short month name.
            const QString text = !isYear() && day.day() == 1 ? QString::number(day.day()) + QLatin1Char(' ')
                    + locale.monthName(day.month(), QLocale::ShortFormat)
                                                             : QString::number(day.day());
            painter.drawText(cell.adjusted(3, 1, -2, 0).toRect(), Qt::AlignLeft | Qt::AlignTop, text);
            painter.setFont(font());
            // Without auto-size, bars can be cut off, so every day holding any entry gets the red
            // mark.
            if (!autoSize() && !m_index.entriesOn(day).isEmpty())
                painter.fillRect(MarkIn(cell.toAlignedRect()), QColor(255, 0, 0));
        }
        for (const Piece &p : m_pieces[r]) {
            // Bars in lanes beyond the capacity are not drawn.
            if (p.lane >= fits)
                continue;
            const QRectF bar = pieceRect(p, r);
            if (!bar.intersects(dirty))
                continue;
            // The entry being moved stays faded at its old place while the preview shows the new
            // days.
            painter.setOpacity(m_drag == DragMode::Move && p.entry == m_dragEntry ? 0.35 : 1.0);
            drawEntryBox(painter, bar, *p.entry, isSelected(p.entry), !isYear(), false);
        }
        painter.setOpacity(1.0);
    }
    painter.restore();

    // Weekday names above the columns.
    painter.fillRect(QRect(vp.left(), 0, vp.width(), g.headerHeight), palette().button());
    for (int c = 0; c < columnCount(); ++c) {
        // Columns cycle through the weekdays from the week start. Example: week start 1 and c = 5
        // gives 6 (Saturday). The year view's 37 columns repeat the names.
        const int dayOfWeek = (weekStart() - 1 + c) % 7 + 1;
        const QRectF head(g.left + c * g.columnWidth, 0, g.columnWidth, g.headerHeight);
        painter.setPen(dayOfWeek >= Qt::Saturday ? weekendRed : palette().buttonText().color());
        painter.drawText(head, Qt::AlignCenter,
            locale.dayName(dayOfWeek, isYear() ? QLocale::NarrowFormat : QLocale::LongFormat));
    }
    painter.setPen(lines);
    painter.drawLine(vp.left(), g.headerHeight - 1, vp.right(), g.headerHeight - 1);
}

PlannerEntry *DayGridView::entryAt(QPoint pos)
{
    ensureLayout();
    const Geometry &g = geometry();
    if (pos.y() < g.headerHeight || pos.x() < g.left)
        return nullptr;
    // Uses the same row arithmetic as dayAt. Only pieces in visible lanes can be hit, and the
    // first in lane order wins.
    const int row = static_cast<int>((pos.y() - g.headerHeight + scrollOffset()) / g.rowHeight);
    if (row < 0 || row >= static_cast<int>(m_pieces.size()))
        return nullptr;
    const int fits = capacity(g);
    for (const Piece &p : m_pieces[row]) {
        if (p.lane < fits && pieceRect(p, row).contains(pos))
            return p.entry;
    }
    return nullptr;
}

// --- selection ----------------------------------------------------------------

bool DayGridView::isSelectedDay(QDate day) const
{
    // Inclusive at both ends whichever way the selection was dragged.
    return m_hasSelection && day >= std::min(m_anchor, m_current) && day <= std::max(m_anchor, m_current);
}

PlannerSelection DayGridView::selectedRange() const
{
    if (!m_hasSelection)
        return {};
    // Half-open: from the start of the first day to the start of the day after the last.
    return { OrgFromDate(std::min(m_anchor, m_current)),
        OrgFromDate(std::max(m_anchor, m_current).addDays(1)) };
}

OrgDateTime DayGridView::selectedTime() const
{
    // 0 means no selection, and setSelectedTime treats 0 as clearing it.
    return m_hasSelection ? OrgFromDate(std::min(m_anchor, m_current)) : 0;
}

void DayGridView::setSelectedTime(OrgDateTime time)
{
    const QDate day = OrgToDate(time);
    m_hasSelection = time != 0 && day.isValid();
    if (m_hasSelection)
        m_anchor = m_current = day;
    update();
}

void DayGridView::moveSelectionTo(QDate day, bool extend)
{
    if (!day.isValid())
        return;
    clearEntrySelection();
    // Moving outside the shown year (or month, in the month view) switches the shown date first.
    // Extending is then dropped, so the selection restarts at the new day.
    const bool leavesView = day.year() != date().year() || (!isYear() && day.month() != date().month());
    if (leavesView) {
        setDate(day);
        extend = false;
    }
    if (!extend || !m_hasSelection)
        m_anchor = day;
    m_current = day;
    m_hasSelection = true;
    const QRect cell = dayRect(day);
    if (!cell.isEmpty()) {
        // dayRect is in widget coordinates; adding the scroll offset and removing the header gives
        // the cell's content offset. The view then scrolls just far enough to bring the cell into
        // sight.
        const int top = cell.top() + scrollOffset() - geometry().headerHeight;
        const int visible = height() - geometry().headerHeight;
        if (top < scrollOffset())
            scrollTo(top);
        else if (top + cell.height() > scrollOffset() + visible)
            scrollTo(top + cell.height() - visible);
    }
    update();
    emit selectionChanged();
    emit dayChosen(day);
}

// --- mouse and keys -------------------------------------------------------------

void DayGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        PlannerViewBase::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    ensureLayout();
    const QPoint pos = event->position().toPoint();
    const bool add = event->modifiers().testFlag(Qt::ControlModifier);
    const QDate day = dayAt(pos);
    m_pressPos = pos;
    m_drag = DragMode::None;
    // A click on an entry selects it. Without Ctrl, and if the entry is not locked, a move is
    // pending until the mouse travels the drag distance. A click on an empty day starts a day
    // selection, and Ctrl keeps the entry selection.
    if (PlannerEntry *e = entryAt(pos)) {
        clickEntry(e, add);
        if (!add && !IsLocked(e)) {
            m_drag = DragMode::PendingMove;
            m_dragEntry = e;
            m_pressDay = day;
        }
    } else if (day.isValid()) {
        if (!add)
            clearEntrySelection();
        m_drag = DragMode::SelectDays;
    }
    // A press off the day cells leaves the day selection alone, though an entry click above still
    // counts.
    if (!day.isValid())
        return;
    m_anchor = m_current = day;
    m_hasSelection = true;
    update();
    emit selectionChanged();
    emit dayChosen(day);
}

void DayGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    ensureLayout();
    const QPoint pos = event->position().toPoint();
    const QDate day = dayAt(pos);
    switch (m_drag) {
    case DragMode::SelectDays:
        if (day.isValid() && day != m_current) {
            m_current = day;
            update();
            emit selectionChanged();
        }
        break;
    case DragMode::PendingMove:
        // A plain click below the threshold never becomes a move. Past it, execution falls through
        // so the drop day is recorded at once.
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            break;
        m_drag = DragMode::Move;
        [[fallthrough]];
    case DragMode::Move:
        if (day.isValid() && day != m_dropDay) {
            m_dropDay = day;
            update();
        }
        break;
    case DragMode::None:
        break;
    }
}

void DayGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        PlannerViewBase::mouseReleaseEvent(event);
        return;
    }
    // The drag state is reset before anything else, so every return below leaves no stale drag.
    const DragMode mode = std::exchange(m_drag, DragMode::None);
    PlannerEntry *entry = std::exchange(m_dragEntry, nullptr);
    const QDate drop = std::exchange(m_dropDay, QDate());
    if (mode != DragMode::Move || !entry) {
        update();
        return;
    }
    // Zero when either day is invalid, so a release off the cells or on the press day commits
    // nothing. Example: pressed on the 4th and dropped on the 7th gives 3 days, that is 4320
    // minutes.
    const qint64 days = m_pressDay.isValid() && drop.isValid() ? m_pressDay.daysTo(drop) : 0;
    if (days != 0) {
        // Whole days: the times of day stay as they were.
        commitTimes(
            entry, AddMinutes(entry->StartTime, days * 1440), AddMinutes(entry->EndTime, days * 1440));
        // The selection follows the entry to its drop day.
        m_anchor = m_current = drop;
        emit selectionChanged();
        emit dayChosen(drop);
    }
    update();
    // Emitted for each finished move, even one of zero days.
    emit dragEnded();
}

void DayGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ensureLayout();
    const QPoint pos = event->position().toPoint();
    PlannerEntry *e = entryAt(pos);
    // A double-click on an entry requests editing that entry. On an empty day the entry selection
    // is cleared and a null entry is sent; off the cells nothing happens.
    if (!e && !dayAt(pos).isValid())
        return;
    if (!e)
        clearEntrySelection();
    emit editRequested(e);
}

void DayGridView::keyPressEvent(QKeyEvent *event)
{
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    // Arrows move from the current end of the selection. With no selection, the first press only
    // selects date().
    const QDate from = m_hasSelection ? m_current : date();
    switch (event->key()) {
    case Qt::Key_Escape:
        // With the drag mode reset, the later release sees no move and commits nothing.
        if (m_drag == DragMode::Move) {
            m_drag = DragMode::None; // the entry stays where it was
            m_dragEntry = nullptr;
            m_dropDay = QDate();
            update();
            return;
        }
        PlannerViewBase::keyPressEvent(event);
        return;
    case Qt::Key_Left:
        moveSelectionTo(m_hasSelection ? from.addDays(-1) : from, extend);
        return;
    case Qt::Key_Right:
        moveSelectionTo(m_hasSelection ? from.addDays(1) : from, extend);
        return;
    case Qt::Key_Up:
        // Up and Down step one row: a month in the year view, a week in the month view.
        moveSelectionTo(!m_hasSelection ? from : isYear() ? from.addMonths(-1) : from.addDays(-7), extend);
        return;
    case Qt::Key_Down:
        moveSelectionTo(!m_hasSelection ? from : isYear() ? from.addMonths(1) : from.addDays(7), extend);
        return;
    default:
        PlannerViewBase::keyPressEvent(event);
    }
}

} // namespace ov
