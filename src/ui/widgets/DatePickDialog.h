#pragma once

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QCalendarWidget;

namespace ov {

// The date dialog of "insert a chosen date": a month calendar (`calDate`)
// with OK (`pbOK`, 1003, default) and Cancel (`pbCancel`, 1004).
class DatePickDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePickDialog)

public:
    explicit DatePickDialog(QWidget *parent = nullptr);
    ~DatePickDialog() override;

    void setDate(const QDate &date);
    QDate date() const;

    // Shows a fresh dialog on `initial`; the chosen date on OK. Goes through
    // the installed picker when there is one (tests).
    static std::optional<QDate> pick(QWidget *parent, const QDate &initial);

    using Picker = std::function<std::optional<QDate>(QWidget *parent, const QDate &initial)>;
    // An empty picker restores the dialog. Returns the previous picker.
    static Picker setPicker(Picker picker);

private:
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace ov
