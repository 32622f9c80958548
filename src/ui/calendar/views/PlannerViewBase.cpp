/*
 * Implements the behaviour the four calendar views share: it holds the list through a QPointer,
 * follows the list's signals, keeps the selected entries and drives a vertical scroll bar placed
 * over the widget's right edge. Setters and list signals only call invalidateLayout, which marks
 * the layout stale and schedules a repaint. ensureLayout runs on paint, resize, tooltips and
 * subclass hit tests. It calls the subclass's rebuildLayout once per stale mark, then
 * computeContentHeight, updateScrollBar and refreshGeometry, in that order. Subclasses draw
 * through paintContent, answer hit tests through entryAt and hand moved times back to the list
 * through commitTimes.
 */
#include "ui/calendar/views/PlannerViewBase.h"

#include "organiser/calendar/PlannerSource.h"
#include "ui/calendar/views/PlannerLayout.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>

namespace ov {

// The view opens on today. The scroll bar is a plain child widget, so its place is set by
// updateScrollBar rather than by a layout.
PlannerViewBase::PlannerViewBase(PlannerViewKind kind, QWidget *parent)
    : PlannerView(parent)
    , m_kind(kind)
    , m_date(OrgToDate(OrgToday()))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Strong focus lets keys reach keyPressEvent. Mouse tracking delivers moves with no button
    // held, which subclasses use for the cursor. The opaque-paint attribute holds because
    // paintEvent fills the whole dirty viewport itself.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    m_scrollBar->setObjectName(QStringLiteral("plannerScrollBar"));
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // Scrolling only repaints; positions drawn from scrollOffset are worked out again at the new
    // offset during painting.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

PlannerViewBase::~PlannerViewBase() = default;

// An entry without an Item is never locked, and neither is a null entry.
bool PlannerViewBase::IsLocked(const PlannerEntry *entry)
{
    return entry && entry->Item && entry->Item->Generated;
}

// With no newline the whole text is the subject. A trailing '\r' is dropped, so "Lunch\r\nBring
// notes" gives "Lunch".
QString PlannerViewBase::SubjectOf(const PlannerEntry &entry)
{
    const qsizetype end = entry.Text.indexOf(QLatin1Char('\n'));
    QString first = end < 0 ? entry.Text : entry.Text.left(end);
    if (first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    return first;
}

// Empty for single-line text; "Lunch\r\nBring notes" gives "Bring notes".
QString PlannerViewBase::RestOf(const PlannerEntry &entry)
{
    const qsizetype end = entry.Text.indexOf(QLatin1Char('\n'));
    return end < 0 ? QString() : entry.Text.mid(end + 1);
}

void PlannerViewBase::drawEntryBox(QPainter &painter, const QRectF &box, const PlannerEntry &entry,
    bool selected, bool withText, bool wrap) const
{
    const QColor fill = ToQColor(entry.Color);
    painter.save();
    // A selected box gets a 2-pixel frame in the highlight colour; an unselected one gets a
    // 1-pixel frame in a darker shade of its own fill.
    painter.setPen(QPen(selected ? palette().highlight().color() : fill.darker(150), selected ? 2.0 : 1.0));
    painter.setBrush(fill);
    // The half-pixel inset puts a 1-pixel pen on whole pixels.
    const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(r, 2, 2);
    // Boxes smaller than 8 by 6 pixels get no text at all.
    if (withText && r.height() >= 6 && r.width() >= 8) {
        // Dark fills (lightness below 110) get white text, and lighter ones get black.
        painter.setPen(fill.lightness() < 110 ? Qt::white : Qt::black);
        const QRectF textBox = r.adjusted(3, 1, -3, -1);
        // IntersectClip keeps the text inside the box and also inside whatever clip the caller
        // set.
        painter.setClipRect(textBox, Qt::IntersectClip);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        const QFontMetricsF fm(bold);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            fm.elidedText(SubjectOf(entry), Qt::ElideRight, textBox.width()));
        const QString rest = RestOf(entry);
        // The rest of the text is drawn only when at least one and a half subject lines of height
        // fit. It starts one line down, in the regular font.
        if (wrap && !rest.isEmpty() && textBox.height() > fm.height() * 1.5) {
            painter.setFont(font());
            painter.drawText(textBox.adjusted(0, fm.height(), 0, 0),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, rest);
        }
    }
    painter.restore();
}

// Switching lists disconnects the old one, so its signals no longer reach the view. The selection
// is emptied because it points into the old list. The new list is then asked to generate entries
// for the shown days.
void PlannerViewBase::setSource(PlannerSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_selected.clear();
    attachSource();
    invalidateLayout();
    requestShownRange();
}

void PlannerViewBase::attachSource()
{
    if (!m_source)
        return;
    // Appends and in-place changes cannot leave a selected entry dangling;
    // removals and resets can.
    connect(m_source, &PlannerSource::entryAppended, this, [this] { invalidateLayout(); });
    connect(m_source, &PlannerSource::entryChanged, this, [this] { invalidateLayout(); });
    // The selection is pruned first, then the subclass drops its own pointers, then the layout is
    // marked stale, so no rebuild or paint sees a removed entry.
    const auto removed = [this] {
        dropVanishedSelection();
        entriesVanished();
        invalidateLayout();
    };
    connect(m_source, &PlannerSource::entryRemoved, this, removed);
    connect(m_source, &PlannerSource::reset, this, removed);
    // The list is going away, so the whole selection is dropped without asking it.
    connect(m_source, &QObject::destroyed, this, [this] {
        m_selected.clear();
        entriesVanished();
        invalidateLayout();
    });
}

void PlannerViewBase::dropVanishedSelection()
{
    if (m_selected.isEmpty())
        return;
    // A set of every entry still in the list; with no list the set is empty and every selected
    // entry is dropped.
    QSet<const PlannerEntry *> alive;
    if (m_source) {
        for (int i = 0; i < m_source->count(); ++i)
            alive.insert(m_source->at(i));
    }
    const qsizetype before = m_selected.size();
    m_selected.removeIf([&](PlannerEntry *e) { return !alive.contains(e); });
    // selectionChanged fires only when at least one entry was actually removed.
    if (m_selected.size() != before)
        emit selectionChanged();
}

void PlannerViewBase::setDate(QDate date)
{
    // Invalid or unchanged dates are ignored.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    // shownRangeChanged runs before the range request, so the subclass has updated the first and
    // last shown day that requestShownRange reads.
    shownRangeChanged();
    invalidateLayout();
    requestShownRange();
}

void PlannerViewBase::setWeekStart(Qt::DayOfWeek day)
{
    // Values outside Monday to Sunday are ignored.
    if (day < Qt::Monday || day > Qt::Sunday || day == m_weekStart)
        return;
    m_weekStart = day;
    shownRangeChanged();
    invalidateLayout();
    requestShownRange();
}

void PlannerViewBase::setTimeScale(int minutes)
{
    // The value is normalized before the comparison, so asking for 20 while the scale is already
    // 30 changes nothing.
    const int scale = planner::NormalizedTimeScale(minutes);
    if (scale == m_timeScale)
        return;
    m_timeScale = scale;
    shownRangeChanged();
    invalidateLayout();
}

void PlannerViewBase::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    invalidateLayout();
}

