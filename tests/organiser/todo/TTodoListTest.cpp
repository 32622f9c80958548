/*
 * Checks the to-do list store: defaults of a new item, priority rules, reading XML with case-blind
 * element names and several date, colour and text encodings, sorting and group handling, writing
 * the exact layout back, purging finished items by age and handing damaged files to the recovery.
 * The fixture points the list at a fresh temporary folder; the fake clock sets the time used by
 * purges, and the scripted prompter answers and records dialogs. load() writes bytes to the list's
 * own file so parsing goes through LoadFromFile, while reference files for exact byte comparisons
 * come from the test data folder through fixture().
 */
#include "support/TestFiles.h"
#include "organiser/todo/TTodoList.h"

#include "core/FatalExit.h"
#include "core/ProgramRestart.h"
#include "core/Settings.h"
#include "organiser/store/StoreRecovery.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Reads a reference file by name from the test data folder that the build provides as
// OV_TEST_DATA_DIR.
QByteArray fixture(const char *name)
{
    return readAll(QStringLiteral(OV_TEST_DATA_DIR "/organiser/") + QLatin1String(name));
}

// A file of the given items inside the usual envelope.
QByteArray todoFile(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root><header><version>1</version></header><todo>"
        + items + "</todo></root>";
}

class TodoListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Sets the folder FileName() is built from; a list without this call uses the configured
        // folder instead.
        m_list.SetDataFolder(m_dir.path());
    }

    QString path() const { return m_list.FileName(); }

    // Loads the bytes through the file, the way the program does.
    void load(const QByteArray &bytes)
    {
        writeAll(path(), bytes);
        // ASSERT inside a void helper only returns from this helper, so a test that calls load
        // continues even if the load failed.
        ASSERT_TRUE(m_list.LoadFromFile());
    }

    QTemporaryDir m_dir;
    FakeClock m_clock;
    ScriptedPrompter m_prompter;
    TTodoList m_list;
};

TEST_F(TodoListTest, newItemHasTheDefaults)
{
    TTodoListItem *item = m_list.AddItem();
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Item(0), item);
    // A new item starts at priority 1, the value written as "high", with every date 0 and the
    // window-text group colour.
    EXPECT_EQ(item->Priority, 1);
    EXPECT_TRUE(item->Subject.isEmpty());
    EXPECT_TRUE(item->Group.isEmpty());
    EXPECT_FALSE(item->Done);
    EXPECT_EQ(item->Completion, 0);
    EXPECT_EQ(item->DueDate, 0);
    EXPECT_EQ(item->ReminderDate, 0);
    EXPECT_EQ(item->FinishDate, 0);
    EXPECT_TRUE(item->Memo.isEmpty());
    EXPECT_EQ(item->GroupColor, kColorWindowText);
    EXPECT_FALSE(item->InTrash);
}

TEST_F(TodoListTest, fileNameIsInTheDataFolder)
{
    EXPECT_EQ(m_list.FileName(), m_dir.path() + QStringLiteral("/todo.xml"));
    // A list without a data folder builds its name from Settings().configFolder when FileName() is
    // called, here after the folder was changed.
    TTodoList fromSettings;
    const QString before = Settings().configFolder;
    Settings().configFolder = QStringLiteral("/some/config");
    EXPECT_EQ(fromSettings.FileName(), QStringLiteral("/some/config/todo.xml"));
    Settings().configFolder = before;
}

TEST(TodoPriority, getAndSetHoldTheRange)
{
    const struct
    {
        int value;
        int stored;
    } cases[] = { { -1, 1 }, { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 1 }, { 1000, 1 } };
    for (const auto &c : cases) {
        TTodoListItem item;
        item.SetPriority(c.value);
        EXPECT_EQ(item.Priority, c.stored) << c.value;
        item.Priority = c.value;
        EXPECT_EQ(item.GetPriority(), c.stored) << c.value;
        EXPECT_EQ(item.Priority, c.stored) << c.value;
    }
}

