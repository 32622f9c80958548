/*
 * Checks the notes-by-date list against a folder built by NotesByDateFixture. CollectNotesByDate
 * walks a location, FilterNotesByDate narrows the collected list by a typed search, and
 * NotesByDateTimeText renders the time column relative to a given now. The last test also switches
 * the loaded language and must switch it back so later tests read English words.
 */
#include "notes/NotesByDate.h"

#include "documents/notefile/NoteKind.h"
#include "support/NotesByDateFixture.h"

using namespace ov;

namespace {

using namespace ov::test;

TEST_F(NotesByDateTest, collectsEveryNoteNewestFirstWithItsPathBelowTheLocation)
{
    // Names are the path below the location without extension, and the expected sequence is newest
    // first; notes[1] is stamped one hour before kNow.
    const QList<NoteByDate> notes = CollectNotesByDate(m_dir.path());
    EXPECT_EQ(joined(names(notes)),
        joined({ sep("/Work/Plan"), QStringLiteral("b"), sep("/Work/Deep/Secret"), QStringLiteral("A"),
            sep("/.hidden/h"), sep("/Work/x.y") }));
    // Asserted rather than expected, so the indexing below never runs past a shorter list.
    ASSERT_EQ(notes.size(), 6);
    EXPECT_EQ(notes[0].type, etDiagram);
    EXPECT_EQ(notes[1].type, etText);
    EXPECT_EQ(notes[2].type, etEncrypted);
    EXPECT_EQ(notes[3].type, etSpreadsheet);
    EXPECT_EQ(notes[0].path, QDir(m_dir.path()).absoluteFilePath(QStringLiteral("Work/Plan.dgr")));
    // The extension is matched without regard to case (".RVFENC" counts as encrypted), while path
    // keeps the file's own spelling and, unlike the name, its extension.
    EXPECT_EQ(notes[2].path, QDir(m_dir.path()).absoluteFilePath(QStringLiteral("Work/Deep/Secret.RVFENC")));
    EXPECT_EQ(notes[1].modified, kNow.addSecs(-3600));

    // A missing folder and an empty path both give an empty list rather than a failure.
    EXPECT_TRUE(CollectNotesByDate(m_dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(CollectNotesByDate(QString()).isEmpty());
}

TEST_F(NotesByDateTest, findTextNeedsEveryWordSomewhereInThePath)
{
    const QList<NoteByDate> notes = CollectNotesByDate(m_dir.path());
    struct Case
    {
        const char *find;
        QStringList shown;
    };
    // Each blank-separated word must occur in the name, ignoring case; a blank search shows
    // everything, and "plan secret" finds nothing because no single name holds both words.
    const Case cases[] = {
        { "", names(notes) }, { "   ", names(notes) }, { "plan", { sep("/Work/Plan") } },
        { "  PLAN  work ", { sep("/Work/Plan") } }, // any case, any order, extra blanks
        { "work", { sep("/Work/Plan"), sep("/Work/Deep/Secret"), sep("/Work/x.y") } }, { "plan secret", {} },
        { "deep secret", { sep("/Work/Deep/Secret") } },
        { "a", { sep("/Work/Plan"), QStringLiteral("A") } }, // the name "A" too
    };
    // Streaming c.find into the failure message tells which case broke.
    for (const Case &c : cases)
        EXPECT_EQ(joined(names(FilterNotesByDate(notes, QLatin1String(c.find)))), joined(c.shown)) << c.find;
}

TEST_F(NotesByDateTest, timeColumnNamesTodayAndYesterday)
{
    struct Case
    {
        QDateTime now;
        QDateTime modified;
        QString text;
    };
    // The same calendar day gives "Today" even at midnight, the previous calendar day gives
    // "Yesterday" up to its last second, and anything else, including a time after now, gives the
    // date form; the last two rows show the day rule crosses a year change.
    const Case cases[] = {
        { kNow, QDateTime(QDate(2026, 3, 14), QTime(8, 5, 9)), QStringLiteral("Today, 08:05:09") },
        { kNow, QDateTime(QDate(2026, 3, 14), QTime(0, 0)), QStringLiteral("Today, 00:00:00") },
        { kNow, QDateTime(QDate(2026, 3, 13), QTime(23, 59, 59)), QStringLiteral("Yesterday, 23:59:59") },
        { kNow, QDateTime(QDate(2026, 3, 12), QTime(23, 59, 59)), QStringLiteral("12-Mar-2026   23:59:59") },
        { kNow, QDateTime(QDate(2026, 3, 15), QTime(7, 0)), QStringLiteral("15-Mar-2026   07:00:00") },
        { QDateTime(QDate(2026, 1, 1), QTime(0, 30)), QDateTime(QDate(2025, 12, 31), QTime(22, 0)),
            QStringLiteral("Yesterday, 22:00:00") },
        { QDateTime(QDate(2026, 1, 1), QTime(0, 30)), QDateTime(QDate(2025, 1, 1), QTime(0, 30)),
            QStringLiteral("01-Jan-2025   00:30:00") },
    };
    // Compared as std::string so gtest can print both sides on failure.
    for (const Case &c : cases)
        EXPECT_EQ(NotesByDateTimeText(c.modified, c.now).toStdString(), c.text.toStdString());

    ASSERT_TRUE(LoadLanguage(QStringLiteral("german.lng"), kLanguageFolder));
    // With German loaded, the same rule yields the German word; one second before now is still
    // today.
    EXPECT_EQ(NotesByDateTimeText(kNow.addSecs(-1), kNow), QStringLiteral("Heute, 09:59:59"));
    // Restoring English keeps later tests independent of this one; its result is not checked.
    LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder);
}

} // namespace
