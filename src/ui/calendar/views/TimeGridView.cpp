/*
 * Draws the day and week views as one column per day of timeScale-minute slots, with day names and
 * an all-day row fixed above the scrolling slots. rebuildLayout takes the shown entries from the
 * DayIndex and turns them into all-day bars, each laned by AssignLanes, and timed boxes in their
 * start day's column, placed side by side by AssignColumns. Every pixel position is then derived
 * from the cached Geometry and the scroll offset. The mouse and keys drive a slot range selection
 * from m_anchor to m_current, plus drags that move or resize an entry and are committed on release
 * through commitTimes. Renaming in place uses a lazily made QLineEdit, opened by a slow second
 * click or F2.
 */
#include "ui/calendar/views/TimeGridView.h"

#include "organiser/calendar/PlannerSource.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ov {

using namespace planner;

namespace {

constexpr int kResizeHandle = 5; // pixels at an entry's bottom edge that resize it
constexpr int kMorningMinute = 7 * 60; // where the grid opens

// Minutes from the start of the entry's first day to its end.
double EndMinuteOnStartDay(const PlannerEntry &entry)
{
    // An entry from Monday 22:00 to Tuesday 01:30 gives 1440 + 90 = 1530. An invalid end, or one
    // on an earlier day, gives the start minute, i.e. zero length.
    const QDate startDay = OrgToDate(entry.StartTime);
    const QDate endDay = OrgToDate(entry.EndTime);
    if (!endDay.isValid() || endDay < startDay)
        return MinuteOfDay(entry.StartTime);
    return startDay.daysTo(endDay) * 1440.0 + MinuteOfDay(entry.EndTime);
}

} // namespace

TimeGridView::TimeGridView(PlannerViewKind kind, QWidget *parent)
    : PlannerViewBase(kind, parent)
{
    setObjectName(
        kind == PlannerViewKind::Week ? QStringLiteral("plannerWeekView") : QStringLiteral("plannerDayView"));
    setAccessibleName(kind == PlannerViewKind::Week ? GetText(2941) : GetText(2940));
    // The timer waits one double-click interval, so a second click that becomes a double click
    // stops it before it renames.
    m_slowClickTimer.setSingleShot(true);
    m_slowClickTimer.setInterval(QApplication::doubleClickInterval());
    connect(&m_slowClickTimer, &QTimer::timeout, this, [this] {
        // The candidate is taken and cleared. It is renamed only if it is still the sole selected
        // entry when the timer fires.
        PlannerEntry *e = std::exchange(m_editCandidate, nullptr);
        if (e && selectedEntries().size() == 1 && selectedEntries().first() == e)
            beginEdit(e);
    });
    // Sets m_first from the starting date and fills the cached geometry before the first layout
    // pass.
    shownRangeChanged();
    refreshGeometry();
}

TimeGridView::~TimeGridView()
{
    if (m_editor)
        m_editor->disconnect(this); // no commit from a view being torn down
}

// --- geometry ---------------------------------------------------------------

TimeGridView::Geometry TimeGridView::computeGeometry() const
{
    // The time axis is as wide as "23:00" in the locale's short format plus 12 pixels. The all-day
    // row keeps at least one lane of height even with no bars. Slots are at least 20 pixels high.
    // Columns split the viewport width left of the axis evenly, each at least 1 pixel wide.
    const QFontMetrics fm(font());
    const QRect vp = viewportRect();
    Geometry g;
    g.axisWidth = fm.horizontalAdvance(QLocale().toString(QTime(23, 0), QLocale::ShortFormat)) + 12;
    g.headerHeight = fm.height() + 8;
    g.laneHeight = fm.height() + 4;
    g.gridTop = g.headerHeight + std::max(1, m_lanes) * g.laneHeight + 6;
    g.slotHeight = std::max(20, fm.height() + 6);
    g.left = vp.left() + g.axisWidth;
    g.columnWidth = std::max(1.0, (vp.width() - g.axisWidth) / static_cast<double>(dayCount()));
    return g;
}

double TimeGridView::yOfMinute(double minute) const
{
    const Geometry &g = geometry();
    // Converts minutes to widget pixels: with a scale of 30 and slots 24 high, minute 90 lies 72
    // pixels below the grid top, minus the scroll offset.
    return g.gridTop - scrollOffset() + minute / timeScale() * g.slotHeight;
}

double TimeGridView::minuteAtY(int y) const
{
    const Geometry &g = geometry();
    // Points above or below the grid clamp to the day's first or last minute.
    const double minute = (y - g.gridTop + scrollOffset()) * static_cast<double>(timeScale()) / g.slotHeight;
    return std::clamp(minute, 0.0, 1439.0);
}