void PlannerViewBase::requestShownRange()
{
    // Nothing is requested without a list or while the subclass reports no valid first day.
    if (m_source && firstShownDay().isValid())
        m_source->requestRange(firstShownDay(), lastShownDay());
}

void PlannerViewBase::invalidateLayout()
{
    m_layoutDirty = true;
    update();
}

void PlannerViewBase::ensureLayout()
{
    // The flag stops a nested ensureLayout, called from code running inside this pass, from
    // starting a second pass.
    if (m_inLayout)
        return;
    m_inLayout = true;
    if (m_layoutDirty) {
        m_layoutDirty = false;
        rebuildLayout();
    }
    // The height, scroll bar and geometry are redone on every call, even with a fresh layout,
    // because they depend on the widget size.
    m_contentHeight = computeContentHeight();
    updateScrollBar();
    refreshGeometry();
    m_inLayout = false;
}

int PlannerViewBase::contentHeight()
{
    ensureLayout();
    return m_contentHeight;
}

QRect PlannerViewBase::viewportRect() const
{
    QRect r = rect();
    // The viewport narrows only while the scroll bar is shown.
    if (m_scrollBar->isVisibleTo(this))
        r.setRight(m_scrollBar->geometry().left() - 1);
    return r;
}

int PlannerViewBase::scrollOffset() const
{
    return m_scrollBar->value();
}

void PlannerViewBase::updateScrollBar()
{
    const int visible = height();
    // The range never goes below zero: content 1000 high in a 600-high widget gives a range of 400
    // and a page step of 600.
    const int range = std::max(0, m_contentHeight - visible);
    const bool show = usesScrollBarAlways() || range > 0;
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_scrollBar->setGeometry(width() - w, 0, w, height());
    m_scrollBar->setRange(0, range);
    m_scrollBar->setPageStep(std::max(1, visible));
    m_scrollBar->setSingleStep(20);
    // Visibility is touched only when it really changes.
    if (m_scrollBar->isVisibleTo(this) != show)
        m_scrollBar->setVisible(show);
}

