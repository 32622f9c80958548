#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ov {

// The program's own data of an appointment (or of a generated occurrence).
struct TPlannerItem
{
    QString Subject;
    QString Memo;
    qint32 RemindMinutesBefore = 0; // lead time of the advance reminder; 0 = none
    QString RemindMinutesBeforeEH = QStringLiteral("mm"); // "mm", "hh" or "dd"
    OrgDateTime WarnAgainIn = 0; // snoozed until; 0 = not snoozed
    bool RemindAtEventStart = false;
    QString RepeatID; // shared by the members of one repeat series
    bool RemindMinutesBeforeDone = false;
    bool RemindAtEventStartDone = false;
    bool Generated = false; // made on request for a date range, never saved
};

// The colour of a new appointment: red 191, green 215, blue 191.
inline constexpr ColorValue kDefaultAppointmentColor = RgbColor(191, 215, 191);
// Every entry belongs to the one resource the views know.
inline const QString kPlannerResource = QStringLiteral("resource1");

// One entry of the calendar's item list: the fields the views draw, and the
// program's own data when the program made the entry (none for foreign
// entries). Removing the entry frees its data.
struct PlannerEntry
{
    QString Text; // what the views show; see MakeDisplayText
    OrgDateTime StartTime = 0;
    OrgDateTime EndTime = 0;
    bool AllDay = false;
    ColorValue Color = kDefaultAppointmentColor;
    QString Resource = kPlannerResource;
    std::unique_ptr<TPlannerItem> Item;
};

// An inclusive range of whole days.
struct PlannerDateRange
{
    QDate first;
    QDate last;
    bool operator==(const PlannerDateRange &) const = default;
};

// The item list shared by the planner views: entries in a fixed order that
// the views and the calendar store read and change, with notification of
// every change, and the record of the date ranges the views have asked to be
// filled so far.
//
// Entries are owned by the list and keep their address while they are in it.
// Whoever changes an entry's fields in place calls notifyChanged so the
// views repaint.
class PlannerSource : public QObject
{
    Q_OBJECT

public:
    // Fills a range of days with generated entries; called for each part of a
    // requested range that was not requested before, and again for every
    // recorded range by requestAgain.
    using RangeRequester = std::function<void(QDate first, QDate last)>;

    explicit PlannerSource(QObject *parent = nullptr);
    ~PlannerSource() override;
    Q_DISABLE_COPY_MOVE(PlannerSource)

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    // nullptr for an index out of range.
    PlannerEntry *at(int index) const;
    // -1 when the entry is not in this list.
    int indexOf(const PlannerEntry *entry) const;

    // Appends the entry (by default one with the default fields and no
    // program data) and returns it; listeners see it complete.
    PlannerEntry *append(PlannerEntry entry = {});
    // Deletes the entry at the index; out of range does nothing.
    void remove(int index);
    // Deletes every entry the predicate accepts, in one pass; the others keep
    // their order. Returns how many were deleted.
    int removeIf(const std::function<bool(const PlannerEntry &)> &predicate);
    void clear();

    // Tells the views that the entry's fields were changed in place.
    void notifyChanged(int index);
    // Raised by every change above (append, removal, notifyChanged), so a
    // reader can tell whether what it worked out from the list still holds.
    quint64 revision() const { return m_revision; }

    // Between beginUpdate and the matching endUpdate no single-entry signal
    // is sent; endUpdate sends one reset when anything changed. Nests.
    void beginUpdate();
    void endUpdate();

    // --- requested date ranges ------------------------------------------------
    void setRangeRequester(RangeRequester requester) { m_requester = std::move(requester); }
    // Calls the requester for each part of first..last (whole days, both
    // included) not requested before and records it. Invalid dates do
    // nothing; reversed bounds are swapped. Without a requester nothing is
    // recorded, so the range is filled once one is installed.
    void requestRange(QDate first, QDate last);
    // Calls the requester again for every range recorded so far.
    void requestAgain();
    // The recorded ranges, merged, in date order.
    const QList<PlannerDateRange> &requestedRanges() const { return m_ranges; }
    void clearRequestedRanges() { m_ranges.clear(); }

signals:
    void entryAppended(int index);
    // Sent after the entry was deleted; the index is the one it had.
    void entryRemoved(int index);
    void entryChanged(int index);
    // Anything may have changed: read the whole list again.
    void reset();

private:
    void changedInUpdate();
    void recordRange(QDate first, QDate last);

    std::vector<std::unique_ptr<PlannerEntry>> m_entries;
    QList<PlannerDateRange> m_ranges;
    RangeRequester m_requester;
    quint64 m_revision = 0;
    int m_updateDepth = 0;
    bool m_changedInUpdate = false;
};

} // namespace ov
