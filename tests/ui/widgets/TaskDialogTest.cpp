/*
 * Tests TMyTaskDialog: layout of header, message, options, input line and buttons in DPI-scaled
 * pixels. It also tests how Esc and the close box are refused unless a cancel caption is present,
 * and the static helpers chooseButton, chooseOption, showText and askText. The fixture resets the
 * shared taskDialogCaptions before and after each test, since some tests change the ok or cancel
 * caption. Refused closes are counted as beeps by the ScriptedPrompter member, and widgets are
 * found by object name through control().
 */
#include "support/ModalHelper.h"
#include "core/Dpi.h"
#include "support/ScriptedPrompter.h"
#include "ui/widgets/TMyTaskDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

using ov::TMyTaskDialog;

namespace {

// EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function; the caller gets
// null when the name is absent.
template<class T> T *control(const QWidget &dialog, const char *name)
{
    auto *c = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class TaskDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ov::taskDialogCaptions() = ov::TaskDialogCaptions {}; }
    void TearDown() override { ov::taskDialogCaptions() = ov::TaskDialogCaptions {}; }

    // Scales a pixel count for the widget's vertical logical DPI, the way the dialog's own metrics
    // are compared.
    static int px(const QWidget &w, int pixels) { return ov::ScaleForDpi(pixels, w.logicalDpiY()); }

    ov::test::ScriptedPrompter prompter; // counts the beeps of refused closes
};

QString lines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("line %1").arg(i);
    return l.join(u'\n');
}

TEST_F(TaskDialogTest, messageHeightFollowsItsLinesWithinLimits)
{
    struct Case
    {
        int lineCount;
        int expected96; // 0: the document's own height
        bool scrollBar;
    };
    // One line is raised to a 30-pixel minimum, five lines get their own height, and a hundred are
    // capped at 400 with a scroll bar.
    const Case cases[] = { { 1, 30, false }, { 5, 0, false }, { 100, 400, true } };
    for (const Case &c : cases) {
        TMyTaskDialog dlg;
        dlg.setMessage(lines(c.lineCount));
        dlg.setButtons({ QStringLiteral("OK") });
        dlg.show();
        auto *memo = control<QTextBrowser>(dlg, "memMessage");
        const int lineHeight = memo->fontMetrics().lineSpacing();
        // For the five-line case the height is lines times line spacing, with one pixel of slack
        // per line, e.g. 5 lines allow a difference of 5.
        const int expected = c.expected96 ? px(dlg, c.expected96) : c.lineCount * lineHeight;
        EXPECT_NEAR(memo->height(), expected, c.expected96 ? 0 : c.lineCount) << c.lineCount << " lines";
        EXPECT_TRUE(memo->isVisible());
        EXPECT_EQ(memo->verticalScrollBar()->isVisible(), c.scrollBar) << c.lineCount << " lines";
        dlg.done(0);
    }
}

TEST_F(TaskDialogTest, emptyHeaderAndMessageLeaveOnlyTheButtons)
{
    TMyTaskDialog dlg;
    dlg.setButtons({ QStringLiteral("OK") });
    dlg.show();
    EXPECT_FALSE(control<QWidget>(dlg, "pnlHeader")->isVisible());
    EXPECT_FALSE(control<QTextBrowser>(dlg, "memMessage")->isVisible());
    // With nothing else visible, the dialog is the button panel plus 24 scaled pixels.
    EXPECT_EQ(dlg.height(), px(dlg, 24) + control<QWidget>(dlg, "pnlButtons")->height());
    dlg.done(0);
}

