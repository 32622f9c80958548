/*
 * Tests the packed hot-key code (a virtual key in the low byte plus Shift, Ctrl and Alt flag bits)
 * against Qt key combinations, X keysyms and X modifier masks. It then tests a GlobalHotKey with
 * no X connection, and one on a private Xvfb server. The X tests use two xcb connections to the
 * same server: the hot key grabs on the first, and the second tries the same grab, which fails
 * while the first holds it. SetUpTestSuite starts the server once, and SetUp skips each X test
 * when that failed. Key events are built by hand and handed straight to nativeEventFilter.
 */
#include "platform/GlobalHotKey.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <X11/keysym.h>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace ov::platform;

namespace {

// --- the shortcut code ----------------------------------------------------------

struct CodeCase
{
    // The packed code: the virtual key in the low byte, the modifier flags above it.
    int code;
    QKeyCombination combination;
    // Keysym expected for the low byte alone, so the keypad rows expect keypad keysyms even though
    // the code has no keypad flag.
    quint32 keysym;
    // Expected X core mask: 1 Shift, 4 Control, 8 Mod1 (Alt), so Ctrl+Alt is 4 | 8 = 12.
    quint16 x11Modifiers;
};

// Each row is checked in all four directions. The keypad rows show that a keypad virtual key turns
// into KeypadModifier on the Qt side, because the code has no keypad bit.
const CodeCase kCodeCases[] = {
    { kHotKeyCtrl | 0x41, QKeyCombination(Qt::ControlModifier, Qt::Key_A), XK_a, 4 },
    { kHotKeyShift | kHotKeyAlt | 0x70, QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F1),
        XK_F1, 1 | 8 },
    { kHotKeyCtrl | kHotKeyAlt | 0x31, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_1),
        XK_1, 4 | 8 },
    { kHotKeyCtrl | kHotKeyShift | kHotKeyAlt | 0x87,
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F24), XK_F24,
        1 | 4 | 8 },
    { kHotKeyCtrl | 0x65, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5), XK_KP_5, 4 },
    { kHotKeyAlt | 0x6B, QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Plus), XK_KP_Add, 8 },
    { kHotKeyAlt | 0xBD, QKeyCombination(Qt::AltModifier, Qt::Key_Minus), XK_minus, 8 },
    { kHotKeyCtrl | 0x20, QKeyCombination(Qt::ControlModifier, Qt::Key_Space), XK_space, 4 },
    { kHotKeyCtrl | 0x2E, QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), XK_Delete, 4 },
    { kHotKeyCtrl | 0x21, QKeyCombination(Qt::ControlModifier, Qt::Key_PageUp), XK_Prior, 4 },
    { kHotKeyCtrl | 0xC0, QKeyCombination(Qt::ControlModifier, Qt::Key_QuoteLeft), XK_grave, 4 },
    { 0x7B, QKeyCombination(Qt::Key_F12), XK_F12, 0 },
};

TEST(GlobalHotKeyCode, convertsBothWaysWithKeysymAndModifiers)
{
    for (const CodeCase &c : kCodeCases) {
        // Labels each failure with the code in hex, since several rows share a key or a modifier
        // set.
        SCOPED_TRACE(QString::number(c.code, 16).toStdString());
        EXPECT_EQ(HotKeyToKeyCombination(c.code), c.combination);
        EXPECT_EQ(KeyCombinationToHotKey(c.combination), c.code);
        // Only the low byte goes to VirtualKeyToKeysym, because the modifier bits do not change
        // the keysym.
        EXPECT_EQ(VirtualKeyToKeysym(c.code & 0xFF), c.keysym);
        EXPECT_EQ(HotKeyX11Modifiers(c.code), c.x11Modifiers);
    }
}

