/*
 * Tests ContactsModule in one fixture. It provides a FakeHost that owns a window and its
 * MainMenus, a temporary config folder, a fake clock, a scripted prompter that records message
 * texts and beeps and replies to questions, and an open-URL handler that only records URLs. SetUp
 * creates the stores, builds the module's pages and wires its commands, in that order. TearDown
 * restores the previous URL handler and destroys the module before freeing the stores it refers
 * to. Contacts are added straight to the store, so tests call FillContactList before reading the
 * grid.
 */
#include "ui/contacts/ContactsModule.h"

#include "core/Settings.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/stores/OrganiserStores.h"
#include "platform/OpenExternal.h"
#include "support/FakeClock.h"
#include "support/ModalHelper.h"
#include "support/ScriptedPrompter.h"
#include "support/UiTestFixtures.h"
#include "ui/commands/MainMenus.h"
#include "ui/contacts/TdlgAdrEdit.h"
#include "ui/module/ModuleHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace ov {
namespace {

// The fixed day for the fake clock and the reference day handed to the contact dialog.
const QDate kToday(2026, 3, 14);

// A host that only records module switches and supplies a window as dialog parent and a real
// MainMenus for command lookup.
class FakeHost : public ModuleHost
{
public:
    Module currentModule() const override { return current; }
    void switchModule(Module module) override { current = module; }
    void focusEditor() override { }
    QWidget *dialogParent() override { return &window; }
    MainMenus &mainMenus() override { return menus; }

    Module current = Module::Contacts;
    // Must stay declared before menus: members are built in declaration order, and menus is
    // constructed with this window.
    QMainWindow window;
    MainMenus menus { &window };
};

// Looks a child up by objectName. A missing one is recorded as a test failure naming it, and the
// null pointer is still returned.
template<class T> T *child(QObject &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class ContactsModuleTest : public test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The global config folder is pointed at the temporary directory before the stores are
        // created.
        Settings().configFolder = m_dir.path();
        m_stores.create();
        m_module = std::make_unique<ContactsModule>(m_host, m_stores);
        m_module->buildPages(&m_left, &m_right);
        m_module->wireCommands();
        // The previous handler is kept so TearDown can restore it. Until then, every URL the
        // module opens is appended to m_opened.
        m_previousOpen = platform::SetOpenUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        platform::SetOpenUrlHandler(m_previousOpen);
        // The module is released before the stores are freed, because the module was constructed
        // with a reference to m_stores.
        m_module.reset();
        m_stores.free();
        DefaultSettingsTest::TearDown();
    }

    // Adds to the store only. The grid does not show the contact until FillContactList runs.
    TAdrItem *addContact(const char *name, const char *first, const char *phone = "")
    {
        TAdrItem *c = m_stores.contacts()->AddItem();
        c->Name = QString::fromUtf8(name);
        c->FirstName = QString::fromUtf8(first);
        c->Phone = QString::fromUtf8(phone);
        return c;
    }
    // Reads the name column of each top-level row in display order, so the result reflects both
    // sorting and filtering.
    QStringList names() const
    {
        QStringList shown;
        for (int i = 0; i < m_module->grid()->topLevelItemCount(); ++i)
            shown.append(m_module->grid()->topLevelItem(i)->text(ContactsModule::colAdrName));
        return shown;
    }

    QTemporaryDir m_dir;
    test::FakeClock m_clock { QDateTime(kToday, QTime(9, 0)) };
    test::ScriptedPrompter m_prompter;
    OrganiserStores m_stores;
    FakeHost m_host;
    QWidget m_left;
    QWidget m_right;
    std::unique_ptr<ContactsModule> m_module;
    platform::OpenUrlHandler m_previousOpen;
    QList<QUrl> m_opened;
};