int TimeGridView::columnAtX(int x) const
{
    const Geometry &g = geometry();
    // -1 means the point is over the time axis. Points past the last column count as the last
    // column.
    if (x < g.left)
        return -1;
    return std::min(dayCount() - 1, static_cast<int>((x - g.left) / g.columnWidth));
}

QRectF TimeGridView::timedRect(const TimedItem &item, int column) const
{
    const Geometry &g = geometry();
    // A margin on the right keeps free time clickable beside busy slots.
    const double width = std::max(4.0, g.columnWidth - 6);
    // With columns 106 wide the boxes share 100 pixels. Two side-by-side columns are 50 each, and
    // column 1 starts 51 pixels into the day.
    const double each = width / item.place.columns;
    const double x = g.left + column * g.columnWidth + 1 + item.place.column * each;
    const double top = yOfMinute(item.startMinute);
    // A box is drawn at least half a slot high, so very short entries stay visible and clickable.
    const double bottom = std::max(yOfMinute(item.endMinute), top + g.slotHeight / 2.0);
    return QRectF(x, top, each, bottom - top);
}

QRectF TimeGridView::barRect(const BarItem &item) const
{
    const Geometry &g = geometry();
    // A bar runs from its first to its last shown column, inset 2 pixels at each end. Lanes stack
    // downward from just below the day names.
    const double left = g.left + item.firstColumn * g.columnWidth + 2;
    const double right = g.left + (item.lastColumn + 1) * g.columnWidth - 2;
    return QRectF(left, g.headerHeight + 3 + item.lane * g.laneHeight, right - left, g.laneHeight - 2);
}

bool TimeGridView::inAllDayRow(QPoint pos) const
{
    const Geometry &g = geometry();
    // The all-day row is the band between the day names and the grid top, right of the axis.
    return pos.x() >= g.left && pos.y() >= g.headerHeight && pos.y() < g.gridTop;
}

QRect TimeGridView::entryRect(const PlannerEntry *entry)
{
    ensureLayout();
    // Bars are searched before timed boxes. An entry that is not shown gives an empty rect.
    for (const BarItem &bar : m_bars) {
        if (bar.entry == entry)
            return barRect(bar).toAlignedRect();
    }
    for (int c = 0; c < static_cast<int>(m_timed.size()); ++c) {
        for (const TimedItem &item : m_timed[c]) {
            if (item.entry == entry)
                return timedRect(item, c).toAlignedRect();
        }
    }
    return {};
}

QRect TimeGridView::slotRect(QDate day, int minuteOfDay)
{
    ensureLayout();
    const Geometry &g = geometry();
    const qint64 column = m_first.daysTo(day);
    if (column < 0 || column >= dayCount())
        return {};
    // The minute is rounded down to its slot start: with a scale of 15, minute 67 gives 60. Days
    // outside the view give an empty rect.
    const int slotMinute = minuteOfDay / timeScale() * timeScale();
    return QRectF(g.left + column * g.columnWidth, yOfMinute(slotMinute), g.columnWidth, g.slotHeight)
        .toAlignedRect()
        .adjusted(1, 1, -1, -1);
}

OrgDateTime TimeGridView::slotAt(QPoint pos) const
{
    // Points over the axis fall into the first column, and the minute rounds down to its slot.
    const int column = std::max(0, columnAtX(pos.x()));
    const int slot = static_cast<int>(minuteAtY(pos.y())) / timeScale() * timeScale();
    return MinuteMoment(m_first.addDays(column), slot);
}

bool TimeGridView::onResizeHandle(PlannerEntry *entry, QPoint pos)
{
    // Only timed boxes of unlocked entries have a resize handle; all-day bars never do.
    if (!entry || IsLocked(entry) || inAllDayRow(pos))
        return false;
    const QRect r = entryRect(entry);
    // The handle is the bottom kResizeHandle pixels of the box's pixel-aligned rect.
    return r.contains(pos) && pos.y() >= r.bottom() - kResizeHandle;
}

// --- layout -----------------------------------------------------------------

void TimeGridView::shownRangeChanged()
{
    // The week view starts at the week start on or before the date; the day view starts at the
    // date itself.
    m_first = kind() == PlannerViewKind::Week ? WeekStartOf(date(), weekStart()) : date();
    if (m_hasSelection) {
        // A new slot length keeps the selection on whole slots.
        const auto snap = [this](OrgDateTime t) {
            // Each end is snapped to the start of the slot that holds it: with a new scale of 60,
            // 09:30 becomes 09:00.
            return MinuteMoment(OrgToDate(t), SlotIndex(OrgToTime(t), timeScale()) * timeScale());
        };
        m_anchor = snap(m_anchor);
        m_current = snap(m_current);
    }
    // An open editor would no longer sit over its entry, so it is closed without saving.
    cancelEdit();
}

