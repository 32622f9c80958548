/*
 * Passes itself to setClock on construction and nullptr on destruction. sleepMs adds to a running
 * total and moves the time forward without waiting.
 */
#include "support/FakeClock.h"

namespace ov::test {

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
{
    setClock(this);
}

FakeClock::~FakeClock()
{
    setClock(nullptr);
}

void FakeClock::sleepMs(int ms)
{
    m_slept += ms;
    m_now = m_now.addMSecs(ms);
}

} // namespace ov::test
