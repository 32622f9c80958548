#pragma once

#include "ui/calendar/views/PlannerLayout.h"
#include "ui/calendar/views/PlannerViewBase.h"

#include <vector>

namespace ov {

// The month view (six weeks of seven days from the week start) and the year
// view (one row of day cells per month, the days under their weekday
// columns). Entries are bars in lanes; an entry over several days is one bar
// per row it crosses. With auto-size the view grows taller in fixed steps
// while a day's bars do not fit; without it, day cells holding entries carry
// a small red mark.
class DayGridView final : public PlannerViewBase
{
    Q_OBJECT

public:
    explicit DayGridView(PlannerViewKind kind, QWidget *parent = nullptr);
    ~DayGridView() override;

    QDate firstShownDay() const override;
    QDate lastShownDay() const override;

    PlannerSelection selectedRange() const override;
    OrgDateTime selectedTime() const override;
    void setSelectedTime(OrgDateTime time) override;

    // How much taller the view grows at a time with auto-size on.
    int growStep() const { return kind() == PlannerViewKind::Year ? 240 : 120; }
    // The cell of a day and the red mark in it (widget coordinates); empty
    // when the day is not shown.
    QRect dayRect(QDate day);
    QRect markRect(QDate day);
    QRect entryRect(const PlannerEntry *entry);
    // How many bars fit in a day cell at the current height.
    int laneCapacity();
    // The lanes the fullest day needs.
    int lanesNeeded() const { return m_lanesNeeded; }

protected:
    void rebuildLayout() override;
    int computeContentHeight() override;
    void paintContent(QPainter &painter, const QRect &dirty) override;
    PlannerEntry *entryAt(QPoint pos) override;
    void shownRangeChanged() override;
    void entriesVanished() override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Piece
    {
        PlannerEntry *entry = nullptr;
        int firstColumn = 0;
        int lastColumn = 0;
        int lane = 0;
    };
    struct Geometry
    {
        int headerHeight = 0;
        int leftWidth = 0;
        double columnWidth = 0;
        double rowHeight = 0;
        int dayNumberHeight = 0;
        int laneHeight = 0;
        int left = 0;
    };
    enum class DragMode { None, SelectDays, PendingMove, Move };

    bool isYear() const { return kind() == PlannerViewKind::Year; }
    int columnCount() const { return isYear() ? 37 : 7; }
    // The measures as of the last layout pass, and working them out anew.
    const Geometry &geometry() const { return m_geometry; }
    Geometry computeGeometry() const;
    void refreshGeometry() override { m_geometry = computeGeometry(); }
    int capacity(const Geometry &g) const;
    double rowTop(int row) const;
    QRectF cellRect(int row, int column) const;
    QRectF pieceRect(const Piece &piece, int row) const;
    static QRect MarkIn(const QRect &cell);
    // The day under the point; invalid off the cells.
    QDate dayAt(QPoint pos) const;
    bool isSelectedDay(QDate day) const;
    void moveSelectionTo(QDate day, bool extend);

    QList<planner::DayRow> m_rows;
    std::vector<std::vector<Piece>> m_pieces; // per row
    planner::DayIndex m_index;
    Geometry m_geometry;
    int m_lanesNeeded = 0;

    bool m_hasSelection = false;
    QDate m_anchor;
    QDate m_current;

    DragMode m_drag = DragMode::None;
    PlannerEntry *m_dragEntry = nullptr;
    QPoint m_pressPos;
    QDate m_pressDay;
    QDate m_dropDay;
};

} // namespace ov