void TimeGridView::rebuildLayout()
{
    // Entries come from the index in drawing order, which keeps their order within each column and
    // lane.
    m_index.build(source(), firstShownDay(), lastShownDay());
    m_timed.assign(dayCount(), {});
    m_bars.clear();
    std::vector<BarColumns> barColumns;
    for (PlannerEntry *e : m_index.entries()) {
        // Bars are clipped to the shown columns. An entry that began before the view starts at
        // column 0.
        if (InAllDayRow(*e)) {
            const DaySpan span = EntryDays(e->StartTime, e->EndTime);
            BarItem bar;
            bar.entry = e;
            bar.firstColumn = static_cast<int>(std::max<qint64>(0, m_first.daysTo(span.first)));
            bar.lastColumn = static_cast<int>(std::min<qint64>(dayCount() - 1, m_first.daysTo(span.last)));
            m_bars.push_back(bar);
            barColumns.push_back({ bar.firstColumn, bar.lastColumn });
            continue;
        }
        const qint64 column = m_first.daysTo(OrgToDate(e->StartTime));
        // Timed entries sit only in their start day's column and are skipped when that day is not
        // shown.
        if (column < 0 || column >= dayCount())
            continue;
        TimedItem item;
        item.entry = e;
        item.startMinute = MinuteOfDay(e->StartTime);
        // The end minute is kept between the start minute and 1440.
        item.endMinute = std::min(1440.0, std::max(item.startMinute, EndMinuteOnStartDay(*e)));
        m_timed[column].push_back(item);
    }
    const std::vector<int> lanes = AssignLanes(barColumns);
    // m_lanes is one more than the highest lane used, or 0 with no bars; the geometry still
    // reserves one lane.
    m_lanes = 0;
    for (size_t i = 0; i < m_bars.size(); ++i) {
        m_bars[i].lane = lanes[i];
        m_lanes = std::max(m_lanes, lanes[i] + 1);
    }
    const double shortest = timeScale() / 2.0; // drawn at least half a slot high
    for (auto &column : m_timed) {
        std::vector<Interval> intervals;
        intervals.reserve(column.size());
        for (const TimedItem &item : column)
            intervals.push_back({ item.startMinute, std::max(item.endMinute, item.startMinute + shortest) });
        const std::vector<ColumnPlace> places = AssignColumns(intervals);
        for (size_t i = 0; i < column.size(); ++i)
            column[i].place = places[i];
    }
}

int TimeGridView::computeContentHeight()
{
    // A fresh geometry is computed here because ensureLayout calls this before refreshGeometry
    // updates the cached one.
    const Geometry g = computeGeometry();
    return g.gridTop + slotsPerDay() * g.slotHeight;
}

void TimeGridView::entriesVanished()
{
    PlannerSource *list = source();
    // An entry counts as gone when it is no longer in the list, or when there is no list at all.
    // Null pointers never count as gone.
    const auto gone = [list](PlannerEntry *e) { return e && (!list || list->indexOf(e) < 0); };
    if (gone(m_editEntry))
        cancelEdit();
    if (gone(m_dragEntry)) {
        m_drag = DragMode::None;
        m_dragEntry = nullptr;
    }
    if (gone(m_editCandidate))
        m_editCandidate = nullptr;
}

// --- painting ---------------------------------------------------------------

QRectF TimeGridView::previewRect() const
{
    // A preview is drawn only during a real move or resize, not while the drag is still pending.
    if ((m_drag != DragMode::Move && m_drag != DragMode::Resize) || !m_dragEntry)
        return {};
    const Geometry &g = geometry();
    const DaySpan span = EntryDays(m_newStart, m_newEnd);
    const qint64 first = m_first.daysTo(span.first);
    // A dragged bar is clipped to the shown columns and keeps the lane it had before the drag.
    if (m_dragInAllDayRow) {
        const qint64 last = m_first.daysTo(span.last);
        if (last < 0 || first >= dayCount())
            return {};
        BarItem bar;
        bar.firstColumn = static_cast<int>(std::max<qint64>(0, first));
        bar.lastColumn = static_cast<int>(std::min<qint64>(dayCount() - 1, last));
        for (const BarItem &b : m_bars) {
            if (b.entry == m_dragEntry)
                bar.lane = b.lane;
        }
        return barRect(bar);
    }
    if (first < 0 || first >= dayCount())
        return {};
    const double top = yOfMinute(MinuteOfDay(m_newStart));
    // A new end on a later day is drawn to the bottom of the start day's column.
    const double endMinute = IsSameDay(m_newStart, m_newEnd) ? MinuteOfDay(m_newEnd) : 1440.0;
    const double bottom = std::max(yOfMinute(endMinute), top + g.slotHeight / 2.0);
    return QRectF(g.left + first * g.columnWidth + 1, top, g.columnWidth - 6, bottom - top);
}

