/*
 * Exercises TAdrList's storage: reading and writing the XML contacts file, the tolerant reader,
 * recovery from a damaged file, and the one-off import of the older line-based "velinpad.adr".
 * Each test points Settings().configFolder at its own temporary directory and restores the folder
 * afterwards, so every file the list touches lands there. The ScriptedPrompter member supplies
 * queued choices and answers and records each prompt, and the recovery and import tests check
 * those recordings.
 */
#include "support/TestFiles.h"
#include "organiser/contacts/TAdrList.h"

#include "core/FatalExit.h"
#include "core/Settings.h"
#include "organiser/store/StoreRecovery.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Builds the stored date-time value from calendar parts, defaulting to midnight, so expected
// values can be written as readable dates.
OrgDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return OrgEncode(QDate(y, m, d), QTime(h, mi, s, ms));
}

QByteArray fixture(const char *name)
{
    // OV_TEST_DATA_DIR is a string literal, so it joins the folder suffix at compile time.
    return readAll(QStringLiteral(OV_TEST_DATA_DIR "/contacts/") + QLatin1String(name));
}

// Wraps contact elements in the smallest full file (declaration, root, header with version 1,
// contacts), so a test only has to spell out the contacts.
QByteArray contactsFile(const QByteArray &contacts)
{
    return "<?xml version=\"1.0\" "
           "encoding=\"UTF-8\"?>\r\n<root><header><version>1</version></header><contacts>"
        + contacts + "</contacts></root>\r\n";
}

class ContactStoreTest : public ::testing::Test
{
protected:
    // m_list is built before SetUp runs, yet FileName() later points into m_dir. This shows the
    // list reads the config folder when asked, not when it is constructed.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedFolder = Settings().configFolder;
        Settings().configFolder = m_dir.path();
    }
    void TearDown() override { Settings().configFolder = m_savedFolder; }

    QString path(const char *name = "contacts.xml") const { return m_dir.filePath(QLatin1String(name)); }
    // Items() holds smart pointers and is indexed by size_t, hence the cast and the dereference.
    const TAdrItem &item(int i) const { return *m_list.Items()[static_cast<size_t>(i)]; }

    QTemporaryDir m_dir;
    QString m_savedFolder;
    FakeClock m_clock;
    ScriptedPrompter m_prompter;
    TAdrList m_list;
};

TEST_F(ContactStoreTest, fileNames_areInTheConfigFolder)
{
    EXPECT_EQ(m_list.FileName(), path());
    EXPECT_EQ(m_list.LegacyFileName(), path("velinpad.adr"));
}

// Saving an unchanged list reproduces the file exactly. Before writing, the previous file is
// copied to "contacts.xml_bak", so the backup also equals the original here.
TEST_F(ContactStoreTest, loadThenSave_givesTheWrittenFileByteForByte)
{
    const QByteArray original = fixture("contacts.xml");
    ASSERT_FALSE(original.isEmpty());
    writeAll(path(), original);
    ASSERT_TRUE(m_list.LoadFromFile());
    ASSERT_EQ(m_list.Count(), 3);
    ASSERT_TRUE(m_list.SaveToFile());
    EXPECT_EQ(readAll(path()), original);
    EXPECT_EQ(readAll(path("contacts.xml_bak")), original);
}