TEST(TodoPriority, wordsAreReadCaseBlindAndUnknownOnesAreNormal)
{
    const struct
    {
        const char *word;
        int priority;
    } cases[] = { { "urgent", 0 }, { "Urgent", 0 }, { "HIGH", 1 }, { "normal", 2 }, { "low", 3 },
        { "LoW", 3 }, { "critical", 2 }, { "", 2 }, { " low", 2 }, { "0", 2 } };
    for (const auto &c : cases) {
        TTodoListItem item;
        item.Priority = 1;
        item.SetPriorityFromWord(QString::fromUtf8(c.word));
        EXPECT_EQ(item.Priority, c.priority) << c.word;
    }
    EXPECT_EQ(PriorityWord(0), QStringLiteral("urgent"));
    EXPECT_EQ(PriorityWord(3), QStringLiteral("low"));
    // An out-of-range value is worded as "high", the word for 1.
    EXPECT_EQ(PriorityWord(9), QStringLiteral("high"));
}

// --- reading -------------------------------------------------------------

TEST_F(TodoListTest, doneForcesCompletionTo100)
{
    // Done accepts "True" and "yes", and a done item has its completion forced to 100 whatever the
    // file says; unreadable completion text gives 0.
    load(todoFile("<item><subject>a</subject><done>True</done><completion>40</completion></item>"
                  "<item><subject>b</subject><done>yes</done></item>"
                  "<item><subject>c</subject><done>False</done><completion>40</completion></item>"
                  "<item><subject>d</subject><done>0</done><completion>x</completion></item>"));
    ASSERT_EQ(m_list.Count(), 4);
    EXPECT_TRUE(m_list.Item(0)->Done);
    EXPECT_EQ(m_list.Item(0)->Completion, 100);
    EXPECT_TRUE(m_list.Item(1)->Done);
    EXPECT_EQ(m_list.Item(1)->Completion, 100);
    EXPECT_FALSE(m_list.Item(2)->Done);
    EXPECT_EQ(m_list.Item(2)->Completion, 40);
    EXPECT_FALSE(m_list.Item(3)->Done); // a digit is no boolean word
    EXPECT_EQ(m_list.Item(3)->Completion, 0);
}

TEST_F(TodoListTest, priorityWordsLoadCaseBlind)
{
    // A missing or unknown priority element gives PriorityNormal, not the new-item default of 1.
    load(todoFile("<item><subject>1</subject><priority>Urgent</priority></item>"
                  "<item><subject>2</subject><priority>critical</priority></item>"
                  "<item><subject>3</subject></item>"
                  "<item><subject>4</subject><priority>LOW</priority></item>"));
    ASSERT_EQ(m_list.Count(), 4);
    EXPECT_EQ(m_list.Item(0)->Priority, PriorityUrgent);
    EXPECT_EQ(m_list.Item(1)->Priority, PriorityNormal);
    EXPECT_EQ(m_list.Item(2)->Priority, PriorityNormal);
    EXPECT_EQ(m_list.Item(3)->Priority, PriorityLow);
}

TEST_F(TodoListTest, missingElementsGiveDefaults)
{
    // An empty item element gives normal priority where AddItem gives 1; every other field matches
    // the new-item defaults.
    load(todoFile("<item/>"));
    ASSERT_EQ(m_list.Count(), 1);
    const TTodoListItem *item = m_list.Item(0);
    EXPECT_TRUE(item->Subject.isEmpty());
    EXPECT_TRUE(item->Group.isEmpty());
    EXPECT_EQ(item->Priority, PriorityNormal);
    EXPECT_FALSE(item->Done);
    EXPECT_EQ(item->Completion, 0);
    EXPECT_EQ(item->FinishDate, 0);
    EXPECT_EQ(item->DueDate, 0);
    EXPECT_EQ(item->ReminderDate, 0);
    EXPECT_TRUE(item->Memo.isEmpty());
    EXPECT_EQ(item->GroupColor, kColorWindowText);
}

