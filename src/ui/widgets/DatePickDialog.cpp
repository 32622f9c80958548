/*
 * A calendar dialog, plus a static pick() that shows it modally and returns the date on OK. While
 * a picker is installed with setPicker, it takes the dialog's place; it is held in a
 * function-local static shared by the whole program.
 */
#include "ui/widgets/DatePickDialog.h"

#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ov {

namespace {

DatePickDialog::Picker &installedPicker()
{
    static DatePickDialog::Picker picker;
    return picker;
}

} // namespace

DatePickDialog::DatePickDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DatePickDialog"));
    ApplyInterfaceFont(this);
    setWindowTitle(QStringLiteral("Ostravelina"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calDate"));
    m_calendar->setGridVisible(true);
    // Activating a day, by double-click or Enter, accepts the dialog just as OK does.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addLayout(OkCancelRow(this));
    // The dialog keeps the size its calendar and buttons need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

DatePickDialog::~DatePickDialog() = default;

void DatePickDialog::setDate(const QDate &date)
{
    m_calendar->setSelectedDate(date);
}

QDate DatePickDialog::date() const
{
    return m_calendar->selectedDate();
}

std::optional<QDate> DatePickDialog::pick(QWidget *parent, const QDate &initial)
{
    if (const Picker &picker = installedPicker())
        return picker(parent, initial);
    DatePickDialog dialog(parent);
    dialog.setDate(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

DatePickDialog::Picker DatePickDialog::setPicker(Picker picker)
{
    // The installed picker is moved out before the new one is stored, so the caller gets it back
    // to restore later.
    Picker previous = std::move(installedPicker());
    installedPicker() = std::move(picker);
    return previous;
}

} // namespace ov