TEST_F(TaskDialogTest, clientHeightAndOptionLayoutFollowTheRules)
{
    TMyTaskDialog dlg;
    dlg.setHeader(QStringLiteral("Header"));
    dlg.setMessage(QStringLiteral("Pick one"));
    dlg.setOptions({ QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") }, 1);
    dlg.setButtons({ QStringLiteral("OK"), QStringLiteral("Cancel") });
    dlg.show();
    auto *header = control<QWidget>(dlg, "pnlHeader");
    auto *memo = control<QTextBrowser>(dlg, "memMessage");
    auto *options = control<QWidget>(dlg, "pnlOptions");
    auto *buttons = control<QWidget>(dlg, "pnlButtons");
    EXPECT_TRUE(control<QLabel>(dlg, "lblHeader")->font().bold());
    // Height sums the header, two 10-pixel gaps, one 4-pixel gap, message, buttons and options,
    // all scaled.
    EXPECT_EQ(dlg.height(),
        header->height() + 2 * px(dlg, 10) + px(dlg, 4) + memo->height() + buttons->height()
            + options->height());
    EXPECT_GE(buttons->y(), options->geometry().bottom());

    auto *rb1 = control<QRadioButton>(dlg, "rbOption1");
    auto *rb2 = control<QRadioButton>(dlg, "rbOption2");
    auto *rb3 = control<QRadioButton>(dlg, "rbOption3");
    // Options are indented 16 from the message and spaced 4 apart, scaled.
    EXPECT_EQ(rb1->x(), memo->x() + px(dlg, 16));
    EXPECT_EQ(rb2->y(), rb1->y() + rb1->height() + px(dlg, 4));
    EXPECT_EQ(rb3->y(), rb2->y() + rb2->height() + px(dlg, 4));
    EXPECT_GE(options->height(), rb3->geometry().bottom());
    // setOptions takes a 0-based index while chosenOption reports 1-based: index 1 is Two,
    // reported as 2.
    EXPECT_TRUE(rb2->isChecked()); // index 1 selected at start
    EXPECT_EQ(dlg.chosenOption(), 2);
    dlg.done(0);
}

TEST_F(TaskDialogTest, buttonsKeepTheirMinimumWidthAndWidenTheDialog)
{
    TMyTaskDialog narrow;
    narrow.setButtons({ QStringLiteral("X"), QStringLiteral("A much longer caption") });
    narrow.show();
    auto *b1 = control<QPushButton>(narrow, "pbTask1");
    auto *b2 = control<QPushButton>(narrow, "pbTask2");
    // A short caption is widened to the 75-pixel minimum; a longer one gets its text width plus 15
    // on each side.
    EXPECT_EQ(b1->width(), px(narrow, 75));
    EXPECT_EQ(b2->width(), b2->fontMetrics().horizontalAdvance(b2->text()) + 2 * px(narrow, 15));
    // Right-aligned with a 13-pixel frame and gap.
    EXPECT_EQ(b2->geometry().right() + 1, narrow.width() - px(narrow, 13));
    EXPECT_EQ(b1->geometry().right() + 1, b2->x() - px(narrow, 13));
    narrow.done(0);

    QStringList many;
    for (int i = 0; i < 8; ++i)
        many << QStringLiteral("Caption number %1").arg(i);
    TMyTaskDialog wide;
    wide.setButtons(many);
    wide.show();
    int sum = 0;
    for (int i = 1; i <= 8; ++i)
        sum += wide.findChild<QPushButton *>(QStringLiteral("pbTask%1").arg(i))->width() + px(wide, 13);
    // Eight long captions exceed 450 pixels, so the dialog grows to fit them. The sum counts one
    // 13-pixel gap per button, and the dialog adds another 13 and then 10.
    ASSERT_GT(sum, px(wide, 450));
    EXPECT_EQ(wide.width(), sum + px(wide, 13) + px(wide, 10));
    EXPECT_GE(control<QPushButton>(wide, "pbTask1")->x(), px(wide, 13));
    wide.done(0);
}

TEST_F(TaskDialogTest, withoutACancelCaptionOnlyAButtonCloses)
{
    TMyTaskDialog dlg;
    dlg.setButtons({ QStringLiteral("Save"), QStringLiteral("Discard") });
    dlg.show();
    // Neither caption is a cancel caption, so Esc is refused with a beep, and close() reports
    // false with a second beep.
    QTest::keyClick(control<QPushButton>(dlg, "pbTask1"), Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(prompter.beeps(), 1);
    EXPECT_FALSE(dlg.close()); // the close box and Alt+F4 end up here
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(prompter.beeps(), 2);
    control<QPushButton>(dlg, "pbTask2")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.pressedButton(), 2);
    // A button closes without a beep, and pressedButton counts from 1.
    EXPECT_EQ(prompter.beeps(), 2);
}

TEST_F(TaskDialogTest, chooseButtonReturnsThePressedNumber)
{
    // Inside chooseButton both close attempts beep; then the third button closes it and its number
    // 3 is returned.
    ov::test::whenModal<TMyTaskDialog>([this](TMyTaskDialog &dlg) {
        dlg.close();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(prompter.beeps(), 2);
        QTest::mouseClick(control<QPushButton>(dlg, "pbTask3"), Qt::LeftButton);
    });
    EXPECT_EQ(TMyTaskDialog::chooseButton(nullptr, QString(), QStringLiteral("Which?"),
                  { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }),
        3);
}

TEST_F(TaskDialogTest, escClosesOnlyWithTheStandardCancelCaption)
{
    ov::taskDialogCaptions().cancel = QStringLiteral("Abbrechen");
    struct Case
    {
        QStringList buttons;
        bool escCloses;
    };
    // Esc is accepted when a caption matches the configured cancel caption, with a '&' mnemonic
    // ignored; the English word no longer matches once the caption is changed.
    const Case cases[] = {
        { { QStringLiteral("OK"), QStringLiteral("Abbrechen") }, true },
        { { QStringLiteral("OK"), QStringLiteral("&Abbrechen") }, true },
        { { QStringLiteral("OK"), QStringLiteral("Cancel") }, false },
    };
    for (const Case &c : cases) {
        int result = 0;
        ov::test::whenModal<TMyTaskDialog>([&](TMyTaskDialog &dlg) {
            QTest::keyClick(control<QPushButton>(dlg, "pbTask1"), Qt::Key_Escape);
            EXPECT_EQ(dlg.isVisible(), !c.escCloses) << c.buttons.join(u',').toStdString();
            if (dlg.isVisible())
                control<QPushButton>(dlg, "pbTask1")->click();
        });
        result = TMyTaskDialog::chooseButton(nullptr, QString(), QStringLiteral("?"), c.buttons);
        // An Esc close returns -1, otherwise the clicked first button returns 1; only the third
        // case beeps, hence one beep.
        EXPECT_EQ(result, c.escCloses ? -1 : 1);
    }
    EXPECT_EQ(prompter.beeps(), 1);
}

TEST_F(TaskDialogTest, showTextClosesWithEscAndHasItsVariants)
{
    ov::taskDialogCaptions().ok = QStringLiteral("Fine");
    // This handler sees the dialog of the first showText call below: with TextSize::Large and true
    // as last argument, it is 640 by 480, has no parent and stays on top.
    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) {
        EXPECT_EQ(control<QPushButton>(dlg, "pbTask1")->text(), QStringLiteral("Fine"));
        EXPECT_EQ(dlg.findChild<QPushButton *>(QStringLiteral("pbTask2")), nullptr);
        EXPECT_EQ(dlg.size(), QSize(px(dlg, 640), px(dlg, 480)));
        EXPECT_EQ(dlg.parentWidget(), nullptr);
        EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    QWidget owner;
    owner.show();
    TMyTaskDialog::showText(&owner, QStringLiteral("Head"), lines(3), ov::Prompter::TextSize::Large, true);
    EXPECT_EQ(prompter.beeps(), 0);

    ov::test::whenModal<TMyTaskDialog>([&](TMyTaskDialog &dlg) {
        EXPECT_EQ(dlg.parentWidget(), &owner);
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        // The default call keeps owner as parent, is not on top and is 450 pixels wide; Esc closes
        // it without a beep.
        EXPECT_EQ(dlg.width(), px(dlg, 450));
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    TMyTaskDialog::showText(&owner, QString(), QStringLiteral("short"));
    EXPECT_EQ(prompter.beeps(), 0);
}

TEST_F(TaskDialogTest, askTextReturnsTheEditOnlyForTheFirstButton)
{
    struct Case
    {
        const char *button;
        bool accepted;
    };
    for (const Case c : { Case { "pbTask2", false }, Case { "pbTask1", true } }) {
        QString text = QStringLiteral("old name");
        ov::test::whenModal<TMyTaskDialog>([&](TMyTaskDialog &dlg) {
            auto *input = control<QLineEdit>(dlg, "dfInput");
            EXPECT_EQ(input->text(), QStringLiteral("old name"));
            EXPECT_EQ(dlg.focusWidget(), input);
            // The input has focus and the first button is the default, so Enter accepts.
            EXPECT_TRUE(control<QPushButton>(dlg, "pbTask1")->isDefault());
            input->setText(QStringLiteral("new name"));
            control<QPushButton>(dlg, c.button)->click();
        });
        EXPECT_EQ(TMyTaskDialog::askText(nullptr, QString(), QStringLiteral("Name:"), text), c.accepted);
        // text is written only when the first button closes the dialog; otherwise it keeps the old
        // value.
        EXPECT_EQ(text, c.accepted ? QStringLiteral("new name") : QStringLiteral("old name"));
    }
}

TEST_F(TaskDialogTest, askTextAcceptsWithEnterAndCancelsWithEsc)
{
    QString text = QStringLiteral("a");
    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) {
        auto *input = control<QLineEdit>(dlg, "dfInput");
        QTest::keyClicks(input, QStringLiteral("bc"));
        QTest::keyClick(input, Qt::Key_Return);
    });
    EXPECT_TRUE(TMyTaskDialog::askText(nullptr, QString(), QString(), text));
    EXPECT_EQ(text, QStringLiteral("bc")); // the initial text was selected

    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) {
        auto *input = control<QLineEdit>(dlg, "dfInput");
        QTest::keyClicks(input, QStringLiteral("zz"));
        // Esc cancels askText without a beep, so text keeps bc despite the typing.
        QTest::keyClick(input, Qt::Key_Escape);
    });
    EXPECT_FALSE(TMyTaskDialog::askText(nullptr, QString(), QString(), text));
    EXPECT_EQ(text, QStringLiteral("bc"));
    EXPECT_EQ(prompter.beeps(), 0);
}

