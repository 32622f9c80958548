#pragma once

#include "core/Clock.h"

namespace ov::test {

// A clock that stands still until told to move; sleeping advances it at once.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    void sleepMs(int ms) override;
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void advanceDays(int days) { m_now = m_now.addDays(days); }
    qint64 sleptMs() const { return m_slept; }

private:
    QDateTime m_now;
    qint64 m_slept = 0;
};

} // namespace ov::test
