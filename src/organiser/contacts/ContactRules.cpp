/*
 * Widget-free rules behind the contacts page and the contact dialog: matching a contact against a
 * search text, the text of a birthday column, the mail and web URLs handed to the desktop, and
 * checking and storing what the dialog holds. Each function stands alone and works only on the
 * TAdrItem, ContactInput or text passed in. ApplyContactInput does no checking of its own;
 * CheckContactInput reports the problems that keep input from being accepted.
 */
#include "organiser/contacts/ContactRules.h"

namespace ov {

bool ContactMatchesSearch(const TAdrItem &c, const QString &search)
{
    // Only this blank test trims; a search that is not blank is matched with its spaces, so " ann"
    // needs a space before "ann" somewhere in the joined text.
    if (search.trimmed().isEmpty())
        return true;
    QStringList parts { c.Name, c.FirstName, c.Company, c.NickName, c.Street, c.Address, c.Country, c.Phone,
        c.Phone2, c.EMail, c.Homepage, c.Info, c.Memo };
    for (const TAdrBirthday &slot : c.Birthdays)
        parts.append(slot.Name);
    // Both sides are lower-cased, so "smith" finds a Name of "Smith"; the CR LF between fields
    // means a search only spans two fields when it holds that CR LF itself.
    return parts.join(QStringLiteral("\r\n")).toLower().contains(search.toLower());
}

QString BirthdayColumnText(const TAdrBirthday &slot, const QLocale &locale)
{
    // A slot without a name gives no text even when its date is set.
    if (slot.Name.isEmpty())
        return {};
    return slot.Name + QStringLiteral(" (") + locale.toString(OrgToDate(slot.Date), QLocale::ShortFormat)
        + u')';
}

QUrl ContactMailUrl(const QString &eMail)
{
    const QString address = eMail.trimmed();
    // "a@b" passes this test; "ab" or an all-space text gives an empty, invalid URL.
    if (address.isEmpty() || !address.contains(u'@'))
        return {};
    // Any whitespace or control character inside the address refuses it, so the path cannot carry
    // a line break or a second field.
    for (const QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // When Qt rejects the URL the caller gets an empty one, never a partly filled one.
    return url.isValid() ? url : QUrl();
}

QUrl ContactWebUrl(const QString &homepage)
{
    const QString text = homepage.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(text);
    const QString scheme = url.scheme().toLower();
    // Other schemes (ftp, file, mailto, ...) are refused even when the URL is valid.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return url;
}

ContactInputProblem CheckContactInput(const ContactInput &input)
{
    // A last name of only spaces counts as blank.
    if (input.lastName.trimmed().isEmpty())
        return ContactInputProblem::LastNameBlank;
    // An advance reminder switched on with 0 days is refused rather than stored as "no advance
    // reminder".
    if (input.remindBefore && input.daysBefore == 0)
        return ContactInputProblem::NoDaysBefore;
    return ContactInputProblem::None;
}

void ApplyContactInput(TAdrItem &c, const ContactInput &in)
{
    c.FirstName = in.firstName.trimmed();
    c.Name = in.lastName.trimmed();
    c.Company = in.company.trimmed();
    c.NickName = in.nickName.trimmed();
    c.Street = in.street.trimmed();
    c.Address = in.address.trimmed();
    c.Country = in.country.trimmed();
    c.Phone = in.phone.trimmed();
    c.Phone2 = in.phone2.trimmed();
    c.EMail = in.eMail.trimmed();
    c.Homepage = in.homepage.trimmed();
    c.Info = in.info.trimmed();
    QString memo = in.memo;
    // Only trailing CR and LF are cut; inner line breaks, leading text and trailing spaces stay as
    // typed.
    while (memo.endsWith(u'\n') || memo.endsWith(u'\r'))
        memo.chop(1);
    c.Memo = memo;
    c.BirthdayReminder = in.remindAtBirthday;
    // With the advance reminder off the days are stored as 0, whatever the days field held.
    c.BirthdayReminderDaysBefore = in.remindBefore ? in.daysBefore : 0;
    for (size_t i = 0; i < size_t(kBirthdaySlots); ++i) {
        c.Birthdays[i].Name = in.slotNames[i];
        // A slot whose name is blank keeps its old date, so clearing a name does not lose the date
        // in memory.
        if (!in.slotNames[i].trimmed().isEmpty())
            c.Birthdays[i].Date = OrgFromDate(in.slotDates[i]);
    }
}

} // namespace ov
