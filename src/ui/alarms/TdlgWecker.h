#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace ov {

class TAlarmList;
class TAlarmItem;

// The alarm list: one row per alarm in store order, with new, edit, delete
// and close. Deleting asks nothing. Closing saves the alarm store and keeps
// the dialog's size and column widths in the layout file (section "Alarm").
class TdlgWecker : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgWecker)

public:
    using NowFunction = std::function<QDateTime()>;
    TdlgWecker(TAlarmList &list, const QString &layoutFile, QWidget *parent = nullptr);
    ~TdlgWecker() override;

    // The clock the alarm dialog counts its minutes from (tests set one).
    void setNow(NowFunction now) { m_now = std::move(now); }

    QTreeWidget *list() const { return m_tree; }
    void done(int result) override;

    // The alarm dialog on a new alarm or the selected one.
    void newAlarm();
    void editAlarm();
    void deleteAlarm();

private:
    void fill();
    void fillRow(QTreeWidgetItem *row, const TAlarmItem &alarm) const;
    void applyTexts();
    void updateButtons();
    TAlarmItem *selectedAlarm() const;

    TAlarmList &m_list;
    QString m_layoutFile;
    NowFunction m_now;
    QTreeWidget *m_tree = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_delete = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace ov