TEST_F(ContactsModuleTest, gridIsSortedByNameAndTheSearchFiltersEveryField)
{
    // The names differ in case, and the expected order Adler, müller, zeller shows that sorting
    // ignores case. Rows read "last first".
    addContact("zeller", "Ida", "0711 4711");
    addContact("Adler", "Bea", "+49 89 123456")->Birthdays[2].Name = QStringLiteral("Little Max");
    addContact("müller", "Jo");
    m_module->FillContactList();
    EXPECT_EQ(names(), (QStringList { "Adler Bea", "müller Jo", "zeller Ida" }));
    // Switching to the module selects the first contact when none is.
    EXPECT_EQ(m_module->selectedContact(), nullptr);
    // enter selects the first row, since nothing was selected before.
    m_module->enter();
    ASSERT_NE(m_module->selectedContact(), nullptr);
    EXPECT_EQ(m_module->selectedContact()->Name, u"Adler");
    // The default columns show; the others wait in the column menu.
    QHeaderView *header = m_module->grid()->header();
    EXPECT_FALSE(header->isSectionHidden(ContactsModule::colAdrPhone2));
    EXPECT_TRUE(header->isSectionHidden(ContactsModule::colAdrEMail));

    // The search field sits on the right-hand page given to buildPages.
    auto *find = child<QLineEdit>(m_right, "dfAdrFind");
    const struct
    {
        const char *search;
        QStringList shown;
    } cases[] = {
        { "89 12", { "Adler Bea" } },
        { "LITTLE", { "Adler Bea" } },
        { "ll", { "müller Jo", "zeller Ida" } },
        { "nobody", {} },
    };
    // Each search narrows the grid and turns the field yellow, and the first match becomes the
    // selected contact. "89 12" matches inside a phone number, "LITTLE" matches a birthday name
    // regardless of case, and "ll" matches two last names.
    for (const auto &c : cases) {
        find->setText(QString::fromUtf8(c.search));
        EXPECT_EQ(names(), c.shown) << c.search;
        EXPECT_TRUE(find->styleSheet().contains(u"yellow"));
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(m_module->selectedContact()->FullName(), c.shown.first());
        }
    }
    // Escape clears the search, the highlight and the filter together.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_TRUE(find->styleSheet().isEmpty());
    EXPECT_EQ(names().size(), 3);
}

// whenModal runs its callback once the dialog is shown modally, so it is registered before the
// call that opens the dialog.
TEST_F(ContactsModuleTest, newEditAndDeleteGoThroughTheDialogAndTheQuestion)
{
    // A blank last name keeps the dialog open with a beep.
    test::whenModal<TdlgAdrEdit>([this](TdlgAdrEdit &d) {
        child<QLineEdit>(d, "dfFirstName")->setText(QStringLiteral("Eva"));
        child<QLineEdit>(d, "dfLastName")->setText(QStringLiteral("   "));
        // An accept with a blank last name is refused: the dialog stays visible and one beep is
        // recorded.
        d.accept();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_prompter.beeps(), 1);
        // The surrounding spaces are trimmed on save, as the check for "Berger" below shows.
        child<QLineEdit>(d, "dfLastName")->setText(QStringLiteral(" Berger "));
        child<QLineEdit>(d, "dfBirthdayName1")->setText(QStringLiteral("Eva"));
        child<QDateEdit>(d, "dfBirthday1")->setDate(QDate(1985, 5, 6));
        d.accept();
    });
    EXPECT_TRUE(m_module->newItem());
    ASSERT_EQ(m_stores.contacts()->Count(), 1);
    TAdrItem *eva = m_stores.contacts()->Items().front().get();
    EXPECT_EQ(eva->Name, u"Berger");
    // Birthday slot 1 of the dialog is stored in Birthdays[0].
    EXPECT_EQ(OrgToDate(eva->Birthdays[0].Date), QDate(1985, 5, 6));
    EXPECT_EQ(m_module->selectedContact(), eva);

    // Enter edits the selected contact; its row follows.
    test::whenModal<TdlgAdrEdit>([](TdlgAdrEdit &d) {
        child<QLineEdit>(d, "dfFirma")->setText(QStringLiteral("ACME"));
        d.accept();
    });
    // Return in the grid opens the edit dialog for the selected contact, and the row is refreshed
    // from the saved company.
    QTest::keyClick(m_module->grid(), Qt::Key_Return);
    EXPECT_EQ(eva->Company, u"ACME");
    EXPECT_EQ(m_module->grid()->topLevelItem(0)->text(ContactsModule::colAdrCompany), u"ACME");

    // Delete asks; No keeps the contact.
    m_prompter.queueAnswer(MessageResult::No);
    QTest::keyClick(m_module->grid(), Qt::Key_Delete);
    EXPECT_EQ(m_stores.contacts()->Count(), 1);
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), u"Delete this contact?\n\nBerger Eva");
    m_prompter.queueAnswer(MessageResult::Yes);
    // deleteContact, called directly, uses the same question; Yes removes the contact from the
    // store and from the grid.
    EXPECT_TRUE(m_module->deleteContact());
    EXPECT_EQ(m_stores.contacts()->Count(), 0);
    EXPECT_EQ(m_module->grid()->topLevelItemCount(), 0);
}

