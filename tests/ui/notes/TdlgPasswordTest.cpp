/*
 * Tests the password dialog: its controls and texts, the confirm mode that enables the second
 * field, its fixed size and centring, and the static ask() that runs it modally. whenModal
 * registers a callback that acts on the dialog ask() opens, and a scripted prompter captures the
 * messages. PasswordEntryAccepted holds the rule that OK applies: the two fields must match only
 * in confirm mode.
 */
#include "ui/notes/TdlgPassword.h"

#include "core/ColorValue.h"
#include "support/ModalHelper.h"
#include "support/ScriptedPrompter.h"
#include "utilities/translation/Translation.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ov;

namespace {

class TdlgPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    }

    // Finds a control by object name and records a failure naming it when it is missing.
    template<class T> static T *child(const QWidget &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
};

TEST_F(TdlgPasswordTest, holdsItsControlsWithTheirTexts)
{
    TdlgPassword dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ostravelina"));
    EXPECT_FALSE(dialog.ConfirmMode());

    auto *field1 = child<QLineEdit>(dialog, "dfPassword1");
    auto *field2 = child<QLineEdit>(dialog, "dfPassword2");
    auto *label1 = child<QLabel>(dialog, "lblPassword1");
    auto *label2 = child<QLabel>(dialog, "lblPassword2");
    ASSERT_TRUE(field1 && field2 && label1 && label2);
    EXPECT_EQ(label1->text(), GetText(2079));
    EXPECT_EQ(label2->text(), GetText(2080));
    EXPECT_EQ(label1->buddy(), field1);
    EXPECT_EQ(label2->buddy(), field2);
    for (QLineEdit *field : { field1, field2 }) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        field->setText(QStringLiteral("abc"));
        // Three typed characters show as three asterisks.
        EXPECT_EQ(field->displayText(), QStringLiteral("***"));
    }

    auto *separator = child<QFrame>(dialog, "lnSeparator");
    ASSERT_TRUE(separator);
    EXPECT_EQ(separator->frameShape(), QFrame::HLine);

    auto *ok = child<QPushButton>(dialog, "pbOK");
    auto *cancel = child<QPushButton>(dialog, "pbCancel");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), GetText(1003));
    EXPECT_EQ(cancel->text(), GetText(1004));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
}

TEST_F(TdlgPasswordTest, secondFieldIsOnlyUsedInConfirmMode)
{
    TdlgPassword dialog;
    auto *field1 = child<QLineEdit>(dialog, "dfPassword1");
    auto *field2 = child<QLineEdit>(dialog, "dfPassword2");
    auto *label2 = child<QLabel>(dialog, "lblPassword2");
    ASSERT_TRUE(field1 && field2 && label2);
    // This system inactive-border colour is painted into the base of the second field while it is
    // disabled.
    const QColor inactiveBorder = ToQColor(SystemColor(SysColor::InactiveBorder));

    // Guards the checks below: if the first field already had this colour, matching it would prove
    // nothing.
    ASSERT_NE(field1->palette().color(QPalette::Active, QPalette::Base), inactiveBorder);

    EXPECT_FALSE(field2->isEnabled());
    EXPECT_FALSE(label2->isEnabled());
    // Every colour group is set, so the second field looks the same whether the dialog is active,
    // inactive or disabled.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        EXPECT_EQ(field2->palette().color(group, QPalette::Base), inactiveBorder) << group;

    dialog.setConfirmMode(true);
    EXPECT_TRUE(dialog.ConfirmMode());
    EXPECT_TRUE(field2->isEnabled());
    EXPECT_TRUE(label2->isEnabled());
    // In confirm mode the second field takes back the first field's ordinary base colour.
    EXPECT_EQ(field2->palette().color(QPalette::Active, QPalette::Base),
        field1->palette().color(QPalette::Active, QPalette::Base));

    dialog.setConfirmMode(false);
    EXPECT_FALSE(field2->isEnabled());
    EXPECT_EQ(field2->palette().color(QPalette::Active, QPalette::Base), inactiveBorder);
}

TEST_F(TdlgPasswordTest, isFixedInSizeAndCentredOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 80, 900, 700);
    parent.show();
    TdlgPassword dialog(&parent);
    dialog.show();
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const QPoint offset = dialog.frameGeometry().center() - parent.frameGeometry().center();
    // Allows up to two pixels of rounding between the two centres.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    dialog.close();
}