TEST(GlobalHotKeyCode, everyKnownVirtualKeyRoundTripsWithEveryModifierSet)
{
    // Counts mappable (key, modifier) pairs; the final check expects 5 × 106 = 530, so adding or
    // dropping a key in the tables shows up there.
    int known = 0;
    for (int vk = 1; vk < 256; ++vk) {
        // Five modifier sets: none, each single modifier, and all three together.
        for (int mods :
            { 0, kHotKeyShift, kHotKeyCtrl, kHotKeyAlt, kHotKeyShift | kHotKeyCtrl | kHotKeyAlt }) {
            const int code = vk | mods;
            const QKeyCombination k = HotKeyToKeyCombination(code);
            // A byte with no Qt key must also have no keysym, so the Qt and X tables agree on
            // which keys exist.
            if (k.key() == Qt::Key(0)) {
                EXPECT_EQ(VirtualKeyToKeysym(vk), 0u) << vk;
                continue;
            }
            ++known;
            EXPECT_EQ(KeyCombinationToHotKey(k), code) << QString::number(code, 16).toStdString();
            EXPECT_NE(VirtualKeyToKeysym(vk), 0u) << vk;
        }
    }
    // Letters, digits, keypad digits, F1-F24 and the named keys.
    EXPECT_EQ(known, 5 * (26 + 10 + 10 + 24 + 36));
}

TEST(GlobalHotKeyCode, combinationsWithoutACodeGiveZero)
{
    EXPECT_EQ(HotKeyToKeyCombination(0), QKeyCombination(Qt::Key(0)));
    EXPECT_EQ(HotKeyToKeyCombination(kHotKeyCtrl), QKeyCombination(Qt::Key(0))); // modifiers, no key
    EXPECT_EQ(HotKeyToKeyCombination(kHotKeyCtrl | 0x07), QKeyCombination(Qt::Key(0))); // unassigned key
    EXPECT_EQ(KeyCombinationToHotKey(QKeyCombination(Qt::Key(0))), 0);
    // Meta has no flag in the code, so any combination using it yields 0 rather than silently
    // losing the modifier.
    EXPECT_EQ(KeyCombinationToHotKey(QKeyCombination(Qt::MetaModifier, Qt::Key_A)), 0);
    // A shifted character has no key of its own.
    EXPECT_EQ(KeyCombinationToHotKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Plus)), 0);
    // Exclam follows the same rule as Plus without the keypad flag.
    EXPECT_EQ(KeyCombinationToHotKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Exclam)), 0);
    // Keys of the keypad without a keypad code of their own, and Enter.
    EXPECT_EQ(KeyCombinationToHotKey(QKeyCombination(Qt::KeypadModifier, Qt::Key_Home)), 0x24);
    EXPECT_EQ(KeyCombinationToHotKey(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)), 0x0D);
}

// --- without an X server --------------------------------------------------------

TEST(GlobalHotKey, withoutX11_isUnavailableAndKeepsItsKey)
{
    // The test runner has no GUI application, so no xcb connection.
    GlobalHotKey hotKey;
    EXPECT_FALSE(hotKey.isAvailable());
    // The key is stored and read back unchanged even though nothing can be registered.
    hotKey.setKey(kHotKeyCtrl | kHotKeyAlt | 0x4E);
    EXPECT_EQ(hotKey.key(), kHotKeyCtrl | kHotKeyAlt | 0x4E);
    EXPECT_FALSE(hotKey.isRegistered());
    // Toggling enabled with no connection must still leave the key unregistered.
    hotKey.setEnabled(false);
    hotKey.setEnabled(true);
    EXPECT_FALSE(hotKey.isRegistered());
}

// --- on a private X server --------------------------------------------------------