// Builds the dialog directly on a prepared contact to check how fields are loaded and when
// controls are enabled.
TEST_F(ContactsModuleTest, contactDialogShowsEveryFieldAndEnablesBySlotAndReminder)
{
    TAdrItem *c = addContact("Berger", "Eva");
    c->EMail = QStringLiteral("eva@example.org");
    c->Homepage = QStringLiteral("file:///etc/passwd");
    c->Memo = QStringLiteral("one\ntwo\nthree");
    c->BirthdayReminderDaysBefore = 4;
    c->Birthdays[1].Name = QStringLiteral("Wedding");
    c->Birthdays[1].Date = OrgFromDate(QDate(2010, 7, 3));
    TdlgAdrEdit dialog(*m_stores.contacts(), c, kToday);
    EXPECT_EQ(child<QLineEdit>(dialog, "dfLastName")->text(), u"Berger");
    EXPECT_EQ(child<QDateEdit>(dialog, "dfBirthday2")->date(), QDate(2010, 7, 3));
    // Slot 3 has no name, so its date shows the reference day and stays disabled until a name is
    // typed.
    EXPECT_EQ(child<QDateEdit>(dialog, "dfBirthday3")->date(), kToday);
    EXPECT_TRUE(child<QDateEdit>(dialog, "dfBirthday2")->isEnabled());
    EXPECT_FALSE(child<QDateEdit>(dialog, "dfBirthday3")->isEnabled());
    child<QLineEdit>(dialog, "dfBirthdayName3")->setText(QStringLiteral("x"));
    EXPECT_TRUE(child<QDateEdit>(dialog, "dfBirthday3")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbRemindBefore")->isChecked());
    EXPECT_EQ(child<QSpinBox>(dialog, "dfRemindDaysBefore")->value(), 4);
    auto *pages = child<QTabWidget>(dialog, "PageControlAdr");
    // The notes tab title counts the memo's lines: the three lines give "Notes (3) ".
    EXPECT_EQ(pages->tabText(TdlgAdrEdit::NotesPage), u"Notes (3) ");

    // Mail goes to the desktop as a mailto: URL; a file URL is never opened.
    child<QToolButton>(dialog, "pbSendMail")->click();
    child<QToolButton>(dialog, "pbOpenHomepage")->click();
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first(), QUrl(QStringLiteral("mailto:eva@example.org")));
    EXPECT_EQ(m_prompter.beeps(), 1);

    // Advance reminder with 0 days: the birthdays page and the reason.
    child<QSpinBox>(dialog, "dfRemindDaysBefore")->setValue(0);
    dialog.accept();
    EXPECT_EQ(pages->currentIndex(), int(TdlgAdrEdit::BirthdaysPage));
    EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2391) });
    // Unticking disables the day count, and the next accept succeeds and stores 0 days.
    child<QCheckBox>(dialog, "cbRemindBefore")->setChecked(false);
    EXPECT_FALSE(child<QSpinBox>(dialog, "dfRemindDaysBefore")->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(c->BirthdayReminderDaysBefore, 0);
}