TEST_F(TaskDialogTest, inputLineIsIndentedAndEndsBeforeThePanelEdge)
{
    TMyTaskDialog dlg;
    dlg.setMessage(QStringLiteral("Name:"));
    dlg.setInputText(QStringLiteral("x"));
    dlg.setButtons({ QStringLiteral("OK"), QStringLiteral("Cancel") });
    dlg.show();
    auto *input = control<QLineEdit>(dlg, "dfInput");
    auto *memo = control<QTextBrowser>(dlg, "memMessage");
    auto *panel = control<QWidget>(dlg, "pnlOptions");
    // The input is indented 8 from the message, sits at the top of the options panel and stops 24
    // short of the panel's right edge.
    EXPECT_EQ(input->x(), memo->x() + px(dlg, 8));
    EXPECT_EQ(input->y(), 0);
    EXPECT_EQ(input->geometry().right() + 1, panel->width() - px(dlg, 24));
    dlg.done(0);
}

TEST_F(TaskDialogTest, promptAtAScreenPositionStaysAboveTheMainWindowBottom)
{
    QWidget main;
    main.setGeometry(0, 0, 700, 500);
    main.show();
    // Bottom limit: the main window's frame bottom less 50 scaled pixels.
    const int limit = main.frameGeometry().top() + main.frameGeometry().height()
        - ov::ScaleForDpi(50, main.logicalDpiY());
    for (const QPoint requested : { QPoint(60, 40), QPoint(60, 480) }) {
        QString text;
        ov::test::whenModal<TMyTaskDialog>([&](TMyTaskDialog &dlg) {
            EXPECT_EQ(dlg.pos().x(), requested.x());
            // A dialog that fits above the limit keeps the requested y; one that would cross it is
            // moved up so its frame ends on the limit, with x unchanged.
            if (requested.y() + dlg.frameGeometry().height() <= limit)
                EXPECT_EQ(dlg.pos().y(), requested.y());
            else
                EXPECT_EQ(dlg.pos().y() + dlg.frameGeometry().height(), limit);
            // The second button cancels askText; only the position matters here.
            control<QPushButton>(dlg, "pbTask2")->click();
        });
        TMyTaskDialog::askText(&main, QString(), QStringLiteral("Name:"), text, requested);
    }
}

