/*
 * Wraps a QSystemTrayIcon that it creates as its own child, so the Qt parent owns it and it is
 * deleted along with this object. Visibility, the menu and the tooltip are passed straight to it,
 * and its clicks become the activated signal.
 */
#include "ui/shell/TrayIcon.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace ov {

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : TrayIcon(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    // Falls back to a standard style icon so the tray entry has an image even when the application
    // sets no window icon.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    m_icon->setIcon(icon);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The right button opens the menu; every other click restores.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit activated();
    });
}

SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::setVisible(bool visible)
{
    // Only showing checks for a tray; hiding is always passed on, so an icon can still be taken
    // down.
    if (visible && !isAvailable())
        return;
    m_icon->setVisible(visible);
}

bool SystemTrayIcon::isVisible() const
{
    return m_icon->isVisible();
}

void SystemTrayIcon::setContextMenu(QMenu *menu)
{
    m_icon->setContextMenu(menu);
}

void SystemTrayIcon::setToolTip(const QString &text)
{
    m_icon->setToolTip(text);
}

} // namespace ov
