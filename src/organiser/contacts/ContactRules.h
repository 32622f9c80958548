#pragma once

#include "organiser/contacts/TAdrList.h"

#include <QDate>
#include <QLocale>
#include <QUrl>
#include <array>

namespace ov {

// The rules of the contacts page and the contact dialog, free of widgets.

// Whether the contact is shown for the search text: the lower-cased text of
// all its fields and slot names, joined by CR LF, holds the lower-cased
// search text. A blank search shows every contact.
bool ContactMatchesSearch(const TAdrItem &contact, const QString &search);

// A birthday column: slot name + " (" + date in the locale's short format
// + ")"; empty when the slot has no name.
QString BirthdayColumnText(const TAdrBirthday &slot, const QLocale &locale = QLocale());

// The addresses the contact dialog hands to the desktop. Only a mail
// address (a "mailto:" URL whose whole text is the address, so no header or
// attachment can ride along) and a web address (http or https; a bare host
// such as "www.example.org" gets http) are handed over; anything else gives
// an invalid URL and nothing is opened.
QUrl ContactMailUrl(const QString &eMail);
QUrl ContactWebUrl(const QString &homepage);

// What the contact dialog holds when OK is pressed.
struct ContactInput
{
    QString firstName, lastName, company, nickName, street, address, country, phone, phone2, eMail, homepage,
        info, memo;
    bool remindAtBirthday = false;
    bool remindBefore = false;
    int daysBefore = 0;
    std::array<QString, kBirthdaySlots> slotNames;
    std::array<QDate, kBirthdaySlots> slotDates;
};

enum class ContactInputProblem {
    None,
    LastNameBlank, // stay on the first page, focus the last name, beep
    NoDaysBefore, // stay on the birthdays page, focus the days, say why
};
ContactInputProblem CheckContactInput(const ContactInput &input);

// Stores accepted input: texts trimmed, the memo as typed without trailing
// line breaks, the slot names as typed; a slot whose name is not blank
// takes its date field's day, a slot whose name was cleared keeps its date.
void ApplyContactInput(TAdrItem &contact, const ContactInput &input);

} // namespace ov
