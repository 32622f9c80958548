// Load and save times of the organiser stores on generated files of a heavy
// user's size, against `xmllint --noout` parsing the same file in the same
// run, and the peak memory of a process that loads all stores together.
//
//   organiser_bench                 generate, measure, print the table
//   organiser_bench --keep DIR      ... and leave the generated files in DIR
//   organiser_bench --generate DIR  (internal) write the generated files
//   organiser_bench --load-all DIR  (internal) load every store from DIR and
//                                   print the peak resident size in KiB
//
// Times are CPU times (user + system) of this process, and of xmllint as a
// finished child process, so other work on the machine does not skew the
// ratios; wall-clock times are printed beside them. Each figure is the
// median of several runs.
//
// Targets: our load at most 2x the xmllint parse, our save at most 2x our
// load, all stores loaded together under 200 MB. The exit code is 0 even when
// a target is missed; the table says which.

#include "core/Clock.h"
#include "core/MessageBox.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/todo/TTodoList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <vector>

using namespace ov;

namespace {

constexpr int kAppointments = 50000;
constexpr int kYearlyEvents = 1000;
constexpr int kContacts = 5000;
constexpr int kTodos = 10000;
constexpr int kAlarms = 500;
// Runs per store. The median of 5 values is the one at index 2.
constexpr int kRuns = 5;

// --- generated content ------------------------------------------------------------

class Generator
{
public:
    // mt19937 is deterministic, so the same seed yields the same generated content on every
    // machine that uses the same standard library.
    explicit Generator(unsigned seed)
        : m_random(seed)
    { }

    // Both ends are inclusive, e.g. number(0, 2) gives 0, 1 or 2.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // True when a draw from 1 to 100 is at most `percent`: chance(30) holds about 30% of the time,
    // chance(0) never and chance(100) always.
    bool chance(int percent) { return number(1, 100) <= percent; }

    QString words(int low, int high)
    {
        // The list contains XML special characters (&, angle brackets, quotes) and non-ASCII
        // letters, so the saved files must escape and encode them correctly.
        static const char *const kWords[] = { "meeting", "Anna", "project", "review", "dentist", "call",
            "Ostrava", "Müller", "budget", "lunch", "Zürich", "report", "Q3", "team", "draft", "visit",
            "garden", "école", "plan", "invoice", "&", "<draft>", "\"quoted\"", "Jiří" };
        QString out;
        const int n = number(low, high);
        for (int i = 0; i < n; ++i) {
            if (i)
                out += u' ';
            out += QString::fromUtf8(kWords[number(0, std::size(kWords) - 1)]);
        }
        return out;
    }

    // One to four lines of 3–12 words each, separated by CRLF.
    QString memo()
    {
        QString out;
        const int lines = number(1, 4);
        for (int i = 0; i < lines; ++i) {
            if (i)
                out += QStringLiteral("\r\n");
            out += words(3, 12);
        }
        return out;
    }

    // A moment between 2020 and 2027, to the minute.
    OrgDateTime moment()
    {
        // Adds 0–2920 days (8 × 365, no leap days counted, so the range ends two days short of
        // eight full years) plus a uniform hour and minute.
        return OrgEncode(QDate(2020, 1, 1).addDays(number(0, 8 * 365)), QTime(number(0, 23), number(0, 59)));
    }
    // The date part of a random moment.
    OrgDateTime day() { return OrgDateOf(moment()); }

