/*
 * Tests the message boxes of WidgetPrompter and TdlgCheckConfirm and the busy cursor calls. Each
 * box test gives whenModal a handler that inspects the box and clicks a button; the blocking call
 * made after it then returns, and its result is checked. BusyCursor(1) is set before each box so
 * the handler can show that the box cleared the cursor. TearDown calls BusyCursor(0) so no
 * override cursor is left for later tests.
 */
#include "support/ModalHelper.h"
#include "core/AppInfo.h"
#include "core/BusyCursor.h"
#include "core/Dpi.h"
#include "ui/widgets/TdlgCheckConfirm.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using ov::MessageKind;
using ov::MessageResult;

namespace {

// Shape of the current override cursor, or nullopt when none is set, so a test can compare both
// cases with one value.
std::optional<Qt::CursorShape> overrideShape()
{
    if (const QCursor *c = QGuiApplication::overrideCursor())
        return c->shape();
    return std::nullopt;
}

// Sorted so the comparison does not depend on the order in which the box lays out its buttons.
QStringList buttonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

class MessageBoxes : public ::testing::Test
{
protected:
    void TearDown() override { ov::BusyCursor(0); }
};

TEST_F(MessageBoxes, plainBoxesShowEachKindAsThePlatformBox)
{
    struct Case
    {
        MessageKind kind;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        bool onTop;
        QMessageBox::StandardButton press;
        MessageResult result;
    };
    // Each kind maps to a button set, an icon and an on-top flag; of these cases only the two
    // System kinds stay on top, and the button pressed decides the MessageResult.
    const Case cases[] = {
        { MessageKind::Information, QMessageBox::Ok, QMessageBox::Information, false, QMessageBox::Ok,
            MessageResult::Ok },
        { MessageKind::SystemInformation, QMessageBox::Ok, QMessageBox::Information, true, QMessageBox::Ok,
            MessageResult::Ok },
        { MessageKind::QuestionYesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Question, false, QMessageBox::Cancel, MessageResult::Cancel },
        { MessageKind::QuestionYesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, false,
            QMessageBox::No, MessageResult::No },
        { MessageKind::SystemQuestionYesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, true,
            QMessageBox::Yes, MessageResult::Yes },
    };
    ov::WidgetPrompter prompter;
    for (const Case &c : cases) {
        ov::BusyCursor(1);
        ov::test::whenModal<QMessageBox>([&](QMessageBox &box) {
            EXPECT_EQ(overrideShape(), std::nullopt); // the cursor was reset first
            EXPECT_EQ(box.windowTitle(), ov::ApplicationTitle());
            EXPECT_EQ(box.standardButtons(), c.buttons);
            EXPECT_EQ(box.icon(), c.icon);
            EXPECT_EQ(bool(box.windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
            EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
            // Caller text such as a file name is never taken for rich text.
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.text(), QStringLiteral("<b>a&b.rvf</b>"));
            box.button(c.press)->click();
        });
        EXPECT_EQ(prompter.showMessage(c.kind, QStringLiteral("<b>a&b.rvf</b>")), c.result);
    }
}

TEST_F(MessageBoxes, plainBoxIsOwnedByTheActiveWindow)
{
    QWidget owner;
    owner.show();
    // The prompter's box is expected to take the active window as parent, so owner is made active
    // first.
    QApplication::setActiveWindow(&owner);
    ov::WidgetPrompter prompter;
    ov::test::whenModal<QMessageBox>([&](QMessageBox &box) {
        EXPECT_EQ(box.parentWidget(), &owner);
        box.button(QMessageBox::Ok)->click();
    });
    prompter.showMessage(MessageKind::Information, QStringLiteral("x"));
}

TEST_F(MessageBoxes, checkBoxConfirmationWritesBackTheState)
{
    struct Case
    {
        bool initially;
        bool toggle;
        QMessageBox::StandardButton press;
        MessageResult result;
    };
    // Toggling flips the check, and the state is written back to checked whichever button closes
    // the box, Cancel included.
    const Case cases[] = {
        { false, true, QMessageBox::No, MessageResult::No },
        { true, true, QMessageBox::Yes, MessageResult::Yes },
        { true, false, QMessageBox::Cancel, MessageResult::Cancel },
    };
    for (const Case &c : cases) {
        bool checked = c.initially;
        ov::BusyCursor(1);
        ov::test::whenModal<ov::TdlgCheckConfirm>([&](ov::TdlgCheckConfirm &box) {
            EXPECT_EQ(overrideShape(), std::nullopt);
            auto *check = box.findChild<QCheckBox *>(QStringLiteral("cbConfirm"));
            EXPECT_EQ(check->text(), QStringLiteral("Do not ask again"));
            EXPECT_EQ(check->isChecked(), c.initially);
            if (c.toggle)
                QTest::mouseClick(check, Qt::LeftButton);
            box.button(c.press)->click();
        });
        EXPECT_EQ(ov::TdlgCheckConfirm::ask(nullptr, MessageKind::QuestionYesNoCancel,
                      QStringLiteral("Sure?"), QStringLiteral("Do not ask again"), checked),
            c.result);
        // Initial XOR toggle: false/true gives true, true/true gives false, and true/false stays
        // true.
        EXPECT_EQ(checked, c.initially != c.toggle);
    }
}

TEST_F(MessageBoxes, checkBoxConfirmationAddsRoomBelowTheButtons)
{
    QMessageBox plain;
    // A plain box set up the same way gives the reference height.
    ov::ConfigureMessageBox(plain, MessageKind::QuestionYesNo, QStringLiteral("Delete the note?"));
    ov::TdlgCheckConfirm box(nullptr, MessageKind::QuestionYesNo, QStringLiteral("Delete the note?"),
        QStringLiteral("Always"), true);
    plain.show();
    box.show();
    auto px = [&](int v) { return ov::ScaleForDpi(v, box.logicalDpiY()); };
    EXPECT_EQ(box.windowTitle(), ov::ApplicationTitle());
    // The check box adds 20 pixels, scaled for the box's DPI.
    EXPECT_EQ(box.height(), plain.height() + px(20));
    // Alt+Y and Alt+N answer it (the locked-note question).
    EXPECT_EQ(buttonTexts(box), (QStringList { QStringLiteral("&No"), QStringLiteral("&Yes") }));

    const QRect check = box.confirmCheckBox()->geometry();
    // The check box sits 25 scaled pixels from the left and bottom and keeps a 25-pixel margin on
    // each side of its width.
    EXPECT_EQ(check.x(), px(25));
    EXPECT_EQ(check.y(), box.height() - px(25));
    EXPECT_EQ(check.width(), box.width() - px(50));
    for (QAbstractButton *b : box.buttons())
        EXPECT_LE(b->mapTo(&box, QPoint(0, b->height())).y(), check.y()) << b->text().toStdString();
    // Both boxes were shown non-modally, so done(0) closes them here.
    box.done(0);
    plain.done(0);
}

TEST_F(MessageBoxes, checkBoxConfirmationNormalisesItsCaptions)
{
    ov::TdlgCheckConfirm yesNoCancel(
        nullptr, MessageKind::QuestionYesNoCancel, QStringLiteral("?"), QStringLiteral("c"), false);
    // Each answer has its accelerator (Alt+Y, Alt+N, Alt+C).
    EXPECT_EQ(buttonTexts(yesNoCancel), (QStringList { "&Cancel", "&No", "&Yes" }));
    ov::TdlgCheckConfirm ok(
        nullptr, MessageKind::Information, QStringLiteral("!"), QStringLiteral("c"), false);
    EXPECT_EQ(buttonTexts(ok), (QStringList { "&OK" }));
}

TEST_F(MessageBoxes, busyCursorCodes)
{
    // Code 1 gives the wait cursor, 2 the busy cursor, and 0 or another code such as 7 removes it.
    const std::pair<int, std::optional<Qt::CursorShape>> cases[]
        = { { 1, Qt::WaitCursor }, { 2, Qt::BusyCursor }, { 0, std::nullopt }, { 7, std::nullopt } };
    for (const auto &[code, shape] : cases) {
        ov::BusyCursor(1);
        // BusyCursor(1) comes first, so each code is checked replacing a cursor that is already
        // set.
        ov::BusyCursor(code);
        EXPECT_EQ(overrideShape(), shape) << code;
    }
    // Repeated calls replace the cursor instead of stacking it.
    ov::BusyCursor(1);
    ov::BusyCursor(1);
    ov::BusyCursor(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MessageBoxes, busyCursorGuardRestoresOnEveryWayOut)
{
    {
        // The default guard sets the wait cursor of code 1; the inner guard with 2 switches to
        // busy, and its destructor puts the wait cursor back.
        ov::BusyCursorGuard outer;
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        {
            ov::BusyCursorGuard inner(2);
            EXPECT_EQ(overrideShape(), Qt::BusyCursor);
        }
        EXPECT_EQ(overrideShape(), Qt::WaitCursor); // the outer operation still runs
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    try {
        ov::BusyCursorGuard guard;
        // Unwinding runs the guard's destructor, which removes the cursor before the catch.
        throw std::runtime_error("failed");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
