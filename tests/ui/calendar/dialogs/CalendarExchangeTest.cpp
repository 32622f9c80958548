/*
 * Drives the calendar import and export dialogs end to end. The fixture installs a file chooser
 * that records whether it was asked to open (false) or save (true) and returns m_path, and a
 * ScriptedPrompter collects the messages the dialogs show. Imports go into a TPlanner backed by a
 * PlannerSource: timed appointments land in the source and yearly events in the planner's Yearly()
 * list. The tests check counts, the exact wording of messages, and that unusable files leave the
 * planner unchanged.
 */
#include "ui/calendar/dialogs/CalendarExchange.h"

#include "organiser/calendar/TPlanner.h"
#include "organiser/ical/ICalendar.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "utilities/translation/Translation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;
using ov::test::FakeClock;
using ov::test::ScriptedPrompter;

namespace {

// Three events: a timed appointment on 20 March 2026, an all-day yearly event, and one with no
// start or end that the import reports by its summary. The import counts 2 added; the timed one
// ends up in the source and the yearly one in Yearly().
const QByteArray kFile = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
                         "BEGIN:VEVENT\r\nUID:1@example.com\r\nDTSTART:20260320T100000\r\n"
                         "DTEND:20260320T110000\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
                         "BEGIN:VEVENT\r\nUID:2@example.com\r\nDTSTART;VALUE=DATE:19900412\r\n"
                         "RRULE:FREQ=YEARLY\r\nSUMMARY:Birthday Anna\r\nEND:VEVENT\r\n"
                         "BEGIN:VEVENT\r\nUID:3@example.com\r\nSUMMARY:Broken\r\nEND:VEVENT\r\n"
                         "END:VCALENDAR\r\n";

class CalendarExchangeTest : public ov::test::DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_planner.SetSource(&m_source);
        // Each call appends the save flag, so m_asked shows how often and for what the dialog was
        // opened; an empty m_path acts as a cancelled dialog.
        SetICalendarFileChooser([this](bool save) {
            m_asked.append(save);
            return m_path;
        });
        // The views' date ranges: a yearly event added by the import must
        // have its occurrences made again.
        m_source.setRangeRequester([this](QDate, QDate) { ++m_requests; });
        // This is done after the requester is set, so this first request already counts:
        // m_requests is 1 before any test runs, and the import's re-request makes the 2 expected
        // later.
        m_source.requestRange(QDate(2026, 4, 1), QDate(2026, 4, 30));
    }
    void TearDown() override
    {
        // Clears the global chooser so that its lambda, which captures this fixture, is not called
        // once the fixture is gone.
        SetICalendarFileChooser({});
        DefaultSettingsTest::TearDown();
    }

    // Writes bytes to a file in the temporary folder and returns its full path; a failed open is
    // reported, but the path is still returned.
    QString write(const char *name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    FakeClock m_clock;
    ScriptedPrompter m_prompter;
    QTemporaryDir m_dir;
    PlannerSource m_source;
    TPlanner m_planner;
    QString m_path;
    QList<bool> m_asked;
    int m_requests = 0;
};

TEST_F(CalendarExchangeTest, importAddsOnceThenSkipsAndNamesWhatFailed)
{
    m_path = write("in.ics", kFile);
    ImportICalendar(nullptr, m_planner);
    EXPECT_EQ(m_asked, QList<bool> { false });
    EXPECT_EQ(m_source.count(), 1);
    EXPECT_EQ(m_planner.Yearly().size(), 1u);
    EXPECT_EQ(m_requests, 2); // the yearly event's occurrences were made anew
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(),
        u"2 appointments were added, 0 were skipped because they exist already.\n"
        u"Events that could not be read: Broken");

    m_prompter.clear();
    // Importing the same file again counts both readable events as skipped and adds nothing, so
    // one appointment and one yearly event remain; only the start of the message is compared
    // because the unreadable event is still listed after it.
    ImportICalendar(nullptr, m_planner);
    EXPECT_EQ(m_source.count(), 1);
    EXPECT_EQ(m_planner.Yearly().size(), 1u);
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_TRUE(m_prompter.texts().first().startsWith(
        u"0 appointments were added, 2 were skipped because they exist already."));
}

TEST_F(CalendarExchangeTest, filesThatCannotBeUsedAreNamedAndChangeNothing)
{
    // Each case pairs a path with the GetText id its message must start with; the message must
    // also name the path.
    const struct
    {
        const char *name;
        QString path;
        int text;
    } cases[] = {
        { "not a calendar", write("notes.ics", "just some text\r\n"), 2986 },
        { "missing file", m_dir.filePath(QStringLiteral("missing.ics")), 2904 },
        { "a folder", m_dir.path(), 2904 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.clear();
        EXPECT_FALSE(ImportICalendarFile(nullptr, m_planner, c.path));
        ASSERT_EQ(m_prompter.texts().size(), 1);
        EXPECT_TRUE(m_prompter.texts().first().startsWith(GetText(c.text)));
        EXPECT_TRUE(m_prompter.texts().first().contains(c.path));
        EXPECT_EQ(m_source.count(), 0);
    }
    // Cancelling the file dialog does nothing at all.
    m_prompter.clear();
    m_path.clear();
    ImportICalendar(nullptr, m_planner);
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

TEST_F(CalendarExchangeTest, exportWritesTheFileOrSaysWhyNot)
{
    // Nothing to export: said, and no file dialog.
    EXPECT_FALSE(CanExportICalendar(m_planner));
    ExportICalendar(nullptr, m_planner);
    EXPECT_TRUE(m_asked.isEmpty());
    // With nothing to export only the message is shown, and the chooser is never asked.
    EXPECT_EQ(m_prompter.texts(), QStringList { GetText(2989) });

    ASSERT_TRUE(ImportICalendarFile(nullptr, m_planner, write("in.ics", kFile)));
    EXPECT_TRUE(CanExportICalendar(m_planner));
    m_prompter.clear();
    m_path = m_dir.filePath(QStringLiteral("out.ics"));
    ExportICalendar(nullptr, m_planner);
    EXPECT_EQ(m_asked, QList<bool> { true });
    EXPECT_EQ(
        m_prompter.texts(), QStringList { QStringLiteral("Appointments exported: 1, yearly events: 1") });
    QFile out(m_path);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Reading the exported bytes back into a fresh planner gives the same split: 2 added, one of
    // them in the source.
    PlannerSource source;
    TPlanner reread;
    reread.SetSource(&source);
    const ICalImportResult result = ImportICalendar(reread, out.readAll());
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(source.count(), 1);

    m_prompter.clear();
    // Its parent folder does not exist, so the file cannot be created; the message is the text, a
    // newline and the path.
    const QString unwritable = m_dir.filePath(QStringLiteral("missing/out.ics"));
    EXPECT_FALSE(ExportICalendarFile(m_planner, unwritable));
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_EQ(m_prompter.texts().first(), GetText(2905) + QStringLiteral("\n") + unwritable);
}

} // namespace