void TimeGridView::paintContent(QPainter &painter, const QRect &dirty)
{
    const Geometry &g = geometry();
    const QRect vp = viewportRect();
    const QLocale locale;
    const QDate today = OrgToDate(OrgToday());
    const int scale = timeScale();
    const QColor todayTint(255, 249, 214);
    const QColor hourLine = palette().mid().color();
    const QColor slotLine = palette().midlight().color();

    // Time slots (scrolled), clipped below the fixed rows.
    painter.save();
    // Clips to the slot area, so scrolled content never covers the day names or the all-day row.
    painter.setClipRect(QRect(vp.left(), g.gridTop, vp.width(), vp.height() - g.gridTop), Qt::IntersectClip);
    for (int c = 0; c < dayCount(); ++c) {
        const QDate day = m_first.addDays(c);
        const QRectF column(g.left + c * g.columnWidth, g.gridTop, g.columnWidth, vp.height());
        if (day == today)
            painter.fillRect(column, todayTint);
        else if (IsWeekend(day))
            painter.fillRect(column, palette().alternateBase());
    }
    painter.fillRect(QRect(vp.left(), g.gridTop, g.axisWidth, vp.height()), palette().window());
    // Only the slots inside the visible height are drawn: an offset of 300 with slots 24 high
    // starts at slot 12.
    const int firstSlot = std::max(0, scrollOffset() / g.slotHeight);
    const int lastSlot = std::min(slotsPerDay() - 1, (scrollOffset() + vp.height()) / g.slotHeight);
    for (int s = firstSlot; s <= lastSlot; ++s) {
        const int y = qRound(yOfMinute(s * scale));
        // Hour lines cross the axis as well and carry a time label; other slot lines span only the
        // day columns.
        const bool hour = (s * scale) % 60 == 0;
        painter.setPen(hour ? hourLine : slotLine);
        painter.drawLine(hour ? vp.left() : g.left, y, vp.right(), y);
        if (hour) {
            painter.setPen(palette().windowText().color());
            painter.drawText(QRect(vp.left(), y + 1, g.axisWidth - 6, g.slotHeight),
                Qt::AlignRight | Qt::AlignTop,
                locale.toString(QTime(s * scale / 60, 0), QLocale::ShortFormat));
        }
    }
    painter.setPen(hourLine);
    for (int c = 0; c <= dayCount(); ++c) {
        const int x = qRound(g.left + c * g.columnWidth);
        painter.drawLine(x, g.gridTop, x, vp.bottom());
    }

    if (m_hasSelection) {
        const PlannerSelection sel = selectedRange();
        QColor fill = palette().highlight().color();
        fill.setAlpha(90);
        // The selection is cut per day: Monday 22:00 to Tuesday 01:00 fills Monday 22:00 to 24:00
        // and Tuesday 00:00 to 01:00.
        for (int c = 0; c < dayCount(); ++c) {
            const QDate day = m_first.addDays(c);
            const OrgDateTime from = std::max(sel.start, OrgFromDate(day));
            const OrgDateTime to = std::min(sel.end, OrgFromDate(day.addDays(1)));
            if (from >= to)
                continue;
            const double endMinute = IsSameDay(from, to) ? MinuteOfDay(to) : 1440.0;
            painter.fillRect(QRectF(g.left + c * g.columnWidth + 1, yOfMinute(MinuteOfDay(from)),
                                 g.columnWidth - 1, yOfMinute(endMinute) - yOfMinute(MinuteOfDay(from))),
                fill);
        }
    }

    const bool dragging = m_drag == DragMode::Move || m_drag == DragMode::Resize;
    for (int c = 0; c < static_cast<int>(m_timed.size()); ++c) {
        for (const TimedItem &item : m_timed[c]) {
            const QRectF r = timedRect(item, c);
            if (!r.intersects(dirty))
                continue;
            // The dragged entry stays faint at its old place while the preview is drawn on top of
            // it.
            painter.setOpacity(dragging && item.entry == m_dragEntry ? 0.35 : 1.0);
            drawEntryBox(painter, r, *item.entry, isSelected(item.entry), true, true);
        }
    }
    painter.setOpacity(1.0);
    // The red current-time line is drawn only when today is among the shown days.
    const qint64 todayColumn = m_first.daysTo(today);
    if (todayColumn >= 0 && todayColumn < dayCount()) {
        const double y = yOfMinute(MinuteOfDay(OrgNow()));
        painter.setPen(QPen(QColor(220, 0, 0), 1.5));
        painter.drawLine(QPointF(g.left + todayColumn * g.columnWidth, y),
            QPointF(g.left + (todayColumn + 1) * g.columnWidth, y));
    }
    if (dragging && !m_dragInAllDayRow) {
        const QRectF r = previewRect();
        if (!r.isEmpty()) {
            painter.setOpacity(0.8);
            drawEntryBox(painter, r, *m_dragEntry, true, true, false);
            painter.setOpacity(1.0);
        }
    }
    // Restoring removes the slot clip, so the fixed rows painted next cover anything scrolled
    // under them.
    painter.restore();

    // Day names and the all-day row stay in place while the slots scroll.
    painter.fillRect(QRect(vp.left(), 0, vp.width(), g.headerHeight), palette().button());
    painter.fillRect(
        QRect(vp.left(), g.headerHeight, vp.width(), g.gridTop - g.headerHeight), palette().window());
    QFont bold = font();
    bold.setBold(true);
    for (int c = 0; c < dayCount(); ++c) {
        const QDate day = m_first.addDays(c);
        const QRectF head(g.left + c * g.columnWidth, 0, g.columnWidth, g.headerHeight);
        const QRectF allDay(
            g.left + c * g.columnWidth, g.headerHeight, g.columnWidth, g.gridTop - g.headerHeight);
        if (day == today) {
            painter.fillRect(head, todayTint.darker(108));
            painter.fillRect(allDay, todayTint);
        }
        painter.setFont(day == today ? bold : font());
        painter.setPen(IsWeekend(day) ? QColor(200, 0, 0) : palette().buttonText().color());
        // A single day gets its long date. The week view gets the short day name, day number and
        // short month, elided to fit the column.
        const QString name = dayCount() == 1 ? locale.toString(day, QLocale::LongFormat)
                                             : locale.dayName(day.dayOfWeek(), QLocale::ShortFormat)
                + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(' ')
                + locale.monthName(day.month(), QLocale::ShortFormat);
        painter.drawText(head.adjusted(2, 0, -2, 0), Qt::AlignCenter,
            QFontMetrics(painter.font()).elidedText(name, Qt::ElideRight, int(head.width()) - 4));
        painter.setPen(hourLine);
        painter.drawLine(head.topLeft(), QPointF(head.left(), g.gridTop));
    }
    painter.setFont(font());
    for (const BarItem &bar : m_bars) {
        painter.setOpacity(dragging && bar.entry == m_dragEntry ? 0.35 : 1.0);
        drawEntryBox(painter, barRect(bar), *bar.entry, isSelected(bar.entry), true, false);
    }
    painter.setOpacity(1.0);
    if (dragging && m_dragInAllDayRow) {
        const QRectF r = previewRect();
        if (!r.isEmpty())
            drawEntryBox(painter, r, *m_dragEntry, true, true, false);
    }
    painter.setPen(hourLine);
    painter.drawLine(vp.left(), g.headerHeight, vp.right(), g.headerHeight);
    painter.drawLine(vp.left(), g.gridTop - 1, vp.right(), g.gridTop - 1);
}

