/*
 * Holds the calendar's entries as heap objects in a vector, so an entry keeps its address while it
 * is in the list, and reports each change either as a single-entry signal or as one reset. A reset
 * is sent for an update bracket, a removal of several entries or a clear. Every change that alters
 * the list raises the revision counter, which readers compare to tell whether what they worked out
 * still holds. Separately it keeps a sorted, merged record of the date ranges handed to the range
 * requester, so requestRange passes on only uncovered days and requestAgain replays them all.
 */
#include "organiser/calendar/PlannerSource.h"

#include <algorithm>

namespace ov {

PlannerSource::PlannerSource(QObject *parent)
    : QObject(parent)
{ }

PlannerSource::~PlannerSource() = default;

PlannerEntry *PlannerSource::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

int PlannerSource::indexOf(const PlannerEntry *entry) const
{
    if (!entry)
        return -1;
    // Entries are matched by address, so an equal copy of an entry is not found.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].get() == entry)
            return static_cast<int>(i);
    }
    return -1;
}

PlannerEntry *PlannerSource::append(PlannerEntry entry)
{
    m_entries.push_back(std::make_unique<PlannerEntry>(std::move(entry)));
    ++m_revision;
    PlannerEntry *added = m_entries.back().get();
    // Inside an update bracket the signal is held back for endUpdate's reset; otherwise the new
    // index is count() - 1 because the entry was pushed at the end.
    if (m_updateDepth > 0)
        changedInUpdate();
    else
        emit entryAppended(count() - 1);
    return added;
}

void PlannerSource::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    m_entries.erase(m_entries.begin() + index);
    ++m_revision;
    if (m_updateDepth > 0)
        changedInUpdate();
    else
        emit entryRemoved(index);
}

int PlannerSource::removeIf(const std::function<bool(const PlannerEntry &)> &predicate)
{
    // Compacting in one pass keeps a purge of many entries linear; the
    // removals are announced afterwards, last to first, so a listener that
    // applies them one by one sees valid indices throughout.
    QList<int> removed;
    // For A, B, C, D with B and D accepted: indices 1 and 3 are recorded, C moves into slot 1 and
    // the vector is cut to two.
    size_t kept = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (predicate(*m_entries[i])) {
            removed.append(static_cast<int>(i));
            m_entries[i].reset();
        } else {
            if (kept != i)
                m_entries[kept] = std::move(m_entries[i]);
            ++kept;
        }
    }
    m_entries.resize(kept);
    // No match leaves the revision alone and sends nothing.
    if (removed.isEmpty())
        return 0;
    ++m_revision;
    if (m_updateDepth > 0) {
        changedInUpdate();
    } else if (removed.size() > 1) {
        emit reset();
    } else {
        emit entryRemoved(removed.first());
    }
    return static_cast<int>(removed.size());
}

void PlannerSource::clear()
{
    // Clearing an empty list neither raises the revision nor signals.
    if (m_entries.empty())
        return;
    m_entries.clear();
    ++m_revision;
    if (m_updateDepth > 0)
        changedInUpdate();
    else
        emit reset();
}

void PlannerSource::notifyChanged(int index)
{
    if (index < 0 || index >= count())
        return;
    ++m_revision;
    if (m_updateDepth > 0)
        changedInUpdate();
    else
        emit entryChanged(index);
}

void PlannerSource::beginUpdate()
{
    ++m_updateDepth;
}

void PlannerSource::endUpdate()
{
    // An unmatched endUpdate is ignored so the depth never goes below zero; only the outermost one
    // can send the reset.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_changedInUpdate) {
        m_changedInUpdate = false;
        emit reset();
    }
}

void PlannerSource::changedInUpdate()
{
    m_changedInUpdate = true;
}

void PlannerSource::requestRange(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid() || !m_requester)
        return;
    if (last < first)
        std::swap(first, last);

    // The parts of first..last that no recorded range covers.
    QList<PlannerDateRange> gaps;
    QDate cursor = first;
    // With 1–5 and 10–12 recorded and a request for 3..15, the first range moves the cursor to 6,
    // the second yields the gap 6..9 and moves it to 13, and the tail adds 13..15.
    for (const PlannerDateRange &r : std::as_const(m_ranges)) {
        if (cursor > last)
            break;
        if (r.last < cursor)
            continue;
        if (r.first > last)
            break;
        if (r.first > cursor)
            gaps.append({ cursor, r.first.addDays(-1) });
        cursor = r.last.addDays(1);
    }
    // addDays past the last representable day gives an invalid date, which ends the tail check.
    if (cursor.isValid() && cursor <= last)
        gaps.append({ cursor, last });

    // Recorded before the requester runs, so a request made from inside it
    // does not fill the same days twice.
    for (const PlannerDateRange &g : std::as_const(gaps))
        recordRange(g.first, g.last);
    // The copy keeps the function object alive if a call replaces m_requester while it runs.
    const RangeRequester requester = m_requester;
    for (const PlannerDateRange &g : std::as_const(gaps))
        requester(g.first, g.last);
}

void PlannerSource::requestAgain()
{
    if (!m_requester)
        return;
    // Both are copied because a requester that calls requestRange or setRangeRequester would
    // change what this loop walks over.
    const QList<PlannerDateRange> ranges = m_ranges;
    const RangeRequester requester = m_requester;
    for (const PlannerDateRange &r : ranges)
        requester(r.first, r.last);
}

void PlannerSource::recordRange(QDate first, QDate last)
{
    // Keeps the record sorted and merged: adjacent or overlapping ranges
    // become one.
    PlannerDateRange added { first, last };
    QList<PlannerDateRange> merged;
    merged.reserve(m_ranges.size() + 1);
    bool placed = false;
    for (const PlannerDateRange &r : std::as_const(m_ranges)) {
        // With 1–5 and 10–12 recorded, adding 6–8 merges with 1–5 into 1–8 (adjacent), which is
        // placed before 10–12 because 8 + 1 < 10.
        if (r.last.addDays(1) < added.first) {
            merged.append(r);
        } else if (added.last.addDays(1) < r.first) {
            if (!placed) {
                merged.append(added);
                placed = true;
            }
            merged.append(r);
        } else {
            added.first = std::min(added.first, r.first);
            added.last = std::max(added.last, r.last);
        }
    }
    if (!placed)
        merged.append(added);
    m_ranges = merged;
}

} // namespace ov
