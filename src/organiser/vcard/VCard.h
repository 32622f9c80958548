#pragma once

#include "organiser/contacts/TAdrList.h"

#include <QByteArray>
#include <vector>

namespace ov {

// vCard files (RFC 2426 version 3.0, RFC 6350 version 4.0; version 2.1 is
// read as well) for exchanging the address book with other programs.
//
// Mapping of a contact: N (last name; first name), FN, NICKNAME, ORG, one
// ADR (street; post code and town; country), two TEL, EMAIL, URL, NOTE
// (memo). The first birthday slot is BDAY (its name in
// X-OSTRAVELINA-BDAY-LABEL when it is not the contact's own name), the other
// slots are grouped X-ABDATE / X-ABLABEL pairs as address-book programs
// write anniversaries. The one-line remark and the reminder settings have no
// standard property and go into X-OSTRAVELINA-* properties.
enum class VCardVersion { V30, V40 };

// The cards of a file, in file order. Any bytes are accepted: a card that
// is never closed ends at the end of the data, unknown properties (PHOTO,
// KEY, ...) are skipped, and a card without any name (N, FN or ORG) is
// counted in `nameless` instead of returned.
struct VCardReadResult
{
    std::vector<TAdrItem> contacts;
    int nameless = 0;
};
VCardReadResult ReadVCards(const QByteArray &bytes);

// The contacts as vCards, lines folded at 75 octets, CR LF line ends.
QByteArray WriteVCards(const std::vector<const TAdrItem *> &contacts, VCardVersion version);

// Whether two contacts are the same person for an import: the same last
// name, first name, company and e-mail address (trimmed, case-blind).
bool IsSameContact(const TAdrItem &a, const TAdrItem &b);

// Appends the contacts that are not in the list yet (nor earlier in
// `contacts`); an existing contact is never changed. Returns the contacts
// added; the rest were skipped.
struct VCardMergeResult
{
    std::vector<TAdrItem *> added;
    int skipped = 0;
};
VCardMergeResult MergeContacts(TAdrList &list, const std::vector<TAdrItem> &contacts);

} // namespace ov
