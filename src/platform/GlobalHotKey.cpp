/*
 * Converts between the 16-bit shortcut code, Qt key combinations, X keysyms and X modifier masks,
 * and grabs such a combination on the X root window. The code's low byte is looked up first in the
 * contiguous digit, letter, keypad-digit and function-key ranges and then in kKeys, while its high
 * bits become Shift, Ctrl and Alt. GlobalHotKey finds the key code that yields the keysym and
 * grabs it once for each Caps Lock and Num Lock variant. If the plain grab fails, it releases
 * whatever it grabbed. Its native event filter registers again after keyboard mapping changes and
 * emits activated() for matching presses without consuming them.
 */
#include "platform/GlobalHotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace ov::platform {

namespace {

// Virtual keys that are not one of the ranges handled in code.
struct KeyEntry
{
    int virtualKey;
    Qt::Key key;
    // Tells apart keypad keys that share their Qt::Key with a main-block key. For example,
    // Qt::Key_Minus appears at 0x6D with keypad set and at 0xBD without it.
    bool keypad;
    quint32 keysym;
};

// clang-format off
const KeyEntry kKeys[] = {
    { 0x08, Qt::Key_Backspace, false, XK_BackSpace },
    { 0x09, Qt::Key_Tab, false, XK_Tab },
    { 0x0C, Qt::Key_Clear, false, XK_Clear },
    { 0x0D, Qt::Key_Return, false, XK_Return },
    { 0x13, Qt::Key_Pause, false, XK_Pause },
    { 0x1B, Qt::Key_Escape, false, XK_Escape },
    { 0x20, Qt::Key_Space, false, XK_space },
    { 0x21, Qt::Key_PageUp, false, XK_Prior },
    { 0x22, Qt::Key_PageDown, false, XK_Next },
    { 0x23, Qt::Key_End, false, XK_End },
    { 0x24, Qt::Key_Home, false, XK_Home },
    { 0x25, Qt::Key_Left, false, XK_Left },
    { 0x26, Qt::Key_Up, false, XK_Up },
    { 0x27, Qt::Key_Right, false, XK_Right },
    { 0x28, Qt::Key_Down, false, XK_Down },
    { 0x2C, Qt::Key_Print, false, XK_Print },
    { 0x2D, Qt::Key_Insert, false, XK_Insert },
    { 0x2E, Qt::Key_Delete, false, XK_Delete },
    { 0x2F, Qt::Key_Help, false, XK_Help },
    { 0x6A, Qt::Key_Asterisk, true, XK_KP_Multiply },
    { 0x6B, Qt::Key_Plus, true, XK_KP_Add },
    { 0x6D, Qt::Key_Minus, true, XK_KP_Subtract },
    { 0x6E, Qt::Key_Period, true, XK_KP_Decimal },
    { 0x6F, Qt::Key_Slash, true, XK_KP_Divide },
    { 0x91, Qt::Key_ScrollLock, false, XK_Scroll_Lock },
    // The punctuation keys as they lie on a US keyboard.
    { 0xBA, Qt::Key_Semicolon, false, XK_semicolon },
    { 0xBB, Qt::Key_Equal, false, XK_equal },
    { 0xBC, Qt::Key_Comma, false, XK_comma },
    { 0xBD, Qt::Key_Minus, false, XK_minus },
    { 0xBE, Qt::Key_Period, false, XK_period },
    { 0xBF, Qt::Key_Slash, false, XK_slash },
    { 0xC0, Qt::Key_QuoteLeft, false, XK_grave },
    { 0xDB, Qt::Key_BracketLeft, false, XK_bracketleft },
    { 0xDC, Qt::Key_Backslash, false, XK_backslash },
    { 0xDD, Qt::Key_BracketRight, false, XK_bracketright },
    { 0xDE, Qt::Key_Apostrophe, false, XK_apostrophe },
};
// clang-format on

struct KeyOfCode
{
    // Qt::Key(0) with keysym 0 is the answer for an unknown virtual key.
    Qt::Key key = Qt::Key(0);
    bool keypad = false;
    quint32 keysym = 0;
};

// Ranges are checked before the table. For example, 0x43 lies in 0x41–0x5A, giving Qt::Key_A + 2
// (Key_C) and keysym XK_a + 2, the lowercase keysym.
KeyOfCode keyOfVirtualKey(int vk)
{
    if (vk >= 0x30 && vk <= 0x39)
        return { Qt::Key(Qt::Key_0 + (vk - 0x30)), false, quint32(XK_0 + (vk - 0x30)) };
    if (vk >= 0x41 && vk <= 0x5A)
        return { Qt::Key(Qt::Key_A + (vk - 0x41)), false, quint32(XK_a + (vk - 0x41)) };
    // Gives the same Qt digit keys as 0x30–0x39, but flagged as keypad and with keypad keysyms.
    if (vk >= 0x60 && vk <= 0x69)
        return { Qt::Key(Qt::Key_0 + (vk - 0x60)), true, quint32(XK_KP_0 + (vk - 0x60)) };
    // 0x70–0x87 is 24 codes, F1 through F24.
    if (vk >= 0x70 && vk <= 0x87)
        return { Qt::Key(Qt::Key_F1 + (vk - 0x70)), false, quint32(XK_F1 + (vk - 0x70)) };
    for (const KeyEntry &e : kKeys) {
        if (e.virtualKey == vk)
            return { e.key, e.keypad, e.keysym };
    }
    return {};
}

// Inverse of keyOfVirtualKey; 0 means no code, which KeyCombinationToHotKey passes on as no
// shortcut.
int virtualKeyOf(Qt::Key key, bool keypad)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? 0x60 : 0x30) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    // Enter shares 0x0D with Return, so converting back yields Key_Return.
    if (key == Qt::Key_Enter)
        return 0x0D;
    // Key and keypad flag must both match here, so Minus with the keypad flag gives 0x6D and
    // without it 0xBD.
    for (const KeyEntry &e : kKeys) {
        if (e.key == key && e.keypad == keypad)
            return e.virtualKey;
    }
    // A key of the keypad that has no keypad code of its own (Home, arrows).
    if (keypad) {
        // Converting back then gives a key without the keypad flag, since these table entries have
        // keypad false.
        for (const KeyEntry &e : kKeys) {
            if (e.key == key && !e.keypad)
                return e.virtualKey;
        }
    }
    return 0;
}

