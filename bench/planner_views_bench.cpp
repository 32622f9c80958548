// Painting the week and month views with 50,000 entries in the list: a paint
// with the layout already worked out, a paint after one entry changed (the
// layout of the shown days is worked out again from the whole list), and the
// same for a list spread over one year and over five years.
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

double MsPerPaint(PlannerView *view, QImage &image, int rounds, bool changeFirst, PlannerSource &source)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        if (changeFirst)
            source.notifyChanged(i % source.count());
        QPainter painter(&image);
        view->render(&painter);
    }
    return timer.nsecsElapsed() / 1e6 / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-8s %-10s %12s %12s %14s\n", "view", "spread", "entries shown", "ms/paint",
                "ms/paint+change");
    for (int years : { 1, 5 }) {
        PlannerSource source;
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
            const double cached = MsPerPaint(view.get(), image, 20, false, source);
            const double changed = MsPerPaint(view.get(), image, 20, true, source);
            planner::DayIndex index;
            index.build(&source, base->firstShownDay(), base->lastShownDay());
            const auto shown = static_cast<int>(index.entries().size());
            std::printf("%-8s %d year%s    %12d %12.2f %14.2f\n", kind == PlannerViewKind::Week ? "week" : "month",
                        years, years == 1 ? " " : "s", shown, cached, changed);
        }
    }
    return 0;
}
