/*
 * Checks that SIGTERM, SIGINT and SIGHUP, each raised while a ShutdownSignals watcher exists,
 * leave the process running and reach shutdownRequested carrying the same signal number.
 */
#include "platform/ShutdownSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

using ov::platform::ShutdownSignals;

class ShutdownSignalsTest : public ::testing::TestWithParam<int>
{};

TEST_P(ShutdownSignalsTest, signalArrivesAsQtSignalInsteadOfKillingTheProcess)
{
    ShutdownSignals watcher;
    ASSERT_TRUE(watcher.isInstalled());
    int received = 0;
    QObject::connect(&watcher, &ShutdownSignals::shutdownRequested, [&](int sig) { received = sig; });

    ASSERT_EQ(::raise(GetParam()), 0);
    // Events are pumped in waits of at most 50 ms, for up to 5 s, until the connected lambda has
    // stored a number.
    QDeadlineTimer deadline(5000);
    while (received == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(received, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));
