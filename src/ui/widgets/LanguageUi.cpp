/*
 * Sets accelerator letters on menu texts and applies the interface font to a window and its
 * controls. Accelerators are assigned per list: the top level first, then each submenu one level
 * down. The font pass sets the window's font first and measures the minimum label height from it,
 * then visits every descendant widget.
 */
#include "ui/widgets/LanguageUi.h"

#include "utilities/translation/Translation.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>

namespace ov {

namespace {

bool takesAccelerator(const QAction *action)
{
    return !action->isSeparator() && !qobject_cast<const QWidgetAction *>(action)
        && !action->text().isEmpty();
}

void assignToList(const QList<QAction *> &actions)
{
    // One string serves every action of this list, and each call of assignToList starts with an
    // empty one.
    QString used;
    for (QAction *action : actions) {
        if (takesAccelerator(action))
            action->setText(AssignAccelerator(action->text(), used));
    }
}

void assignToLevels(const QList<QAction *> &topLevel)
{
    assignToList(topLevel);
    for (const QAction *action : topLevel) {
        if (QMenu *submenu = action->menu())
            assignToList(submenu->actions());
    }
}

bool isCourier(const QFont &font)
{
    return font.family().contains(QLatin1String("courier"), Qt::CaseInsensitive);
}

QFont withInterfaceFont(QFont font, const InterfaceFont &interfaceFont)
{
    font.setFamily(interfaceFont.name);
    // A size of zero or less keeps the font's own point size.
    if (interfaceFont.size > 0)
        font.setPointSize(interfaceFont.size);
    return font;
}

// The controls that always take the interface font, even a courier one.
bool alwaysTakesFont(const QWidget *w)
{
    return qobject_cast<const QTabWidget *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QToolBar *>(w);
}

int minimumLabelHeight(const QFont &font)
{
    // Never below 13 pixels, even for a font whose "Wg" is shorter.
    return qMax(13, QFontMetrics(font).boundingRect(QStringLiteral("Wg")).height());
}

} // namespace

void AssignAccelerators(QMenuBar *menuBar)
{
    if (menuBar)
        assignToLevels(menuBar->actions());
}

void AssignAccelerators(QMenu *menu)
{
    if (menu)
        assignToLevels(menu->actions());
}

void ApplyInterfaceFont(QWidget *window, const InterfaceFont &font)
{
    // An empty font name leaves the window unchanged.
    if (!window || font.name.isEmpty())
        return;
    window->setFont(withInterfaceFont(window->font(), font));
    // Measured after the window took the new font, so labels are sized for the interface font.
    const int labelHeight = minimumLabelHeight(window->font());

    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // A control without a font of its own already inherits the window's.
        if (child->testAttribute(Qt::WA_SetFont) && (alwaysTakesFont(child) || !isCourier(child->font())))
            child->setFont(withInterfaceFont(child->font(), font));
        // Labels get the minimum height whether or not they set a font of their own.
        if (auto *label = qobject_cast<QLabel *>(child);
            label && !isCourier(label->font()) && label->minimumHeight() < labelHeight)
            label->setMinimumHeight(labelHeight);
    }
}

void ApplyInterfaceFont(QWidget *window)
{
    ApplyInterfaceFont(window, DefaultInterfaceFont());
}

} // namespace ov