TEST_F(TodoListTest, elementNamesAreCaseBlindAndEveryRecordIsAnItem)
{
    // Root, header, container and field names match in any case, and every child of the container
    // counts as an item whatever its name; after the case-blind sort "Other name" comes first.
    load("<ROOT><Header><VERSION>1</VERSION></Header><TODO>"
         "<ITEM><SUBJECT>Upper</SUBJECT><GROUP>G</GROUP><PRIORITY>low</PRIORITY><DONE>true</DONE>"
         "<duedate>2024-03-05</duedate><MEMO>m</MEMO><groupcolor>$00112233</groupcolor></ITEM>"
         "<task><subject>Other name</subject></task></TODO></ROOT>");
    ASSERT_EQ(m_list.Count(), 2);
    const TTodoListItem *item = m_list.Item(1);
    EXPECT_EQ(item->Subject, QStringLiteral("Upper"));
    EXPECT_EQ(item->Group, QStringLiteral("G"));
    EXPECT_EQ(item->Priority, PriorityLow);
    EXPECT_TRUE(item->Done);
    EXPECT_EQ(item->DueDate, OrgFromDate(QDate(2024, 3, 5)));
    EXPECT_EQ(item->Memo, QStringLiteral("m"));
    EXPECT_EQ(item->GroupColor, 0x00112233u);
    EXPECT_EQ(m_list.Item(0)->Subject, QStringLiteral("Other name"));
}

