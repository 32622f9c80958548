// The file rules the four organiser stores share: writing only what changed,
// failed saves, and the one-time import of an older file.
#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::readAll;
using ov::test::ScriptedPrompter;
using ov::test::writeAll;

namespace {

// One store of any kind, seen through what the shared rules need.
class AnyStore
{
public:
    virtual ~AnyStore() = default;
    virtual OrganiserStore &files() = 0;
    virtual bool load() = 0;
    virtual bool save() = 0;
    virtual QByteArray bytes() const = 0;
    virtual int count() const = 0;
    // Adds one record whose main text is the given one.
    virtual void add(const QString &text) = 0;
};

void addRecord(TTodoList &s, const QString &text)
{
    s.AddItem()->Subject = text;
}
void addRecord(TAdrList &s, const QString &text)
{
    s.AddItem()->Name = text;
}
void addRecord(TAlarmList &s, const QString &text)
{
    s.AddItem()->Info = text;
}

template<class Store> class StoreOf : public AnyStore
{
public:
    OrganiserStore &files() override { return m_store; }
    bool load() override { return m_store.LoadFromFile(); }
    bool save() override { return m_store.SaveToFile(); }
    QByteArray bytes() const override { return m_store.SaveToBytes(); }
    int count() const override { return m_store.Count(); }
    void add(const QString &text) override { addRecord(m_store, text); }

private:
    Store m_store;
};

class PlannerStore : public AnyStore
{
public:
    PlannerStore() { m_planner.SetSource(&m_source); }
    OrganiserStore &files() override { return m_planner; }
    bool load() override { return m_planner.LoadFromFile(); }
    bool save() override { return m_planner.SaveToFile(); }
    QByteArray bytes() const override { return m_planner.SaveToBytes(); }
    int count() const override { return m_source.count(); }
    void add(const QString &text) override { m_planner.AddItem()->Item->Subject = text; }

private:
    PlannerSource m_source;
    TPlanner m_planner; // after the source: detaches before the source goes
};

struct StoreKind
{
    const char *name;
    const char *fileName;
    std::function<std::unique_ptr<AnyStore>()> make;
    const char *legacyName = nullptr;
    QByteArray legacyRecord; // one record whose text is "Legacy"
};

const StoreKind kTodo { "todo", "todo.xml", [] { return std::make_unique<StoreOf<TTodoList>>(); }, nullptr,
    {} };
const StoreKind kCalendar { "calendar", "planner.xml", [] { return std::make_unique<PlannerStore>(); },
    nullptr, {} };
const StoreKind kContacts { "contacts", "contacts.xml", [] { return std::make_unique<StoreOf<TAdrList>>(); },
    "velinpad.adr", "NAME=Legacy\r\n" };
const StoreKind kAlarms { "alarms", "alarm.xml", [] { return std::make_unique<StoreOf<TAlarmList>>(); },
    "velinpad.clo", "20240305\t093000\tLegacy\t0000000\r\n" };

// The file's identity: an atomic write replaces it with a new one.
ino_t inodeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class OrganiserStoreTest : public ::testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::unique_ptr<AnyStore> make() const
    {
        auto store = GetParam().make();
        store->files().SetDataFolder(m_dir.path());
        return store;
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QString file() const { return path(GetParam().fileName); }
    QString bak() const { return file() + QStringLiteral("_bak"); }
    QString legacy() const { return path(GetParam().legacyName); }
    QString lastMessage() const
    {
        return m_prompter.texts().isEmpty() ? QString() : m_prompter.texts().last();
    }
    QString saveError(const QString &target) const
    {
        return QStringLiteral("Error: Could not save file: ") + target;
    }

    QTemporaryDir m_dir;
    FakeClock m_clock;
    ScriptedPrompter m_prompter;
};

auto kindName = [](const ::testing::TestParamInfo<StoreKind> &info) { return std::string(info.param.name); };

TEST_P(OrganiserStoreTest, writesOnlyWhenTheContentDiffersFromTheFile)
{
    auto store = make();
    EXPECT_EQ(store->files().FileName(), file());
    EXPECT_FALSE(store->load());
    ASSERT_TRUE(store->save()); // a missing file is created by the first save
    EXPECT_EQ(readAll(file()), store->bytes());

    ino_t written = inodeOf(file());
    ASSERT_TRUE(store->save());
    EXPECT_EQ(inodeOf(file()), written) << "unchanged content was written again";

    store->add(QStringLiteral("first"));
    ASSERT_TRUE(store->save());
    EXPECT_NE(inodeOf(file()), written);
    EXPECT_EQ(readAll(file()), store->bytes());
    EXPECT_EQ(readAll(bak()), readAll(file()));

    // Read back unchanged: not written, but a missing first generation is made.
    ASSERT_TRUE(QFile::remove(bak()));
    auto next = make();
    ASSERT_TRUE(next->load());
    ASSERT_EQ(next->count(), 1);
    written = inodeOf(file());
    ASSERT_TRUE(next->save());
    EXPECT_EQ(inodeOf(file()), written);
    EXPECT_EQ(readAll(bak()), readAll(file()));

    // A file that went since is written again.
    ASSERT_TRUE(QFile::remove(file()));
    ASSERT_TRUE(next->save());
    EXPECT_EQ(readAll(file()), next->bytes());
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_P(OrganiserStoreTest, failedSaveIsReportedKeepsTheContentAndTheNextSaveWritesIt)
{
    const QString folder = path("data");
    const QString moved = path("data-away");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto store = make();
    store->files().SetDataFolder(folder);
    store->add(QStringLiteral("first"));
    ASSERT_TRUE(store->save());
    const QString target = store->files().FileName();
    const QByteArray before = readAll(target);

    // The folder is away for a while, a regular file in its place.
    store->add(QStringLiteral("second"));
    ASSERT_TRUE(QDir().rename(folder, moved));
    writeAll(folder, "x");
    EXPECT_FALSE(store->save());
    EXPECT_EQ(lastMessage(), saveError(target));
    EXPECT_EQ(store->count(), 2);

    // Back with the file as it was: the unsaved content is still written.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(moved, folder));
    ASSERT_EQ(readAll(target), before);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(readAll(target), store->bytes());
    EXPECT_NE(readAll(target), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, OrganiserStoreTest, ::testing::Values(kTodo, kCalendar, kContacts, kAlarms), kindName);

// The stores with an older file that is imported once.
using OrganiserStoreImportTest = OrganiserStoreTest;

TEST_P(OrganiserStoreImportTest, importWhoseSaveFailsKeepsItsContentUntilASaveCompletesIt)
{
    ASSERT_TRUE(QDir().mkpath(file())); // the store's file cannot be written while a folder
    writeAll(legacy(), GetParam().legacyRecord);
    for (const char *suffix : { "_bak", "_bak2", "_bak3" })
        writeAll(legacy() + QLatin1String(suffix), "old");

    auto store = make();
    EXPECT_FALSE(store->load());
    EXPECT_EQ(lastMessage(), saveError(file()));
    EXPECT_EQ(store->count(), 1) << "the imported record was dropped";
    EXPECT_TRUE(QFile::exists(legacy()));

    ASSERT_TRUE(QDir(file()).removeRecursively());
    ASSERT_TRUE(store->save());
    for (const char *suffix : { "", "_bak", "_bak2", "_bak3" })
        EXPECT_FALSE(QFile::exists(legacy() + QLatin1String(suffix))) << suffix;
    EXPECT_TRUE(readAll(file()).contains("Legacy"));

    auto next = make(); // the next start reads the store's file
    ASSERT_TRUE(next->load());
    EXPECT_EQ(next->bytes(), store->bytes());
}

TEST_P(OrganiserStoreImportTest, olderFileThatCannotBeReadLeavesTheStoreFileAloneForTheRun)
{
    auto first = make();
    first->add(QStringLiteral("kept"));
    ASSERT_TRUE(first->save());
    const QByteArray original = readAll(file());
    ASSERT_TRUE(QDir().mkpath(legacy())); // there, but cannot be read as a file

    auto store = make();
    EXPECT_FALSE(store->load());
    EXPECT_EQ(store->count(), 0);
    store->add(QStringLiteral("typed"));
    EXPECT_FALSE(store->save());
    EXPECT_EQ(lastMessage(), saveError(file()));
    EXPECT_EQ(readAll(file()), original);
    EXPECT_TRUE(QFileInfo(legacy()).isDir());
}

INSTANTIATE_TEST_SUITE_P(Stores, OrganiserStoreImportTest, ::testing::Values(kContacts, kAlarms), kindName);

} // namespace
