#include "core/OffThread.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// The work runs on another thread and its result comes back; meanwhile this
// thread keeps handling events: the work here can only finish when an event
// of this thread has run (waiting at most 60 s, so a fault fails instead of
// hanging).
TEST(OffThread, workRunsElsewhereWhileThisThreadHandlesEvents)
{
    QSemaphore released;
    QThread *worker = nullptr;
    QTimer::singleShot(0, QCoreApplication::instance(), [&released] { released.release(); });
    const QString result = RunOffInterfaceThread([&] {
        worker = QThread::currentThread();
        return released.tryAcquire(1, 60000) ? QStringLiteral("derived") : QStringLiteral("blocked");
    });
    EXPECT_EQ(result, QStringLiteral("derived"));
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, QThread::currentThread());
}

// Off the interface thread the work runs where it is called.
TEST(OffThread, offTheInterfaceThreadTheWorkRunsInPlace)
{
    QThread *ranOn = nullptr;
    QThread *caller = nullptr;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        caller = QThread::currentThread();
        RunOffInterfaceThread([&] {
            ranOn = QThread::currentThread();
            return 1;
        });
    }));
    thread->start();
    thread->wait();
    EXPECT_EQ(ranOn, caller);
}

} // namespace
