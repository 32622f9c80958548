/*
 * Builds an OK/Cancel row with OkCancelRow in each OkButtonStyle and checks the buttons'
 * translated captions, default flags and font weight. It then checks that clicks go through the
 * dialog's own accept() and reject() overrides, using a dialog whose accept() refuses the first
 * call.
 */
#include "ui/widgets/DialogButtons.h"

#include "utilities/translation/Translation.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A dialog whose OK refuses once, as dialogs that check their fields do.
class CheckingDialog : public QDialog
{
public:
    int refusals = 1;
    void accept() override
    {
        // Post-decrement: with 1 the first call refuses and leaves 0, and the next call passes. A
        // refused call returns before QDialog::accept(), so the dialog stays shown.
        if (refusals-- > 0)
            return;
        QDialog::accept();
    }
};

} // namespace

TEST(DialogButtonsTest, okAndCancelReachTheDialogsOwnAcceptAndReject)
{
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    for (const OkButtonStyle style : { OkButtonStyle::Plain, OkButtonStyle::Bold }) {
        CheckingDialog dialog;
        auto *layout = new QHBoxLayout(&dialog);
        layout->addLayout(OkCancelRow(&dialog, style));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("pbOK"));
        auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("pbCancel"));
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->text(), GetText(1003));
        EXPECT_EQ(cancel->text(), GetText(1004));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->autoDefault());
        EXPECT_EQ(ok->font().bold(), style == OkButtonStyle::Bold);

        dialog.show();
        ok->click();
        EXPECT_TRUE(dialog.isVisible()) << "the dialog's own accept() refused";
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Shown again because the accepted dialog hid itself; Cancel then has a visible dialog to
        // reject.
        dialog.show();
        cancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}