PlannerEntry *TimeGridView::entryAt(QPoint pos)
{
    ensureLayout();
    // Inside the all-day row only bars are hit, and free space there hits nothing.
    if (inAllDayRow(pos)) {
        for (const BarItem &bar : m_bars) {
            if (barRect(bar).contains(pos))
                return bar.entry;
        }
        return nullptr;
    }
    const Geometry &g = geometry();
    const int column = columnAtX(pos.x());
    if (pos.y() < g.gridTop || column < 0 || column >= static_cast<int>(m_timed.size()))
        return nullptr;
    const auto &items = m_timed[column];
    // Items are searched from last to first, so where boxes overlap, the one painted last (on top)
    // wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (timedRect(*it, column).contains(pos))
            return it->entry;
    }
    return nullptr;
}

// --- selection ----------------------------------------------------------------

PlannerSelection TimeGridView::selectedRange() const
{
    if (!m_hasSelection)
        return {};
    // The range ends one slot after the later end, so it covers whole slots: anchor 10:00 and
    // current 09:00 at a scale of 30 give 09:00 to 10:30.
    return { std::min(m_anchor, m_current), AddMinutes(std::max(m_anchor, m_current), timeScale()) };
}

OrgDateTime TimeGridView::selectedTime() const
{
    return m_hasSelection ? std::min(m_anchor, m_current) : 0;
}

