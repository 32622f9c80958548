/*
 * Routes each notification to an installed handler when one is set, and otherwise to the Notify
 * method of the freedesktop notification service on the session bus. The handler sits in a
 * function-local static, so it is built on first use, and both the availability check and the send
 * test it before touching the bus.
 */
#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace ov::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

NotificationHandler &handler()
{
    static NotificationHandler h;
    return h;
}

} // namespace

NotificationHandler SetNotificationHandler(NotificationHandler h)
{
    // std::exchange stores the new handler and returns the old one, so a caller can put it back
    // later.
    return std::exchange(handler(), std::move(h));
}

bool DesktopNotificationsAvailable()
{
    if (handler())
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

bool ShowDesktopNotification(const QString &summary, const QString &body)
{
    // An installed handler takes the place of the bus completely, and its answer is returned
    // unchanged.
    if (handler())
        return handler()(summary, body);
    if (!DesktopNotificationsAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    call << QStringLiteral("Ostravelina") << 0u << QStringLiteral("appointment-soon") << summary
         << body.toHtmlEscaped() << QStringList() << QVariantMap() << -1;
    return QDBusConnection::sessionBus().send(call);
}

} // namespace ov::platform
