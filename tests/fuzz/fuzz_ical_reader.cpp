// Any bytes as an iCalendar file: importing must never crash, everything it
// adds is a well-formed appointment or yearly event, and what was imported
// is written again as a file that reads back as a calendar.
#include "FuzzCheck.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/ical/ICalendar.h"

#include <cstddef>
#include <cstdint>

using namespace ov;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    PlannerSource source;
    TPlanner planner;
    planner.SetSource(&source);
    const ICalImportResult result = ImportICalendar(planner, bytes);
    FUZZ_CHECK(result.added == source.count() + static_cast<int>(planner.Yearly().size()));
    if (result.notCalendar)
        FUZZ_CHECK(result.added == 0 && result.skipped == 0 && result.failed == 0);

    for (int i = 0; i < source.count(); ++i) {
        const PlannerEntry &e = *source.at(i);
        FUZZ_CHECK(e.Item && !e.Item->Generated);
        FUZZ_CHECK(e.Text == MakeDisplayText(e.Item->Subject, e.Item->Memo));
        FUZZ_CHECK(e.StartTime != 0 && e.StartTime < e.EndTime);
        FUZZ_CHECK(e.Item->RemindMinutesBefore >= 0);
        FUZZ_CHECK(
            QStringLiteral("mm hh dd").split(QLatin1Char(' ')).contains(e.Item->RemindMinutesBeforeEH));
        if (!e.Item->RepeatID.isEmpty())
            FUZZ_CHECK(planner.CountSeries(e.Item->RepeatID) >= 1);
        if (e.AllDay) {
            FUZZ_CHECK(OrgToTime(e.StartTime) == QTime(0, 0, 0, 1));
            FUZZ_CHECK(OrgToTime(e.EndTime) == QTime(23, 59, 59, 1));
        }
    }
    for (const auto &y : planner.Yearly())
        FUZZ_CHECK(OrgToDate(y->Date).isValid() && y->RemindDaysBefore >= 0);

    // A second import of the same bytes adds nothing.
    const int before = source.count();
    const size_t yearlyBefore = planner.Yearly().size();
    ImportICalendar(planner, bytes);
    FUZZ_CHECK(source.count() == before && planner.Yearly().size() == yearlyBefore);

    if (result.added > 0) {
        const ICalExport file = WriteICalendar(planner);
        PlannerSource again;
        TPlanner reread;
        reread.SetSource(&again);
        FUZZ_CHECK(!ImportICalendar(reread, file.bytes).notCalendar);
    }
    return 0;
}
