// Painting the week and month views with 50,000 entries in the list: a paint
// with the layout already worked out, a paint after one entry changed (the
// layout of the shown days is worked out again from the whole list), and the
// same for a list spread over one year and over five years (and an empty
// list to compare with).
#include "core/Clock.h"
#include "organiser/calendar/PlannerSource.h"
#include "ui/calendar/views/PlannerLayout.h"
#include "ui/calendar/views/PlannerView.h"
#include "ui/calendar/views/PlannerViewBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace ov;

namespace {

constexpr int kEntries = 50000;

void Fill(PlannerSource &source, QDate first, int days)
{
    QRandomGenerator random(20260311);
    source.beginUpdate();
    for (int i = 0; i < kEntries; ++i) {
        PlannerEntry e;
        const QDate day = first.addDays(random.bounded(days));
        e.Text = QStringLiteral("Appointment %1\r\nA short note").arg(i);
        if (i % 20 == 0) {
            e.AllDay = true;
            e.StartTime = OrgEncode(day, QTime(0, 0, 0, 1));
            e.EndTime = OrgEncode(day.addDays(random.bounded(3)), QTime(23, 59, 59, 1));
        } else {
            const int start = random.bounded(6 * 60, 20 * 60);
            e.StartTime = OrgEncode(day, QTime(start / 60, start % 60));
            e.EndTime = OrgEncode(day, QTime(std::min(23, start / 60 + 1), start % 60));
        }
        e.Color = RgbColor(random.bounded(150, 255), random.bounded(150, 255), random.bounded(150, 255));
        source.append(std::move(e));
    }
    source.endUpdate();
}

double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds per paint: wall clock and this thread's processor time (the
// machine is shared, so the wall clock also counts waiting for a core).
struct PerPaint
{
    double wall;
    double cpu;
};

PerPaint MsPerPaint(PlannerView *view, QImage &image, int rounds, bool changeFirst, PlannerSource &source)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuMs();
    for (int i = 0; i < rounds; ++i) {
        if (changeFirst)
            source.notifyChanged(i % source.count());
        QPainter painter(&image);
        view->render(&painter);
    }
    return { timer.nsecsElapsed() / 1e6 / rounds, (ThreadCpuMs() - cpu) / rounds };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-6s %-8s %8s   %-21s %-21s\n", "view", "spread", "shown", "ms/paint (wall, cpu)",
        "ms/paint after change");
    // An empty list first: what drawing the grid alone costs.
    for (int years : { 0, 1, 5 }) {
        PlannerSource source;
        if (years > 0)
            Fill(source, QDate(2026, 1, 1), 365 * years);
        for (PlannerViewKind kind : { PlannerViewKind::Week, PlannerViewKind::Month }) {
            std::unique_ptr<PlannerView> view(MakePlannerView(kind));
            view->setWeekStart(Qt::Monday);
            view->setTimeScale(30);
            view->setDate(QDate(2026, 3, 11));
            view->setSource(&source);
            view->resize(1100, 700);
            view->show();
            auto *base = static_cast<PlannerViewBase *>(view.get());
            base->ensureLayout();
            QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
            MsPerPaint(view.get(), image, 2, false, source); // warm up
            const PerPaint cached = MsPerPaint(view.get(), image, 20, false, source);
            const PerPaint changed = years > 0 ? MsPerPaint(view.get(), image, 20, true, source) : cached;
            planner::DayIndex index;
            index.build(&source, base->firstShownDay(), base->lastShownDay());
            const auto shown = static_cast<int>(index.entries().size());
            std::printf("%-6s %d year%s  %8d   %8.2f %8.2f     %8.2f %8.2f\n",
                kind == PlannerViewKind::Week ? "week" : "month", years, years == 1 ? " " : "s", shown,
                cached.wall, cached.cpu, changed.wall, changed.cpu);
        }
    }
    return 0;
}