// The fixture has three contacts. The second has no name and the third has only a snoozed slot,
// and both are still loaded. Escaped markup in Homepage comes back as plain text, and the memo
// keeps its CRLF.
TEST_F(ContactStoreTest, load_readsEveryFieldOfTheWrittenFile)
{
    writeAll(path(), fixture("contacts.xml"));
    ASSERT_TRUE(m_list.LoadFromFile());
    const TAdrItem &c = item(0);
    EXPECT_EQ(c.Name, QStringLiteral("Novák"));
    EXPECT_EQ(c.FirstName, u"Jana");
    EXPECT_EQ(c.FullName(), QStringLiteral("Novák Jana"));
    EXPECT_EQ(c.Company, u"Tarvix & Co");
    EXPECT_EQ(c.NickName, u"Jan");
    EXPECT_EQ(c.Street, QStringLiteral("Hlavní 1"));
    EXPECT_EQ(c.Address, u"702 00 Ostrava");
    EXPECT_EQ(c.Country, u"CZ");
    EXPECT_EQ(c.Phone, u"+420 123 456");
    EXPECT_EQ(c.Phone2, u"555");
    EXPECT_EQ(c.EMail, u"jana@example.org");
    EXPECT_EQ(c.Homepage, u"https://example.org/<jana>");
    EXPECT_EQ(c.Info, u"met 2019");
    EXPECT_EQ(c.Memo, QStringLiteral("line 1\r\nline 2"));
    EXPECT_TRUE(c.BirthdayReminder);
    EXPECT_EQ(c.BirthdayReminderDaysBefore, 2);
    EXPECT_EQ(c.Birthdays[0].Name, u"Jana");
    EXPECT_EQ(c.Birthdays[0].Date, at(1980, 4, 12));
    EXPECT_TRUE(c.Birthdays[1].Name.isEmpty());
    EXPECT_EQ(c.Birthdays[2].Name, u"Wedding");
    EXPECT_EQ(c.Birthdays[2].Date, 0); // saved without a date: the zero date
    EXPECT_EQ(c.Birthdays[4].Date, at(2010, 12, 24));
    EXPECT_EQ(c.Birthdays[4].SnoozeName, u"Petr");
    EXPECT_EQ(c.Birthdays[4].SnoozeUntil, at(2024, 12, 24, 9));
    EXPECT_EQ(c.LastRemindDate, at(2024, 4, 10));

    EXPECT_TRUE(item(1).Name.isEmpty());
    EXPECT_EQ(item(2).Birthdays[1].SnoozeName, u"Snoozed only");
    EXPECT_EQ(item(2).Birthdays[1].SnoozeUntil, at(2024, 1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(item(2).Birthdays[1].Name.isEmpty());
}

// The expected output shows the writer's rules: two-space indents, CRLF endings, and empty texts
// left out. BirthdayReminder and its day count are always written. Slot index 1 has a date but no
// name, so it is left out entirely. Slot index 3 appears as Birthday4 because element numbers
// start at 1, and its zero date is written as 1899-12-30.
TEST_F(ContactStoreTest, save_leavesOutEmptyTextsUnnamedSlotsAndUnsetDates)
{
    TAdrItem *c = m_list.AddItem();
    c->Name = QStringLiteral("Doe");
    c->Phone = QStringLiteral("1");
    c->Birthdays[1] = { QString(), at(1990, 1, 1), QString(), 0 }; // a date without a name
    c->Birthdays[3] = { QStringLiteral("Kid"), 0, QString(), 0 };
    EXPECT_EQ(m_list.SaveToBytes(),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<root>\r\n"
                   "  <header>\r\n"
                   "    <version>1</version>\r\n"
                   "  </header>\r\n"
                   "  <contacts>\r\n"
                   "    <contact>\r\n"
                   "      <Name>Doe</Name>\r\n"
                   "      <Phone>1</Phone>\r\n"
                   "      <BirthdayReminder>False</BirthdayReminder>\r\n"
                   "      <BirthdayReminderDaysBefore>0</BirthdayReminderDaysBefore>\r\n"
                   "      <Birthday4Name>Kid</Birthday4Name>\r\n"
                   "      <Birthday4Date>1899-12-30</Birthday4Date>\r\n"
                   "    </contact>\r\n"
                   "  </contacts>\r\n"
                   "</root>\r\n"));
}

// Upper-case element names are read as well, "yes" counts as a ticked reminder, and the
// WarnAgainIn pair fills SnoozeName and SnoozeUntil. The trailing Z still gives 10:00 in the
// stored value.
TEST_F(ContactStoreTest, elementNamesInUpperCase_loadEveryField)
{
    ASSERT_TRUE(m_list.LoadFromBytes(contactsFile(
        "<CONTACT><NAME>Doe</NAME><FIRSTNAME>John</FIRSTNAME><COMPANY>C</COMPANY><NICKNAME>N</NICKNAME>"
        "<STREET>S</STREET><ADDRESS>A</ADDRESS><COUNTRY>K</COUNTRY><PHONE>P</PHONE><PHONE2>P2</PHONE2>"
        "<EMAIL>E</EMAIL><HOMEPAGE>H</HOMEPAGE><INFO>I</INFO><MEMO>M</MEMO><BIRTHDAYREMINDER>yes</"
        "BIRTHDAYREMINDER>"
        "<BIRTHDAYREMINDERDAYSBEFORE>4</BIRTHDAYREMINDERDAYSBEFORE><BIRTHDAY2NAME>B</BIRTHDAY2NAME>"
        "<BIRTHDAY2DATE>2001-02-03</BIRTHDAY2DATE><LASTREMINDDATE>2024-01-01</LASTREMINDDATE>"
        "<BIRTHDAY2NAMEWARNAGAININ>B</BIRTHDAY2NAMEWARNAGAININ>"
        "<BIRTHDAY2DATEWARNAGAININ>2024-01-01T10:00:00.000Z</BIRTHDAY2DATEWARNAGAININ></CONTACT>")));
    ASSERT_EQ(m_list.Count(), 1);
    const TAdrItem &c = item(0);
    EXPECT_EQ(QStringList({ c.Name, c.FirstName, c.Company, c.NickName, c.Street, c.Address, c.Country,
                  c.Phone, c.Phone2, c.EMail, c.Homepage, c.Info, c.Memo }),
        QStringList({ "Doe", "John", "C", "N", "S", "A", "K", "P", "P2", "E", "H", "I", "M" }));
    EXPECT_TRUE(c.BirthdayReminder);
    EXPECT_EQ(c.BirthdayReminderDaysBefore, 4);
    EXPECT_EQ(c.Birthdays[1].Name, u"B");
    EXPECT_EQ(c.Birthdays[1].Date, at(2001, 2, 3));
    EXPECT_EQ(c.Birthdays[1].SnoozeUntil, at(2024, 1, 1, 10));
    EXPECT_EQ(c.LastRemindDate, at(2024, 1, 1));
}

// The element name of a contact is not checked: contact, person and x are all read. An empty
// element gives all defaults, a non-numeric day count gives 0, and an unreadable date gives noon
// on 1 January 2000.
TEST_F(ContactStoreTest, everyChildOfContacts_isAContact_withDefaultsForWhatIsMissing)
{
    ASSERT_TRUE(
        m_list.LoadFromBytes(contactsFile("<contact/><person><Name>P</Name></person>"
                                          "<x><BirthdayReminderDaysBefore>soon</BirthdayReminderDaysBefore>"
                                          "<Birthday1Date>garbage</Birthday1Date></x>")));
    ASSERT_EQ(m_list.Count(), 3);
    const TAdrItem &empty = item(0);
    EXPECT_TRUE(empty.Name.isEmpty());
    EXPECT_FALSE(empty.BirthdayReminder);
    EXPECT_EQ(empty.BirthdayReminderDaysBefore, 0);
    EXPECT_EQ(empty.LastRemindDate, 0);
    for (const TAdrBirthday &slot : empty.Birthdays) {
        EXPECT_TRUE(slot.Name.isEmpty());
        EXPECT_EQ(slot.Date, 0);
        EXPECT_EQ(slot.SnoozeUntil, 0);
    }
    EXPECT_EQ(item(1).Name, u"P");
    EXPECT_EQ(item(2).BirthdayReminderDaysBefore, 0);
    EXPECT_EQ(item(2).Birthdays[0].Date, at(2000, 1, 1, 12)); // an unreadable date
}

// One file to load: name becomes the test's suffix, bytes are the file's contents, and contacts is
// the count expected after loading.
struct ContactFileCase
{
    const char *name;
    QByteArray bytes;
    int contacts;
};

class ContactFileReadTest : public ContactStoreTest, public ::testing::WithParamInterface<ContactFileCase>
{
};

// Each of these counts as a good file: loading returns true and no recovery prompt appears. Even
// an empty file or a bare declaration gives an empty list rather than a damaged file.
TEST_P(ContactFileReadTest, loadsWhatTheFileHolds)
{
    writeAll(path(), GetParam().bytes);
    EXPECT_TRUE(m_list.LoadFromFile());
    EXPECT_EQ(m_list.Count(), GetParam().contacts);
    EXPECT_TRUE(m_prompter.taskCalls().isEmpty());
}

// The lambda turns each case's name into the test name, so those names must stay valid
// identifiers. The last case shows that the Contacts container is matched regardless of case.
INSTANTIATE_TEST_SUITE_P(Files, ContactFileReadTest,
    ::testing::Values(ContactFileCase { "emptyFile", "", 0 },
        ContactFileCase { "declarationOnly", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0 },
        ContactFileCase { "noContactsElement", "<root><header/></root>", 0 },
        ContactFileCase {
            "containerInOtherCase", "<root><Contacts><contact/><contact/></Contacts></root>", 2 }),
    [](const auto &info) { return std::string(info.param.name); });

// A missing file returns false and still clears the list. Loading twice gives 3 contacts, not 6,
// because each load replaces the list.
TEST_F(ContactStoreTest, missingFile_givesFalseAndAnEmptyList_andLoadingAgainReplaces)
{
    m_list.AddItem();
    EXPECT_FALSE(m_list.LoadFromFile());
    EXPECT_EQ(m_list.Count(), 0);

    writeAll(path(), fixture("contacts.xml"));
    ASSERT_TRUE(m_list.LoadFromFile());
    ASSERT_TRUE(m_list.LoadFromFile());
    EXPECT_EQ(m_list.Count(), 3);
}

// FullName joins Name and FirstName with a space, so a fresh contact gives a single space.
// Deleting a pointer the list does not hold is ignored, and the remaining contact keeps its place.
TEST_F(ContactStoreTest, addAndDelete)
{
    TAdrItem *a = m_list.AddItem();
    TAdrItem *b = m_list.AddItem();
    EXPECT_EQ(a->FullName(), u" ");
    TAdrItem outsider;
    m_list.DeleteItem(&outsider);
    EXPECT_EQ(m_list.Count(), 2);
    m_list.DeleteItem(a);
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Items()[0].get(), b);
    m_list.Clear();
    EXPECT_EQ(m_list.Count(), 0);
}

