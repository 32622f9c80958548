#pragma once

#include <QDateTime>

namespace ov {

// Every rule that depends on "now" (backup ages, purges, reminders, retry
// pauses) asks this clock, so tests can set and advance time instead of
// sleeping.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    // Pauses the calling thread; the retry loops of the file layer use it.
    virtual void sleepMs(int ms);
};

// The process-wide clock. Never null; defaults to the system clock.
Clock &clock();
// Installs another clock (tests); nullptr restores the system clock. The
// caller keeps ownership and must outlive its installation.
void setClock(Clock *clock);

} // namespace ov