    QString digits(int n)
    {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QChar(u'0' + number(0, 9));
        return out;
    }

private:
    std::mt19937 m_random;
};

void fillPlanner(TPlanner &planner, Generator &g)
{
    QString series;
    for (int i = 0; i < kAppointments; ++i) {
        // AddItem returns an entry whose Item pointer holds the appointment. The display text is
        // built from the subject and memo only after the memo is decided.
        PlannerEntry *e = planner.AddItem();
        TPlannerItem &p = *e->Item;
        p.Subject = g.words(1, 6);
        if (g.chance(30))
            p.Memo = g.memo();
        e->Text = MakeDisplayText(p.Subject, p.Memo);
        e->AllDay = g.chance(20);
        const OrgDateTime start = g.moment();
        // Times are fractions of a day: 15–600 minutes divided by 1440, e.g. 90 minutes adds
        // 0.0625.
        const OrgDateTime end = start + g.number(15, 600) / 1440.0;
        // All-day entries are snapped to AllDayStart and AllDayEnd of their start and end days
        // instead of keeping the minute.
        e->StartTime = e->AllDay ? AllDayStart(OrgToDate(start)) : start;
        e->EndTime = e->AllDay ? AllDayEnd(OrgToDate(end)) : end;
        if (g.chance(25))
            e->Color = RgbColor(g.number(0, 255), g.number(0, 255), g.number(0, 255));
        if (g.chance(40)) {
            p.RemindMinutesBefore = g.number(1, 120);
            p.RemindMinutesBeforeEH = QStringList { "mm", "hh", "dd" }.at(g.number(0, 2));
        }
        p.RemindAtEventStart = g.chance(50);
        if (g.chance(5))
            p.WarnAgainIn = g.moment();
        // About 20% of appointments join a series. A new RepeatID starts when none exists yet or
        // with a 10% chance, so a series averages about ten members. The 17 digits plus the loop
        // index make each ID unique.
        if (g.chance(20)) { // members of series of about ten
            if (series.isEmpty() || g.chance(10))
                series = g.digits(17) + QString::number(i);
            p.RepeatID = series;
        }
        p.RemindMinutesBeforeDone = g.chance(30);
        p.RemindAtEventStartDone = g.chance(30);
    }
    for (int i = 0; i < kYearlyEvents; ++i) {
        TPlannerItemYearly *y = planner.AddYearly();
        y->Subject = g.words(1, 4);
        y->Date = g.day();
        y->RemindAtEventStart = g.chance(70);
        y->RemindDaysBefore = g.chance(30) ? g.number(1, 14) : 0;
        // 0 stands for "never reminded". About half of the yearly events get a last reminder date.
        y->LastRemindDate = g.chance(50) ? g.day() : 0;
        if (g.chance(5))
            y->WarnAgainIn = g.moment();
    }
}

void fillContacts(TAdrList &list, Generator &g)
{
    for (int i = 0; i < kContacts; ++i) {
        TAdrItem *c = list.AddItem();
        c->Name = g.words(1, 1);
        c->FirstName = g.words(1, 1);
        if (g.chance(40))
            c->Company = g.words(1, 3);
        if (g.chance(10))
            c->NickName = g.words(1, 1);
        c->Street = g.words(1, 2) + u' ' + QString::number(g.number(1, 200));
        c->Address = g.digits(5) + u' ' + g.words(1, 1);
        if (g.chance(50))
            c->Country = QStringLiteral("CZ");
        c->Phone = QStringLiteral("+420 ") + g.digits(9);
        if (g.chance(30))
            c->Phone2 = g.digits(10);
        // Derived from the lower-cased surname with spaces removed.
        c->EMail = c->Name.toLower().remove(u' ') + QStringLiteral("@example.org");
        if (g.chance(20))
            c->Homepage = QStringLiteral("https://example.org/") + g.digits(4);
        if (g.chance(30))
            c->Memo = g.memo();
        if (g.chance(20))
            c->Info = g.words(2, 6);
        c->BirthdayReminder = g.chance(50);
        c->BirthdayReminderDaysBefore = g.chance(30) ? g.number(1, 7) : 0;
        // Fills birthday slots 0 to used−1, between none and five slots.
        const int used = g.number(0, 5);
        for (int s = 0; s < used; ++s) {
            c->Birthdays[static_cast<size_t>(s)].Name = g.words(1, 2);
            c->Birthdays[static_cast<size_t>(s)].Date = g.day();
        }
        if (g.chance(30))
            c->LastRemindDate = g.day();
        // A snooze is only set when slot 0 holds a birthday, and it reuses that slot's name.
        if (used > 0 && g.chance(5)) {
            c->Birthdays[0].SnoozeName = c->Birthdays[0].Name;
            c->Birthdays[0].SnoozeUntil = g.moment();
        }
    }
}

void fillTodos(TTodoList &list, Generator &g)
{
    static const char *const kGroups[] = { "Work", "Home", "Garden", "Car", "Tax", "Holiday", "Club",
        "Shopping", "Doctor", "School", "Projekt Ostrava", "Bank" };
    for (int i = 0; i < kTodos; ++i) {
        TTodoListItem *t = list.AddItem();
        t->Subject = g.words(2, 8);
        if (g.chance(70)) {
            t->Group = QString::fromUtf8(kGroups[g.number(0, std::size(kGroups) - 1)]);
            if (g.chance(50))
                t->GroupColor = RgbColor(g.number(0, 255), g.number(0, 255), g.number(0, 255));
        }
        // A random priority from 0 to 3.
        t->SetPriority(g.number(0, 3));
        t->Done = g.chance(30);
        // A finished to-do is always 100% complete. An open one gets a multiple of ten from 0 to
        // 90.
        t->Completion = t->Done ? 100 : g.number(0, 9) * 10;
        if (t->Done)
            t->FinishDate = g.day();
        if (g.chance(50))
            t->DueDate = g.day();
        if (g.chance(20))
            t->ReminderDate = g.moment();
        if (g.chance(30))
            t->Memo = g.memo();
    }
}

void fillAlarms(TAlarmList &list, Generator &g)
{
    for (int i = 0; i < kAlarms; ++i) {
        TAlarmItem *a = list.AddItem();
        a->RemindTime = g.moment();
        a->Info = g.words(1, 6);
        // Draw 0 gives weekdays, 1 the weekend, 2 monthly, 3 yearly and 4 a one-off alarm.
        switch (g.number(0, 4)) {
        case 0:
            a->Mon = a->Tue = a->Wed = a->Thu = a->Fri = true;
            break;
        case 1:
            a->Sat = a->Sun = true;
            break;
        case 2:
            a->Month = true;
            break;
        case 3:
            a->Year = true;
            break;
        default:
            break; // once
        }
        // Only repeating alarms get a last-fired day.
        if (a->IsRepeating() && g.chance(60))
            a->LastAlarm = g.day();
    }
}

// --- one store --------------------------------------------------------------------

// Loads into fresh objects each time; the objects live until the next load,
// so freeing them is not timed.
struct StoreBench
{
    // Used both for xmllint's input and for the size column.
    QString fileName;
    std::function<bool()> load; // a fresh store
    std::function<bool()> save; // the store loaded last
    std::function<QString()> counts;
};

// --- timing -------------------------------------------------------------------------

struct Timing
{
    double cpuMs = 0;
    double wallMs = 0;
};

// Takes its argument by value so sorting leaves the caller's data alone. It returns the middle
// element.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msOf(const timeval &t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// User plus system CPU time of `who`: RUSAGE_SELF for this process, RUSAGE_CHILDREN for children
// that have finished and been waited for.
double cpuMs(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return msOf(usage.ru_utime) + msOf(usage.ru_stime);
}

// The CPU figure is the difference of cpuMs(who) across f. With RUSAGE_CHILDREN a child counts
// only once it has been reaped, so f must wait for its child to end.
template<typename F> Timing measure(int who, F &&f)
{
    QElapsedTimer wall;
    const double cpuBefore = cpuMs(who);
    wall.start();
    f();
    return { cpuMs(who) - cpuBefore, static_cast<double>(wall.nsecsElapsed()) / 1e6 };
}

Timing xmllint(const QString &file)
{
    return measure(RUSAGE_CHILDREN, [&] {
        QProcess p;
        p.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), file });
        // waitForFinished(-1) waits without a timeout, so xmllint is reaped and its time is
        // counted before measure reads it again. A failure is reported, but the run's timing is
        // still recorded.
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            std::fprintf(stderr, "xmllint failed on %s\n", qPrintable(file));
    });
}

