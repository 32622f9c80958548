/*
 * Saves and loads the calendar's appointments and yearly events as the planner file and manages
 * the entries of the shared item list that carry program data. Appointments live in the
 * PlannerSource as entries owning a TPlannerItem, while yearly events are held in m_yearly.
 * writeContent and readContent map both onto the body and yearly containers of the XML document,
 * leaving out generated occurrences. Generated all-day occurrences go into the same list, and an
 * index counted by subject and Julian day, rebuilt when the list's revision moves, lets the
 * generator avoid duplicates without scanning the list for each candidate.
 */
#include "organiser/calendar/TPlanner.h"

#include "core/Settings.h"
#include "core/XmlDocument.h"
#include "organiser/store/OrgXmlFields.h"
#include "organiser/store/Organiser.h"

#include <QStringView>
#include <algorithm>

namespace ov {

namespace {

const QString kUnitMinutes = QStringLiteral("mm");
// A stored unit is kept only when it occurs somewhere within this text.
const QString kUnitTexts = QStringLiteral("mmhhdd");

int keepDays()
{
    // Clamped so PurgePast always keeps between 1 and 9999 days.
    return std::clamp(Settings().deleteTasksAfterDays, 1, 9999);
}

// Foreign entries (no program data) and generated occurrences are never written to the file.
bool isSavedAppointment(const PlannerEntry &e)
{
    return e.Item && !e.Item->Generated;
}

bool isGenerated(const PlannerEntry &e)
{
    return e.Item && e.Item->Generated;
}

QString readUnit(const XmlNode &record)
{
    // A missing element reads as minutes; "hh" is kept, while "HH" or an empty text becomes "mm".
    const QString unit = record.readText(u"RemindMinutesBeforeEH", kUnitMinutes);
    // An empty text does not occur anywhere; a unit of another letter case
    // is not one of ours either.
    if (unit.isEmpty() || !kUnitTexts.contains(unit, Qt::CaseSensitive))
        return kUnitMinutes;
    return unit;
}

} // namespace

const QString TPlanner::kDamagedFileSentence
    = QStringLiteral("<b>This file contains all entered Calendar items.</b>");

QString MakeDisplayText(const QString &subject, const QString &memo)
{
    // A memo that is empty or holds only spaces adds nothing: subject "Call" with memo "  " shows
    // as "Call", with memo "x" as "Call", CR LF, "x".
    const bool blank = std::all_of(memo.cbegin(), memo.cend(), [](QChar c) { return c == u' '; });
    if (blank)
        return subject;
    return subject + QStringLiteral("\r\n") + memo;
}

OrgDateTime AllDayStart(QDate day)
{
    // Both all-day markers lie one millisecond after a whole second inside the given day.
    return OrgEncode(day, QTime(0, 0, 0, 1));
}

OrgDateTime AllDayEnd(QDate day)
{
    return OrgEncode(day, QTime(23, 59, 59, 1));
}

TPlanner::TPlanner()
    : OrganiserStore(organiser::kPlannerFile, nullptr, kDamagedFileSentence)
{ }

TPlanner::~TPlanner()
{
    // Only the program data is dropped here; the entries themselves belong to the item list.
    DetachAll();
    ClearYearly();
}

TPlannerItemYearly *TPlanner::AddYearly()
{
    // The store owns the event; the pointer stays valid until DeleteYearly or ClearYearly removes
    // it.
    m_yearly.push_back(std::make_unique<TPlannerItemYearly>());
    return m_yearly.back().get();
}

void TPlanner::DeleteYearly(TPlannerItemYearly *event)
{
    const auto it
        = std::find_if(m_yearly.begin(), m_yearly.end(), [event](const auto &p) { return p.get() == event; });
    if (it != m_yearly.end())
        m_yearly.erase(it);
}

PlannerEntry *TPlanner::AddItem()
{
    if (!m_source)
        return nullptr;
    PlannerEntry entry;
    entry.Item = std::make_unique<TPlannerItem>();
    return m_source->append(std::move(entry));
}

void TPlanner::Clear()
{
    // Every entry with program data goes, generated ones included; foreign entries stay.
    removeOwnEntries();
    ClearYearly();
}

void TPlanner::removeOwnEntries()
{
    if (m_source)
        m_source->removeIf([](const PlannerEntry &e) { return e.Item != nullptr; });
}

void TPlanner::writeContent(XmlDocument &document) const
{
    XmlNode body = document.addContainer(u"body");
    XmlNode yearly = document.addContainer(u"yearly");

    if (m_source) {
        for (int i = 0; i < m_source->count(); ++i) {
            const PlannerEntry &e = *m_source->at(i);
            if (!isSavedAppointment(e))
                continue;
            const TPlannerItem &p = *e.Item;
            XmlNode item = body.appendChild(u"item");
            item.writeText(u"subject", p.Subject);
            orgxml::WriteDateTime(item, u"StartTime", e.StartTime);
            orgxml::WriteDateTime(item, u"EndTime", e.EndTime);
            item.writeBool(u"AddDayEvent", e.AllDay);
            orgxml::WriteColor(item, u"Color", e.Color);
            // Optional fields are written only when they differ from their defaults; readContent
            // falls back to 0, "mm" and false for the reminder fields when the elements are
            // absent.
            if (p.RemindMinutesBefore != 0)
                item.writeInt(u"RemindMinutesBefore", p.RemindMinutesBefore);
            if (p.RemindMinutesBeforeEH != kUnitMinutes)
                item.writeText(u"RemindMinutesBeforeEH", p.RemindMinutesBeforeEH);
            item.writeBool(u"RemindAtEventStart", p.RemindAtEventStart);
            if (p.WarnAgainIn != 0)
                orgxml::WriteDateTime(item, u"WarnAgainIn", p.WarnAgainIn);
            if (!p.RepeatID.isEmpty())
                item.writeText(u"RepeatID", p.RepeatID);
            if (p.RemindMinutesBeforeDone)
                item.writeBool(u"RemindMinutesBeforeDone", true);
            if (p.RemindAtEventStartDone)
                item.writeBool(u"RemindAtEventStartDone", true);
            if (!p.Memo.isEmpty())
                item.writeText(u"Memo", p.Memo);
        }
    }

    // Every yearly event is written with all its fields, WarnAgainIn only when snoozed.
    for (const auto &event : m_yearly) {
        XmlNode item = yearly.appendChild(u"item");
        item.writeText(u"subject", event->Subject);
        orgxml::WriteDateTime(item, u"date", event->Date);
        orgxml::WriteColor(item, u"Color", event->Color);
        item.writeBool(u"RemindAtEventStart", event->RemindAtEventStart);
        item.writeInt(u"RemindDaysBefore", event->RemindDaysBefore);
        orgxml::WriteDateTime(item, u"LastRemindDate", event->LastRemindDate);
        if (event->WarnAgainIn != 0)
            orgxml::WriteDateTime(item, u"WarnAgainIn", event->WarnAgainIn);
    }
}

QByteArray TPlanner::SaveToBytes() const
{
    return toBytes();
}

bool TPlanner::SaveToFile()
{
    return saveFile();
}

void TPlanner::readContent(const XmlDocument &document)
{
    const XmlNode root = document.root();
    if (root.isNull())
        return;

    // The whole file is appended inside one update bracket, so the views get a single reset
    // instead of a signal per appointment.
    m_source->beginUpdate();
    for (const XmlNode &record : root.child(u"body").records()) {
        const QString subject = record.readText(u"subject");
        const QString memo = record.readText(u"Memo");
        OrgDateTime start = orgxml::ReadDateTime(record, u"StartTime");
        OrgDateTime end = orgxml::ReadDateTime(record, u"EndTime");
        const bool allDay = record.readBool(u"AddDayEvent", false);
        // All-day appointments are set to the all-day markers of their stored start and end days,
        // whatever times the file holds.
        if (allDay) {
            start = AllDayStart(OrgToDate(start));
            end = AllDayEnd(OrgToDate(end));
        }

        PlannerEntry entry;
        entry.Text = MakeDisplayText(subject, memo);
        entry.Color = orgxml::ReadColor(record, u"Color", kDefaultAppointmentColor);
        entry.AllDay = allDay;
        entry.StartTime = start;
        entry.EndTime = end;

        auto item = std::make_unique<TPlannerItem>();
        item->RemindMinutesBefore = record.readInt(u"RemindMinutesBefore", 0);
        item->RemindMinutesBeforeEH = readUnit(record);
        item->RemindAtEventStart = record.readBool(u"RemindAtEventStart", false);
        item->WarnAgainIn = orgxml::ReadDateTime(record, u"WarnAgainIn");
        item->RepeatID = record.readText(u"RepeatID");
        item->RemindMinutesBeforeDone = record.readBool(u"RemindMinutesBeforeDone", false);
        item->RemindAtEventStartDone = record.readBool(u"RemindAtEventStartDone", false);
        item->Subject = subject;
        item->Memo = memo;
        entry.Item = std::move(item);
        m_source->append(std::move(entry));
    }
    m_source->endUpdate();

    for (const XmlNode &record : root.child(u"yearly").records()) {
        TPlannerItemYearly *event = AddYearly();
        event->Subject = record.readText(u"subject");
        event->Date = orgxml::ReadDateTime(record, u"date");
        // Yearly events without a colour element come out red, unlike appointments.
        event->Color = orgxml::ReadColor(record, u"Color", RgbColor(255, 0, 0));
        // An event in a file that lacks the element did not ask for it.
        event->RemindAtEventStart = record.readBool(u"RemindAtEventStart", false);
        event->RemindDaysBefore = record.readInt(u"RemindDaysBefore", 0);
        event->LastRemindDate = orgxml::ReadDateTime(record, u"LastRemindDate");
        event->WarnAgainIn = orgxml::ReadDateTime(record, u"WarnAgainIn");
    }
}

bool TPlanner::LoadFromBytes(const QByteArray &bytes)
{
    return loadBytes(bytes);
}

bool TPlanner::LoadFromFile()
{
    return loadFile();
}

void TPlanner::DetachAll()
{
    if (!m_source)
        return;
    // Entries stay in the list without program data, as foreign entries.
    for (int i = 0; i < m_source->count(); ++i)
        m_source->at(i)->Item.reset();
    // Resetting Item does not raise the list's revision, so the cached index is dropped by
    // forgetting which list it belongs to.
    m_indexSource = nullptr; // the list itself did not see this
}

void TPlanner::ClearYearly()
{
    m_yearly.clear();
}

void TPlanner::PurgePast()
{
    if (!m_source)
        return;
    const OrgDateTime now = OrgNow();
    const int keep = keepDays();
    // Saved and generated entries whose end time plus keepDays() lies before now go in one pass;
    // foreign entries are never purged.
    m_source->removeIf([now, keep](const PlannerEntry &e) { return e.Item && e.EndTime + keep < now; });
}

int TPlanner::CountSeries(const QString &repeatId) const
{
    if (!m_source)
        return 0;
    int n = 0;
    for (int i = 0; i < m_source->count(); ++i) {
        const PlannerEntry &e = *m_source->at(i);
        // Generated entries count too, and an empty id matches every program entry outside a
        // series.
        if (e.Item && e.Item->RepeatID == repeatId)
            ++n;
    }
    return n;
}

void TPlanner::refreshGeneratedIndex() const
{
    // Filling the views asks once per candidate occurrence; scanning the
    // whole list each time would make that quadratic.
    if (m_indexSource == m_source.data() && m_indexRevision == m_source->revision())
        return;
    // The cache holds only for this very list at its current revision; any change raises the
    // revision and forces this rebuild.
    m_generatedIndex.clear();
    for (int i = 0; i < m_source->count(); ++i) {
        const PlannerEntry &e = *m_source->at(i);
        const QDate start = OrgToDate(e.StartTime);
        // Each key counts the generated entries with that subject starting on that day; two
        // identical birthday texts on one day give 2.
        if (isGenerated(e) && start.isValid())
            ++m_generatedIndex[GeneratedKey(e.Item->Subject, start.toJulianDay())];
    }
    m_indexSource = m_source.data();
    m_indexRevision = m_source->revision();
}

bool TPlanner::HasGeneratedOccurrence(const QString &text, QDate day) const
{
    if (!m_source || !day.isValid())
        return false;
    refreshGeneratedIndex();
    // The key uses the subject of generated entries, which AddGeneratedOccurrence sets to the
    // display text.
    return m_generatedIndex.contains(GeneratedKey(text, day.toJulianDay()));
}

void TPlanner::AddGeneratedOccurrence(const QString &text, ColorValue color, QDate firstDay, QDate lastDay)
{
    if (!m_source)
        return;
    PlannerEntry entry;
    entry.Text = text;
    entry.Color = color;
    entry.AllDay = true;
    entry.StartTime = AllDayStart(firstDay);
    entry.EndTime = AllDayEnd(lastDay);
    entry.Item = std::make_unique<TPlannerItem>();
    entry.Item->Subject = text;
    entry.Item->Generated = true;
    const QDate start = OrgToDate(entry.StartTime);
    // An index that was current stays current: it gains just this entry.
    const bool indexCurrent = m_indexSource == m_source.data() && m_indexRevision == m_source->revision();
    // append raises the revision, so currency is checked before it; afterwards the entry is
    // counted and the revision moved on, sparing a rebuild on the next lookup.
    m_source->append(std::move(entry));
    if (indexCurrent) {
        if (start.isValid())
            ++m_generatedIndex[GeneratedKey(text, start.toJulianDay())];
        m_indexRevision = m_source->revision();
    }
}

void TPlanner::RemoveGeneratedOccurrences()
{
    if (!m_source)
        return;
    // After the purge the requester is called again for every recorded range, so the occurrences
    // are generated anew.
    m_source->removeIf(isGenerated);
    m_source->requestAgain();
}

} // namespace ov
