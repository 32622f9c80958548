#pragma once

#include "organiser/reminders/ReminderClock.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ov {

// The reminder window: a top-level window without owner that stays above
// all windows and collects the reminders of every tick until the user
// confirms it, snoozing all its rows at once (or dismissing them with 0).
class TdlgReminder : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgReminder)

public:
    // The columns of ngReminder; the last two are hidden.
    enum Column { ColImage, ColDate, ColTime, ColText, ColType, ColSortDate, ColumnCount };

    // Opens the editor of a row's source and returns the row's new text
    // (empty: keep it). Tests replace the real dialogs.
    using Editor = std::function<QString(const ReminderRow &row, QWidget *parent)>;

    explicit TdlgReminder(ReminderClock &clock, QWidget *parent = nullptr);
    ~TdlgReminder() override;

    // Adds rows (their date texts are set now), sorts all by date and time
    // and selects the first.
    void addRows(std::vector<ReminderRow> rows);
    const std::vector<ReminderRow> &rows() const { return m_rows; }

    // Snooze unit minutes, value "DefaultRemindAgainIn"; shows the window
    // without taking the focus from where the user types, above the others,
    // and puts the cursor on the snooze value.
    void MyShow();

    // OK: snoozes every row by the chosen value and unit (0 dismisses),
    // empties the grid and hides. Returns whether a store was changed.
    bool confirm();

    // Opens the editor of the row (not for alarms and yearly events);
    // false when nothing was opened.
    bool editRow(int row);
    void setEditor(Editor editor) { m_editor = std::move(editor); }

    QTableWidget *grid() const { return m_grid; }
    QSpinBox *snoozeValue() const { return m_value; }
    QComboBox *snoozeUnit() const { return m_unit; }
    QAction *editAction() const { return m_edit; }

    void applyTexts();

signals:
    // Snoozing changed the stores (these rows' sources): save them all.
    void storesChanged(const std::vector<ov::ReminderRow> &rows);
    // A row's source was edited through the window.
    void sourceEdited(const ov::ReminderRow &row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillGrid();
    void updateEditAction();

    ReminderClock &m_clock;
    std::vector<ReminderRow> m_rows;
    Editor m_editor;
    QTableWidget *m_grid = nullptr;
    QSpinBox *m_value = nullptr;
    QComboBox *m_unit = nullptr;
    QPushButton *m_ok = nullptr;
    QAction *m_edit = nullptr;
    QGroupBox *m_snoozeGroup = nullptr;
    bool m_placed = false; // centred on the screen when first shown
};

// The real editors: the to-do, appointment and contact dialogs.
QString EditReminderSource(const ReminderRow &row, const ReminderStores &stores, QWidget *parent);

} // namespace ov
