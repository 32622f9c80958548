/*
 * Tests the vCard writer, reader and merge. fullContact() fills every field, with commas,
 * semicolons, a backslash, non-Latin-1 letters and a memo long enough to need folding.
 * expectSameContact() compares two contacts field by field. The round trip writes both 3.0 and 4.0
 * and reads them back. Other tests check the exact written lines, parse an exported file from the
 * test data directory, feed in damaged bytes, and merge incoming contacts into an existing list.
 */
#include "organiser/vcard/VCard.h"

#include <QFile>
#include <gtest/gtest.h>

namespace ov {
namespace {

// Turns a stored date into a QDate, so comparisons and failure messages show calendar dates.
QDate dateOf(OrgDateTime value)
{
    return OrgToDate(value);
}

TAdrItem fullContact()
{
    TAdrItem c;
    c.FirstName = QStringLiteral("Anna");
    c.Name = QStringLiteral("Łukasiewicz-Müller");
    c.Company = QStringLiteral("Smith, Jones; Partners");
    c.NickName = QStringLiteral("Annie");
    c.Street = QStringLiteral("Back\\slash Road 1");
    c.Address = QStringLiteral("12345 Springfield");
    c.Country = QStringLiteral("Österreich");
    c.Phone = QStringLiteral("+43 1 234");
    c.Phone2 = QStringLiteral("0664 555");
    c.EMail = QStringLiteral("anna@example.org");
    c.Homepage = QStringLiteral("https://example.org/anna?a=1;b=2");
    // The run of 120 x's makes a line longer than 75 octets, so the writer must fold it. The
    // multi-byte euro sign follows right after, and embedded newlines and separators must survive
    // escaping.
    c.Memo
        = QStringLiteral("first line\nsecond; with, marks\n") + QString(120, u'x') + QStringLiteral("€ end");
    c.Info = QStringLiteral("met at the fair");
    c.BirthdayReminder = true;
    c.BirthdayReminderDaysBefore = 3;
    // Five names and five dates, one per birthday slot. They include a leap day (2008-02-29) and a
    // date in 1930.
    const char *names[] = { "Anna", "Wedding", "Tom", "Lisa", "Grandma" };
    const QDate dates[] = { QDate(1980, 3, 12), QDate(2005, 6, 1), QDate(2008, 2, 29), QDate(2011, 12, 31),
        QDate(1930, 1, 1) };
    for (int i = 0; i < kBirthdaySlots; ++i) {
        c.Birthdays[size_t(i)].Name = QString::fromLatin1(names[i]);
        c.Birthdays[size_t(i)].Date = OrgFromDate(dates[i]);
    }
    return c;
}

void expectSameContact(const TAdrItem &a, const TAdrItem &b)
{
    EXPECT_EQ(a.FirstName, b.FirstName);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Company, b.Company);
    EXPECT_EQ(a.NickName, b.NickName);
    EXPECT_EQ(a.Street, b.Street);
    EXPECT_EQ(a.Address, b.Address);
    EXPECT_EQ(a.Country, b.Country);
    EXPECT_EQ(a.Phone, b.Phone);
    EXPECT_EQ(a.Phone2, b.Phone2);
    EXPECT_EQ(a.EMail, b.EMail);
    EXPECT_EQ(a.Homepage, b.Homepage);
    EXPECT_EQ(a.Memo, b.Memo);
    EXPECT_EQ(a.Info, b.Info);
    EXPECT_EQ(a.BirthdayReminder, b.BirthdayReminder);
    EXPECT_EQ(a.BirthdayReminderDaysBefore, b.BirthdayReminderDaysBefore);
    for (int i = 0; i < kBirthdaySlots; ++i) {
        EXPECT_EQ(a.Birthdays[size_t(i)].Name, b.Birthdays[size_t(i)].Name) << "slot " << i + 1;
        EXPECT_EQ(a.Birthdays[size_t(i)].Date, b.Birthdays[size_t(i)].Date) << "slot " << i + 1;
    }
}

TEST(VCard, writeThenRead_roundTripKeepsEveryFieldAndAllFiveBirthdays)
{
    const TAdrItem original = fullContact();
    // Has only a name, which checks that empty fields come back empty and do not spill over from
    // the previous card.
    TAdrItem plain;
    plain.Name = QStringLiteral("Solo");
    for (const VCardVersion version : { VCardVersion::V30, VCardVersion::V40 }) {
        const QByteArray bytes = WriteVCards({ &original, &plain }, version);
        const VCardReadResult read = ReadVCards(bytes);
        // Both cards come back in order, and neither is counted as nameless.
        ASSERT_EQ(read.contacts.size(), 2u);
        EXPECT_EQ(read.nameless, 0);
        expectSameContact(read.contacts[0], original);
        expectSameContact(read.contacts[1], plain);
        // Folded at 75 octets, CR LF line ends, the version asked for.
        for (const QByteArray &line : bytes.split('\n')) {
            EXPECT_LE(line.size(), 76) << line.constData(); // 75 + the CR
            EXPECT_TRUE(line.isEmpty() || line.endsWith('\r'));
        }
        EXPECT_TRUE(bytes.contains(version == VCardVersion::V40 ? "VERSION:4.0" : "VERSION:3.0"));
    }
}

TEST(VCard, writtenBirthdaysUseBdayAndLabelledDates)
{
    const TAdrItem contact = fullContact();
    const QByteArray bytes = WriteVCards({ &contact }, VCardVersion::V30);
    // The first slot is written as a plain BDAY in year-month-day form.
    EXPECT_TRUE(bytes.contains("\r\nBDAY:1980-03-12\r\n"));
    // Each later slot becomes a numbered X-ABDATE followed by its X-ABLABEL. Numbering starts at 1
    // with slot 2, so Grandma, in slot 5, is item4.
    EXPECT_TRUE(bytes.contains("\r\nitem1.X-ABDATE:2005-06-01\r\nitem1.X-ABLABEL:Wedding\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nitem4.X-ABDATE:1930-01-01\r\nitem4.X-ABLABEL:Grandma\r\n"));
    // Commas and semicolons in ORG are escaped with backslashes.
    EXPECT_TRUE(bytes.contains("\r\nORG:Smith\\, Jones\\; Partners\r\n"));
}

TEST(VCard, readsAnotherProgramsExport)
{
    QFile file(QStringLiteral(OV_TEST_DATA_DIR "/vcard/addressbook-export.vcf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const VCardReadResult read = ReadVCards(file.readAll());
    ASSERT_EQ(read.contacts.size(), 3u);
    // The file has four cards, but one has no name: it is counted in nameless and not returned.
    EXPECT_EQ(read.nameless, 1);

    const TAdrItem &gump = read.contacts[0];
    EXPECT_EQ(gump.Name, u"Gump");
    EXPECT_EQ(gump.FirstName, u"Forrest");
    EXPECT_EQ(gump.Company, u"Bubba Gump Shrimp Co.");
    EXPECT_EQ(gump.NickName, u"Runner");
    // The preferred entries come first; the folded address is joined again.
    EXPECT_EQ(gump.Phone, u"(404) 555-1212");
    EXPECT_EQ(gump.Phone2, u"(111) 555-1212");
    EXPECT_EQ(gump.Street, u"42 Plantation St., Apt. 2");
    EXPECT_EQ(gump.Address, u"30314 Baytown, LA");
    EXPECT_EQ(gump.Country, u"United States of America");
    EXPECT_EQ(gump.EMail, u"forrestgump@example.com");
    EXPECT_EQ(gump.Homepage, u"http://www.example.com/~forrest");
    EXPECT_EQ(gump.Memo, u"Likes shrimp, boxes of chocolates; and running.\nSecond line of the note.");
    struct Slot
    {
        const char16_t *name;
        QDate date;
    };
    // Four dated entries fill slots 1 to 4 in file order. The 1604 date checks that early years
    // are kept.
    const Slot expected[] = { { u"Forrest Gump", QDate(1944, 6, 6) }, { u"Anniversary", QDate(1969, 6, 15) },
        { u"Jenny's birthday", QDate(1982, 12, 24) }, { u"Little Forrest", QDate(1604, 7, 4) } };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(gump.Birthdays[i].Name, QString::fromUtf16(expected[i].name)) << i;
        EXPECT_EQ(dateOf(gump.Birthdays[i].Date), expected[i].date) << i;
    }
    // There are only four dates, so slot 5 stays empty.
    EXPECT_TRUE(gump.Birthdays[4].Name.isEmpty());

    // Version 2.1: bare parameters, quoted-printable in Latin-1 and UTF-8
    // with a soft line break.
    const TAdrItem &mueller = read.contacts[1];
    EXPECT_EQ(mueller.Name, u"Müller");
    EXPECT_EQ(mueller.FirstName, u"Jürgen");
    EXPECT_EQ(mueller.Street, u"Hauptstraße 5");
    EXPECT_EQ(mueller.Address, u"10115 Berlin");
    EXPECT_EQ(mueller.Country, u"Deutschland");
    EXPECT_EQ(mueller.Phone, u"+49 30 1234567");
    EXPECT_EQ(mueller.Memo, u"Erste Zeile\nZweite Zeile");
    EXPECT_EQ(dateOf(mueller.Birthdays[0].Date), QDate(1970, 1, 1));

    // A card of a company: the name comes from FN, the anniversary fills a slot.
    const TAdrItem &acme = read.contacts[2];
    EXPECT_EQ(acme.Name, u"Acme Widgets");
    EXPECT_EQ(acme.Company, u"Acme Widgets");
    EXPECT_EQ(acme.Homepage, u"https://acme.example/");
    EXPECT_EQ(acme.Birthdays[0].Name, u"Anniversary");
    EXPECT_EQ(dateOf(acme.Birthdays[0].Date), QDate(1996, 4, 15));
}

TEST(VCard, damagedInputNeverCrashesAndKeepsWhatItCan)
{
    // Each case gives raw bytes, the contacts expected and the nameless cards expected. QByteArray
    // built from a char pointer stops at the first NUL byte, so only "garbage" reaches the reader
    // in the second case.
    const struct
    {
        const char *bytes;
        size_t contacts;
        int nameless;
    } cases[] = {
        { "", 0, 0 },
        { "garbage\0\xff\xfe:::;;;\r\n", 0, 0 },
        { "BEGIN:VCARD\r\nN:Open;Card", 1, 0 }, // never closed
        { "END:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\n", 0, 1 },
        { "BEGIN:VCARD\r\nN:Outer\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Inner\r\nEND:VCARD\r\nEND:VCARD\r\n", 1, 0 },
        { "BEGIN:VCARD\r\nN;ENCODING=QUOTED-PRINTABLE:Bad=\r\n=Z=\r\nEND:VCARD\r\n", 1, 0 },
        { "BEGIN:VCARD\r\nN:X\r\nBDAY:99999999\r\nitem1.X-ABDATE:not a date\r\nEND:VCARD\r\n", 1, 0 },
    };
    // The cases expect the following. An unclosed card still yields its contact. A stray END, then
    // an empty card, counts one nameless card. A card nested after AGENT does not become a contact
    // of its own. Bad quoted-printable still yields the card. Unparsable dates leave slot 1 at 0.
    for (const auto &c : cases) {
        const VCardReadResult read = ReadVCards(QByteArray(c.bytes));
        EXPECT_EQ(read.contacts.size(), c.contacts) << c.bytes;
        EXPECT_EQ(read.nameless, c.nameless) << c.bytes;
        for (const TAdrItem &item : read.contacts) {
            // Every returned contact has a name, the outer card keeps its own name rather than
            // "Inner", and bad dates are never stored.
            EXPECT_FALSE(item.Name.isEmpty());
            EXPECT_NE(item.Name, u"Inner");
            EXPECT_EQ(item.Birthdays[0].Date, 0);
        }
    }
}

TEST(VCard, mergeAddsNewContactsAndSkipsKnownOnesWithoutChangingThem)
{
    TAdrList list;
    TAdrItem *existing = list.AddItem();
    existing->Name = QStringLiteral("Gump");
    existing->FirstName = QStringLiteral("Forrest");
    existing->EMail = QStringLiteral("forrest@example.com");
    existing->Memo = QStringLiteral("keep me");

    // Card 0 differs from the stored Gump only in case and surrounding spaces. Cards 1 and 2 are
    // equal.
    std::vector<TAdrItem> incoming(3);
    incoming[0].Name = QStringLiteral(" gump ");
    incoming[0].FirstName = QStringLiteral("FORREST");
    incoming[0].EMail = QStringLiteral("Forrest@Example.com");
    incoming[0].Memo = QStringLiteral("replaced?");
    incoming[1].Name = QStringLiteral("Curran");
    incoming[2] = incoming[1]; // the same person twice in one file

    const VCardMergeResult result = MergeContacts(list, incoming);
    ASSERT_EQ(result.added.size(), 1u);
    // Two are skipped: the match to the stored Gump, and the second Curran, which matches the one
    // added just before it.
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(result.added[0]->Name, u"Curran");
    // The skipped match leaves the stored contact unchanged, so its memo is not replaced.
    EXPECT_EQ(existing->Memo, u"keep me");
}

} // namespace
} // namespace ov
