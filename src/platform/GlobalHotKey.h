#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QObject>

struct xcb_connection_t;

namespace ov::platform {

// The 16-bit shortcut code of the setting "HotKey": the Windows virtual-key
// code in the low byte; 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt. 0 = none.
inline constexpr int kHotKeyShift = 0x2000;
inline constexpr int kHotKeyCtrl = 0x4000;
inline constexpr int kHotKeyAlt = 0x8000;

// The key combination of a shortcut code; an empty combination (Qt::Key(0))
// for 0 and for virtual keys this program does not know.
QKeyCombination HotKeyToKeyCombination(int code);
// The shortcut code of a key combination; 0 when it has no virtual key
// (or uses a modifier the code cannot hold, such as Meta).
int KeyCombinationToHotKey(QKeyCombination combination);
// The X keysym of a virtual-key code, 0 when there is none.
quint32 VirtualKeyToKeysym(int virtualKey);
// The X modifier mask (Shift 1, Control 4, Mod1 = Alt 8) of a code.
quint16 HotKeyX11Modifiers(int code);

// One system-wide key combination that reports every press with
// activated(), even while another program has the focus.
//
// On X11 it grabs the key on the root window through the application's xcb
// connection (also with Caps Lock and Num Lock on); elsewhere (offscreen,
// Wayland) it is unavailable and only remembers its key. A combination that
// another program holds stays unregistered; nothing is reported.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalHotKey)

public:
    // Uses the application's X11 connection when the platform is xcb.
    explicit GlobalHotKey(QObject *parent = nullptr);
    // Uses the given connection and root window; the caller keeps the
    // connection open for the object's lifetime and feeds its events to
    // nativeEventFilter() (tests, a second display).
    GlobalHotKey(xcb_connection_t *connection, quint32 rootWindow, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    bool isAvailable() const { return m_connection != nullptr; }

    int key() const { return m_key; }
    // A new key replaces the old registration (registered again when
    // enabled); the same key again changes nothing.
    void setKey(int code);
    bool isEnabled() const { return m_enabled; }
    // Off while the options dialog is open, so the combination typed into
    // its hot-key field does not restore the window.
    void setEnabled(bool enabled);
    bool isRegistered() const { return m_registered; }
    // The X key code the key is grabbed with (0 when not registered).
    quint8 keycode() const { return m_keycode; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void activated();

private:
    void registerKey();
    void unregisterKey();
    quint16 numLockMask();

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    bool m_ownFilter = false;
    int m_key = 0;
    bool m_enabled = true;
    bool m_registered = false;
    quint8 m_keycode = 0;
    quint16 m_modifiers = 0;
    QList<quint16> m_grabbedModifiers;
};

} // namespace ov::platform
