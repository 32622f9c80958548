// The real program as a separate process: termination signals save the
// settings, a second start hands over to the first and ends.

#include "core/TAnsiIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using namespace ov;

namespace {

class ProgramProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *sub : { "data", "config", "run", "tmp" })
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(sub)));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir().mkpath(configFolder()));
    }

    void TearDown() override
    {
        for (QProcess *p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }

    QString configFolder() const { return m_dir.filePath(QStringLiteral("data/tarvix/Ostravelina/config")); }
    QString iniFile() const { return configFolder() + QStringLiteral("/velinpad.ini"); }
    QString trashFolder() const { return m_dir.filePath(QStringLiteral("data/tarvix/Ostravelina/trash")); }

    // The program with every per-user location inside the test folder.
    QProcess *start(const QStringList &args = {})
    {
        // The trash folder tells when the program is up (see below).
        QDir(trashFolder()).removeRecursively();
        auto *p = new QProcess;
        m_processes << p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(OV_TEST_BINARY_DIR "/ostravelina"), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // The data folders are made while the main window is created, after the
    // program took its single-instance lock and its signal handlers.
    bool waitUntilRunning(QProcess *p)
    {
        const QString trash = trashFolder();
        return QTest::qWaitFor(
                   [&] { return QFileInfo(trash).isDir() || p->state() == QProcess::NotRunning; }, 30000)
            && p->state() == QProcess::Running;
    }

    static void terminate(QProcess *p, int signal = SIGTERM) { ::kill(pid_t(p->processId()), signal); }

    QTemporaryDir m_dir;
    QList<QProcess *> m_processes;
};

} // namespace

TEST_F(ProgramProcess, terminationSignalsRunTheClosingSequence)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signal);
        // A hand-made key disappears and the module shown at the end is
        // written back, so the file was saved by the closing sequence.
        QFile f(iniFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\r\nStartWithModule=0\r\nLastModule=3\r\nHandMade=1\r\n"
                "[Window]\r\nleft=33\r\ntop=44\r\nwidth=640\r\nheight=480\r\n");
        f.close();

        QProcess *p = start();
        ASSERT_TRUE(waitUntilRunning(p));
        terminate(p, signal);
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);

        const TAnsiIniFile ini(iniFile());
        EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("version"), {}),
            QStringLiteral("6.5.4"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("LastModule"), -1), 3);
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("General"), QStringLiteral("HandMade")));
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("AutoBackup"), QStringLiteral("DelAfterDays")));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("left"), 0), 33);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("width"), 0), 640);
    }
}

TEST_F(ProgramProcess, secondStartHandsOverAndEndsAtOnce)
{
    QProcess *first = start();
    ASSERT_TRUE(waitUntilRunning(first));

    QProcess *second = start({ QStringLiteral("--note=") + m_dir.filePath(QStringLiteral("x.rvf")) });
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    terminate(first);
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);

    // Nothing of the first run blocks the next one.
    QProcess *third = start();
    ASSERT_TRUE(waitUntilRunning(third));
    terminate(third);
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(third->exitCode(), 0);
}