// xcb replies are malloc-allocated and are released with free. XcbReply frees them on every return
// path.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<class T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The key code that produces the keysym in the current keyboard mapping,
// preferring the unshifted column; 0 when no key does.
xcb_keycode_t keycodeOfKeysym(xcb_connection_t *c, quint32 keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count)), nullptr));
    if (!reply || reply->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKey = reply->keysyms_per_keycode;
    // Number of key codes in the reply; each has perKey keysyms in a row.
    const int keys = xcb_get_keyboard_mapping_keysyms_length(reply.get()) / perKey;
    // Column-outer order: a key holding the keysym in an earlier column wins over one holding it
    // only in a later column.
    for (int column = 0; column < perKey; ++column) {
        for (int k = 0; k < keys; ++k) {
            if (syms[k * perKey + column] == keysym)
                return xcb_keycode_t(first + k);
        }
    }
    return 0;
}

// Releases grabs and waits until the server has done so, so that another
// program can take the combination at once.
void ungrabAll(xcb_connection_t *c, xcb_window_t root, xcb_keycode_t keycode, const QList<quint16> &modifiers)
{
    for (quint16 m : modifiers)
        xcb_ungrab_key(c, keycode, root, m);
    // Get-input-focus needs a reply, and the server answers requests in order. Waiting for it
    // therefore means the ungrabs sent before it are done.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Lock and Num Lock are left out so they never spoil a match. Mod4 is kept, so a press with Mod4
// held never equals m_modifiers.
constexpr quint16 kRelevantModifiers
    = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

} // namespace

QKeyCombination HotKeyToKeyCombination(int code)
{
    // Only the low byte names the key; for example, 0x4043 gives vk 0x43, Key_C, plus Ctrl.
    const KeyOfCode k = keyOfVirtualKey(code & 0xFF);
    if (code == 0 || k.key == Qt::Key(0))
        return QKeyCombination(Qt::Key(0));
    Qt::KeyboardModifiers mods;
    if (code & kHotKeyShift)
        mods |= Qt::ShiftModifier;
    if (code & kHotKeyCtrl)
        mods |= Qt::ControlModifier;
    if (code & kHotKeyAlt)
        mods |= Qt::AltModifier;
    // The keypad modifier lets KeyCombinationToHotKey return the keypad code again.
    if (k.keypad)
        mods |= Qt::KeypadModifier;
    return QKeyCombination(mods, k.key);
}

int KeyCombinationToHotKey(QKeyCombination combination)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // The code has no bit for these modifiers, so such combinations get no code.
    if (mods & (Qt::MetaModifier | Qt::GroupSwitchModifier))
        return 0;
    // For example, Ctrl+Shift+F5 gives vk 0x74, and the code becomes 0x74 | 0x2000 | 0x4000 =
    // 0x6074.
    const int vk = virtualKeyOf(combination.key(), mods & Qt::KeypadModifier);
    if (vk == 0)
        return 0;
    int code = vk;
    if (mods & Qt::ShiftModifier)
        code |= kHotKeyShift;
    if (mods & Qt::ControlModifier)
        code |= kHotKeyCtrl;
    if (mods & Qt::AltModifier)
        code |= kHotKeyAlt;
    return code;
}

quint32 VirtualKeyToKeysym(int virtualKey)
{
    return keyOfVirtualKey(virtualKey & 0xFF).keysym;
}

quint16 HotKeyX11Modifiers(int code)
{
    quint16 mods = 0;
    if (code & kHotKeyShift)
        mods |= XCB_MOD_MASK_SHIFT;
    if (code & kHotKeyCtrl)
        mods |= XCB_MOD_MASK_CONTROL;
    if (code & kHotKeyAlt)
        mods |= XCB_MOD_MASK_1;
    return mods;
}