void PlannerViewBase::scrollTo(int y)
{
    // Bringing the layout up to date first means the value is not clamped to an outdated maximum.
    ensureLayout();
    m_scrollBar->setValue(y);
}

// Scrolls as little as needed. With value 100, height 400 and a span from 450 to 520, the bottom
// overflows and the value becomes 120.
void PlannerViewBase::ensureVisibleY(int top, int bottom)
{
    const int value = m_scrollBar->value();
    const int visible = height();
    if (top < value)
        m_scrollBar->setValue(top);
    else if (bottom > value + visible)
        m_scrollBar->setValue(bottom - visible);
}

void PlannerViewBase::clickEntry(PlannerEntry *entry, bool add)
{
    // With add, the entry is toggled: removed if present, appended otherwise.
    if (add) {
        if (!m_selected.removeOne(entry))
            m_selected.append(entry);
    } else {
        // A plain click on the only selected entry changes nothing and emits no signal.
        if (m_selected.size() == 1 && m_selected.first() == entry)
            return;
        m_selected = { entry };
    }
    update();
    emit selectionChanged();
}

void PlannerViewBase::clearEntrySelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    update();
    emit selectionChanged();
}

void PlannerViewBase::commitTimes(PlannerEntry *entry, OrgDateTime start, OrgDateTime end)
{
    // Locked entries and entries no longer in the list are left untouched. The index tells the
    // list which row changed.
    if (!m_source || IsLocked(entry))
        return;
    const int index = m_source->indexOf(entry);
    if (index < 0)
        return;
    entry->StartTime = start;
    entry->EndTime = end;
    if (entry->Item) {
        // New times mean the reminders have not been given for them yet.
        entry->Item->RemindMinutesBeforeDone = false;
        entry->Item->RemindAtEventStartDone = false;
    }
    m_source->notifyChanged(index);
    emit entryMoved(entry);
}

void PlannerViewBase::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(this);
    const QRect vp = viewportRect();
    painter.setClipRect(vp);
    // The viewport is cleared to the base colour first, because the opaque-paint attribute leaves
    // that to this method.
    painter.fillRect(event->rect() & vp, palette().base());
    paintContent(painter, event->rect() & vp);
    // The focus frame is drawn last with clipping off, inset by one pixel inside the viewport.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = vp.adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().base().color();
        painter.setClipping(false);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void PlannerViewBase::resizeEvent(QResizeEvent *event)
{
    PlannerView::resizeEvent(event);
    ensureLayout();
}

void PlannerViewBase::wheelEvent(QWheelEvent *event)
{
    // With nothing to scroll the wheel event is ignored, so it can go on to the parent.
    if (m_scrollBar->maximum() == 0) {
        event->ignore();
        return;
    }
    // One notch (120 units) moves three single steps, which is 60 pixels. Integer division makes
    // smaller deltas move nothing.
    const int steps = event->angleDelta().y() / 120;
    m_scrollBar->setValue(m_scrollBar->value() - steps * 3 * m_scrollBar->singleStep());
    event->accept();
}

void PlannerViewBase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing selected this asks for a new entry (nullptr).
        emit editRequested(m_selected.isEmpty() ? nullptr : m_selected.first());
        return;
    case Qt::Key_Delete:
        if (!m_selected.isEmpty())
            emit deleteRequested();
        return;
    case Qt::Key_PageUp:
        m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    default:
        PlannerView::keyPressEvent(event);
    }
}

bool PlannerViewBase::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // The text is HTML-escaped and its line breaks become <br>. The event counts as handled
        // even where no entry is hit, so the tooltip is hidden there.
        auto *help = static_cast<QHelpEvent *>(event);
        ensureLayout();
        if (PlannerEntry *entry = entryAt(help->pos()))
            QToolTip::showText(help->globalPos(),
                entry->Text.toHtmlEscaped()
                    .replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
                    .replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                this);
        else
            QToolTip::hideText();
        return true;
    }
    return PlannerView::event(event);
}

void PlannerViewBase::focusInEvent(QFocusEvent *event)
{
    PlannerView::focusInEvent(event);
    // Repaints so the focus frame appears.
    update();
}

void PlannerViewBase::changeEvent(QEvent *event)
{
    PlannerView::changeEvent(event);
    // Text widths and time formats feed the layout measures, so font and locale changes mark it
    // stale.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        invalidateLayout();
}

void PlannerViewBase::focusOutEvent(QFocusEvent *event)
{
    PlannerView::focusOutEvent(event);
    // Repaints so the focus frame goes away.
    update();
}

} // namespace ov