struct Figures
{
    std::vector<double> cpu, wall;
    void add(const Timing &t)
    {
        cpu.push_back(t.cpuMs);
        wall.push_back(t.wallMs);
    }
    double cpuMedian() const { return median(cpu); }
    double wallMedian() const { return median(wall); }
};

// --- peak memory ------------------------------------------------------------------

long maxRssKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int generate(const QString &folder)
{
    {
        // The planner and its source live in their own block, so they are freed before the other
        // stores are built.
        PlannerSource source;
        TPlanner planner;
        planner.SetSource(&source);
        planner.SetDataFolder(folder);
        Generator g(4711);
        fillPlanner(planner, g);
        if (!planner.SaveToFile())
            return 1;
    }
    TAdrList contacts;
    contacts.SetDataFolder(folder);
    // One seed is shared by contacts, to-dos and alarms in that order, so reordering the fill
    // calls changes the generated content.
    Generator g(815);
    fillContacts(contacts, g);
    TTodoList todos;
    todos.SetDataFolder(folder);
    fillTodos(todos, g);
    TAlarmList alarms;
    alarms.SetDataFolder(folder);
    fillAlarms(alarms, g);
    // The saves short-circuit: a failing one skips the ones after it, and the result is 1.
    return contacts.SaveToFile() && todos.SaveToFile() && alarms.SaveToFile() ? 0 : 1;
}

