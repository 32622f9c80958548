/*
 * Checks the contact rules that need no file: searching a contact, the birthday column text,
 * checking and applying edited input, and turning e-mail and homepage text into URLs for the
 * desktop. Each test builds a TAdrItem or ContactInput by hand and compares the helper's result.
 */
#include "organiser/contacts/ContactRules.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(ContactRules, searchFindsAnyFieldAndSlotNameCaseBlind)
{
    TAdrItem c;
    c.Name = QStringLiteral("Berger");
    c.FirstName = QStringLiteral("Eva");
    c.Phone2 = QStringLiteral("+49 89 123456");
    c.Memo = QStringLiteral("met in Wien\nlikes tea");
    c.Birthdays[3].Name = QStringLiteral("Little Max");
    // Blank or all-space searches match everything. "89 1234" and "wien" match inside Phone2 and
    // Memo, and "LITTLE max" matches the slot name regardless of case. "tea\r\nmax" finds nothing
    // even though its pieces sit at the end of Memo and in a slot name, and "Bergerx" shows that a
    // search longer than the field does not match.
    const struct
    {
        const char *search;
        bool found;
    } cases[] = {
        { "", true },
        { "   ", true },
        { "89 1234", true },
        { "LITTLE max", true },
        { "wien", true },
        { "eva", true },
        { "tea\r\nmax", false },
        { "Bergerx", false },
        { "nobody", false },
    };
    for (const auto &k : cases)
        EXPECT_EQ(ContactMatchesSearch(c, QString::fromLatin1(k.search)), k.found) << k.search;
}

// A slot without a name gives an empty column even when it has a date. With a name, the date
// follows in the locale's short form with a two-digit year, so 12 March 1980 in German reads
// 12.03.80.
TEST(ContactRules, birthdayColumnShowsNameAndShortDate)
{
    TAdrBirthday slot;
    slot.Date = OrgFromDate(QDate(1980, 3, 12));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(BirthdayColumnText(slot, german), QString());
    slot.Name = QStringLiteral("Anna");
    EXPECT_EQ(BirthdayColumnText(slot, german), u"Anna (12.03.80)");
}

TEST(ContactRules, inputIsRefusedWithoutLastNameOrAdvanceDays)
{
    ContactInput in;
    in.lastName = QStringLiteral("  \t");
    EXPECT_EQ(CheckContactInput(in), ContactInputProblem::LastNameBlank);
    in.lastName = QStringLiteral("Berger");
    in.remindBefore = true;
    EXPECT_EQ(CheckContactInput(in), ContactInputProblem::NoDaysBefore);
    in.daysBefore = 2;
    EXPECT_EQ(CheckContactInput(in), ContactInputProblem::None);
}

// Name and e-mail are trimmed at both ends, while the memo only loses its trailing line breaks.
// Slot names are stored as typed, spaces included. Slot 1 is cleared, so it keeps its 1950 date
// and the 2000 date from the input is dropped.
TEST(ContactRules, acceptedInputIsTrimmedAndSlotsKeepTheirDates)
{
    TAdrItem c;
    c.Birthdays[1].Name = QStringLiteral("Old");
    c.Birthdays[1].Date = OrgFromDate(QDate(1950, 5, 5));
    ContactInput in;
    in.lastName = QStringLiteral("  Berger ");
    in.eMail = QStringLiteral(" eva@example.org ");
    in.memo = QStringLiteral("  line one\n\n\n\n");
    in.remindBefore = false;
    in.daysBefore = 7; // not ticked: stored as 0
    in.slotNames[0] = QStringLiteral(" Eva ");
    in.slotDates[0] = QDate(1985, 1, 2);
    in.slotNames[1] = QString(); // cleared: keeps its old date
    in.slotDates[1] = QDate(2000, 1, 1);
    ApplyContactInput(c, in);
    EXPECT_EQ(c.Name, u"Berger");
    EXPECT_EQ(c.EMail, u"eva@example.org");
    EXPECT_EQ(c.Memo, u"  line one");
    EXPECT_EQ(c.BirthdayReminderDaysBefore, 0);
    EXPECT_EQ(c.Birthdays[0].Name, u" Eva ");
    EXPECT_EQ(OrgToDate(c.Birthdays[0].Date), QDate(1985, 1, 2));
    EXPECT_TRUE(c.Birthdays[1].Name.isEmpty());
    EXPECT_EQ(OrgToDate(c.Birthdays[1].Date), QDate(1950, 5, 5));
}

TEST(ContactRules, onlyMailAndWebAddressesAreHandedToTheDesktop)
{
    const struct
    {
        const char *text;
        const char *url; // empty: refused
    } mail[] = {
        { " eva@example.org ", "mailto:eva@example.org" },
        // A query would let the text add headers or attachments: it stays part of the address.
        { "eva@example.org?attach=/etc/passwd", "mailto:eva@example.org%3Fattach=/etc/passwd" },
        { "eva@example.org\nBcc: x@y", "" },
        { "eva@example.org\tx", "" },
        { "no address", "" },
        { "", "" },
    };
    // FullyEncoded makes the escaped question mark show as %3F in the comparison. A refused text
    // gives an empty QUrl, whose string is empty.
    for (const auto &m : mail)
        EXPECT_EQ(ContactMailUrl(QString::fromLatin1(m.text)).toString(QUrl::FullyEncoded),
            QString::fromLatin1(m.url))
            << m.text;

    const struct
    {
        const char *text;
        const char *url;
    } web[] = {
        { "www.example.org", "http://www.example.org" },
        { "https://example.org/a?b=1", "https://example.org/a?b=1" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "/usr/bin/xterm", "" },
        { "smb://server/share", "" },
        { "", "" },
    };
    for (const auto &w : web)
        EXPECT_EQ(ContactWebUrl(QString::fromLatin1(w.text)).toString(), QString::fromLatin1(w.url))
            << w.text;
}

} // namespace
} // namespace ov
