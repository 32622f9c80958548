/*
 * Tests the link-insertion and bookmark dialogs by finding their controls by object name and by
 * driving modal runs through whenModal callbacks, which act while exec() is blocking. The fixture
 * loads the English language file before each test so captions can be compared with GetText
 * entries. It clears the note file chooser afterwards so a chooser set by one test cannot reach
 * the next. A ScriptedPrompter member collects the messages the dialogs raise instead of letting
 * them block. InsertLinkAccepted is checked on its own, without any dialog.
 */
#include "ui/richtext/TdlgInsertLink.h"

#include "support/ModalHelper.h"
#include "documents/richtext/Bookmarks.h"
#include "support/ScriptedPrompter.h"
#include "ui/richtext/TdlgBookmark.h"
#include "utilities/translation/Translation.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Looks a child up by object name and records a non-fatal failure naming it when absent; it still
// returns null in that case.
template<class T> T *child(const QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

class LinkDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test when the language file fails to load, since every caption
        // comparison below depends on it.
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    }
    // Resets the chooser to an empty function after each test.
    void TearDown() override { SetNoteFileChooser({}); }

    // Lives as long as the fixture, so every message raised during a test is collected here in
    // order and can be read back through texts().
    test::ScriptedPrompter m_prompter;
};

// Only a nonempty text with an address longer than the bare scheme prefix passes; the prefix alone
// is refused in any letter case, and an empty text fails even with a full address.
TEST(InsertLinkAccepted, needsTextAndAMoreThanEmptyAddress)
{
    EXPECT_TRUE(InsertLinkAccepted(QStringLiteral("t"), QStringLiteral("https://x.org")));
    EXPECT_TRUE(InsertLinkAccepted(QStringLiteral("t"), QStringLiteral("http://x")));
    for (const char *address : { "", "http://", "HTTP://", "Http://" })
        EXPECT_FALSE(InsertLinkAccepted(QStringLiteral("t"), QString::fromLatin1(address))) << address;
    EXPECT_FALSE(InsertLinkAccepted(QString(), QStringLiteral("https://x.org")));
}

TEST_F(LinkDialogsTest, insertLinkDialogHoldsItsControls)
{
    TdlgInsertLink dialog;
    // Captions are compared with translation entries by number, so the test follows the loaded
    // language file rather than fixed strings.
    EXPECT_EQ(dialog.windowTitle(), GetText(2212));
    auto *group = child<QGroupBox>(dialog, "gbLink");
    auto *text = child<QLineEdit>(dialog, "dfText");
    auto *url = child<QLineEdit>(dialog, "dfUrl");
    auto *ok = child<QPushButton>(dialog, "pbOK");
    auto *cancel = child<QPushButton>(dialog, "pbCancel");
    auto *remove = child<QPushButton>(dialog, "pbRemoveLink");
    auto *note = child<QPushButton>(dialog, "pbNote");
    ASSERT_TRUE(group && text && url && ok && cancel && remove && note);
    EXPECT_EQ(group->title(), GetText(2213));
    EXPECT_EQ(child<QLabel>(dialog, "lblText")->text(), GetText(2106));
    EXPECT_EQ(child<QLabel>(dialog, "lblUrl")->text(), GetText(2214));
    EXPECT_EQ(ok->text(), GetText(1003));
    // OK is both bold and the dialog's default button.
    EXPECT_TRUE(ok->font().bold());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), GetText(1004));
    EXPECT_EQ(remove->text(), GetText(2215));
    // The note button shows its translated caption followed by an ellipsis.
    EXPECT_EQ(note->text(), GetText(2143) + QStringLiteral("..."));
}

TEST_F(LinkDialogsTest, anEmptyAddressStartsAsHttpAndCapitalHttpIsRefused)
{
    TdlgInsertLink dialog;
    dialog.setLinkText(QStringLiteral("home"));
    bool checked = false;
    // The callback runs once the dialog is modal inside exec() and has to close it, or exec()
    // never returns; the checked flag proves it ran.
    test::whenModal<TdlgInsertLink>([&](TdlgInsertLink &d) {
        auto *url = d.findChild<QLineEdit *>(QStringLiteral("dfUrl"));
        EXPECT_EQ(url->text(), QStringLiteral("http://"));
        // With a text given, the address takes the focus.
        EXPECT_EQ(d.focusWidget(), url);
        // An all-capitals bare prefix is refused like an empty address: the dialog stays open and
        // shows exactly one message.
        url->setText(QStringLiteral("HTTP://"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("pbOK")), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2216) });
        url->setText(QStringLiteral("https://example.org"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("pbOK")), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        checked = true;
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.address(), QStringLiteral("https://example.org"));
    EXPECT_FALSE(dialog.linkRemoved());
}