void TimeGridView::setSelectedTime(OrgDateTime time)
{
    const QDate day = OrgToDate(time);
    if (time == 0 || !day.isValid()) {
        m_hasSelection = false;
    } else {
        // Anchor and current both snap to the start of the slot that holds the time. A time of 0
        // or one with no valid day clears the selection.
        m_anchor = m_current = MinuteMoment(day, SlotIndex(OrgToTime(time), timeScale()) * timeScale());
        m_hasSelection = true;
    }
    update();
}

void TimeGridView::moveSelectionTo(OrgDateTime slot, bool extend)
{
    const QDate day = OrgToDate(slot);
    // Moving by keys drops the entry selection. A target outside the shown days moves the view
    // there and starts a fresh range instead of extending the old one.
    clearEntrySelection();
    if (day < firstShownDay() || day > lastShownDay()) {
        setDate(day);
        extend = false;
    }
    if (!extend || !m_hasSelection)
        m_anchor = slot;
    m_current = slot;
    m_hasSelection = true;
    ensureLayout();
    const Geometry &g = geometry();
    // The slot is scrolled into the area below the fixed rows: up if it is above the scrolled
    // offset, down if its bottom is past the visible height.
    const int top = SlotIndex(OrgToTime(slot), timeScale()) * g.slotHeight;
    const int visible = height() - g.gridTop;
    if (top < scrollOffset())
        scrollTo(top);
    else if (top + g.slotHeight > scrollOffset() + visible)
        scrollTo(top + g.slotHeight - visible);
    update();
    emit selectionChanged();
    emit dayChosen(day);
}

// --- mouse and keys -------------------------------------------------------------

void TimeGridView::showEvent(QShowEvent *event)
{
    PlannerViewBase::showEvent(event);
    // On the first show only, the grid scrolls to 07:00, rounded down to a slot boundary.
    if (!m_scrolledOnce) {
        m_scrolledOnce = true;
        ensureLayout();
        scrollTo(kMorningMinute / timeScale() * geometry().slotHeight);
    }
}

void TimeGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        PlannerViewBase::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A rename still open is saved before the click is handled.
    if (m_editEntry)
        commitEdit();
    m_slowClickTimer.stop();
    ensureLayout();
    const Geometry &g = geometry();
    const QPoint pos = event->position().toPoint();
    const bool add = event->modifiers().testFlag(Qt::ControlModifier);
    const int column = columnAtX(pos.x());
    m_pressPos = pos;
    m_drag = DragMode::None;
    m_editCandidate = nullptr;

    if (PlannerEntry *e = entryAt(pos)) {
        // The sole-selection state is read before clickEntry changes it. Only a click on an entry
        // that was already the sole selection can start a rename.
        const bool wasOnlySelection = selectedEntries().size() == 1 && selectedEntries().first() == e;
        clickEntry(e, add);
        // A plain click on an unlocked entry only arms a drag. It becomes a move or resize after
        // the pointer travels the start-drag distance.
        if (!add && !IsLocked(e)) {
            m_dragEntry = e;
            m_dragInAllDayRow = inAllDayRow(pos);
            m_drag = onResizeHandle(e, pos) ? DragMode::PendingResize : DragMode::PendingMove;
            m_editCandidate = wasOnlySelection ? e : nullptr;
        }
        if (column >= 0)
            emit dayChosen(m_first.addDays(column));
        return;
    }
    // Clicks on the day names or the time axis only choose a day.
    if (column < 0 || pos.y() < g.headerHeight) {
        if (column >= 0)
            emit dayChosen(m_first.addDays(column));
        return;
    }
    if (!add)
        clearEntrySelection();
    const QDate day = m_first.addDays(column);
    if (inAllDayRow(pos)) {
        // Free space of the all-day row selects the whole day.
        m_anchor = MinuteMoment(day, 0);
        // m_current is the last slot's start, because selectedRange adds one slot, giving 00:00 to
        // 24:00.
        m_current = MinuteMoment(day, 1440 - timeScale());
    } else {
        m_anchor = m_current = slotAt(pos);
        m_drag = DragMode::SelectRange;
    }
    m_hasSelection = true;
    update();
    emit selectionChanged();
    emit dayChosen(day);
}

void TimeGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        ensureLayout();
        // Without a button held, only the cursor changes: it shows a resize arrow over a box's
        // bottom handle.
        setCursor(onResizeHandle(entryAt(pos), pos) ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    ensureLayout();
    if (m_drag != DragMode::None) {
        // Near the top or bottom edge the slots scroll along, a slot per move.
        const Geometry &g = geometry();
        // Within 8 pixels of the grid top or the widget bottom, each move scrolls by one slot.
        if (pos.y() < g.gridTop + 8)
            scrollTo(scrollOffset() - g.slotHeight);
        else if (pos.y() > height() - 8)
            scrollTo(scrollOffset() + g.slotHeight);
    }
    switch (m_drag) {
    case DragMode::SelectRange: {
        const OrgDateTime slot = slotAt(pos);
        if (slot != m_current) {
            m_current = slot;
            update();
            emit selectionChanged();
        }
        break;
    }
    case DragMode::PendingMove:
    case DragMode::PendingResize:
        // Short jitters keep the press a click, which can still start a rename.
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            break;
        m_drag = m_drag == DragMode::PendingMove ? DragMode::Move : DragMode::Resize;
        // A real drag cancels the pending rename.
        m_editCandidate = nullptr;
        updateDragPreview(pos);
        break;
    case DragMode::Move:
    case DragMode::Resize:
        updateDragPreview(pos);
        break;
    case DragMode::None:
        break;
    }
}

