// Draws the four calendar views on a sample week and writes them as PNG files
// for the manual: make_planner_screenshots <folder> [locale name, e.g. de_DE].
#include "core/Clock.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "ui/calendar/views/PlannerView.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QScrollBar>
#include <cstdio>
#include <memory>

using namespace ov;

namespace {

// Wednesday 11 March 2026, 10:20, whatever the machine's clock says.
class SampleClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 11), QTime(10, 20)); }
};

// All sample times fall in 2026; the minute defaults to the full hour.
OrgDateTime At(int month, int day, int h, int m = 0)
{
    return OrgEncode(QDate(2026, month, day), QTime(h, m));
}

// Each entry owns a new TPlannerItem that carries the subject, memo and generated flag. The
// display text is built from subject and memo together.
void Add(PlannerSource &source, const QString &subject, const QString &memo, OrgDateTime start,
    OrgDateTime end, ColorValue color = kDefaultAppointmentColor, bool allDay = false, bool generated = false)
{
    PlannerEntry e;
    e.Text = MakeDisplayText(subject, memo);
    e.StartTime = start;
    e.EndTime = end;
    e.AllDay = allDay;
    e.Color = color;
    e.Item = std::make_unique<TPlannerItem>();
    e.Item->Subject = subject;
    e.Item->Memo = memo;
    e.Item->Generated = generated;
    source.append(std::move(e));
}

// All-day entries have no memo. Their start and end come from AllDayStart of the first day and
// AllDayEnd of the last.
void AddAllDay(PlannerSource &source, const QString &subject, QDate first, QDate last, ColorValue color,
    bool generated = false)
{
    Add(source, subject, {}, AllDayStart(first), AllDayEnd(last), color, true, generated);
}