TEST_F(TodoListTest, datesAndColoursAreDecoded)
{
    // Dates are read as yyyy-MM-dd and the reminder as an ISO time with a Z suffix; the group
    // colour is read as a decimal number, as $-prefixed hex, or as window text when unreadable.
    load(todoFile("<item><subject>a</subject><group>g</group><DueDate>2024-03-05</DueDate>"
                  "<ReminderDate>2024-03-05T09:30:00.000Z</ReminderDate><FinishDate>2024-02-29</FinishDate>"
                  "<GroupColor>255</GroupColor></item>"
                  "<item><subject>b</subject><group>g</group><GroupColor>red</GroupColor></item>"
                  "<item><subject>c</subject><group>g</group><GroupColor>$FF00000F</GroupColor></item>"));
    ASSERT_EQ(m_list.Count(), 3);
    EXPECT_EQ(m_list.Item(0)->DueDate, OrgFromDate(QDate(2024, 3, 5)));
    EXPECT_EQ(m_list.Item(0)->ReminderDate, OrgEncode(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_EQ(m_list.Item(0)->FinishDate, OrgFromDate(QDate(2024, 2, 29)));
    EXPECT_EQ(m_list.Item(0)->GroupColor, 0xFFu);
    EXPECT_EQ(m_list.Item(1)->GroupColor, kColorWindowText);
    // The test expects $FF00000F to read as the ButtonFace system colour.
    EXPECT_EQ(m_list.Item(2)->GroupColor, SystemColor(SysColor::ButtonFace));
}

TEST_F(TodoListTest, textsAreDecodedAsUtf8OrWindows1252)
{
    // The subject holds UTF-8 bytes and the memo a single byte that is not valid UTF-8; both
    // decode to the intended letter, so the choice of encoding is made per text rather than per
    // file.
    load(todoFile("<item><subject>Caf\xC3\xA9</subject><memo>Cr\xE8me</memo></item>"));
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Item(0)->Subject, QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(m_list.Item(0)->Memo, QStringLiteral("Cr\u00E8me"));
}

TEST_F(TodoListTest, itemsAreSortedBySubjectCaseBlindKeepingEqualOnesInFileOrder)
{
    // The sort is case-blind and stable: the three Alpha forms keep their file order, told apart
    // by their memo.
    load(todoFile("<item><subject>beta</subject></item><item><subject>Alpha</subject><memo>1</memo></item>"
                  "<item><subject>gamma</subject></item><item><subject>alpha</subject><memo>2</memo></item>"
                  "<item><subject>ALPHA</subject><memo>3</memo></item>"));
    QStringList order;
    for (const auto &item : m_list.Items())
        order << item->Subject + item->Memo;
    EXPECT_EQ(order, (QStringList { "Alpha1", "alpha2", "ALPHA3", "beta", "gamma" }));
}

TEST_F(TodoListTest, groupsDifferingInCaseTakeTheFormMetFirst)
{
    load(todoFile("<item><subject>1</subject><group>Work</group></item>"
                  "<item><subject>2</subject><group>work</group></item>"
                  "<item><subject>3</subject><group>home</group></item>"
                  "<item><subject>4</subject><group>  </group></item>"
                  "<item><subject>5</subject><group>Beta</group></item>"));
    // Groups are sorted case-blind, take the spelling met first, and a blank group is never
    // listed.
    EXPECT_EQ(m_list.Groups(), (QStringList { "Beta", "home", "Work" }));
    // Item(1) is subject "2", whose lower-case group is rewritten to the first form met.
    EXPECT_EQ(m_list.Item(1)->Group, QStringLiteral("Work"));
    EXPECT_EQ(m_list.Item(3)->Group, QStringLiteral("  ")); // kept on the item, never a group
}

TEST_F(TodoListTest, loadingDropsGroupsNoLoadedItemCarries)
{
    // Old is carried only by an item that the load replaces, so loading prunes it.
    m_list.AddItem()->Group = QStringLiteral("Old");
    m_list.UpdateGroups(QStringLiteral("Old"));
    ASSERT_EQ(m_list.Groups(), QStringList { "Old" });
    load(todoFile("<item><subject>1</subject><group>New</group></item>"));
    EXPECT_EQ(m_list.Groups(), QStringList { "New" });
}

// Named bytes for one file case, shared by the empty-file and damaged-file tables.
struct EmptyCase
{
    const char *name;
    QByteArray bytes;
};

class TodoEmptyFiles : public TodoListTest, public ::testing::WithParamInterface<EmptyCase>
{
};

TEST_P(TodoEmptyFiles, loadAsAnEmptyListAndTheNextSaveWritesAWholeDocument)
{
    // The earlier item shows that loading an empty file replaces the list rather than adding to
    // it.
    m_list.AddItem()->Subject = QStringLiteral("from before");
    load(GetParam().bytes);
    EXPECT_EQ(m_list.Count(), 0);
    ASSERT_TRUE(m_list.SaveToFile());
    // Saving the empty list still writes the full envelope, matching the reference file byte for
    // byte.
    EXPECT_EQ(readAll(path()), fixture("todo-empty.xml"));
}

INSTANTIATE_TEST_SUITE_P(Todo, TodoEmptyFiles,
    ::testing::Values(EmptyCase { "zeroBytes", QByteArray() },
        EmptyCase { "declarationOnly", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" },
        EmptyCase { "withoutTodoContainer", "<root><header><version>1</version></header><body/></root>" },
        EmptyCase { "emptyTodo", todoFile("") }),
    [](const ::testing::TestParamInfo<EmptyCase> &info) { return std::string(info.param.name); });

TEST_F(TodoListTest, missingFileLoadsNothingAndReturnsFalse)
{
    m_list.AddItem();
    // A missing file clears the list and returns false without creating the file.
    EXPECT_FALSE(m_list.LoadFromFile());
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_FALSE(QFile::exists(path()));
}

// --- writing -------------------------------------------------------------

TEST_F(TodoListTest, roundTripOfASavedFileIsByteForByte)
{
    const QByteArray saved = fixture("todo-roundtrip.xml");
    ASSERT_FALSE(saved.isEmpty());
    load(saved);
    ASSERT_EQ(m_list.Count(), 6);
    // The six items of the reference are written back with identical bytes, first in memory and
    // then on disk.
    EXPECT_EQ(m_list.SaveToBytes(), saved);
    ASSERT_TRUE(m_list.SaveToFile());
    EXPECT_EQ(readAll(path()), saved);
    // The last save is also the first backup generation.
    EXPECT_EQ(readAll(path() + QStringLiteral("_bak")), saved);

    // Item(1) holds escaped markup, CR LF, quotes and non-ASCII text, all of which must survive
    // the round trip.
    const TTodoListItem *alpha = m_list.Item(1);
    EXPECT_EQ(alpha->Subject, QStringLiteral("Alpha & <omega>"));
    EXPECT_EQ(alpha->Memo, QStringLiteral("line one\r\nline \"two\" it's \u00FCn\u00EFcode \u20AC"));
    EXPECT_EQ(alpha->GroupColor, 0xFFu);
}

TEST_F(TodoListTest, savedElementsFollowTheirOrderAndRules)
{
    TTodoListItem *a = m_list.AddItem();
    a->Subject = QStringLiteral("Pay & file");
    a->Group = QStringLiteral("Work");
    a->Priority = 7; // written as GetPriority reads it
    a->DueDate = OrgFromDate(QDate(2024, 3, 5));
    a->ReminderDate = OrgEncode(QDate(2024, 3, 5), QTime(9, 30));
    a->GroupColor = RgbColor(0x12, 0x34, 0x56);
    TTodoListItem *b = m_list.AddItem();
    b->Done = true;
    b->Completion = 100;
    b->FinishDate = OrgFromDate(QDate(2024, 3, 6));
    b->Memo = QStringLiteral("x");
    b->GroupColor = RgbColor(0xFF, 0, 0); // no group: never written
    m_list.AddItem()->InTrash = true;

    // Element order is fixed; done is written as True or False and completion always, while dates,
    // memo and group colour appear only when set, the colour only with a group, as $00 then blue,
    // green, red, e.g. RGB 12 34 56 gives $00563412; empty texts become self-closing elements and
    // the trashed item is absent.
    EXPECT_EQ(m_list.SaveToBytes(),
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <header>\r\n    "
            "<version>1</version>\r\n"
            "  </header>\r\n  <todo>\r\n    <item>\r\n      <subject>Pay &amp; file</subject>\r\n"
            "      <group>Work</group>\r\n      <priority>high</priority>\r\n      <done>False</done>\r\n"
            "      <completion>0</completion>\r\n      <DueDate>2024-03-05</DueDate>\r\n"
            "      <ReminderDate>2024-03-05T09:30:00.000Z</ReminderDate>\r\n"
            "      <GroupColor>$00563412</GroupColor>\r\n    </item>\r\n    <item>\r\n      <subject/>\r\n"
            "      <group/>\r\n      <priority>high</priority>\r\n      <done>True</done>\r\n"
            "      <completion>100</completion>\r\n      <FinishDate>2024-03-06</FinishDate>\r\n"
            "      <memo>x</memo>\r\n    </item>\r\n  </todo>\r\n</root>\r\n"));
}

TEST_F(TodoListTest, groupColourIsWrittenOnlyWhenItDiffersFromWindowText)
{
    const ColorValue windowTextRgb = ResolveColor(kColorWindowText);
    const struct
    {
        const char *name;
        QString group;
        ColorValue color;
        bool written;
    } cases[] = {
        { "windowText", "G", kColorWindowText, false },
        { "sameRgbAsWindowText", "G", windowTextRgb, false },
        { "noGroup", "", RgbColor(1, 2, 3), false },
        { "otherRgb", "G", RgbColor(1, 2, 3), true },
        { "otherSystemColour", "G", kColorHighlight, ResolveColor(kColorHighlight) != windowTextRgb },
    };
    // Each case saves one item and reads it back: the colour is written only with a non-empty
    // group and a resolved value other than window text's, reads back resolved, and an unwritten
    // colour reads back as window text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTodoList list;
        TTodoListItem *item = list.AddItem();
        item->Group = c.group;
        item->GroupColor = c.color;
        const QByteArray bytes = list.SaveToBytes();
        EXPECT_EQ(bytes.contains("<GroupColor>"), c.written);
        TTodoList again;
        ASSERT_TRUE(again.LoadFromBytes(bytes));
        EXPECT_EQ(again.Item(0)->GroupColor, c.written ? ResolveColor(c.color) : kColorWindowText);
    }
}

TEST_F(TodoListTest, trashedItemsAreNotSavedButTheirGroupStaysForTheRun)
{
    TTodoListItem *kept = m_list.AddItem();
    kept->Subject = QStringLiteral("kept");
    TTodoListItem *trashed = m_list.AddItem();
    trashed->Subject = QStringLiteral("trashed");
    trashed->Group = QStringLiteral("OnlyTrash");
    trashed->InTrash = true;
    // OnlyTrash is added because an item carries it, even though that item is in the trash.
    m_list.UpdateGroups(QStringLiteral("OnlyTrash"));
    EXPECT_EQ(m_list.Groups(), QStringList { "OnlyTrash" });

    ASSERT_TRUE(m_list.SaveToFile());
    EXPECT_FALSE(readAll(path()).contains("trashed"));
    EXPECT_FALSE(readAll(path()).contains("OnlyTrash"));

    TTodoList next; // the next run
    next.SetDataFolder(m_dir.path());
    ASSERT_TRUE(next.LoadFromFile());
    ASSERT_EQ(next.Count(), 1);
    EXPECT_EQ(next.Item(0)->Subject, QStringLiteral("kept"));
    // Trashed items are not saved, so the next load sees neither the item nor its group.
    EXPECT_TRUE(next.Groups().isEmpty());
}

TEST_F(TodoListTest, failedSaveTellsTheUserAndKeepsTheItems)
{
    writeAll(m_dir.filePath(QStringLiteral("file")), "x");
    m_list.SetDataFolder(m_dir.filePath(QStringLiteral("file"))); // a folder under a regular file
    m_list.AddItem()->Subject = QStringLiteral("keep me");
    // The failed save shows exactly one error naming the file, and the item stays in memory.
    EXPECT_FALSE(m_list.SaveToFile());
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), QStringLiteral("Error: Could not save file: ") + m_list.FileName());
    EXPECT_EQ(m_list.Count(), 1);
}