// The file is cut to its first 500 bytes to make it damaged. FatalExitRecorder counts the
// fatal-exit call, and the end of recovery arrives as the StoreRecoveryEnded exception. The list
// is emptied even though it held a contact, and the damaged bytes stay on disk.
TEST_F(ContactStoreTest, damagedFile_reachesTheRecovery_andNothingIsWrittenOverIt)
{
    FatalExitRecorder exit;
    const QByteArray damaged = fixture("contacts.xml").left(500);
    writeAll(path(), damaged);
    m_list.AddItem();
    m_prompter.queueChoice(3); // "Exit Ostravelina"
    EXPECT_THROW(m_list.LoadFromFile(), StoreRecoveryEnded);
    EXPECT_EQ(exit.calls(), 1);
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    EXPECT_EQ(m_prompter.taskCalls().first().text,
        DamagedFileRecoveryText(
            path(), QStringLiteral("<b>This file contains all entered Address items.</b>")));
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_EQ(readAll(path()), damaged);

    // "Delete all items", confirmed: the file goes and the next start begins empty.
    m_prompter.queueChoice(2);
    // Choosing deletion takes a second, confirming answer. After that the file is gone, so the
    // next load takes the missing-file path and returns false.
    m_prompter.queueAnswer(MessageResult::Yes);
    EXPECT_THROW(m_list.LoadFromFile(), StoreRecoveryEnded);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(m_list.LoadFromFile());
}

