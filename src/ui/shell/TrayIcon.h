#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace ov {

// The main window's notification-area icon. Where the desktop has no system
// tray, the icon can never become visible, so hiding the window in the tray
// is not possible and the window stays where it is. Tests replace this with
// an icon whose availability they choose.
class TrayIcon : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)

public:
    explicit TrayIcon(QObject *parent = nullptr)
        : QObject(parent)
    { }
    ~TrayIcon() override = default;

    virtual bool isAvailable() const = 0;
    // Showing does nothing where no tray is available.
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setContextMenu(QMenu *menu) = 0;
    virtual void setToolTip(const QString &text) = 0;

signals:
    // The icon was clicked (or double-clicked).
    void activated();
};

// The desktop's system tray through QSystemTrayIcon.
class SystemTrayIcon : public TrayIcon
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemTrayIcon)

public:
    explicit SystemTrayIcon(QObject *parent = nullptr);
    ~SystemTrayIcon() override;

    bool isAvailable() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setContextMenu(QMenu *menu) override;
    void setToolTip(const QString &text) override;

private:
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace ov
