/*
 * Tests the note-file helpers: the question asked about a locked note, HTML escaping, the caption
 * and tab hint taken from a note's path, and the save loop that retries after a failure. The
 * fixture loads the English language file before each test, because the question and the hint are
 * built from translated texts fetched with GetText. The expected values are made from the same
 * texts, so they match only while that language is loaded. SaveWithRetries is checked through a
 * fake clock, which reports the total pause time the loop asked for.
 */
#include "documents/notefile/NoteFile.h"

#include "support/FakeClock.h"
#include "utilities/translation/Translation.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

class NoteFileTest : public ::testing::Test
{
protected:
    // An ASSERT inside SetUp stops the test before its body runs if the language file cannot be
    // loaded. The folder is built from OV_SOURCE_DIR, so the file is found from any build folder.
    void SetUp() override
    {
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    }
};

} // namespace

TEST_F(NoteFileTest, lockedNoteQuestionShortensLongPaths)
{
    // The fixed ending of every question is two translated lines joined by a newline. Each
    // expected value below puts it after a blank line.
    const QString tail = GetText(2346) + QLatin1Char('\n') + GetText(2347);
    const QString shortPath = QStringLiteral("/n/a.rvf");
    EXPECT_EQ(LockedNoteQuestion(shortPath), shortPath + QLatin1String("\n\n") + tail);

    // 1 + 95 + 4 = 100 characters, a length the question still shows whole, followed directly by a
    // newline.
    const QString exactly100 = QLatin1Char('/') + QString(95, QLatin1Char('x')) + QLatin1String(".rvf");
    ASSERT_EQ(exactly100.size(), 100);
    EXPECT_TRUE(LockedNoteQuestion(exactly100).startsWith(exactly100 + QLatin1Char('\n')));

    // 1 + 125 + 4 = 130 characters, which is too long. The question keeps only the last 95
    // characters behind three dots, so 98 characters stand before the blank line.
    QString longPath = QLatin1Char('/') + QString(125, QLatin1Char('a')) + QLatin1String(".rvf");
    ASSERT_EQ(longPath.size(), 130);
    EXPECT_EQ(LockedNoteQuestion(longPath),
        QLatin1String("...") + longPath.right(95) + QLatin1String("\n\n") + tail);
}

TEST_F(NoteFileTest, htmlEscape)
{
    // Angle brackets become entities and a CR LF pair becomes one <br>, while a lone newline and
    // an ampersand pass through unchanged. Blank or empty input yields a single &nbsp; so the
    // result is never empty.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        { QStringLiteral("a<b>\r\nc"), QStringLiteral("a&lt;b&gt;<br>c") },
        { QStringLiteral("   "), QStringLiteral("&nbsp;") },
        { QString(), QStringLiteral("&nbsp;") },
        { QStringLiteral("a & b"), QStringLiteral("a & b") },
        { QStringLiteral("one\ntwo"), QStringLiteral("one\ntwo") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlEscape(c.in), c.out) << c.in.toStdString();
}

TEST_F(NoteFileTest, captionAndTabHint)
{
    // Only the last extension is cut, so Plan.v2.rvf keeps its .v2 part. A name with no extension
    // comes back as it is.
    EXPECT_EQ(NoteCaption(QStringLiteral("/n/Plan.v2.rvf")), QStringLiteral("Plan.v2"));
    EXPECT_EQ(NoteCaption(QStringLiteral("/n/Plan")), QStringLiteral("Plan"));

    // Every hint starts with two translated labels, the note name and a line break. Only the
    // folder part after them differs between the cases below.
    const QString head = GetText(2472) + QLatin1String(" Plan\n") + GetText(2534) + QLatin1Char(' ');
    // Under the location: from the location's own folder name down.
    EXPECT_EQ(TabHint(QStringLiteral("Plan"), QStringLiteral("/home/u/Notes/Work/Plan.rvf"),
                  QStringLiteral("/home/u/Notes")),
        head + QLatin1String("Notes/Work/"));
    // The location given with a trailing slash and in other letter case still matches. The hint
    // then spells the folder as the note's own path does.
    EXPECT_EQ(TabHint(QStringLiteral("Plan"), QStringLiteral("/home/u/notes/Plan.rvf"),
                  QStringLiteral("/home/u/Notes/")),
        head + QLatin1String("notes/"));
    // Elsewhere: the full folder.
    EXPECT_EQ(
        TabHint(QStringLiteral("Plan"), QStringLiteral("/tmp/x/Plan.rvf"), QStringLiteral("/home/u/Notes")),
        head + QLatin1String("/tmp/x/"));
    // A sibling folder sharing the location's name as prefix is not inside it.
    EXPECT_EQ(TabHint(QStringLiteral("Plan"), QStringLiteral("/home/u/Notes2/Plan.rvf"),
                  QStringLiteral("/home/u/Notes")),
        head + QLatin1String("/home/u/Notes2/"));
}

TEST_F(NoteFileTest, saveWithRetriesMakesFourAttemptsWithThePauses)
{
    // Four attempts with pauses of 250, 500 and 500 ms between them give 1250 ms when every
    // attempt fails. No pause follows the last attempt.
    test::FakeClock clock;
    int calls = 0;
    EXPECT_FALSE(SaveWithRetries([&] {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(clock.sleptMs(), 250 + 500 + 500);

    calls = 0;
    // Success on the third attempt ends the loop there, so the callback is never called a fourth
    // time.
    EXPECT_TRUE(SaveWithRetries([&] { return ++calls == 3; }));
    EXPECT_EQ(calls, 3);
}