// The column menu is filled on aboutToShow, one checkable entry per column named "mnuAdrColumn_"
// plus the column name. Clicking an entry applies all entries to the header. saveGridColumns
// writes the visibility, width, position and sort column under [AdrColumns], and a second module
// restores them with loadGridColumns.
TEST_F(ContactsModuleTest, columnMenuAndLayoutFileKeepTheColumns)
{
    addContact("Adler", "Bea")->EMail = QStringLiteral("bea@example.org");
    m_module->FillContactList();
    QMenu *menu = m_host.menus.menu(u"mnuAdrColumns");
    ASSERT_NE(menu, nullptr);
    // The column submenu is enabled only after updateCommands runs with contacts shown.
    m_module->updateCommands();
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    emit menu->aboutToShow();
    QAction *email = child<QAction>(*menu, "mnuAdrColumn_colAdrEMail");
    QAction *phone2 = child<QAction>(*menu, "mnuAdrColumn_colAdrPhone2");
    EXPECT_FALSE(email->isChecked());
    EXPECT_TRUE(phone2->isChecked());
    // A click ticks or unticks the entry and applies every entry.
    email->trigger();
    // The menu is rebuilt on aboutToShow, and the tick comes back from the header state.
    emit menu->aboutToShow();
    EXPECT_TRUE(email->isChecked());
    phone2->trigger();
    QHeaderView *header = m_module->grid()->header();
    EXPECT_FALSE(header->isSectionHidden(ContactsModule::colAdrEMail));
    EXPECT_TRUE(header->isSectionHidden(ContactsModule::colAdrPhone2));
    header->resizeSection(ContactsModule::colAdrEMail, 211);
    header->moveSection(header->visualIndex(ContactsModule::colAdrEMail), 1);
    m_module->grid()->sortByColumn(ContactsModule::colAdrCompany, Qt::AscendingOrder);

    const QString file = m_dir.filePath(QStringLiteral("velinpad2.ini"));
    m_module->saveGridColumns(file);
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[AdrColumns]"));
    EXPECT_TRUE(text.contains("colAdrEMail=1"));
    // Hidden columns keep a width that shows them again.
    EXPECT_FALSE(QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("=0,\\d+,0,"))));

    // A second module on the same stores and host, with its own pages, reads the file. This proves
    // the layout comes from the file and not from the first grid.
    ContactsModule other(m_host, m_stores);
    QWidget left, right;
    other.buildPages(&left, &right);
    other.loadGridColumns(file);
    QHeaderView *h = other.grid()->header();
    EXPECT_FALSE(h->isSectionHidden(ContactsModule::colAdrEMail));
    EXPECT_TRUE(h->isSectionHidden(ContactsModule::colAdrPhone2));
    EXPECT_EQ(h->sectionSize(ContactsModule::colAdrEMail), 211);
    EXPECT_EQ(h->visualIndex(ContactsModule::colAdrEMail), 1);
    EXPECT_EQ(h->sortIndicatorSection(), int(ContactsModule::colAdrCompany));
}

TEST_F(ContactsModuleTest, vCardImportAddsNewContactsOnceAndExportWritesThemAll)
{
    // Gump is already in the address book. The fixture holds a card that matches him, two new
    // contacts and one card without a name, so the import adds 2, skips 1 and ignores 1, and it
    // leaves Gump's memo untouched.
    TAdrItem *gump = addContact("Gump", "Forrest");
    gump->EMail = QStringLiteral("forrestgump@example.com");
    gump->Company = QStringLiteral("Bubba Gump Shrimp Co.");
    gump->Memo = QStringLiteral("mine");
    m_module->FillContactList();
    const QString fixture = QStringLiteral(OV_TEST_DATA_DIR "/vcard/addressbook-export.vcf");
    ASSERT_TRUE(m_module->importVCard(fixture));
    EXPECT_EQ(m_stores.contacts()->Count(), 3);
    EXPECT_EQ(gump->Memo, u"mine");
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(),
        u"Contacts added: 2. Skipped because they are already in the address book: 1.\n"
        u"Cards without a name, not imported: 1");
    EXPECT_EQ(m_module->grid()->topLevelItemCount(), 3);

    m_prompter.clear();
    // A second import of the same file adds nothing: all three contacts now count as already
    // present.
    ASSERT_TRUE(m_module->importVCard(fixture));
    EXPECT_EQ(m_stores.contacts()->Count(), 3);
    EXPECT_TRUE(m_prompter.texts().first().startsWith(
        u"Contacts added: 0. Skipped because they are already in the address book: 3."));

    const QString out = m_dir.filePath(QStringLiteral("out.vcf"));
    // The export is read back with ReadVCards and must give all three contacts.
    ASSERT_TRUE(m_module->exportVCard(out, VCardVersion::V40));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadVCards(written.readAll()).contacts.size(), 3u);

    // Failures say so and change nothing.
    m_prompter.clear();
    // An export into a directory that does not exist fails, and so does an import of a directory.
    // Each failure shows one message, and the store keeps its three contacts.
    EXPECT_FALSE(m_module->exportVCard(m_dir.filePath(QStringLiteral("missing/out.vcf")), VCardVersion::V30));
    EXPECT_FALSE(m_module->importVCard(m_dir.path()));
    EXPECT_EQ(m_prompter.texts().size(), 2);
    EXPECT_TRUE(m_prompter.texts().at(0).startsWith(GetText(2905)));
    EXPECT_TRUE(m_prompter.texts().at(1).startsWith(GetText(2904)));
    EXPECT_EQ(m_stores.contacts()->Count(), 3);
}

} // namespace
} // namespace ov