// --- the older "velinpad.adr" ---------------------------------------------------

TEST_F(ContactStoreTest, importLegacy_followsTheKeyRules)
{
    // Each line is a KEY=value pair, and lines before the first NAME= belong to no contact. Info
    // "a=b=c" shows the split at the first "=", and the memo's line-break marker becomes CRLF.
    writeAll(path("velinpad.adr"), fixture("velinpad.adr"));
    ASSERT_TRUE(m_list.ImportLegacy());
    ASSERT_EQ(m_list.Count(), 3);

    // The file is not UTF-8, so it reads in the single-byte code page.
    const TAdrItem &first = item(0);
    EXPECT_EQ(first.Name, QStringLiteral("Müller"));
    EXPECT_EQ(first.Company, u"Acme & Sons"); // not the line before the first NAME=
    EXPECT_EQ(first.NickName, u"Mo");
    EXPECT_EQ(first.Street, u"Hauptstr. 5");
    EXPECT_EQ(first.Address, u"10115 Berlin");
    EXPECT_EQ(first.Country, u"DE");
    EXPECT_EQ(first.Phone, u"030 1234");
    EXPECT_EQ(first.Phone2, u"0170 99");
    EXPECT_EQ(first.EMail, u"m@example.org");
    EXPECT_EQ(first.Homepage, u"http://example.org");
    EXPECT_EQ(first.Info, u"a=b=c"); // split at the first "=" only
    EXPECT_EQ(first.Memo, QStringLiteral("first\r\nsecond"));
    EXPECT_TRUE(first.FirstName.isEmpty());
    EXPECT_EQ(first.Birthdays[0].Date, 0);

    EXPECT_EQ(item(1).Name, u"Second");
    EXPECT_TRUE(item(1).Memo.isEmpty());
    EXPECT_TRUE(item(2).Name.isEmpty());
    EXPECT_EQ(item(2).Info, u"third has no name");
}

// Expected names and memos are listed in import order, one entry for each contact.
struct LegacyCase
{
    const char *name;
    QByteArray bytes;
    QStringList names;
    QStringList memos;
};

class LegacyImportTest : public ContactStoreTest, public ::testing::WithParamInterface<LegacyCase>
{
};