TEST(PasswordEntryTest, onlyConfirmModeNeedsMatchingFields)
{
    // Outside confirm mode the second field is ignored, even when it is empty or different.
    EXPECT_TRUE(PasswordEntryAccepted(false, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(PasswordEntryAccepted(false, QStringLiteral("a"), QString()));
    EXPECT_TRUE(PasswordEntryAccepted(true, QStringLiteral("Secret"), QStringLiteral("Secret")));
    EXPECT_TRUE(PasswordEntryAccepted(true, QString(), QString()));
    // The comparison is case-sensitive, so "Secret" and "secret" are refused.
    EXPECT_FALSE(PasswordEntryAccepted(true, QStringLiteral("Secret"), QStringLiteral("secret")));
    EXPECT_FALSE(PasswordEntryAccepted(true, QStringLiteral("Secret"), QString()));
}

TEST_F(TdlgPasswordTest, okWithDifferentPasswordsInConfirmModeWarnsAndStaysOpen)
{
    test::ScriptedPrompter prompter;
    bool stayedOpen = false;
    // The callback mistypes the second field first. The first OK must be refused before the
    // corrected entry is taken.
    test::whenModal<TdlgPassword>([&](TdlgPassword &d) {
        child<QLineEdit>(d, "dfPassword1")->setText(QStringLiteral("Secret"));
        child<QLineEdit>(d, "dfPassword2")->setText(QStringLiteral("Secrte"));
        child<QPushButton>(d, "pbOK")->click();
        stayedOpen = d.isVisible();
        child<QLineEdit>(d, "dfPassword2")->setText(QStringLiteral("Secret"));
        child<QPushButton>(d, "pbOK")->click();
    });
    EXPECT_EQ(TdlgPassword::ask(nullptr, true), QStringLiteral("Secret"));
    EXPECT_TRUE(stayedOpen);
    // Only the mismatch produced a message, and the accepted OK prompted nothing.
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(prompter.texts().first(), GetText(2081));
    EXPECT_EQ(prompter.kinds().first(), MessageKind::Information);
}

// The fields keep no copy of the password once it is taken (OK) or
// refused (Cancel), nor an undo step that brings it back.
TEST_F(TdlgPasswordTest, fieldsAreEmptiedWhenThePasswordIsTakenOrCancelled)
{
    for (const bool ok : { true, false }) {
        TdlgPassword dialog;
        dialog.setConfirmMode(true);
        auto *field1 = child<QLineEdit>(dialog, "dfPassword1");
        auto *field2 = child<QLineEdit>(dialog, "dfPassword2");
        ASSERT_TRUE(field1 && field2);
        dialog.show();
        field1->setFocus();
        // insert() is used rather than setText(), which clears the undo history. This way the
        // undo() below would bring the password back unless the dialog also drops the undo step.
        field1->insert(QStringLiteral("Secret"));
        field2->insert(QStringLiteral("Secret"));
        if (ok)
            child<QPushButton>(dialog, "pbOK")->click();
        else
            child<QPushButton>(dialog, "pbCancel")->click();
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        for (QLineEdit *field : { field1, field2 }) {
            EXPECT_TRUE(field->text().isEmpty()) << ok;
            EXPECT_TRUE(field->displayText().isEmpty()) << ok;
            field->undo();
            EXPECT_TRUE(field->text().isEmpty()) << ok;
        }
        if (ok) {
            // The dialog still yields the accepted password after emptying its fields.
            EXPECT_EQ(dialog.password(), QStringLiteral("Secret"));
        }
    }
}

TEST_F(TdlgPasswordTest, askReturnsTheFirstFieldOnOkAndNothingOnCancel)
{
    test::ScriptedPrompter prompter;
    test::whenModal<TdlgPassword>([](TdlgPassword &d) {
        EXPECT_FALSE(d.ConfirmMode());
        child<QLineEdit>(d, "dfPassword1")->setText(QStringLiteral("typed"));
        child<QPushButton>(d, "pbOK")->click();
    });
    EXPECT_EQ(TdlgPassword::ask(nullptr, false), QStringLiteral("typed"));

    test::whenModal<TdlgPassword>([](TdlgPassword &d) { child<QPushButton>(d, "pbOK")->click(); });
    // An empty password is still a value, distinct from the nullopt of a cancel.
    EXPECT_EQ(TdlgPassword::ask(nullptr, false), QString()); // OK with nothing typed: an empty password

    test::whenModal<TdlgPassword>([](TdlgPassword &d) {
        child<QLineEdit>(d, "dfPassword1")->setText(QStringLiteral("typed"));
        child<QPushButton>(d, "pbCancel")->click();
    });
    EXPECT_EQ(TdlgPassword::ask(nullptr, false), std::nullopt);

    test::whenModal<TdlgPassword>([](TdlgPassword &d) {
        child<QLineEdit>(d, "dfPassword1")->setText(QStringLiteral("typed"));
        d.reject(); // Escape or the close box
    });
    // Cancel and reject both give nullopt, in either mode, and none of these runs shows a message.
    EXPECT_EQ(TdlgPassword::ask(nullptr, true), std::nullopt);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

} // namespace
