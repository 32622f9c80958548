// Any bytes as "alarm.xml", and the same bytes as lines of the legacy
// "velinpad.clo": neither reader may fail on them, and what the store
// writes must read back and write again byte for byte.
#include "FuzzCheck.h"
#include "core/TextCodec.h"
#include "organiser/alarms/TAlarmList.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>

using namespace ov;

namespace {

void checkRoundTrip(const TAlarmList &list)
{
    const QByteArray once = list.SaveToBytes();
    TAlarmList again;
    FUZZ_CHECK(again.LoadFromBytes(once));
    FUZZ_CHECK(again.Count() == list.Count());
    bool stable = true;
    for (int i = 0; i < list.Count(); ++i) {
        const TAlarmItem *a = list.Item(i);
        const TAlarmItem *b = again.Item(i);
        FUZZ_CHECK(a->IsRepeating() == b->IsRepeating());
        FUZZ_CHECK(b->LastAlarm == std::trunc(b->LastAlarm));
        // A leading U+FEFF is taken for a byte-order mark when read again
        // (also one that leads only after the unstorable U+0000 went).
        stable = stable && !QString(a->Info).remove(QChar(0)).startsWith(QChar(0xFEFF));
    }
    if (stable)
        FUZZ_CHECK(again.SaveToBytes() == once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    TAlarmList list;
    if (list.LoadFromBytes(bytes)) {
        for (const auto &alarm : list.Items())
            FUZZ_CHECK(alarm->LastAlarm == std::trunc(alarm->LastAlarm));
        checkRoundTrip(list);
    } else {
        FUZZ_CHECK(list.Count() == 0);
    }

    // The legacy lines: every line gives an alarm with a date the store can
    // write, whatever it holds.
    TAlarmList legacy;
    const QString text = DecodeText(bytes);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : text.split(lineBreak)) {
        if (line.isEmpty())
            continue;
        const LegacyAlarmLine parsed = ParseLegacyAlarmLine(line);
        FUZZ_CHECK(std::isfinite(parsed.remindTime) && parsed.remindTime >= 0);
        FUZZ_CHECK(parsed.lastAlarm == std::trunc(parsed.lastAlarm));
        TAlarmItem *alarm = legacy.AddItem();
        alarm->RemindTime = parsed.remindTime;
        alarm->Info = parsed.info;
        alarm->LastAlarm = parsed.lastAlarm;
        alarm->Mon = parsed.flags[0];
        alarm->Year = parsed.flags[8];
    }
    checkRoundTrip(legacy);
    return 0;
}