// Off X11, or without a screen, m_connection stays null, isAvailable() is false and registerKey()
// does nothing.
GlobalHotKey::GlobalHotKey(QObject *parent)
    : QObject(parent)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
    if (!screens.rem)
        return;
    m_connection = x11->connection();
    m_root = screens.data->root;
    // Only this constructor installs the filter; m_ownFilter tells the destructor to remove it.
    app->installNativeEventFilter(this);
    m_ownFilter = true;
}

GlobalHotKey::GlobalHotKey(xcb_connection_t *connection, quint32 rootWindow, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_root(rootWindow)
{ }

GlobalHotKey::~GlobalHotKey()
{
    // The grabs are released before the filter goes.
    unregisterKey();
    if (m_ownFilter) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
}

void GlobalHotKey::setKey(int code)
{
    // Bits above 16 are dropped, so codes that differ only there count as the same key.
    code &= 0xFFFF;
    if (code == m_key)
        return;
    m_key = code;
    // Unregistering first is needed because registerKey() returns at once while m_registered is
    // set.
    unregisterKey();
    if (m_enabled)
        registerKey();
}

void GlobalHotKey::setEnabled(bool enabled)
{
    // Enabling an already registered key changes nothing, because of registerKey()'s guard.
    m_enabled = enabled;
    if (enabled)
        registerKey();
    else
        unregisterKey();
}

// Searches the eight modifier rows for the Num Lock key code and returns that row's bit. For
// example, a match in row 4 gives 1 << 4 = 0x10; no match gives 0.
quint16 GlobalHotKey::numLockMask()
{
    const xcb_keycode_t numLock = keycodeOfKeysym(m_connection, XK_Num_Lock);
    if (!numLock)
        return 0;
    const XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!reply)
        return 0;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (codes[modifier * perModifier + i] == numLock)
                return quint16(1u << modifier);
        }
    }
    return 0;
}

void GlobalHotKey::registerKey()
{
    if (!m_connection || m_key == 0 || m_registered)
        return;
    const quint32 keysym = VirtualKeyToKeysym(m_key);
    const xcb_keycode_t keycode = keysym ? keycodeOfKeysym(m_connection, keysym) : 0;
    if (!keycode)
        return;
    const quint16 modifiers = HotKeyX11Modifiers(m_key);
    const quint16 numLock = numLockMask();
    // The combination must work whatever Caps Lock and Num Lock stand at.
    QList<quint16> variants { modifiers, quint16(modifiers | XCB_MOD_MASK_LOCK) };
    // The Num Lock variants are added only when its bit is not already part of the mask, so there
    // are two or four variants.
    if (numLock && !(numLock & (modifiers | XCB_MOD_MASK_LOCK)))
        variants << quint16(modifiers | numLock) << quint16(modifiers | numLock | XCB_MOD_MASK_LOCK);

    QList<quint16> grabbed;
    for (quint16 variant : std::as_const(variants)) {
        // Not owner_events: the press reaches the root window even while one
        // of this program's own windows has the focus.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 0, m_root, variant, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            // The plain combination is grabbed first, and only its failure ends the attempt;
            // failed lock variants are skipped.
            if (variant == modifiers)
                break; // another program holds the combination
            continue;
        }
        grabbed << variant;
    }
    // Without the plain grab the registration fails, and any grab made is released.
    if (grabbed.isEmpty() || grabbed.first() != modifiers) {
        ungrabAll(m_connection, m_root, keycode, grabbed);
        return;
    }
    m_keycode = keycode;
    m_modifiers = modifiers;
    // Only the variants that succeeded are kept, so unregisterKey() releases exactly those.
    m_grabbedModifiers = grabbed;
    m_registered = true;
}

void GlobalHotKey::unregisterKey()
{
    if (!m_registered)
        return;
    ungrabAll(m_connection, m_root, m_keycode, m_grabbedModifiers);
    m_grabbedModifiers.clear();
    m_keycode = 0;
    m_modifiers = 0;
    m_registered = false;
}

bool GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Only xcb events while registered; mapping changes are not watched while the key is
    // unregistered.
    if (eventType != "xcb_generic_event_t" || !message || !m_registered)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masking with 0x7F clears the bit X sets on events that were sent by another client.
    const quint8 type = event->response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY) {
        // Another keyboard layout may put the key on another key code.
        const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
        if (mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER) {
            unregisterKey();
            if (m_enabled)
                registerKey();
        }
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // Presses are compared with the lock bits masked off. For example, Ctrl+C with Caps Lock has
    // state 0x4 | 0x2, which masks to 0x4 and matches Ctrl.
    if (press->detail != m_keycode || press->event != m_root
        || (press->state & kRelevantModifiers) != m_modifiers)
        return false;
    emit activated();
    // The press goes on to the normal handling.
    return false;
}

} // namespace ov::platform
