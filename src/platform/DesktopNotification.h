#pragma once

#include <QString>
#include <functional>

// Desktop notifications through the freedesktop notification service on the
// session bus. Where no such service runs nothing is sent and the caller's
// own window is all the user sees.
namespace ov::platform {

// Receives every notification instead of the bus; tests install one. It
// returns whether the notification was taken.
using NotificationHandler = std::function<bool(const QString &summary, const QString &body)>;
// Installs a handler; an empty one restores the bus. Returns the previous one.
NotificationHandler SetNotificationHandler(NotificationHandler handler);

// Whether the session bus has a notification service now.
bool DesktopNotificationsAvailable();

// Sends a notification without waiting for the answer; false when no
// service is there to take it. The body is sent as plain text: the service
// may read markup, so '&', '<' and '>' are escaped.
bool ShowDesktopNotification(const QString &summary, const QString &body);

} // namespace ov::platform
