/*
 * Keeps the address book's contacts in memory and maps them to and from the XML store and the
 * older line-based file. The base store drives loading and saving through clearContent,
 * writeContent, readContent and importLegacyContent, which here go to Clear, the element writer,
 * the element reader and ImportLegacy. m_items owns every contact, so a pointer from AddItem stays
 * usable until DeleteItem or Clear frees it. Writing and reading share the field table and the
 * slot element names, which keeps both directions in step.
 */
#include "organiser/contacts/TAdrList.h"

#include "core/FileOps.h"
#include "core/XmlDocument.h"
#include "organiser/store/OrgXmlFields.h"
#include "organiser/store/Organiser.h"

#include <QStringList>
#include <algorithm>

namespace ov {

namespace {

// The older file's name, handed to the base store, which builds LegacyFileName from it.
constexpr char kLegacyFile[] = "velinpad.adr";

// The optional text fields, in the order they are written.
struct TextField
{
    const char16_t *element;
    QString TAdrItem::*member;
};
// Name is written even when empty and so is not in this table; every text here is written only
// when it is not empty.
const TextField kOptionalTexts[] = {
    { u"FirstName", &TAdrItem::FirstName },
    { u"Company", &TAdrItem::Company },
    { u"NickName", &TAdrItem::NickName },
    { u"Street", &TAdrItem::Street },
    { u"Address", &TAdrItem::Address },
    { u"Country", &TAdrItem::Country },
    { u"Phone", &TAdrItem::Phone },
    { u"Phone2", &TAdrItem::Phone2 },
    { u"EMail", &TAdrItem::EMail },
    { u"Homepage", &TAdrItem::Homepage },
    { u"Info", &TAdrItem::Info },
    { u"Memo", &TAdrItem::Memo },
};

// "Birthday3Name", "Birthday3DateWarnAgainIn", ... for slot index 2.
QString slotElement(int index, const char *suffix)
{
    // Slot indices are 0-based, file numbers 1-based: index 0 with "Date" gives "Birthday1Date".
    return QStringLiteral("Birthday") + QString::number(index + 1) + QLatin1String(suffix);
}

// Upper-cases ASCII letters only, so no other letter can turn into a key.
QString asciiUpper(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        // Example: "eMail=" becomes "EMAIL=" and so matches the e-mail key in ImportLegacy; every
        // other character is kept.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return out;
}

} // namespace

const QString TAdrList::kDamagedFileSentence
    = QStringLiteral("<b>This file contains all entered Address items.</b>");

TAdrList::TAdrList()
    : OrganiserStore(organiser::kContactsFile, kLegacyFile, kDamagedFileSentence)
{ }

QString TAdrItem::FullName() const
{
    // With an empty first name the result ends in a space.
    return Name + u' ' + FirstName;
}

TAdrItem *TAdrList::AddItem()
{
    m_items.push_back(std::make_unique<TAdrItem>());
    return m_items.back().get();
}

void TAdrList::DeleteItem(TAdrItem *item)
{
    // Found by pointer identity; a pointer not in the list changes nothing.
    const auto it
        = std::find_if(m_items.begin(), m_items.end(), [item](const auto &p) { return p.get() == item; });
    if (it != m_items.end())
        m_items.erase(it);
}

void TAdrList::Clear()
{
    // Frees every contact; pointers handed out by AddItem are no longer valid afterwards.
    m_items.clear();
}

void TAdrList::writeContent(XmlDocument &document) const
{
    XmlNode contacts = document.addContainer(u"contacts");
    for (const auto &item : m_items) {
        XmlNode contact = contacts.appendChild(u"contact");
        contact.writeText(u"Name", item->Name);
        for (const TextField &f : kOptionalTexts) {
            // The table's pointer to member picks which field of the contact this entry reads.
            const QString &value = (*item).*f.member;
            if (!value.isEmpty())
                contact.writeText(f.element, value);
        }
        contact.writeBool(u"BirthdayReminder", item->BirthdayReminder);
        contact.writeInt(u"BirthdayReminderDaysBefore", item->BirthdayReminderDaysBefore);
        for (int i = 0; i < kBirthdaySlots; ++i) {
            const TAdrBirthday &slot = item->Birthdays[static_cast<size_t>(i)];
            // A slot without a name writes no date, so a date kept for a cleared name does not
            // reach the file.
            if (slot.Name.isEmpty())
                continue;
            contact.writeText(slotElement(i, "Name"), slot.Name);
            orgxml::WriteDateTime(contact, slotElement(i, "Date"), slot.Date);
        }
        // 0 means no reminder given yet and is left out of the file.
        if (item->LastRemindDate != 0)
            orgxml::WriteDateTime(contact, u"LastRemindDate", item->LastRemindDate);
        // Snoozes are written per slot on their own test, independent of whether the slot still
        // has a name.
        for (int i = 0; i < kBirthdaySlots; ++i) {
            const TAdrBirthday &slot = item->Birthdays[static_cast<size_t>(i)];
            if (slot.SnoozeName.isEmpty())
                continue;
            contact.writeText(slotElement(i, "NameWarnAgainIn"), slot.SnoozeName);
            orgxml::WriteDateTime(contact, slotElement(i, "DateWarnAgainIn"), slot.SnoozeUntil);
        }
    }
}

QByteArray TAdrList::SaveToBytes() const
{
    return toBytes();
}

bool TAdrList::SaveToFile()
{
    return saveFile();
}

void TAdrList::readContent(const XmlDocument &document)
{
    // An empty document has no root; the list then stays as the base store left it.
    const XmlNode root = document.root();
    if (root.isNull())
        return;
    for (const XmlNode &record : root.child(u"contacts").records()) {
        // Contacts are appended in file order, after any already in the list.
        TAdrItem *item = AddItem();
        item->Name = record.readText(u"Name");
        for (const TextField &f : kOptionalTexts)
            (*item).*f.member = record.readText(f.element);
        item->BirthdayReminder = record.readBool(u"BirthdayReminder", false);
        item->BirthdayReminderDaysBefore = record.readInt(u"BirthdayReminderDaysBefore", 0);
        for (int i = 0; i < kBirthdaySlots; ++i) {
            TAdrBirthday &slot = item->Birthdays[static_cast<size_t>(i)];
            slot.Name = record.readText(slotElement(i, "Name"));
            slot.Date = orgxml::ReadDateTime(record, slotElement(i, "Date"));
            slot.SnoozeName = record.readText(slotElement(i, "NameWarnAgainIn"));
            slot.SnoozeUntil = orgxml::ReadDateTime(record, slotElement(i, "DateWarnAgainIn"));
        }
        item->LastRemindDate = orgxml::ReadDateTime(record, u"LastRemindDate");
    }
}

bool TAdrList::LoadFromBytes(const QByteArray &bytes)
{
    return loadBytes(bytes);
}

bool TAdrList::ImportLegacy()
{
    QStringList lines;
    // An unreadable file gives false with no contact added.
    if (!LoadTextLines(LegacyFileName(), lines))
        return false;
    TAdrItem *current = nullptr;
    for (const QString &line : std::as_const(lines)) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' (and empty ones) carry nothing and are skipped.
        if (line.isEmpty() || eq < 0)
            continue;
        // The key includes the '=' and only it is upper-cased: "Name=Smith" gives key "NAME=" and
        // value "Smith", whose case and any further '=' stay.
        const QString key = asciiUpper(QStringView(line).first(eq + 1));
        const QString value = line.mid(eq + 1);
        // Each "NAME=" line starts a new contact; the lines after it fill that contact until the
        // next "NAME=".
        if (key == u"NAME=") {
            current = AddItem();
            current->Name = value;
            continue;
        }
        if (!current)
            continue; // before the first contact
        // A key given twice in one block keeps its last value; no first-name key is read, so
        // imported contacts have empty first names.
        if (key == u"COMPANY=")
            current->Company = value;
        else if (key == u"NICKNAME=")
            current->NickName = value;
        else if (key == u"STREET=")
            current->Street = value;
        else if (key == u"ADDRESS=")
            current->Address = value;
        else if (key == u"COUNTRY=")
            current->Country = value;
        else if (key == u"PHONE=")
            current->Phone = value;
        else if (key == u"PHONE2=")
            current->Phone2 = value;
        else if (key == u"EMAIL=")
            current->EMail = value;
        else if (key == u"HOMEPAGE=")
            current->Homepage = value;
        else if (key == u"INFO=")
            current->Info = value;
        else if (key == u"MEMO=")
            current->Memo = QString(value).replace(QStringLiteral("{crlf}"), QStringLiteral("\r\n"));
        // "FLAGS=" and unknown keys carry nothing we keep.
    }
    // True whenever the file was read, also when it held no contact.
    return true;
}

bool TAdrList::LoadFromFile()
{
    return loadFile();
}

} // namespace ov
