/*
 * Tests SingleInstance across two real processes. The test binary starts itself again with a key
 * and a mode in its environment and only SingleInstanceChild selected; that child either claims
 * the key and holds it, or fails to claim and activates the holder. While a child runs, the parent
 * spins its own event loop so that its instance can answer. Further cases check that a killed
 * holder leaves nothing that blocks the next claim, that activation without a holder fails, and
 * that runtimeFolder only ever yields a private folder.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using ov::platform::SingleInstance;

namespace {

// The test binary plays the other instance: it is started again with this
// variable set and runs only the child test below.
constexpr char kChildKey[] = "OV_SINGLE_INSTANCE_CHILD_KEY";
// The child's task: "second" or "hold". Any other value makes the child construct an instance and
// do nothing more.
constexpr char kChildMode[] = "OV_SINGLE_INSTANCE_CHILD_MODE";

QString uniqueKey()
{
    // A fresh 12-character piece of a UUID on every call, so each test gets a key no other test or
    // earlier run has used.
    return QStringLiteral("ov-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Runs this same binary with only the child test selected. Errors go to our stderr, while stdout
// stays readable so that the hold mode can report that it is ready.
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

// True once the process has ended within ms; a process that has already ended, or never ran,
// returns true at once.
bool waitFinished(QProcess &p, int ms = 15000)
{
    if (p.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, finished or the timeout, ends the loop; the process state afterwards
    // tells which one it was.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(); // keeps our server answering while the child runs
    return p.state() == QProcess::NotRunning;
}

} // namespace

TEST(SingleInstanceChild, run)
{
    const QString key = qEnvironmentVariable(kChildKey);
    // In the normal run the variable is absent and this test is skipped; only the started child
    // sees it set.
    if (key.isEmpty())
        GTEST_SKIP() << "only runs as the second process of SingleInstance tests";
    const QString mode = qEnvironmentVariable(kChildMode);
    SingleInstance instance(key);
    if (mode == QLatin1String("second")) {
        // The parent already holds the key, so the claim must fail and the activation must reach
        // the parent.
        ASSERT_FALSE(instance.claim());
        ASSERT_TRUE(instance.activateRunningInstance());
    } else if (mode == QLatin1String("hold")) {
        ASSERT_TRUE(instance.claim());
        // The parent waits for this line before it tests the key, so stdout is flushed at once.
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        // Holds the claim for as long as the process lives; the parent ends it with SIGKILL.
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
    // Delivers any activation still queued after the child ended, so the count is read only after
    // delivery.
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, crashedInstanceDoesNotBlockTheNextStart)
{
    const QString key = uniqueKey();
    auto holder = startChild(key, QStringLiteral("hold"));
    ASSERT_TRUE(holder->waitForStarted());
    QByteArray out;
    // Reads until the child reports ready, or until 15 s pass without output.
    while (!out.contains("ready") && holder->waitForReadyRead(15000))
        out += holder->readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready"));

    SingleInstance later(key);
    EXPECT_FALSE(later.claim()); // the holder is alive

    ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
    // SIGKILL gives the holder no chance to remove its lock or socket, so the next claim has to
    // cope with what was left behind.
    ASSERT_TRUE(holder->waitForFinished(15000));

    EXPECT_TRUE(later.claim()); // stale lock and socket are taken over
    EXPECT_TRUE(later.isPrimary());
}

TEST(SingleInstance, noRunningInstanceMeansNoActivation)
{
    SingleInstance lonely(uniqueKey());
    // With nobody holding a fresh key, the call must give up within its 300 ms and return false.
    EXPECT_FALSE(lonely.activateRunningInstance(300));
}

namespace {

// Sets a variable for its own lifetime, or unsets it when the value is null, and restores the
// earlier state on destruction. A variable that was unset is told apart from one that was set to
// an empty value.
struct ScopedEnv
{
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // The pointer is kept as given, so the name must outlive the object; the tests pass string
    // literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// True only for a real directory, not a link, owned by the current user and with no group or other
// permission bits set. For example, a 0700 folder passes and a 01777 folder fails on its other
// bits.
bool IsPrivate(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid()
        && (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                     | QFile::WriteOther | QFile::ExeOther))
        == 0;
}

} // namespace

// The lock and the socket never sit in a folder another user can write to:
// a usable $XDG_RUNTIME_DIR is taken, anything else falls back to a private
// folder of our own, never the shared temporary folder.
TEST(SingleInstance, lockAndSocketLiveInAPrivateFolderOnly)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString privateDir = base.path() + QStringLiteral("/private");
    const QString sharedDir = base.path() + QStringLiteral("/shared");
    QDir().mkpath(privateDir);
    QDir().mkpath(sharedDir);
    ::chmod(QFile::encodeName(privateDir).constData(), 0700);
    ::chmod(QFile::encodeName(sharedDir).constData(), 01777);
    // Points at the good private folder, yet the case below expects it to be refused because it is
    // reached through a link.
    const QString linkDir = base.path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(privateDir, linkDir));

    struct Case
    {
        const char *what;
        QByteArray runtime; // null: unset
        bool usesRuntime;
    } const cases[] = {
        {"private runtime folder", QFile::encodeName(privateDir), true},
        {"world-writable runtime folder", QFile::encodeName(sharedDir), false},
        {"runtime folder reached through a link", QFile::encodeName(linkDir), false},
        {"missing runtime folder", QFile::encodeName(base.path() + QStringLiteral("/none")), false},
        {"unset runtime folder", QByteArray(), false},
    };
    // Each case sets XDG_RUNTIME_DIR for a single iteration; ScopedEnv restores it at the end of
    // the loop body.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        const QString folder = SingleInstance::runtimeFolder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_TRUE(IsPrivate(folder)) << folder.toStdString();
        // Only the private case may return the runtime folder itself; every other case must fall
        // back to a different folder that still passes IsPrivate.
        EXPECT_EQ(folder == privateDir, c.usesRuntime) << folder.toStdString();
        // Canonical paths are compared, so a fallback that reaches the temporary folder through
        // links still fails.
        EXPECT_NE(QFileInfo(folder).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());

        SingleInstance instance(uniqueKey());
        // socketName is a full path, and its directory must be exactly the chosen folder.
        EXPECT_EQ(QFileInfo(instance.socketName()).path(), folder);
        ASSERT_TRUE(instance.claim());
        EXPECT_TRUE(QFileInfo::exists(instance.socketName())) << "the socket is made where it was named";
    }
}

// A cache folder of ours that someone opened up is closed again before use.
TEST(SingleInstance, fallbackFolderIsMadePrivateAgain)
{
    // Unset, so runtimeFolder has to use its own folder under the generic cache location.
    ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    const QString own
        = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/ostravelina-runtime");
    QDir().mkpath(own);
    ::chmod(QFile::encodeName(own).constData(), 0777);
    // The folder was opened to 0777 just before this call; the same path must come back, and it
    // must be private again.
    EXPECT_EQ(SingleInstance::runtimeFolder(), own);
    EXPECT_TRUE(IsPrivate(own));
}