void TimeGridView::updateDragPreview(QPoint pos)
{
    const PlannerEntry &e = *m_dragEntry;
    const int scale = timeScale();
    const int pressColumn = std::max(0, columnAtX(m_pressPos.x()));
    const int deltaDays = std::max(0, columnAtX(pos.x())) - pressColumn;
    if (m_drag == DragMode::Move) {
        qint64 delta = 0;
        if (!m_dragInAllDayRow) {
            // The slot difference comes from the press and pointer minutes, each rounded down to
            // its slot first.
            const int deltaSlots = static_cast<int>(minuteAtY(pos.y())) / scale
                - static_cast<int>(minuteAtY(m_pressPos.y())) / scale;
            delta = static_cast<qint64>(deltaSlots) * scale;
            // Keep a timed entry within its day.
            const double startMinute = MinuteOfDay(e.StartTime);
            const double endMinute = EndMinuteOnStartDay(e);
            // The delta is limited so the entry stays within its day: an entry from 23:00 to 23:30
            // dragged 90 minutes later moves only 30. If the entry is longer than the day, no
            // limit applies.
            const qint64 lowest = -static_cast<qint64>(std::floor(startMinute));
            const qint64 highest = static_cast<qint64>(std::floor(1440 - endMinute));
            if (lowest <= highest)
                delta = std::clamp(delta, lowest, highest);
        }
        // The column difference adds whole days. A bar in the all-day row moves only by days.
        delta += static_cast<qint64>(deltaDays) * 1440;
        m_newStart = AddMinutes(e.StartTime, delta);
        m_newEnd = AddMinutes(e.EndTime, delta);
    } else {
        const double startMinute = MinuteOfDay(e.StartTime);
        // The new end snaps to the nearest slot boundary. It stays at least at the end of the
        // start's slot and at most midnight: with a scale of 30, a start at 09:10 keeps the end no
        // earlier than 09:30.
        const int lowest = (static_cast<int>(startMinute) / scale + 1) * scale;
        const int boundary = qRound(minuteAtY(pos.y()) / scale) * scale;
        m_newStart = e.StartTime;
        m_newEnd = MinuteMoment(OrgToDate(e.StartTime), std::clamp(boundary, lowest, 1440));
    }
    update();
}

void TimeGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        PlannerViewBase::mouseReleaseEvent(event);
        return;
    }
    // Both the mode and the entry are cleared before any signal goes out, so handlers see no drag
    // in progress.
    const DragMode mode = std::exchange(m_drag, DragMode::None);
    PlannerEntry *entry = std::exchange(m_dragEntry, nullptr);
    if ((mode == DragMode::Move || mode == DragMode::Resize) && entry) {
        // Times are committed only if they changed, but dragEnded is sent after every real drag.
        if (m_newStart != entry->StartTime || m_newEnd != entry->EndTime)
            commitTimes(entry, m_newStart, m_newEnd);
        update();
        emit dragEnded();
        return;
    }
    if ((mode == DragMode::PendingMove || mode == DragMode::PendingResize) && m_editCandidate)
        m_slowClickTimer.start(); // a slow second click on the selected entry renames it
    update();
}

void TimeGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click replaces any pending slow-click rename.
    m_slowClickTimer.stop();
    m_editCandidate = nullptr;
    if (event->button() != Qt::LeftButton)
        return;
    ensureLayout();
    const QPoint pos = event->position().toPoint();
    const Geometry &g = geometry();
    // Double clicks on the day names or the time axis do nothing.
    if (pos.y() < g.headerHeight || columnAtX(pos.x()) < 0)
        return;
    PlannerEntry *e = entryAt(pos);
    if (!e)
        clearEntrySelection(); // free time: a new entry, not the one selected before
    emit editRequested(e);
}

