#pragma once

#include <QDialog>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ov {

class TPlanner;
struct TPlannerItemYearly;

// The list of yearly events with new, edit and delete. Opening it moves
// every event's date into the current year.
class TdlgPlannerYearly : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgPlannerYearly)

public:
    explicit TdlgPlannerYearly(TPlanner &planner, QWidget *parent = nullptr);
    ~TdlgPlannerYearly() override;

    // Whether an event was added, changed or deleted.
    bool changed() const { return m_changed; }

    void newEvent();
    void editEvent();
    void deleteEvent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTexts();
    void fill(const TPlannerItemYearly *current = nullptr);
    void fillRow(QTreeWidgetItem *row, const TPlannerItemYearly &event) const;
    TPlannerItemYearly *selectedEvent() const;
    void updateButtons();

    TPlanner &m_planner;
    bool m_changed = false;
    QToolButton *m_new = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_delete = nullptr;
    QToolButton *m_close = nullptr;
    QTreeWidget *m_tree = nullptr;
};

} // namespace ov
