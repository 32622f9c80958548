#pragma once

#include "ui/module/MainModule.h"

namespace ov {

// The Calendar module's pages. The day, week, month and year views and the
// small calendar move in with the calendar module; until then the pages show
// the module's name.
class CalendarModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarModule)

public:
    explicit CalendarModule(QObject *parent = nullptr);
    ~CalendarModule() override;

    Module module() const override { return Module::Calendar; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void enter() override;
    void applyTexts() override;
    // The tab keys step through the calendar's view pages.
    bool cyclesPages() const override { return true; }

    // Whether the calendar shows its table view; switching to the calendar
    // from the table view leaves old appointments alone. No view is shown
    // before the calendar views exist.
    bool showsTableView() const { return false; }

private:
    QWidget *m_right = nullptr;
    QLabel *m_leftHeading = nullptr;
    QLabel *m_rightHeading = nullptr;
};

} // namespace ov