void TimeGridView::keyPressEvent(QKeyEvent *event)
{
    const int scale = timeScale();
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape during a drag drops the preview without committing. Otherwise it goes to the base
        // class.
        if (m_drag == DragMode::Move || m_drag == DragMode::Resize) {
            m_drag = DragMode::None; // the entry stays where it was
            m_dragEntry = nullptr;
            update();
            return;
        }
        PlannerViewBase::keyPressEvent(event);
        return;
    case Qt::Key_F2:
        if (selectedEntries().size() == 1)
            beginEdit(selectedEntries().first());
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!m_hasSelection) {
            // With no selection, arrows start one at 07:00, rounded down to a slot, on the view's
            // date if it is shown, or else on the first shown day.
            const QDate day = date() >= firstShownDay() && date() <= lastShownDay() ? date() : m_first;
            moveSelectionTo(MinuteMoment(day, kMorningMinute / scale * scale), false);
            return;
        }
        const double minute = MinuteOfDay(m_current);
        OrgDateTime target = m_current;
        // Up stops at the first slot. Down stops when the next slot would end past midnight: at a
        // scale of 30, 23:30 is 1410, and 1410 + 60 > 1440.
        if (event->key() == Qt::Key_Up && minute >= scale)
            target = AddMinutes(m_current, -scale);
        else if (event->key() == Qt::Key_Down && minute + 2 * scale <= 1440)
            target = AddMinutes(m_current, scale);
        else if (event->key() == Qt::Key_Left)
            target = AddMinutes(m_current, -1440);
        else if (event->key() == Qt::Key_Right)
            target = AddMinutes(m_current, 1440);
        moveSelectionTo(target, extend);
        return;
    }
    default:
        PlannerViewBase::keyPressEvent(event);
    }
}

// --- in-place editing -------------------------------------------------------------

bool TimeGridView::beginEdit(PlannerEntry *entry)
{
    // Locked entries, entries not in the list and entries not drawn cannot be renamed.
    if (!entry || IsLocked(entry) || !source() || source()->indexOf(entry) < 0)
        return false;
    QRect r = entryRect(entry);
    if (r.isEmpty())
        return false;
    const Geometry &g = geometry();
    // A timed box partly under the fixed rows is first scrolled into view, then its rect is read
    // again.
    if (!inAllDayRow(r.center()) && r.top() < g.gridTop) {
        scrollTo(scrollOffset() - (g.gridTop - r.top()));
        r = entryRect(entry);
    }
    // The editor is made once. The event filter catches Escape, and editingFinished commits.
    if (!m_editor) {
        m_editor = new QLineEdit(this);
        m_editor->setObjectName(QStringLiteral("plannerInplaceEdit"));
        m_editor->installEventFilter(this);
        m_editor->hide();
        connect(m_editor, &QLineEdit::editingFinished, this, &TimeGridView::commitEdit);
    }
    m_editEntry = entry;
    const int h = m_editor->sizeHint().height();
    const int w = std::max(r.width(), 120);
    const QRect vp = viewportRect();
    // The editor covers the box, at least 120 pixels wide, and is kept inside the viewport.
    m_editor->setGeometry(
        std::min(r.left(), vp.right() - w), std::max(0, std::min(r.top(), vp.bottom() - h)), w, h);
    m_editor->setText(SubjectOf(*entry));
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void TimeGridView::commitEdit()
{
    // The entry is taken first. Moving focus back to the view below can emit editingFinished
    // again, and that second call then finds nothing to commit.
    PlannerEntry *e = std::exchange(m_editEntry, nullptr);
    if (!e)
        return;
    const QString subject = m_editor->text().trimmed();
    setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    // A blank subject is refused, as the appointment dialog refuses it.
    if (subject.isEmpty() || subject == SubjectOf(*e) || IsLocked(e))
        return;
    const int index = source() ? source()->indexOf(e) : -1;
    if (index < 0)
        return;
    // The rest keeps its own line break, including a '\r', so "Old\r\nNotes" renamed to "New"
    // becomes "New\r\nNotes".
    const qsizetype lineEnd = e->Text.indexOf(QLatin1Char('\n'));
    QString rest;
    if (lineEnd >= 0)
        rest = e->Text.mid(
            lineEnd > 0 && e->Text.at(lineEnd - 1) == QLatin1Char('\r') ? lineEnd - 1 : lineEnd);
    e->Text = subject + rest;
    if (e->Item)
        e->Item->Subject = subject;
    source()->notifyChanged(index);
    emit entryTextEdited(e);
}

void TimeGridView::cancelEdit()
{
    // Nothing is saved. Focus returns to the view only if the editor held it.
    if (!std::exchange(m_editEntry, nullptr))
        return;
    if (m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
}

bool TimeGridView::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in the editor cancels the rename and is consumed there, so the view does not handle
    // it as well.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cancelEdit();
        return true;
    }
    return PlannerViewBase::eventFilter(watched, event);
}

} // namespace ov
