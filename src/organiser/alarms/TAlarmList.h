#pragma once

#include "core/OrgDateTime.h"
#include "core/XmlDocument.h"
#include "organiser/store/OrganiserStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ov {

// The sentence the damaged-file recovery shows for "alarm.xml".
inline const QString kAlarmStoreSentence
    = QStringLiteral("<b>This file contains all entered Alarm items.</b>");

// One alarm. Without any of the nine flags it rings once at RemindTime;
// otherwise it repeats at the time of day of RemindTime on the set weekdays,
// monthly on its day of month, or yearly on its day and month.
class TAlarmItem
{
public:
    OrgDateTime RemindTime = 0;
    QString Info;
    bool Mon = false;
    bool Tue = false;
    bool Wed = false;
    bool Thu = false;
    bool Fri = false;
    bool Sat = false;
    bool Sun = false;
    bool Month = false;
    bool Year = false;
    OrgDateTime LastAlarm = 0; // whole day a repeating alarm last rang; 0 never

    bool IsRepeating() const { return Mon || Tue || Wed || Thu || Fri || Sat || Sun || Month || Year; }
};

// The legacy file's values of one line, for tests and tools.
struct LegacyAlarmLine
{
    OrgDateTime remindTime = 0;
    QString info;
    bool flags[9] = {}; // Mon .. Sun, Month, Year
    OrgDateTime lastAlarm = 0;
};
// One non-empty line of "velinpad.clo": fields separated by tab, CR or LF:
// date "yyyymmdd", time "hhnnss" (or "hh:nn[:ss]"), info, flags, last alarm.
LegacyAlarmLine ParseLegacyAlarmLine(const QString &line);

// The alarms, kept in "alarm.xml" in the data folder; the older
// "velinpad.clo" is imported once (loading, saving and the import as every
// organiser store does them).
class TAlarmList final : public OrganiserStore
{
public:
    TAlarmList();
    ~TAlarmList() { Clear(); }
    TAlarmList(const TAlarmList &) = delete;
    TAlarmList &operator=(const TAlarmList &) = delete;

    using ItemList = std::vector<std::unique_ptr<TAlarmItem>>;
    const ItemList &Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    TAlarmItem *Item(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }

    // A new alarm with the defaults, appended; the list keeps it.
    TAlarmItem *AddItem();
    // Removes and frees the alarm when the list holds it.
    void DeleteItem(TAlarmItem *item);
    void Clear();

    QString LegacyFileName() const { return legacyFileName(); } // data folder + "/velinpad.clo"

    // Writes the alarms with three backup generations when that differs
    // from what the file holds; false when the write failed (the user has
    // been told).
    bool SaveToFile() const;
    // Clear, then:
    // - with "velinpad.clo" present: import it, save, and on success delete
    //   it (asking while it cannot be deleted) and its generations, true;
    //   "alarm.xml" is not read. When the save fails: false, the imported
    //   alarms stay and the next save that works completes the import. When
    //   the old file cannot be read: false, no alarms, and "alarm.xml" is
    //   not written over in this run.
    // - otherwise false without "alarm.xml", true after reading it; a
    //   damaged file runs the damaged-file recovery, which never returns.
    bool LoadFromFile();
    // Appends one alarm per non-empty line of "velinpad.clo"; false when the
    // file cannot be read (nothing is added).
    bool ImportLegacy();

    XmlDocument ToDocument() const;
    QByteArray SaveToBytes() const;
    // Clear, then read the bytes of an "alarm.xml"; false for damaged bytes.
    // Runs no recovery: for tools and fuzzing.
    bool LoadFromBytes(const QByteArray &bytes);

private:
    void clearContent() override { Clear(); }
    void writeContent(XmlDocument &document) const override;
    void readContent(const XmlDocument &document) override;
    bool importLegacyContent() override { return ImportLegacy(); }

    ItemList m_items;
};

} // namespace ov
