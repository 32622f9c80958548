#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

using ov::platform::SingleInstance;

namespace {

// The test binary plays the other instance: it is started again with this
// variable set and runs only the child test below.
constexpr char kChildKey[] = "OV_SINGLE_INSTANCE_CHILD_KEY";
constexpr char kChildMode[] = "OV_SINGLE_INSTANCE_CHILD_MODE";

QString uniqueKey()
{
    return QStringLiteral("ov-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

std::unique_ptr<QProcess> startChild(const QString &key, const QString &mode)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildKey), key);
    env.insert(QString::fromLatin1(kChildMode), mode);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SingleInstanceChild.*")});
    return p;
}

bool waitFinished(QProcess &p, int ms = 15000)
{
    if (p.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(); // keeps our server answering while the child runs
    return p.state() == QProcess::NotRunning;
}

} // namespace

TEST(SingleInstanceChild, run)
{
    const QString key = qEnvironmentVariable(kChildKey);
    if (key.isEmpty())
        GTEST_SKIP() << "only runs as the second process of SingleInstance tests";
    const QString mode = qEnvironmentVariable(kChildMode);
    SingleInstance instance(key);
    if (mode == QLatin1String("second")) {
        ASSERT_FALSE(instance.claim());
        ASSERT_TRUE(instance.activateRunningInstance());
    } else if (mode == QLatin1String("hold")) {
        ASSERT_TRUE(instance.claim());
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

TEST(SingleInstance, secondStartActivatesTheFirstAndEnds)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    auto child = startChild(key, QStringLiteral("second"));
    ASSERT_TRUE(waitFinished(*child));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, crashedInstanceDoesNotBlockTheNextStart)
{
    const QString key = uniqueKey();
    auto holder = startChild(key, QStringLiteral("hold"));
    ASSERT_TRUE(holder->waitForStarted());
    QByteArray out;
    while (!out.contains("ready") && holder->waitForReadyRead(15000))
        out += holder->readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready"));

    SingleInstance later(key);
    EXPECT_FALSE(later.claim()); // the holder is alive

    ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
    ASSERT_TRUE(holder->waitForFinished(15000));

    EXPECT_TRUE(later.claim()); // stale lock and socket are taken over
    EXPECT_TRUE(later.isPrimary());
}

TEST(SingleInstance, noRunningInstanceMeansNoActivation)
{
    SingleInstance lonely(uniqueKey());
    EXPECT_FALSE(lonely.activateRunningInstance(300));
}