// The week of 9 March is filled densely, and several entries overlap: 14:00–16:00 with 15:00–16:30
// on the 10th, and three entries between 9:00 and 12:00 on the 11th. The rest of the year gets
// sparse one-hour entries, two holidays and generated birthdays, so the month and year views are
// not empty.
void FillSample(PlannerSource &source, bool german)
{
    // Both texts are decoded as UTF-8, which the German umlauts need (for example "Prüfung").
    const auto t = [german](const char *en, const char *de) { return QString::fromUtf8(german ? de : en); };
    const ColorValue blue = RgbColor(170, 200, 240);
    const ColorValue orange = RgbColor(255, 205, 150);
    const ColorValue lilac = RgbColor(215, 195, 240);
    const ColorValue yellow = RgbColor(250, 235, 150);
    // The week of 9 March.
    Add(source, t("Team meeting", "Teambesprechung"), t("Room 2.14", "Raum 2.14"), At(3, 9, 9), At(3, 9, 10),
        blue);
    Add(source, t("Lunch with Ann", "Mittagessen mit Anna"),
        t("Italian place on Main Street", "Italiener am Markt"), At(3, 9, 12, 30), At(3, 9, 13, 30));
    Add(source, t("Dentist", "Zahnarzt"), {}, At(3, 10, 8, 30), At(3, 10, 9, 30), orange);
    Add(source, t("Project review", "Projektbesprechung"), {}, At(3, 10, 14), At(3, 10, 16), blue);
    Add(source, t("Call with supplier", "Telefonat Lieferant"), {}, At(3, 10, 15), At(3, 10, 16, 30), lilac);
    Add(source, t("Workshop", "Workshop"), t("Bring the laptop", "Laptop mitbringen"), At(3, 11, 9),
        At(3, 11, 11), blue);
    Add(source, t("Coffee with Tom", "Kaffee mit Tom"), {}, At(3, 11, 10), At(3, 11, 10, 30), yellow);
    Add(source, t("Budget planning", "Budgetplanung"), {}, At(3, 11, 10, 15), At(3, 11, 12), lilac);
    Add(source, t("Yoga", "Yoga"), {}, At(3, 11, 18), At(3, 11, 19, 30));
    AddAllDay(source, t("Sports day", "Sporttag"), QDate(2026, 3, 12), QDate(2026, 3, 12), yellow);
    Add(source, t("Hand in report", "Bericht abgeben"), {}, At(3, 12, 11), At(3, 12, 11, 30), orange);
    Add(source, t("Yoga", "Yoga"), {}, At(3, 13, 17), At(3, 13, 18, 30));
    AddAllDay(source, t("Trip to Vienna", "Reise nach Wien"), QDate(2026, 3, 13), QDate(2026, 3, 15),
        RgbColor(160, 220, 200));
    AddAllDay(source,
        MakeDisplayText(
            t("Birthday: Maria Keller", "Geburtstag: Maria Keller"), QStringLiteral("14-Mar-1980")),
        QDate(2026, 3, 14), QDate(2026, 3, 14), RgbColor(255, 128, 64), true);
    // The rest of the month and the year.
    const struct
    {
        int month, day, hour;
        const char *en, *de;
    } more[] = {
        { 3, 2, 9, "Team meeting", "Teambesprechung" },
        { 3, 4, 15, "Car service", "Auto zur Inspektion" },
        { 3, 16, 9, "Team meeting", "Teambesprechung" },
        { 3, 18, 19, "Concert", "Konzert" },
        { 3, 23, 9, "Team meeting", "Teambesprechung" },
        { 3, 25, 14, "Tax adviser", "Steuerberater" },
        { 3, 27, 8, "Flight to Oslo", "Flug nach Oslo" },
        { 3, 30, 9, "Team meeting", "Teambesprechung" },
        { 1, 12, 10, "Kick-off", "Auftakt" },
        { 2, 3, 9, "Dentist", "Zahnarzt" },
        { 4, 14, 11, "Review", "Besprechung" },
        { 5, 20, 18, "Parents' evening", "Elternabend" },
        { 6, 8, 9, "Audit", "Prüfung" },
        { 9, 15, 10, "Conference", "Konferenz" },
        { 10, 6, 14, "Workshop", "Workshop" },
        { 11, 24, 19, "Theatre", "Theater" },
    };
    // Every entry here ends one hour after it starts. The latest start is 19:00, so the end hour
    // stays within the day.
    for (const auto &m : more)
        Add(source, t(m.en, m.de), {}, At(m.month, m.day, m.hour), At(m.month, m.day, m.hour + 1), blue);
    AddAllDay(source, t("Holiday", "Urlaub"), QDate(2026, 7, 20), QDate(2026, 8, 7), RgbColor(160, 220, 200));
    AddAllDay(
        source, t("Holiday", "Urlaub"), QDate(2026, 12, 23), QDate(2026, 12, 31), RgbColor(160, 220, 200));
    // A generated all-day birthday on the 9th of five months spreads marks across the year view.
    for (int month : { 1, 4, 6, 9, 11 }) {
        AddAllDay(source, t("Birthday: Tom", "Geburtstag: Tom"), QDate(2026, month, 9), QDate(2026, month, 9),
            RgbColor(255, 128, 64), true);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, because the platform plugin is chosen then. This
    // lets the tool draw without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_planner_screenshots <folder> [locale]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Without a second argument, British English is used.
    const QString localeName = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en_GB");
    // Set before filling the sample and making views, so each default-constructed QLocale below
    // (language and first weekday) follows it.
    QLocale::setDefault(QLocale(localeName));
    SampleClock sampleClock;
    // The clock is passed by address. It is reset at 575, before sampleClock goes out of scope.
    setClock(&sampleClock);

    PlannerSource source;
    // German texts are used only for a German-language locale; any other locale gets the English
    // ones.
    FillSample(source, QLocale().language() == QLocale::German);
    // The result is not checked here; a missing folder shows up as failed saves below.
    QDir().mkpath(folder);

    const struct
    {
        PlannerViewKind kind;
        const char *name;
        QSize size;
    } views[] = {
        { PlannerViewKind::Day, "calendar-day.png", QSize(640, 520) },
        { PlannerViewKind::Week, "calendar-week.png", QSize(1000, 560) },
        { PlannerViewKind::Month, "calendar-month.png", QSize(1000, 620) },
        { PlannerViewKind::Year, "calendar-year.png", QSize(1100, 560) },
    };
    int failures = 0;
    // Each view is built, set up and grabbed on its own and then destroyed. source is declared
    // before the loop, so it outlives every view that points at it.
    for (const auto &v : views) {
        std::unique_ptr<PlannerView> view(MakePlannerView(v.kind));
        view->setWeekStart(QLocale().firstDayOfWeek());
        view->setTimeScale(30);
        view->setDate(QDate(2026, 3, 11));
        view->setSource(&source);
        view->resize(v.size);
        view->show();
        // Day and week views get a selected moment at 14:00 on 12 March; month and year views get
        // only the date.
        view->setSelectedTime(v.kind == PlannerViewKind::Day || v.kind == PlannerViewKind::Week
                ? OrgEncode(QDate(2026, 3, 12), QTime(14, 0))
                : OrgFromDate(QDate(2026, 3, 12)));
        const QString path = QDir(folder).filePath(QString::fromLatin1(v.name));
        // QPixmap::save chooses PNG from the file suffix. A failed save is reported and counted,
        // and the remaining views are still drawn.
        if (!view->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    setClock(nullptr);
    // Exits with 1 if any image could not be written, even when the others were.
    return failures == 0 ? 0 : 1;
}
