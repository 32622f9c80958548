#include "ui/calendar/CalendarModule.h"

#include "utilities/translation/Translation.h"

#include <QLabel>
#include <QWidget>

namespace ov {

CalendarModule::CalendarModule(QObject *parent)
    : MainModule(parent)
{ }

CalendarModule::~CalendarModule() = default;

void CalendarModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_right = rightPage;
    m_leftHeading = addHeading(leftPage, QStringLiteral("lblCalendarLeft"));
    m_rightHeading = addHeading(rightPage, QStringLiteral("lblCalendarRight"));
    applyTexts();
}

void CalendarModule::enter()
{
    // The calendar views take the focus once they exist; the page holds it meanwhile.
    if (m_right)
        m_right->setFocus();
}

void CalendarModule::applyTexts()
{
    if (m_leftHeading)
        m_leftHeading->setText(GetText(2406));
    if (m_rightHeading)
        m_rightHeading->setText(GetText(2406));
}

} // namespace ov