// --- groups ----------------------------------------------------------------

TEST_F(TodoListTest, updateGroupsAddsPrunesExactFormsAndSorts)
{
    auto add = [this](const char *group) { m_list.AddItem()->Group = QString::fromUtf8(group); };
    add("zeta");
    add("Alpha");
    add("beta");
    // UpdateGroups adds only the name it is given, so Alpha and beta are not listed yet although
    // items carry them.
    m_list.UpdateGroups(QStringLiteral("zeta"));
    EXPECT_EQ(m_list.Groups(), (QStringList { "zeta" }));
    m_list.UpdateGroups(QStringLiteral("Alpha"));
    m_list.UpdateGroups(QStringLiteral("beta"));
    EXPECT_EQ(m_list.Groups(), (QStringList { "Alpha", "beta", "zeta" }));

    m_list.UpdateGroups(QStringLiteral("   ")); // blank: only prunes and sorts
    m_list.UpdateGroups(QStringLiteral("ALPHA")); // held case-blind: not added
    EXPECT_EQ(m_list.Groups(), (QStringList { "Alpha", "beta", "zeta" }));
    // MatchGroupName returns the held spelling for a case-blind match, otherwise the name as
    // given.
    EXPECT_EQ(m_list.MatchGroupName(QStringLiteral("ALPHA")), QStringLiteral("Alpha"));
    EXPECT_EQ(m_list.MatchGroupName(QStringLiteral("Gamma")), QStringLiteral("Gamma"));

    // An item whose group changed only in case no longer carries the old form.
    m_list.Item(1)->Group = QStringLiteral("alpha");
    // Called without a name, UpdateGroups only prunes and sorts, so the new lower-case form is not
    // added either.
    m_list.UpdateGroups();
    EXPECT_EQ(m_list.Groups(), (QStringList { "beta", "zeta" }));
    // A name that no item carries is added and pruned in the same call.
    m_list.UpdateGroups(QStringLiteral("Nobody"));
    EXPECT_EQ(m_list.Groups(), (QStringList { "beta", "zeta" }));
}

