#include "ui/contacts/ContactsModule.h"

#include "utilities/translation/Translation.h"

#include <QLabel>
#include <QWidget>

namespace ov {

ContactsModule::ContactsModule(QObject *parent)
    : MainModule(parent)
{ }

ContactsModule::~ContactsModule() = default;

void ContactsModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_right = rightPage;
    m_leftHeading = addHeading(leftPage, QStringLiteral("lblAdrLeft"));
    m_rightHeading = addHeading(rightPage, QStringLiteral("lblAdrRight"));
    applyTexts();
}

void ContactsModule::enter()
{
    // The contact search field takes the focus once it exists; the page holds it meanwhile.
    if (m_right)
        m_right->setFocus();
}

void ContactsModule::applyTexts()
{
    if (m_leftHeading)
        m_leftHeading->setText(GetText(2407));
    if (m_rightHeading)
        m_rightHeading->setText(GetText(2407));
}

} // namespace ov
