#pragma once

#include "ui/calendar/views/PlannerLayout.h"
#include "ui/calendar/views/PlannerViewBase.h"

#include <QTimer>
#include <vector>

class QLineEdit;

namespace ov {

// The day view (one day column) and the week view (seven): day names on top,
// an all-day row for all-day entries and those running over several days,
// then the time slots, where overlapping entries stand side by side.
class TimeGridView final : public PlannerViewBase
{
    Q_OBJECT

public:
    explicit TimeGridView(PlannerViewKind kind, QWidget *parent = nullptr);
    ~TimeGridView() override;

    QDate firstShownDay() const override { return m_first; }
    QDate lastShownDay() const override { return m_first.addDays(dayCount() - 1); }
    int dayCount() const { return kind() == PlannerViewKind::Week ? 7 : 1; }

    PlannerSelection selectedRange() const override;
    OrgDateTime selectedTime() const override;
    void setSelectedTime(OrgDateTime time) override;

    // Where things are drawn, in widget coordinates (for tests and the
    // in-place editor). An empty rectangle when the entry is not shown.
    QRect entryRect(const PlannerEntry *entry);
    QRect slotRect(QDate day, int minuteOfDay);
    // Starts editing the subject of the entry in place; false when it
    // cannot be edited (not shown, generated, no list).
    bool beginEdit(PlannerEntry *entry);
    QLineEdit *inplaceEditor() const { return m_editor; }

protected:
    void rebuildLayout() override;
    int computeContentHeight() override;
    void paintContent(QPainter &painter, const QRect &dirty) override;
    PlannerEntry *entryAt(QPoint pos) override;
    void shownRangeChanged() override;
    bool usesScrollBarAlways() const override { return true; }
    void entriesVanished() override;

    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TimedItem
    {
        PlannerEntry *entry = nullptr;
        double startMinute = 0;
        double endMinute = 0;
        planner::ColumnPlace place;
    };
    struct BarItem
    {
        PlannerEntry *entry = nullptr;
        int firstColumn = 0;
        int lastColumn = 0;
        int lane = 0;
    };
    struct Geometry
    {
        int axisWidth = 0;
        int headerHeight = 0;
        int laneHeight = 0;
        int gridTop = 0;
        int slotHeight = 0;
        double columnWidth = 0;
        int left = 0;
    };
    enum class DragMode { None, SelectRange, PendingMove, PendingResize, Move, Resize };

    // The measures as of the last layout pass, and working them out anew.
    const Geometry &geometry() const { return m_geometry; }
    Geometry computeGeometry() const;
    void refreshGeometry() override { m_geometry = computeGeometry(); }
    int slotsPerDay() const { return 1440 / timeScale(); }
    double yOfMinute(double minute) const;
    double minuteAtY(int y) const;
    // -1 left of the columns; clamped to the last column on the right.
    int columnAtX(int x) const;
    QRectF timedRect(const TimedItem &item, int column) const;
    QRectF barRect(const BarItem &item) const;
    QRectF previewRect() const;
    bool inAllDayRow(QPoint pos) const;
    bool onResizeHandle(PlannerEntry *entry, QPoint pos);
    OrgDateTime slotAt(QPoint pos) const;
    void moveSelectionTo(OrgDateTime slot, bool extend);
    void updateDragPreview(QPoint pos);
    void finishDrag();
    void commitEdit();
    void cancelEdit();

    QDate m_first;
    std::vector<std::vector<TimedItem>> m_timed; // per day column
    std::vector<BarItem> m_bars;
    int m_lanes = 0;
    planner::DayIndex m_index;
    Geometry m_geometry;

    bool m_hasSelection = false;
    OrgDateTime m_anchor = 0; // slot starts
    OrgDateTime m_current = 0;

    DragMode m_drag = DragMode::None;
    PlannerEntry *m_dragEntry = nullptr;
    QPoint m_pressPos;
    bool m_dragInAllDayRow = false;
    OrgDateTime m_newStart = 0;
    OrgDateTime m_newEnd = 0;

    bool m_scrolledOnce = false;
    QLineEdit *m_editor = nullptr;
    PlannerEntry *m_editEntry = nullptr;
    PlannerEntry *m_editCandidate = nullptr;
    QTimer m_slowClickTimer;
};

} // namespace ov
