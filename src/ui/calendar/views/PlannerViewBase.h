#pragma once

#include "organiser/calendar/PlannerSource.h"
#include "ui/calendar/views/PlannerView.h"

#include <QPointer>
#include <QRect>

class QScrollBar;

namespace ov {

// What the four drawn views share: the list and its signals, the selected
// entries, the vertical scroll bar, focus frame, tooltips and the keys that
// mean the same everywhere. The layout is worked out lazily: a change of the
// list only marks it stale, the next paint or hit test rebuilds it for the
// shown days alone.
class PlannerViewBase : public PlannerView
{
    Q_OBJECT

public:
    explicit PlannerViewBase(PlannerViewKind kind, QWidget *parent = nullptr);
    ~PlannerViewBase() override;

    PlannerViewKind kind() const override { return m_kind; }
    void setSource(PlannerSource *source) override;
    PlannerSource *source() const { return m_source.data(); }
    void setDate(QDate date) override;
    QDate date() const override { return m_date; }
    void setWeekStart(Qt::DayOfWeek day) override;
    Qt::DayOfWeek weekStart() const { return m_weekStart; }
    void setTimeScale(int minutes) override;
    void setAutoSize(bool on) override;
    bool autoSize() const { return m_autoSize; }
    QList<PlannerEntry *> selectedEntries() const override { return m_selected; }

    // The first and last day the view shows.
    virtual QDate firstShownDay() const = 0;
    virtual QDate lastShownDay() const = 0;
    // Height of everything that scrolls (at least the visible height).
    int contentHeight();
    // The area drawn in: the widget without the scroll bar.
    QRect viewportRect() const;
    int scrollOffset() const;
    QScrollBar *scrollBar() const { return m_scrollBar; }
    // Brings the layout up to date with the list now (painting does it too).
    void ensureLayout();

    // Whether the user may move, resize or rename the entry: generated
    // occurrences may only be selected.
    static bool IsLocked(const PlannerEntry *entry);
    // The first line of an entry's text (its subject) and the rest.
    static QString SubjectOf(const PlannerEntry &entry);
    static QString RestOf(const PlannerEntry &entry);

protected:
    // Rebuilds what depends on the list and the shown days.
    virtual void rebuildLayout() = 0;
    // Works out the scrolled height for the current size.
    virtual int computeContentHeight() = 0;
    virtual void paintContent(QPainter &painter, const QRect &dirty) = 0;
    // The entry drawn at the point (widget coordinates), or nullptr.
    virtual PlannerEntry *entryAt(QPoint pos) = 0;
    // Called after the date, week start or time scale changed.
    virtual void shownRangeChanged() { }
    virtual bool usesScrollBarAlways() const { return false; }
    // Called once the layout, the scrolled height and the scroll bar are up
    // to date: the place to work out the pixel measures painting reuses.
    virtual void refreshGeometry() { }
    // Entries were removed from the list (or it was reset): drop whatever
    // still points at them.
    virtual void entriesVanished() { }

    void invalidateLayout();
    // An entry as a box in its colour: selected ones framed thick, the
    // subject in bold and, with `wrap`, the rest of the text below it.
    void drawEntryBox(QPainter &painter, const QRectF &box, const PlannerEntry &entry, bool selected,
        bool withText, bool wrap) const;
    // Selects only this entry, or with `add` toggles it in the selection.
    void clickEntry(PlannerEntry *entry, bool add);
    void clearEntrySelection();
    bool isSelected(const PlannerEntry *entry) const { return m_selected.contains(entry); }
    // Stores new times for an entry the user moved or resized, clears its
    // given reminders so they come again, and tells the list and the page.
    void commitTimes(PlannerEntry *entry, OrgDateTime start, OrgDateTime end);
    // Asks the list to fill the shown days with generated entries.
    void requestShownRange();
    void scrollTo(int y);
    void ensureVisibleY(int top, int bottom);
    int timeScale() const { return m_timeScale; }
    // The scrolled height as last worked out (no layout pass).
    int lastContentHeight() const { return m_contentHeight; }
    void setDateQuietly(QDate date) { m_date = date; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void attachSource();
    void dropVanishedSelection();
    void updateScrollBar();

    PlannerViewKind m_kind;
    QPointer<PlannerSource> m_source;
    QDate m_date;
    Qt::DayOfWeek m_weekStart = Qt::Monday;
    int m_timeScale = 30;
    bool m_autoSize = true;
    bool m_layoutDirty = true;
    bool m_inLayout = false;
    int m_contentHeight = 0;
    QList<PlannerEntry *> m_selected;
    QScrollBar *m_scrollBar = nullptr;
};

} // namespace ov
