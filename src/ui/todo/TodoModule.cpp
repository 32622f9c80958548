#include "ui/todo/TodoModule.h"

#include "utilities/translation/Translation.h"

#include <QLabel>
#include <QWidget>

namespace ov {

TodoModule::TodoModule(QObject *parent)
    : MainModule(parent)
{ }

TodoModule::~TodoModule() = default;

void TodoModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_right = rightPage;
    m_leftHeading = addHeading(leftPage, QStringLiteral("lblTodoLeft"));
    m_rightHeading = addHeading(rightPage, QStringLiteral("lblTodoRight"));
    applyTexts();
}

void TodoModule::enter()
{
    // The grid takes the focus once it exists; the page holds it meanwhile.
    if (m_right)
        m_right->setFocus();
}

void TodoModule::applyTexts()
{
    if (m_leftHeading)
        m_leftHeading->setText(GetText(2405));
    if (m_rightHeading)
        m_rightHeading->setText(GetText(2405));
}

} // namespace ov
