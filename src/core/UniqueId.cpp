/*
 * Builds ids from the local time plus a wrapping counter; nextCounter and the test hook change
 * g_lastCounter only under one mutex, so concurrent calls get distinct counters.
 */
#include "core/UniqueId.h"

#include "core/Clock.h"

#include <mutex>

namespace ov {

namespace {

constexpr int kCounterMax = 999999;

std::mutex g_counterMutex;
int g_lastCounter = 0; // the value handed out last; 0 before the first call

int nextCounter()
{
    const std::lock_guard lock(g_counterMutex);
    g_lastCounter = g_lastCounter >= kCounterMax ? 1 : g_lastCounter + 1;
    return g_lastCounter;
}

} // namespace

QString MakeUniqueId()
{
    const int counter = nextCounter();
    return clock().now().toLocalTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))
        + QString::number(counter);
}

namespace detail {

void SetUniqueIdCounter(int next)
{
    const std::lock_guard lock(g_counterMutex);
    // Storing next - 1 makes the following increment return next; 0 clamps to 1, stores 0 and then
    // yields 1.
    g_lastCounter = qBound(1, next, kCounterMax) - 1;
}

} // namespace detail

} // namespace ov