TEST_F(TodoListTest, clearKeepsTheGroups)
{
    m_list.AddItem()->Group = QStringLiteral("G");
    m_list.UpdateGroups(QStringLiteral("G"));
    // Clear removes the items but keeps the group list.
    m_list.Clear();
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_EQ(m_list.Groups(), QStringList { "G" });
}

TEST_F(TodoListTest, groupColourOfTakesTheLastOtherItemOfTheGroup)
{
    TTodoListItem *a = m_list.AddItem();
    a->Group = QStringLiteral("Work");
    a->GroupColor = 1;
    TTodoListItem *b = m_list.AddItem();
    b->Group = QStringLiteral("WORK");
    b->GroupColor = 2;
    TTodoListItem *c = m_list.AddItem();
    c->Group = QStringLiteral("home");
    c->GroupColor = 3;

    // Matching is case-blind and the last matching item wins, excluding the given one: work gives
    // b's 2, excluding b gives a's 1, and home with its only item excluded gives window text.
    EXPECT_EQ(m_list.GroupColorOf(nullptr, QStringLiteral("work")), 2u);
    EXPECT_EQ(m_list.GroupColorOf(b, QStringLiteral("work")), 1u);
    EXPECT_EQ(m_list.GroupColorOf(c, QStringLiteral("home")), kColorWindowText);
    EXPECT_EQ(m_list.GroupColorOf(nullptr, QStringLiteral("none")), kColorWindowText);

    c->Group = QStringLiteral("work");
    c->GroupColor = 9;
    // ApplyGroupColor copies c's colour to every other item of c's group, matched case-blind.
    m_list.ApplyGroupColor(c);
    EXPECT_EQ(a->GroupColor, 9u);
    EXPECT_EQ(b->GroupColor, 9u);
}