// In the order the main window loads them.
int loadAll(const QString &folder)
{
    TTodoList todos;
    todos.SetDataFolder(folder);
    TAdrList contacts;
    contacts.SetDataFolder(folder);
    TAlarmList alarms;
    alarms.SetDataFolder(folder);
    PlannerSource source;
    TPlanner planner;
    planner.SetSource(&source);
    planner.SetDataFolder(folder);
    // Taken after the stores are constructed and before any file is read.
    const long before = maxRssKiB();
    // Loads in main-window order and short-circuits, so a failing load skips the later stores.
    const bool ok
        = todos.LoadFromFile() && contacts.LoadFromFile() && alarms.LoadFromFile() && planner.LoadFromFile();
    std::printf("%ld %ld\n", before, maxRssKiB());
    return ok ? 0 : 1;
}

// Silent prompter: a failing save must not wait for an answer.
class QuietPrompter : public Prompter
{
public:
    MessageResult showMessage(MessageKind, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MessageResult::Ok;
    }
};

} // namespace

bool runSelf(const QStringList &args, QByteArray *output = nullptr)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    // `output` is optional; without it the child's stdout is dropped.
    if (output)
        *output = child.readAllStandardOutput();
    std::fputs(child.readAllStandardError().constData(), stderr);
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QuietPrompter prompter;
    setPrompter(&prompter);
    const QStringList args = app.arguments();
    // The internal modes are handled first, so the child processes never check for xmllint.
    if (args.size() == 3 && args[1] == u"--load-all")
        return loadAll(args[2]);
    if (args.size() == 3 && args[1] == u"--generate")
        return generate(args[2]);

    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        std::fprintf(stderr, "xmllint not found (Debian package libxml2-utils)\n");
        // Exit code 2 tells a missing xmllint apart from a failed run, which exits with 1.
        return 2;
    }
    QTemporaryDir temp;
    QString folder = temp.path();
    // With --keep, the files stay in the given folder. Otherwise they are in a temporary directory
    // that is removed when `temp` is destroyed.
    if (args.size() == 3 && args[1] == u"--keep") {
        folder = args[2];
        QDir().mkpath(folder);
    }

    // Generating and the memory figure each run in a process of their own,
    // started while this one is still small: a child begins with the peak
    // resident size of the process it was forked from.
    if (!runSelf({ QStringLiteral("--generate"), folder })) {
        std::fprintf(stderr, "generating the stores failed\n");
        return 1;
    }
    QByteArray memoryOutput;
    if (!runSelf({ QStringLiteral("--load-all"), folder }, &memoryOutput)) {
        std::fprintf(stderr, "loading all stores failed\n");
        return 1;
    }

    // A store writes its file only when the content changed since it was
    // read: one record more makes every measured save a real write.
    const QString kBenchRecord = QStringLiteral("bench");
    // The stores are held outside the lambdas, so an object loaded in one run stays alive for that
    // run's save, and the save works on the store loaded last.
    std::unique_ptr<PlannerSource> plannerSource;
    std::unique_ptr<TPlanner> planner;
    std::unique_ptr<TAdrList> contacts;
    std::unique_ptr<TTodoList> todos;
    std::unique_ptr<TAlarmList> alarms;
    std::vector<StoreBench> stores;
    // Every lambda captures by reference. The pointers, `folder` and `kBenchRecord` live to the
    // end of main, past the last call.
    stores.push_back({ QDir(folder).filePath(QStringLiteral("todo.xml")),
        [&] {
            todos = std::make_unique<TTodoList>();
            todos->SetDataFolder(folder);
            return todos->LoadFromFile();
        },
        [&] {
            // Each save adds one more record, so the file grows by one record per run on top of
            // the generated content.
            todos->AddItem()->Subject = kBenchRecord;
            return todos->SaveToFile();
        },
        [&] { return QStringLiteral("%1 to-dos").arg(todos->Count()); } });
    stores.push_back({ QDir(folder).filePath(QStringLiteral("planner.xml")),
        [&] {
            // The old planner is destroyed before a new source replaces the one it was given, so
            // no planner outlives its source.
            planner.reset();
            plannerSource = std::make_unique<PlannerSource>();
            planner = std::make_unique<TPlanner>();
            planner->SetSource(plannerSource.get());
            planner->SetDataFolder(folder);
            return planner->LoadFromFile();
        },
        [&] {
            planner->AddYearly()->Subject = kBenchRecord;
            return planner->SaveToFile();
        },
        [&] {
            // Appointments are counted through the source, yearly events through the planner.
            return QStringLiteral("%1 appointments, %2 yearly")
                .arg(plannerSource->count())
                .arg(planner->Yearly().size());
        } });
    stores.push_back({ QDir(folder).filePath(QStringLiteral("contacts.xml")),
        [&] {
            contacts = std::make_unique<TAdrList>();
            contacts->SetDataFolder(folder);
            return contacts->LoadFromFile();
        },
        [&] {
            contacts->AddItem()->Name = kBenchRecord;
            return contacts->SaveToFile();
        },
        [&] { return QStringLiteral("%1 contacts").arg(contacts->Count()); } });
    stores.push_back({ QDir(folder).filePath(QStringLiteral("alarm.xml")),
        [&] {
            alarms = std::make_unique<TAlarmList>();
            alarms->SetDataFolder(folder);
            return alarms->LoadFromFile();
        },
        [&] {
            alarms->AddItem()->Info = kBenchRecord;
            return alarms->SaveToFile();
        },
        [&] { return QStringLiteral("%1 alarms").arg(alarms->Count()); } });

    std::printf("%-13s %6s %28s | %17s | %17s | %17s | %6s %6s\n", "file", "MiB", "content",
        "xmllint cpu/wall", "load cpu/wall", "save cpu/wall", "load/x", "save/l");
    bool allMet = true;
    for (StoreBench &s : stores) {
        // The size is taken before the runs, so it is the file as generated.
        const qint64 size = QFileInfo(s.fileName).size();
        Figures xml, load, save;
        // Every run does an xmllint parse, a load and then a save, in that order, and the save
        // works on the object that run loaded.
        for (int i = 0; i < kRuns; ++i) {
            xml.add(xmllint(s.fileName));
            bool ok = true;
            // A failed load or save is reported, but its timing is still added to the figures.
            load.add(measure(RUSAGE_SELF, [&] { ok = s.load(); }));
            if (!ok)
                std::fprintf(stderr, "%s: load failed\n", qPrintable(s.fileName));
            save.add(measure(RUSAGE_SELF, [&] { ok = s.save(); }));
            if (!ok)
                std::fprintf(stderr, "%s: save failed\n", qPrintable(s.fileName));
        }
        const double x = xml.cpuMedian(), l = load.cpuMedian(), w = save.cpuMedian();
        // Compares CPU medians. With x = 100, l = 180 and w = 300 ms the target is met, since 180
        // ≤ 200 and 300 ≤ 360.
        const bool met = l <= 2 * x && w <= 2 * l;
        allMet = allMet && met;
        std::printf("%-13s %6.1f %28s | %7.0f / %7.0f | %7.0f / %7.0f | %7.0f / %7.0f | %6.2f %6.2f %s\n",
            qPrintable(QFileInfo(s.fileName).fileName()), static_cast<double>(size) / (1024.0 * 1024.0),
            qPrintable(s.counts()), x, xml.wallMedian(), l, load.wallMedian(), w, save.wallMedian(), l / x,
            w / l, met ? "" : "MISSED");
    }

    // The child printed "before peak" in KiB. fields.value yields an empty array for a missing
    // field, which converts to 0.
    const QList<QByteArray> fields = memoryOutput.trimmed().split(' ');
    const double beforeMiB = fields.value(0).toDouble() / 1024.0,
                 peakMiB = fields.value(1).toDouble() / 1024.0;
    // A peak of 0 means the figure was missing, so it counts as missed rather than met.
    const bool memoryMet = peakMiB > 0 && peakMiB < 200.0;
    std::printf("\npeak resident size with all stores loaded: %.1f MiB (%.1f MiB before loading) %s\n",
        peakMiB, beforeMiB, memoryMet ? "" : "MISSED");
    std::printf("targets (load <= 2 x xmllint, save <= 2 x load, peak < 200 MB): %s\n",
        allMet && memoryMet ? "met" : "MISSED");
    // Returns 0 even when a target is missed; the last line of the table says which.
    return 0;
}
