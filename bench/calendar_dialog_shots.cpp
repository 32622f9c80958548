// Writes the pictures of the calendar's appointment and yearly-event dialogs
// that the manual shows: calendar-appointment.png, calendar-repeat.png and
// calendar-yearly.png in the folder given on the command line (default: the
// current folder). Not a benchmark; it lives here because it is a tool of the
// developers, built with the benchmarks. The clock stands on 10 March 2026 so
// the pictures do not change from run to run.
//
//   calendar_dialog_shots <folder> [english.lng|german.lng]

#include "core/Clock.h"
#include "organiser/calendar/AppointmentRules.h"
#include "organiser/calendar/TPlanner.h"
#include "ui/calendar/dialogs/TdlgPlannerEdit.h"
#include "ui/calendar/dialogs/TdlgPlannerYearly.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

using namespace ov;

namespace {

// Installed through setClock in main so that every "now" the dialogs ask for is the same fixed
// moment, which keeps the pictures identical from run to run.
class FixedClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 10), QTime(10, 0)); }
};

// Shows the window and runs pending events before grabbing, so layout and painting have happened.
// grab() renders the widget into a pixmap, which is saved in the format named by the file's
// suffix. Prints the outcome, hides the window again and returns whether the save succeeded.
bool save(QWidget &window, const QString &file)
{
    window.show();
    QApplication::processEvents();
    const bool ok = window.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    window.hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // With no folder argument the pictures go to the current folder. Arguments are decoded with
    // the local 8-bit encoding.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("english.lng");
    // The language file is looked up in the source tree's resource folder. If it cannot be loaded,
    // the run ends with exit code 1 before any dialog is built.
    if (!LoadLanguage(language, QStringLiteral(OV_SOURCE_DIR "/resources/lang"))) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(language));
        return 1;
    }
    FixedClock clock;
    // Must come before the dialogs are created so they read the fixed clock. It is set back to
    // nullptr before `clock` goes out of scope.
    setClock(&clock);
    bool ok = true;

    AppointmentFields appointment;
    appointment.subject = QStringLiteral("Dentist, Dr. Novak");
    appointment.memo = QStringLiteral("Bring the insurance card.\nhttps://example.org/practice");
    appointment.startDay = appointment.endDay = QDate(2026, 3, 12);
    appointment.startTime = QTime(10, 30);
    appointment.endTime = QTime(11, 15);
    appointment.remindAtStart = true;
    appointment.remindBefore = true;
    appointment.lead = { 2, kLeadHours };
    appointment.rule.endDate = appointment.endDay;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built.
        TdlgPlannerEdit dialog;
        dialog.setFields(appointment);
        ok &= save(dialog, out.filePath(QStringLiteral("calendar-appointment.png")));
    }
    {
        // Copies the first appointment so its day and reminder settings carry over; only the
        // subject, memo, times and rule change.
        AppointmentFields series = appointment;
        series.subject = QStringLiteral("Choir rehearsal");
        series.memo.clear();
        series.startTime = QTime(19, 0);
        series.endTime = QTime(21, 0);
        series.repeat = true;
        series.rule = { RepeatKind::Weekly, true, QDate(2026, 6, 25), 10 };
        TdlgPlannerEdit dialog;
        dialog.setFields(series);
        // Looks the tab widget up by its object name and switches it to its second page before the
        // grab.
        dialog.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        ok &= save(dialog, out.filePath(QStringLiteral("calendar-repeat.png")));
    }
    {
        TPlanner planner;
        const struct
        {
            const char *subject;
            QDate date;
            ColorValue color;
        } events[] = {
            { "Ann's birthday", { 1984, 5, 17 }, RgbColor(255, 0, 0) },
            { "Wedding anniversary", { 2012, 8, 3 }, RgbColor(0, 128, 255) },
            { "Car insurance due", { 2020, 11, 30 }, RgbColor(0, 160, 0) },
            { "Leo's birthday", { 2016, 2, 29 }, RgbColor(255, 128, 0) },
        };
        for (const auto &e : events) {
            // AddYearly returns the new item, which is then filled in place through the pointer.
            TPlannerItemYearly *event = planner.AddYearly();
            event->Subject = QString::fromUtf8(e.subject);
            event->Date = OrgFromDate(e.date);
            event->Color = e.color;
        }
        // The dialog is built only after the planner holds all four events, so it lists every one
        // of them.
        TdlgPlannerYearly dialog(planner);
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("lvYearly"));
        // Selects the second top-level row so the picture shows a highlighted entry. The row order
        // is the tree's own and need not match the order of the array.
        tree->setCurrentItem(tree->topLevelItem(1));
        ok &= save(dialog, out.filePath(QStringLiteral("calendar-yearly.png")));
    }
    // Clears the global clock while the FixedClock on the stack still exists.
    setClock(nullptr);
    // `ok &=` collects all three saves, so the exit code is 0 only when every picture was written.
    return ok ? 0 : 1;
}
