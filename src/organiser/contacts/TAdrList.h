#pragma once

#include "core/OrgDateTime.h"
#include "organiser/store/OrganiserStore.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace ov {

// One birthday or anniversary of a contact.
struct TAdrBirthday
{
    QString Name; // whose birthday, or what anniversary; empty = slot unused
    OrgDateTime Date = 0; // its year is the year of birth
    // A postponed reminder for this slot.
    QString SnoozeName;
    OrgDateTime SnoozeUntil = 0;
};

inline constexpr int kBirthdaySlots = 5;

// One contact of the address book. A new contact has every text empty, both
// reminder settings off and every date 0.
struct TAdrItem
{
    QString FirstName;
    QString Name; // last name
    QString Company;
    QString NickName;
    QString Street;
    QString Address; // post code and town
    QString Country;
    QString Phone;
    QString Phone2;
    QString EMail;
    QString Homepage;
    QString Memo;
    QString Info;
    bool BirthdayReminder = false; // remind on the day of each birthday
    qint32 BirthdayReminderDaysBefore = 0; // 0 = no advance reminder
    // Slots 1 to 5 of the file are Birthdays[0] to Birthdays[4].
    std::array<TAdrBirthday, kBirthdaySlots> Birthdays;
    OrgDateTime LastRemindDate = 0; // day of the last birthday reminder

    // Name, a space, FirstName.
    QString FullName() const;
};

// The address book: its contacts in file order, then those added since, and
// the file "contacts.xml" in the config folder, which replaces the older
// "velinpad.adr" once (loading, saving and the import as every organiser
// store does them).
class TAdrList final : public OrganiserStore
{
public:
    // The sentence the damaged-file recovery shows for this store.
    static const QString kDamagedFileSentence;

    TAdrList();
    ~TAdrList() = default;
    TAdrList(const TAdrList &) = delete;
    TAdrList &operator=(const TAdrList &) = delete;

    const std::vector<std::unique_ptr<TAdrItem>> &Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }

    // A new contact with the defaults, appended.
    TAdrItem *AddItem();
    // Removes and frees the contact when it is in the list.
    void DeleteItem(TAdrItem *item);
    void Clear();

    // The older file that is imported once: data folder + "velinpad.adr".
    QString LegacyFileName() const { return legacyFileName(); }

    // Writes every contact with three backup generations when that differs
    // from what the file holds; false when the write failed (its message has
    // been shown).
    bool SaveToFile();
    // When "velinpad.adr" exists: imports it, saves, and only when the save
    // worked deletes the old file and its generations (true); "contacts.xml"
    // is not read then. When that save fails: false, the imported contacts
    // stay and the next save that works completes the import. When the old
    // file cannot be read: false, no contacts, and "contacts.xml" is not
    // written over in this run. Otherwise reads "contacts.xml": false when it
    // does not exist; a file that cannot be parsed runs the damaged-file
    // recovery, which does not come back (where a test replaced the process
    // exit, StoreRecoveryEnded leaves it; the list is then empty).
    bool LoadFromFile();
    // Appends one contact per "NAME=" block of "velinpad.adr"; returns
    // whether the file could be read.
    bool ImportLegacy();

    // The file's bytes as SaveToFile writes them.
    QByteArray SaveToBytes() const;
    // Replaces the list with the contacts of the bytes, without the recovery:
    // bytes that do not parse give false and an empty list. Empty bytes, or a
    // declaration without any element, give an empty list and true.
    bool LoadFromBytes(const QByteArray &bytes);

private:
    void clearContent() override { Clear(); }
    void writeContent(XmlDocument &document) const override;
    void readContent(const XmlDocument &document) override;
    bool importLegacyContent() override { return ImportLegacy(); }

    std::vector<std::unique_ptr<TAdrItem>> m_items;
};

} // namespace ov