TEST_P(LegacyImportTest, importsTheContacts)
{
    writeAll(path("velinpad.adr"), GetParam().bytes);
    ASSERT_TRUE(m_list.ImportLegacy());
    QStringList names, memos;
    for (const auto &c : m_list.Items()) {
        names.append(c->Name);
        memos.append(c->Memo);
    }
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(memos, GetParam().memos);
}

// Line ends may be CRLF, LF or a lone CR. The memo key is matched regardless of case, but only the
// lower-case {crlf} marker is replaced. A UTF-8 byte order mark switches decoding to UTF-8. A key
// with spaces is not NAME, so no contact starts. Empty or junk files import nothing, yet the
// import still succeeds.
INSTANTIATE_TEST_SUITE_P(Legacy, LegacyImportTest,
    ::testing::Values(LegacyCase { "twoBlocks", "NAME=A\r\nMEMO=x\r\nNAME=B\r\n", { "A", "B" }, { "x", "" } },
        LegacyCase {
            "lowerCaseMemoKey_withOneLineBreak", "NAME=A\nmemo=one{crlf}two\n", { "A" }, { "one\r\ntwo" } },
        LegacyCase { "markerIsCaseSensitive_andRepeats", "NAME=A\rMEMO={CRLF}{crlf}{crlf}\r", { "A" },
            { "{CRLF}\r\n\r\n" } },
        LegacyCase {
            "utf8WithByteOrderMark", "\xEF\xBB\xBFNAME=Jürgen\r\n", { QStringLiteral("Jürgen") }, { "" } },
        LegacyCase { "spacesAroundTheKey_makeAnotherKey", " NAME=A\r\nNAME =B\r\n", {}, {} },
        LegacyCase { "empty", "", {}, {} },
        LegacyCase { "binaryJunk", QByteArray("\0\x01\x02=\xff\xfe\r\n\x80NAME=\0x", 17), {}, {} }),
    [](const auto &info) { return std::string(info.param.name); });

// A legacy file wins over an existing contacts.xml. It is imported and saved as XML, and then it
// and its three _bak generations are deleted. A fresh list reads the new XML back, and no message
// is shown.
TEST_F(ContactStoreTest, legacyFile_replacesTheXmlFile_andGoesWithItsGenerations)
{
    writeAll(path(), fixture("contacts.xml"));
    writeAll(path("velinpad.adr"), "NAME=Legacy\r\nPHONE=42\r\n");
    for (const char *bak : { "velinpad.adr_bak", "velinpad.adr_bak2", "velinpad.adr_bak3" })
        writeAll(path(bak), "NAME=Old\r\n");

    ASSERT_TRUE(m_list.LoadFromFile());
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(item(0).Name, u"Legacy");
    EXPECT_EQ(item(0).Phone, u"42");
    for (const char *gone : { "velinpad.adr", "velinpad.adr_bak", "velinpad.adr_bak2", "velinpad.adr_bak3" })
        EXPECT_FALSE(QFile::exists(path(gone))) << gone;

    TAdrList reread;
    ASSERT_TRUE(reread.LoadFromFile());
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Items()[0]->Name, u"Legacy");
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// A directory named contacts.xml makes the save fail. The import then reports false and shows the
// save error, and the legacy file stays so the next start tries again.
TEST_F(ContactStoreTest, legacyImportWhoseSaveFails_keepsTheOldFileForTheNextStart)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("contacts.xml"))); // cannot be written as a file
    writeAll(path("velinpad.adr"), "NAME=Legacy\r\n");
    EXPECT_FALSE(m_list.LoadFromFile());
    EXPECT_TRUE(QFile::exists(path("velinpad.adr")));
    ASSERT_FALSE(m_prompter.texts().isEmpty());
    EXPECT_EQ(m_prompter.texts().last(), QStringLiteral("Error: Could not save file: ") + path());
}

// A directory named velinpad.adr exists but yields nothing. Its presence still sends loading down
// the import path, so LoadFromFile returns false with an empty list, and the XML file and the
// directory are left untouched.
TEST_F(ContactStoreTest, legacyFileThatCannotBeRead_leavesBothFilesAlone)
{
    const QByteArray original = fixture("contacts.xml");
    writeAll(path(), original);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("velinpad.adr"))); // exists, but reads as nothing
    EXPECT_FALSE(m_list.LoadFromFile());
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_EQ(readAll(path()), original);
    EXPECT_TRUE(QFileInfo(path("velinpad.adr")).isDir());
}

} // namespace
