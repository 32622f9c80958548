/*
 * The system clock plus a swappable process-wide pointer to it; setClock changes what every later
 * clock() call returns.
 */
#include "core/Clock.h"

#include <QThread>

#include <atomic>

namespace ov {

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

void Clock::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

namespace {
Clock g_systemClock;
// Atomic, so reading and replacing the pointer from different threads is not a data race.
std::atomic<Clock *> g_clock{&g_systemClock};
} // namespace

Clock &clock()
{
    return *g_clock.load();
}

void setClock(Clock *c)
{
    g_clock.store(c ? c : &g_systemClock);
}

} // namespace ov
