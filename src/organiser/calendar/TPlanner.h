#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/store/OrganiserStore.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace ov {

// One yearly event (birthday, anniversary): its day and month recur every
// year, its year is the first one.
struct TPlannerItemYearly
{
    QString Subject;
    OrgDateTime Date = 0;
    ColorValue Color = RgbColor(255, 0, 0); // colour of the generated occurrences
    bool RemindAtEventStart = true; // a new event reminds on the day itself
    qint32 RemindDaysBefore = 0; // 0 = no advance reminder
    OrgDateTime LastRemindDate = 0; // day of the last reminder given
    OrgDateTime WarnAgainIn = 0; // snoozed until; 0 = not snoozed
};

// The text an appointment shows: the subject alone when the memo is empty or
// only spaces, else subject, CR LF, memo.
QString MakeDisplayText(const QString &subject, const QString &memo);

// The calendar store: appointments as entries of the views' item list
// (Source, not owned), yearly events in a list of its own, and the file
// "planner.xml" in the config folder (loading, saving and the data folder as
// every organiser store does them).
//
// An entry of the item list is a saved appointment (program data that is not
// Generated), a generated occurrence (made on request for a date range,
// never saved) or foreign (no program data; never written, never purged).
class TPlanner final : public OrganiserStore
{
public:
    // The sentence the damaged-file recovery shows for this store.
    static const QString kDamagedFileSentence;

    TPlanner();
    // Frees the program data of every entry (the entries stay in the item
    // list) and every yearly event.
    ~TPlanner();
    TPlanner(const TPlanner &) = delete;
    TPlanner &operator=(const TPlanner &) = delete;

    PlannerSource *Source() const { return m_source; }
    void SetSource(PlannerSource *source)
    {
        m_source = source;
        m_indexSource = nullptr;
    }

    const std::vector<std::unique_ptr<TPlannerItemYearly>> &Yearly() const { return m_yearly; }
    // A new yearly event with the defaults, appended to Yearly.
    TPlannerItemYearly *AddYearly();
    // Removes and frees the event when it is in Yearly.
    void DeleteYearly(TPlannerItemYearly *event);

    // Appends an appointment: an entry with the default colour, resource
    // "resource1" and new program data with the defaults. nullptr while no
    // Source is set.
    PlannerEntry *AddItem();
    // Deletes every entry that carries program data (appointments and
    // generated occurrences) and every yearly event; foreign entries stay.
    void Clear();

    // Writes every saved appointment (item-list order) and yearly event with
    // three backup generations, when that differs from what the file holds.
    // A failed write has shown its message; the data stays in memory. False,
    // and nothing written, while no Source is set.
    bool SaveToFile();
    // Replaces the store's appointments and yearly events with those of the
    // file. False while no Source is set and when the file does not exist
    // (an empty calendar). A file that cannot be parsed runs the
    // damaged-file recovery, which does not come back (where a test has
    // replaced the process exit, StoreRecoveryEnded leaves it; the store is
    // then empty).
    bool LoadFromFile();

    // The file's bytes as SaveToFile writes them.
    QByteArray SaveToBytes() const;
    // Loads like LoadFromFile from bytes already read, without the recovery:
    // bytes that do not parse give false and leave the store empty. Empty
    // bytes, or a declaration without any element, load as an empty calendar.
    // False while no Source is set.
    bool LoadFromBytes(const QByteArray &bytes);

    // Frees the program data of every entry; the entries stay.
    void DetachAll();
    void ClearYearly();
    // Deletes every entry with program data whose EndTime + keep days lies
    // before now; keep days is [Planner] DeleteTasksAfterDays, held to 1..9999.
    void PurgePast();

    // How many entries carry exactly this RepeatID.
    int CountSeries(const QString &repeatId) const;
    // Whether a generated entry with exactly this Subject starts on the day.
    // Answered from an index of the generated entries, worked out again
    // whenever the item list changed other than through
    // AddGeneratedOccurrence; an entry changed in place counts once
    // notifyChanged told the list.
    bool HasGeneratedOccurrence(const QString &text, QDate day) const;
    // Appends an all-day generated entry from 00:00:00.001 of the first day
    // to 23:59:59.001 of the last.
    void AddGeneratedOccurrence(const QString &text, ColorValue color, QDate firstDay, QDate lastDay);
    // Deletes every generated entry, then has the item list request again
    // every date range requested so far, which generates them anew.
    void RemoveGeneratedOccurrences();

private:
    bool canHoldContent() const override { return !m_source.isNull(); }
    void clearContent() override { Clear(); }
    void writeContent(XmlDocument &document) const override;
    void readContent(const XmlDocument &document) override;
    void removeOwnEntries();
    void refreshGeneratedIndex() const;

    // Guarded: a list that goes before the store leaves it without one.
    QPointer<PlannerSource> m_source;
    std::vector<std::unique_ptr<TPlannerItemYearly>> m_yearly;

    // Generated entries by subject and Julian day of their start, as of
    // revision m_indexRevision of m_indexSource.
    using GeneratedKey = std::pair<QString, qint64>;
    mutable QHash<GeneratedKey, int> m_generatedIndex;
    mutable const PlannerSource *m_indexSource = nullptr;
    mutable quint64 m_indexRevision = 0;
};

// All-day entries run from this time of their first day to the time below
// on their last day.
OrgDateTime AllDayStart(QDate day);
OrgDateTime AllDayEnd(QDate day);

} // namespace ov