TEST_F(TaskDialogTest, upAndDownMoveTheOptionAndOkReturnsIt)
{
    const QStringList options { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") };
    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) {
        auto *ok = control<QPushButton>(dlg, "pbTask1");
        // Focus starts on OK, yet Up and Down still move the option, stopping at both ends.
        EXPECT_EQ(dlg.focusWidget(), ok);
        EXPECT_EQ(dlg.chosenOption(), 1);
        QTest::keyClick(ok, Qt::Key_Up); // stays on the first
        EXPECT_EQ(dlg.chosenOption(), 1);
        QTest::keyClick(ok, Qt::Key_Down);
        QTest::keyClick(ok, Qt::Key_Down);
        QTest::keyClick(ok, Qt::Key_Down); // stays on the last
        EXPECT_TRUE(control<QRadioButton>(dlg, "rbOption3")->isChecked());
        QTest::keyClick(control<QRadioButton>(dlg, "rbOption3"), Qt::Key_Up);
        EXPECT_EQ(dlg.chosenOption(), 2);
        EXPECT_TRUE(control<QRadioButton>(dlg, "rbOption2")->isChecked());
        ok->click();
    });
    // Initial index 0 shows as option 1; ending on the second option returns 2.
    EXPECT_EQ(TMyTaskDialog::chooseOption(nullptr, QString(), QStringLiteral("Pick"), options, 0), 2);

    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) {
        QTest::mouseClick(control<QRadioButton>(dlg, "rbOption3"), Qt::LeftButton);
        EXPECT_EQ(dlg.chosenOption(), 3);
        control<QPushButton>(dlg, "pbTask2")->click();
    });
    // The second button returns -1 whatever option was clicked, and Esc does the same.
    EXPECT_EQ(TMyTaskDialog::chooseOption(nullptr, QString(), QStringLiteral("Pick"), options, 0), -1);

    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(TMyTaskDialog::chooseOption(nullptr, QString(), QStringLiteral("Pick"), options, 2), -1);
}