TEST_F(LinkDialogsTest, removeLinkClosesWithOkAndNoAddress)
{
    TdlgInsertLink dialog;
    // Remove link closes with Accepted yet leaves address() empty, so a caller tells removal from
    // a new link only through linkRemoved().
    dialog.setAddress(QStringLiteral("https://example.org"));
    test::whenModal<TdlgInsertLink>([](TdlgInsertLink &d) {
        // No text: the text field has the focus.
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit *>(QStringLiteral("dfText")));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("pbRemoveLink")), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(dialog.address().isEmpty());
    EXPECT_TRUE(dialog.linkRemoved());
}

TEST_F(LinkDialogsTest, noteButtonFillsTextAndRelativeTarget)
{
    QString askedFolder;
    QString askedFilter;
    // The chooser lambda records the folder and filter the dialog passes and returns a fixed path
    // inside the notes folder.
    SetNoteFileChooser([&](QWidget *, const QString &folder, const QString &filter) {
        askedFolder = folder;
        askedFilter = filter;
        return QStringLiteral("/home/u/Notes/Trips/Rome 2024.rvf");
    });
    TdlgInsertLink dialog;
    dialog.setNotesFolder(QStringLiteral("/home/u/Notes"));
    // chooseNote is called directly rather than by clicking the note button.
    dialog.chooseNote();
    EXPECT_EQ(askedFolder, QStringLiteral("/home/u/Notes"));
    EXPECT_EQ(askedFilter, QStringLiteral("Notes, Tables (*.rvf *.rvfenc *.tbl);;*.* (*)"));
    EXPECT_EQ(dialog.linkText(), QStringLiteral("Rome 2024"));
    EXPECT_EQ(dialog.address(), QStringLiteral("file://Trips/Rome 2024.rvf"));
}

TEST_F(LinkDialogsTest, bookmarkListDeletesAndChooses)
{
    // Bookmarks at 0, 6 and 11 sit at the starts of the three words; clearing the modified flag
    // afterwards lets the test see that deleting marks the document changed.
    QTextDocument doc(QStringLiteral("alpha beta gamma"));
    SetBookmark(doc, 0, QStringLiteral("A"));
    SetBookmark(doc, 6, QStringLiteral("B"));
    SetBookmark(doc, 11, QStringLiteral("C"));
    doc.setModified(false);

    TdlgBookmark dialog(&doc);
    EXPECT_EQ(dialog.windowTitle(), GetText(2217));
    auto *list = child<QListWidget>(dialog, "lbBookmarks");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("B"));
    // The first bookmark starts out selected.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(child<QPushButton>(dialog, "pbDelete")->text(), GetText(1009));

    test::whenModal<TdlgBookmark>([](TdlgBookmark &d) {
        auto *l = d.findChild<QListWidget *>(QStringLiteral("lbBookmarks"));
        // Deleting row 1 removes B, and the selection moves to C, which takes its place.
        l->setCurrentRow(1);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("pbDelete")), Qt::LeftButton);
        EXPECT_EQ(l->count(), 2);
        EXPECT_EQ(l->currentItem()->text(), QStringLiteral("C"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("pbOK")), Qt::LeftButton);
    });
    // After OK, chosen() reports the selected bookmark's name and position, and the earlier delete
    // has already changed the document.
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(dialog.chosen()->name, QStringLiteral("C"));
    EXPECT_EQ(dialog.chosen()->position, 11);
    EXPECT_TRUE(doc.isModified());
    const QList<Bookmark> left { { QStringLiteral("A"), 0 }, { QStringLiteral("C"), 11 } };
    EXPECT_EQ(ListBookmarks(doc), left);
}

TEST_F(LinkDialogsTest, readOnlyBookmarkListCannotDelete)
{
    QTextDocument doc(QStringLiteral("alpha"));
    SetBookmark(doc, 0, QStringLiteral("A"));
    TdlgBookmark dialog(&doc);
    // With deleting turned off, deleteSelected leaves the bookmarks as they are and the delete
    // button is disabled.
    dialog.setDeleteAllowed(false);
    dialog.deleteSelected();
    EXPECT_EQ(ListBookmarks(doc).size(), 1);
    EXPECT_FALSE(child<QPushButton>(dialog, "pbDelete")->isEnabled());
}

} // namespace
