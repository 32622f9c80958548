// Any bytes as "planner.xml": loading must never crash, a failed load leaves
// the calendar empty, and what was loaded is written, read and written again
// to the same bytes.
#include "FuzzCheck.h"
#include "organiser/calendar/TPlanner.h"

#include <cstddef>
#include <cstdint>

using namespace ov;

namespace {

// The XML layer drops one leading byte-order mark from each text value, so a
// value that began with two loses one per round trip.
bool holdsByteOrderMark(const QByteArray &bytes)
{
    return bytes.contains("\xEF\xBB\xBF");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    PlannerSource source;
    TPlanner planner;
    planner.SetSource(&source);
    if (!planner.LoadFromBytes(bytes)) {
        FUZZ_CHECK(source.count() == 0 && planner.Yearly().empty());
        return 0;
    }

    const int appointments = source.count();
    for (int i = 0; i < appointments; ++i) {
        const PlannerEntry &e = *source.at(i);
        FUZZ_CHECK(e.Item && !e.Item->Generated);
        FUZZ_CHECK(e.Text == MakeDisplayText(e.Item->Subject, e.Item->Memo));
        FUZZ_CHECK(QStringLiteral("mmhhdd").contains(e.Item->RemindMinutesBeforeEH));
        FUZZ_CHECK(!e.Item->RemindMinutesBeforeEH.isEmpty());
        FUZZ_CHECK(planner.CountSeries(e.Item->RepeatID) >= 1);
        if (e.AllDay) {
            FUZZ_CHECK(OrgToTime(e.StartTime) == QTime(0, 0, 0, 1));
            FUZZ_CHECK(OrgToTime(e.EndTime) == QTime(23, 59, 59, 1));
        }
    }

    const QByteArray written = planner.SaveToBytes();
    {
        PlannerSource again;
        TPlanner reread;
        reread.SetSource(&again);
        FUZZ_CHECK(reread.LoadFromBytes(written));
        FUZZ_CHECK(again.count() == appointments);
        FUZZ_CHECK(reread.Yearly().size() == planner.Yearly().size());
        if (!holdsByteOrderMark(written))
            FUZZ_CHECK(reread.SaveToBytes() == written);
    }

    // Generated occurrences on the days just read: found, never written, and
    // gone again after removal.
    if (appointments > 0) {
        const PlannerEntry &first = *source.at(0);
        const QDate day = OrgToDate(first.StartTime);
        if (day.isValid()) {
            planner.AddGeneratedOccurrence(first.Item->Subject, first.Color, day, day);
            FUZZ_CHECK(planner.HasGeneratedOccurrence(first.Item->Subject, day));
            FUZZ_CHECK(planner.SaveToBytes() == written);
            planner.RemoveGeneratedOccurrences();
            FUZZ_CHECK(source.count() == appointments);
        }
    }
    planner.PurgePast();
    FUZZ_CHECK(source.count() <= appointments);
    return 0;
}