// An Xvfb server for the suite, when the machine has one.
class GlobalHotKeyX11 : public ::testing::Test
{
protected:
    // Runs once for the suite. On any failure it leaves s_display empty and sets a reason in
    // s_skipReason, which makes SetUp skip every test.
    static void SetUpTestSuite()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            s_skipReason = "Xvfb is not installed";
            return;
        }
        int fds[2];
        // O_CLOEXEC keeps both ends out of any exec'd program; the child clears the flag on the
        // write end just before it execs Xvfb.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            s_skipReason = "no pipe";
            return;
        }
        const QByteArray program = xvfb.toLocal8Bit();
        const QByteArray fdText = QByteArray::number(fds[1]);
        s_pid = fork();
        if (s_pid == 0) {
            // The server writes its display number to this descriptor once it
            // accepts connections.
            fcntl(fds[1], F_SETFD, 0);
            // -displayfd lets Xvfb pick a free display itself, -nolisten tcp keeps it local, and
            // -noreset stops it resetting each time the last client disconnects between tests.
            execl(program.constData(), program.constData(), "-displayfd", fdText.constData(), "-nolisten",
                "tcp", "-noreset", "-screen", "0", "320x240x24", static_cast<char *>(nullptr));
            // Reached only if exec failed. The write end then closes, and the parent's read sees
            // end of file.
            _exit(127);
        }
        // The parent must close its own write end, or the read below would never see end of file
        // if Xvfb died without writing.
        close(fds[1]);
        QByteArray display;
        char ch = 0;
        // Reads byte by byte up to the newline; for example, "1\n" gives the display "1" and then
        // ":1".
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            display.append(ch);
        close(fds[0]);
        if (display.isEmpty()) {
            s_skipReason = "Xvfb did not start";
            return;
        }
        s_display = ':' + display;
    }

    static void TearDownTestSuite()
    {
        // Only when a server was forked; waitpid collects it, so no zombie outlives the suite.
        if (s_pid > 0) {
            kill(s_pid, SIGTERM);
            waitpid(s_pid, nullptr, 0);
            s_pid = -1;
        }
    }

    void SetUp() override
    {
        if (s_display.isEmpty())
            GTEST_SKIP() << s_skipReason;
        // Two separate clients: grabs belong to a client, so the second one sees the hot key's
        // grab as a conflict.
        m_connection = connectDisplay();
        m_other = connectDisplay();
        ASSERT_TRUE(m_connection && m_other);
        // The first screen's root window, the only screen that -screen 0 creates.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    void TearDown() override
    {
        for (xcb_connection_t *c : { m_connection, m_other }) {
            if (c)
                xcb_disconnect(c);
        }
    }

    // Returns null on failure; xcb_connect returns an object even on error, and that object must
    // still be disconnected.
    static xcb_connection_t *connectDisplay()
    {
        xcb_connection_t *c = xcb_connect(s_display.constData(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return nullptr;
        }
        return c;
    }

    // Whether the other client can grab the combination (false while the
    // hot key holds it); a successful grab is released again.
    bool otherClientCanGrab(quint8 keycode, quint16 modifiers)
    {
        // A checked request, so a conflicting grab comes back as an error from xcb_request_check
        // instead of as an asynchronous event.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_other, 0, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(m_other, cookie)) {
            // The caller owns the error that xcb_request_check returns.
            std::free(error);
            return false;
        }
        release(keycode, modifiers);
        return true;
    }

    // Ungrabs for the other client and waits until the server has done it.
    void release(quint8 keycode, quint16 modifiers)
    {
        const xcb_void_cookie_t cookie = xcb_ungrab_key_checked(m_other, keycode, m_root, modifiers);
        // Waiting on the check means the server has done the ungrab before this returns; any error
        // is discarded.
        std::free(xcb_request_check(m_other, cookie));
    }

    // Fills only type, keycode, root, event window and state; every other field stays zero.
    xcb_key_press_event_t keyEvent(quint8 type, quint8 keycode, quint16 state) const
    {
        xcb_key_press_event_t e {};
        e.response_type = type;
        e.detail = keycode;
        e.root = m_root;
        e.event = m_root;
        e.state = state;
        return e;
    }

    static inline QByteArray s_display;
    // Shown by GTEST_SKIP when s_display is empty.
    static inline const char *s_skipReason = "";
    static inline pid_t s_pid = -1;
    xcb_connection_t *m_connection = nullptr;
    xcb_connection_t *m_other = nullptr;
    quint32 m_root = 0;
};

// Ctrl+Alt+F12; 0x7B is the F12 code from the last row of the code table.
constexpr int kCtrlAltF12 = kHotKeyCtrl | kHotKeyAlt | 0x7B;
// The same modifiers as X bits: 4 | 8 = 12.
constexpr quint16 kCtrlAltMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

TEST_F(GlobalHotKeyX11, registersTheCombinationUntilTheKeyIsCleared)
{
    GlobalHotKey hotKey(m_connection, m_root);
    ASSERT_TRUE(hotKey.isAvailable());
    hotKey.setKey(kCtrlAltF12);
    ASSERT_TRUE(hotKey.isRegistered());
    // The server keycode of the grabbed key; the grab checks below are only meaningful with a
    // nonzero keycode.
    const quint8 keycode = hotKey.keycode();
    ASSERT_NE(keycode, 0);
    EXPECT_FALSE(otherClientCanGrab(keycode, kCtrlAltMask));
    // Caps Lock does not let the combination slip through.
    EXPECT_FALSE(otherClientCanGrab(keycode, kCtrlAltMask | XCB_MOD_MASK_LOCK));

    // Disabling frees the grab but keeps the key, and enabling takes the grab again.
    hotKey.setEnabled(false);
    EXPECT_FALSE(hotKey.isRegistered());
    EXPECT_TRUE(otherClientCanGrab(keycode, kCtrlAltMask));
    hotKey.setEnabled(true);
    EXPECT_TRUE(hotKey.isRegistered());
    EXPECT_FALSE(otherClientCanGrab(keycode, kCtrlAltMask));

    // Key 0 clears the combination and frees the grab.
    hotKey.setKey(0);
    EXPECT_FALSE(hotKey.isRegistered());
    EXPECT_TRUE(otherClientCanGrab(keycode, kCtrlAltMask));
}