TEST_F(TaskDialogTest, messageMarkupFormatsAndCallerTextStaysLiteral)
{
    TMyTaskDialog dlg;
    // b, i and br are formatted, a<script> stays as text, and a bare www address becomes an http
    // link.
    dlg.setMessage(QStringLiteral("<b>Bold</b> a<script>.rvf & <i>it</i><br>see www.ex.org"));
    dlg.setButtons({ QStringLiteral("OK") });
    dlg.show();
    QTextDocument *doc = control<QTextBrowser>(dlg, "memMessage")->document();
    const QString plain = doc->toPlainText();
    EXPECT_EQ(plain, QStringLiteral("Bold a<script>.rvf & it\nsee www.ex.org"));
    auto formatAt = [&](const QString &piece) {
        QTextCursor cursor(doc);
        // One past the piece's start, so charFormat reads a character of the piece rather than the
        // one before it.
        cursor.setPosition(int(plain.indexOf(piece)) + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(formatAt(QStringLiteral("Bold")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(QStringLiteral("script")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(QStringLiteral("it\n")).fontItalic());
    EXPECT_EQ(formatAt(QStringLiteral("www")).anchorHref(), QStringLiteral("http://www.ex.org"));
    EXPECT_TRUE(formatAt(QStringLiteral("see")).anchorHref().isEmpty());
    dlg.done(0);
}

TEST_F(TaskDialogTest, optionCaptionsShowMarkupOnlyUnderTheRule)
{
    TMyTaskDialog dlg;
    dlg.setOptions(
        { QStringLiteral("<b>Keep</b> \"a<script>.rvf\" & more"), QStringLiteral("x & <i>y</i>") }, 0);
    dlg.setButtons({ QStringLiteral("OK"), QStringLiteral("Cancel") });
    dlg.show();

    auto *label = control<QLabel>(dlg, "lblOption1");
    QTextDocument rendered;
    // The first caption has markup and is shown in its own label as rich text; rendering it gives
    // the bold part and a literal script tag and quotes.
    rendered.setHtml(label->text());
    EXPECT_EQ(rendered.toPlainText(), QStringLiteral("Keep \"a<script>.rvf\" & more"));
    QTextCursor cursor(&rendered);
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    // Position 8 lies in the quoted file name after Keep, so it is not bold.
    cursor.setPosition(8);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);

    // A caption outside the rule is plain text, its '&' no mnemonic.
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblOption2")), nullptr);
    auto *rb2 = control<QRadioButton>(dlg, "rbOption2");
    // The '&' is doubled so the radio button shows it as a character.
    EXPECT_EQ(rb2->text(), QStringLiteral("x && <i>y</i>"));
    EXPECT_TRUE(QKeySequence::mnemonic(rb2->text()).isEmpty());

    // Clicking the label selects its radio button, so after option 2 it brings back option 1.
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(rb2, Qt::LeftButton);
    EXPECT_EQ(dlg.chosenOption(), 2);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(dlg.chosenOption(), 1);
    EXPECT_TRUE(control<QRadioButton>(dlg, "rbOption1")->isChecked());
    dlg.done(0);
}

TEST_F(TaskDialogTest, taskDialogLeavesTheCursorAlone)
{
    // A wait cursor set by the caller stays during and after the dialog; it is restored here so
    // none is left behind.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ov::test::whenModal<TMyTaskDialog>([](TMyTaskDialog &dlg) {
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        control<QPushButton>(dlg, "pbTask1")->click();
    });
    TMyTaskDialog::chooseButton(nullptr, QString(), QStringLiteral("?"), { QStringLiteral("OK") });
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
