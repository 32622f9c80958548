#include "organiser/stores/OrganiserStores.h"

#include "core/Settings.h"
#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::readAll;
using ov::test::writeAll;

namespace {

QString nameOf(OrganiserStores::Step step, StoreKind store)
{
    static const char *const kSteps[] = { "create", "load", "save", "free" };
    static const char *const kStores[] = { "alarms", "todo", "contacts", "calendar" };
    return QString::fromLatin1(kSteps[int(step)]) + QLatin1Char(' ')
        + QString::fromLatin1(kStores[int(store)]);
}

class OrganiserStoresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Settings().configFolder = m_dir.path();
    }
    // Resets the whole settings object, so the changed config folder does not reach other tests.
    void TearDown() override { Settings() = AAA_STRUCT(); }

    // The stores with every step recorded; the log outlives them.
    std::unique_ptr<OrganiserStores> recorded()
    {
        auto stores = std::make_unique<OrganiserStores>();
        // Captures only the log's address; each observer call appends one line built by nameOf.
        stores->setObserver([log = &m_log](OrganiserStores::Step step, StoreKind store) {
            log->append(nameOf(step, store));
        });
        return stores;
    }
    QStringList files() const
    {
        QStringList paths;
        // Same order as the store table in nameOf; index 0 is the alarm file, which the write-back
        // test leaves unread.
        for (const char *name : { "alarm.xml", "todo.xml", "contacts.xml", "planner.xml" })
            paths << m_dir.filePath(QString::fromLatin1(name));
        return paths;
    }

    QTemporaryDir m_dir;
    ov::test::ScriptedPrompter m_prompter;
    QStringList m_log;
};

TEST_F(OrganiserStoresTest, createsSavesAndFreesInTheirFixedOrders)
{
    auto stores = recorded();
    // Before create() the store accessors return null.
    EXPECT_EQ(stores->todos(), nullptr);
    stores->create();
    EXPECT_EQ(m_log, (QStringList { "create alarms", "create todo", "create contacts", "create calendar" }));
    ASSERT_NE(stores->alarms(), nullptr);
    ASSERT_NE(stores->todos(), nullptr);
    ASSERT_NE(stores->contacts(), nullptr);
    ASSERT_NE(stores->planner(), nullptr);

    // Loaded in the order the caller asks (the first show's order).
    for (StoreKind s :
        { StoreKind::Todo, StoreKind::Contacts, StoreKind::Alarms, StoreKind::Calendar })
        stores->load(s);
    m_log.clear();
    stores->save();
    EXPECT_EQ(m_log, (QStringList { "save todo", "save contacts", "save calendar", "save alarms" }));

    m_log.clear();
    stores->free();
    EXPECT_EQ(m_log, (QStringList { "free todo", "free contacts", "free calendar", "free alarms" }));
    EXPECT_EQ(stores->alarms(), nullptr);
    EXPECT_EQ(stores->planner(), nullptr);

    // Nothing is left to free twice; a destroyed object frees in the same
    // order.
    m_log.clear();
    // After free() nothing is left, so destroying the object logs nothing.
    stores.reset();
    EXPECT_TRUE(m_log.isEmpty());
    stores = recorded();
    stores->create();
    m_log.clear();
    stores.reset();
    EXPECT_EQ(m_log, (QStringList { "free todo", "free contacts", "free calendar", "free alarms" }));
}

TEST_F(OrganiserStoresTest, aStoreIsWrittenBackOnlyAfterItsFileWasRead)
{
    for (const QString &file : files())
        writeAll(file, "not even xml");
    auto stores = recorded();
    stores->create();
    // With nothing read, neither the purges nor the save may write, so all four unparsable files
    // must keep their bytes.
    stores->purgeFinishedTodos(0);
    stores->purgeOldAppointments(0);
    stores->save();
    for (const QString &file : files())
        EXPECT_EQ(readAll(file), QByteArray("not even xml")) << file.toStdString();
    EXPECT_FALSE(m_log.join(QLatin1Char(' ')).contains(QStringLiteral("save")));
    stores.reset();

    // Read (a missing file counts: the store then holds what the user
    // sees), then written; a store left unread stays untouched.
    for (const QString &file : files())
        QFile::remove(file);
    writeAll(files().at(0), "kept");
    stores = recorded();
    stores->create();
    // load reports false for a missing file but still marks the store as read.
    EXPECT_FALSE(stores->load(StoreKind::Todo));
    EXPECT_FALSE(stores->load(StoreKind::Contacts));
    EXPECT_FALSE(stores->load(StoreKind::Calendar));
    EXPECT_TRUE(stores->wasRead(StoreKind::Todo));
    EXPECT_FALSE(stores->wasRead(StoreKind::Alarms));
    m_log.clear();
    stores->save();
    // Only the three stores that were read are saved, and each writes a full document; alarm.xml
    // keeps its bytes.
    EXPECT_EQ(m_log, (QStringList { "save todo", "save contacts", "save calendar" }));
    for (const QString &file : files().mid(1))
        EXPECT_TRUE(readAll(file).contains("<root>")) << file.toStdString();
    EXPECT_EQ(readAll(files().at(0)), QByteArray("kept"));
}

} // namespace