// --- purge -------------------------------------------------------------------

TEST_F(TodoListTest, purgeRemovesItemsPastTheirKeepDaysAtMidnight)
{
    const QDate finished(2026, 3, 1);
    // With 30 keep days an item finished on 1 March is kept up to midnight of 31 March and removed
    // from the first moment after.
    const QDateTime boundary(finished.addDays(30), QTime(0, 0));
    const struct
    {
        const char *name;
        int keepDays;
        QDateTime now;
        bool removed;
    } cases[] = {
        { "dayBefore", 30, boundary.addSecs(-1), false },
        { "exactlyAtMidnight", 30, boundary, false },
        { "justAfterMidnight", 30, boundary.addMSecs(1), true },
        { "keepZeroCountsAsOne", 0, QDateTime(finished.addDays(1), QTime(0, 0, 1)), true },
        { "keepOneSameDay", 1, QDateTime(finished.addDays(1), QTime(0, 0)), false },
        { "keepHugeHeldTo9999", 20000, QDateTime(finished.addDays(9999), QTime(0, 0, 1)), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTodoList list;
        TTodoListItem *open = list.AddItem();
        open->Subject = QStringLiteral("open");
        TTodoListItem *done = list.AddItem();
        done->Subject = QStringLiteral("done");
        done->Done = true;
        done->FinishDate = OrgFromDate(finished);
        list.AddItem()->Subject = QStringLiteral("after");
        m_clock.set(c.now);
        list.PurgeFinished(c.keepDays);
        // Only the done item goes; the open item stays first and the last item stays last.
        ASSERT_EQ(list.Count(), c.removed ? 2 : 3);
        EXPECT_EQ(list.Item(0), open);
        EXPECT_EQ(list.Item(list.Count() - 1)->Subject, QStringLiteral("after"));
    }
}

TEST_F(TodoListTest, purgeUsesTheKeepDaysSetting)
{
    const int before = Settings().deleteTodosAfterDays;
    Settings().deleteTodosAfterDays = 5;
    // The item is not marked done, only given a finish date, and is still purged.
    TTodoListItem *item = m_list.AddItem();
    item->FinishDate = OrgFromDate(QDate(2026, 3, 1));
    // Five days after 1 March is midnight on 6 March; one second later the item is past its keep
    // days.
    m_clock.set(QDateTime(QDate(2026, 3, 6), QTime(0, 0, 1)));
    m_list.PurgeFinished();
    EXPECT_EQ(m_list.Count(), 0);
    // Restores the setting so other tests see the value they had.
    Settings().deleteTodosAfterDays = before;
}

// --- damaged files -----------------------------------------------------------

class TodoDamaged : public TodoListTest, public ::testing::WithParamInterface<EmptyCase>
{
};

TEST_P(TodoDamaged, reachesTheRecoveryAndNeverGoesOnWithTheStore)
{
    FatalExitRecorder exit;
    // Clears the launcher for these checks and keeps the previous one to restore afterwards.
    const RestartLauncher launcher = SetRestartLauncher({});
    m_list.AddItem()->Subject = QStringLiteral("in memory");
    writeAll(path(), GetParam().bytes);
    // Choice 3 is the exit button, so the recovery must end without a restart.
    m_prompter.queueChoice(3);

    bool ended = false;
    try {
        // The call does not return normally; the recovery's exception is caught below.
        m_list.LoadFromFile();
    } catch (const StoreRecoveryEnded &e) {
        ended = true;
        EXPECT_FALSE(e.restart);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(exit.calls(), 1);
    ASSERT_EQ(m_prompter.taskCalls().size(), 1);
    // The dialog text is built from the file path and the to-do store's own sentence.
    EXPECT_EQ(m_prompter.taskCalls().first().text, DamagedFileRecoveryText(path(), kTodoStoreSentence));
    EXPECT_TRUE(m_prompter.taskCalls().first().text.contains(
        QStringLiteral("<b>This file contains all entered TODO items.</b>")));
    // Nothing was written over the damaged file or beside it.
    EXPECT_EQ(readAll(path()), GetParam().bytes);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("_bak")));
    SetRestartLauncher(launcher);

    // The same bytes through the fuzzing path report failure instead.
    TTodoList other;
    EXPECT_FALSE(other.LoadFromBytes(GetParam().bytes));
    // The failed parse leaves the list with no items.
    EXPECT_EQ(other.Count(), 0);
}

// Truncated or unclosed XML, plain text, text after a declaration, an embedded NUL and binary
// bytes all count as damage, unlike the empty cases above.
INSTANTIATE_TEST_SUITE_P(Todo, TodoDamaged,
    ::testing::Values(EmptyCase { "truncated", todoFile("<item><subject>a</subject>").left(80) },
        EmptyCase { "unclosedItem", todoFile("<item><subject>a</subject>") },
        EmptyCase { "plainText", "these are not the to-dos you are looking for" },
        EmptyCase { "declarationAndText", "<?xml version=\"1.0\"?>\r\ngarbage" },
        EmptyCase { "nulByte", QByteArray("<root>\0</root>", 14) },
        EmptyCase { "binary", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) }),
    [](const ::testing::TestParamInfo<EmptyCase> &info) { return std::string(info.param.name); });

} // namespace
