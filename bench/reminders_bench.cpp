// One clock tick over a heavy user's organiser: 50,000 appointments, 10,000
// to-dos, 5,000 contacts with birthdays and 500 alarms, with nothing due
// (the tick every ten seconds of a normal day), and the same with one
// reminder of each kind due. Reports the time per tick and the heap
// allocations per tick, counted by the replaced operator new below.
//
// Target: under 5 ms per tick in a release build, no allocation per
// appointment when nothing is due.

#include "core/Clock.h"
#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/reminders/ReminderClock.h"
#include "organiser/todo/TTodoList.h"

#include <QCoreApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <random>

namespace {

std::atomic<long long> g_allocations { 0 };

} // namespace

void *operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace ov {
namespace {

// A clock that stands at one moment, so nothing becomes due while measuring.
class StandingClock : public Clock
{
public:
    explicit StandingClock(QDateTime at)
        : m_at(std::move(at))
    { }
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

const QDate kToday(2026, 6, 17);

struct Organiser
{
    TAlarmList alarms;
    TTodoList todos;
    PlannerSource source;
    TPlanner planner;
    TAdrList contacts;

    Organiser()
    {
        planner.SetSource(&source);
        std::mt19937 random(7);
        auto day = [&](int from, int to) { return kToday.addDays(std::uniform_int_distribution(from, to)(random)); };
        source.beginUpdate();
        for (int i = 0; i < 50000; ++i) {
            PlannerEntry *e = planner.AddItem();
            const QDate d = day(-400, 400);
            e->StartTime = OrgEncode(d, QTime(8 + i % 10, 0));
            e->EndTime = e->StartTime + 1.0 / 24;
            e->Item->Subject = QStringLiteral("Appointment %1").arg(i);
            e->Item->RemindMinutesBefore = 15;
            e->Item->RemindAtEventStart = true;
            // Past ones have rung already.
            e->Item->RemindMinutesBeforeDone = e->Item->RemindAtEventStartDone = d < kToday;
        }
        source.endUpdate();
        for (int i = 0; i < 200; ++i) {
            TPlannerItemYearly *y = planner.AddYearly();
            y->Subject = QStringLiteral("Anniversary %1").arg(i);
            y->Date = OrgFromDate(day(1, 300).addYears(-20));
            y->RemindDaysBefore = 3;
        }
        for (int i = 0; i < 10000; ++i) {
            TTodoListItem *t = todos.AddItem();
            t->Subject = QStringLiteral("Task %1").arg(i);
            t->DueDate = OrgFromDate(day(-30, 60));
            t->ReminderDate = i % 3 ? 0 : OrgEncode(day(1, 60), QTime(9, 0));
            t->Done = i % 4 == 0;
        }
        for (int i = 0; i < 5000; ++i) {
            TAdrItem *c = contacts.AddItem();
            c->Name = QStringLiteral("Contact %1").arg(i);
            c->BirthdayReminder = true;
            c->BirthdayReminderDaysBefore = 2;
            for (int s = 0; s < 1 + i % 3; ++s) {
                c->Birthdays[static_cast<size_t>(s)].Name = QStringLiteral("Person %1/%2").arg(i).arg(s);
                c->Birthdays[static_cast<size_t>(s)].Date = OrgFromDate(day(3, 300).addYears(-30));
            }
        }
        for (int i = 0; i < 500; ++i) {
            TAlarmItem *a = alarms.AddItem();
            a->Info = QStringLiteral("Alarm %1").arg(i);
            a->RemindTime = OrgEncode(day(1, 100), QTime(7, 30));
            if (i % 2) {
                // Weekday alarms that have rung today already.
                a->Mon = a->Tue = a->Wed = a->Thu = a->Fri = true;
                a->RemindTime = OrgEncode(kToday.addDays(-50), QTime(7, 30));
                a->LastAlarm = OrgFromDate(kToday);
            }
        }
    }

    ReminderStores stores() { return { &alarms, &todos, &planner, &contacts }; }
};

void nothingDue(benchmark::State &state)
{
    StandingClock clock(QDateTime(kToday, QTime(12, 0)));
    setClock(&clock);
    Organiser organiser;
    ReminderClock reminders(organiser.stores());
    reminders.tick(); // the first smart alert of the run
    const long long before = g_allocations.load();
    long long ticks = 0;
    for (auto _ : state) {
        ReminderTickResult result = reminders.tick();
        benchmark::DoNotOptimize(result);
        ++ticks;
    }
    state.counters["allocations_per_tick"] = double(g_allocations.load() - before) / double(ticks);
    setClock(nullptr);
}

// One due reminder of every kind each tick (made due again between ticks).
void oneOfEachDue(benchmark::State &state)
{
    StandingClock clock(QDateTime(kToday, QTime(12, 0)));
    setClock(&clock);
    Organiser organiser;
    ReminderClock reminders(organiser.stores());
    reminders.tick();
    PlannerEntry *entry = organiser.source.at(100);
    entry->StartTime = OrgEncode(kToday, QTime(11, 0));
    TTodoListItem *todo = organiser.todos.Item(1);
    todo->Done = false;
    TAdrItem *contact = organiser.contacts.Items()[10].get();
    contact->Birthdays[0].Date = OrgFromDate(kToday.addYears(-40));
    long long allocations = 0;
    long long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        entry->Item->RemindAtEventStartDone = false;
        todo->ReminderDate = OrgEncode(kToday, QTime(11, 0));
        contact->LastRemindDate = 0;
        TAlarmItem *alarm = organiser.alarms.AddItem();
        alarm->RemindTime = OrgEncode(kToday, QTime(11, 0));
        const long long before = g_allocations.load();
        state.ResumeTiming();
        ReminderTickResult result = reminders.tick();
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        allocations += g_allocations.load() - before;
        ++ticks;
        state.ResumeTiming();
    }
    state.counters["allocations_per_tick"] = double(allocations) / double(ticks);
    setClock(nullptr);
}

BENCHMARK(nothingDue)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneOfEachDue)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ov

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