TEST_F(GlobalHotKeyX11, combinationHeldByAnotherProgramStaysUnregistered)
{
    // A throwaway hot key used only to learn the keycode; clearing it drops its grab before the
    // other client takes the combination.
    GlobalHotKey probe(m_connection, m_root);
    probe.setKey(kCtrlAltF12);
    const quint8 keycode = probe.keycode();
    probe.setKey(0);
    ASSERT_NE(keycode, 0);

    const xcb_void_cookie_t cookie = xcb_grab_key_checked(
        m_other, 0, m_root, kCtrlAltMask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // A null error means the other client now holds Ctrl+Alt+F12.
    ASSERT_EQ(xcb_request_check(m_other, cookie), nullptr);

    GlobalHotKey hotKey(m_connection, m_root);
    hotKey.setKey(kCtrlAltF12);
    EXPECT_FALSE(hotKey.isRegistered());
    // The key is kept though unregistered, so a later enable can try the grab again.
    EXPECT_EQ(hotKey.key(), kCtrlAltF12);

    // Once the other program lets go, enabling again takes the key.
    release(keycode, kCtrlAltMask);
    // Turning enabled off and on again is how the grab is retried.
    hotKey.setEnabled(false);
    hotKey.setEnabled(true);
    EXPECT_TRUE(hotKey.isRegistered());
}

TEST_F(GlobalHotKeyX11, keyPressOfTheCombinationIsReported)
{
    GlobalHotKey hotKey(m_connection, m_root);
    hotKey.setKey(kCtrlAltF12);
    ASSERT_TRUE(hotKey.isRegistered());
    const quint8 keycode = hotKey.keycode();
    QSignalSpy spy(&hotKey, &GlobalHotKey::activated);
    // The event type name the filter is given, the one Qt uses for xcb events.
    const QByteArray type("xcb_generic_event_t");

    struct EventCase
    {
        quint8 type;
        quint8 keycode;
        quint16 state;
        bool reported;
    };
    // Lock and Mod2 may be on without blocking the report, but a missing or extra real modifier,
    // another key or a release is not reported.
    const EventCase cases[] = {
        { XCB_KEY_PRESS, keycode, kCtrlAltMask, true },
        { XCB_KEY_PRESS, keycode, kCtrlAltMask | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2, true }, // locks on
        { XCB_KEY_PRESS, keycode, XCB_MOD_MASK_CONTROL, false }, // Alt missing
        { XCB_KEY_PRESS, keycode, kCtrlAltMask | XCB_MOD_MASK_SHIFT, false }, // Shift extra
        { XCB_KEY_PRESS, quint8(keycode + 1), kCtrlAltMask, false },
        { XCB_KEY_RELEASE, keycode, kCtrlAltMask, false },
    };
    int expected = 0;
    for (const EventCase &c : cases) {
        xcb_key_press_event_t e = keyEvent(c.type, c.keycode, c.state);
        // The filter returns false even for a reported press, so the event still reaches the rest
        // of the application.
        EXPECT_FALSE(hotKey.nativeEventFilter(type, &e, nullptr)); // the event goes on
        // A running total, so each row checks exactly the signals it added.
        expected += c.reported ? 1 : 0;
        EXPECT_EQ(spy.count(), expected) << int(c.type) << ' ' << int(c.keycode) << ' ' << c.state;
    }

    // Disabled (the options dialog is open), the combination is nothing special.
    hotKey.setEnabled(false);
    // The same matching press that was reported above, now while disabled.
    xcb_key_press_event_t e = keyEvent(XCB_KEY_PRESS, keycode, kCtrlAltMask);
    hotKey.nativeEventFilter(type, &e, nullptr);
    EXPECT_EQ(spy.count(), expected);
}

} // namespace
