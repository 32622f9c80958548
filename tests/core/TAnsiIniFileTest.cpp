/*
 * Tests TAnsiIniFile, which keeps an INI text as a list of lines, reads values from it by fixed
 * rules and writes changes back to its file. The parameterised cases pin down how ReadString finds
 * a key: ASCII-only case-blind names, a split at the first '=', only the first section of a name
 * searched, byte order marks removed, UTF-8 or Windows-1252 decoding, and two-digit backslash
 * escapes. Later tests cover typed reads, where writes insert keys and sections, and the file
 * rules: the object writes back when it leaves scope, only if its text changed, in CR LF without a
 * mark and with blank lines tidied. Without a file name the write fails and reports through the
 * prompter unless suppressed.
 */
#include "support/TestFiles.h"
#include "core/TAnsiIniFile.h"

#include "core/FileOps.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// Builds a path into the test data folder given by OV_TEST_DATA_DIR, under its ini subfolder.
QString fixture(const char *name)
{
    return QStringLiteral(OV_TEST_DATA_DIR "/ini/") + QLatin1String(name);
}

struct ReadCase
{
    const char *what;
    QByteArray content;
    const char *section;
    const char *key;
    const char *defaultValue;
    QString expected;
};

class IniReadString : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(IniReadString, findsTheValueByTheRules)
{
    const ReadCase &c = GetParam();
    TAnsiIniFile ini;
    // These objects have no file name; suppressing the message keeps the prompter quiet during the
    // read cases.
    ini.SetSuppressMissingNameMessage(true);
    ini.LoadFromBytes(c.content);
    EXPECT_EQ(ini.ReadString(
                  QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.defaultValue)),
        c.expected)
        << c.what;
}

// Worked cases: 'tray =0' names the key 'tray ', so the default comes back; '[S] ;c' takes its
// name from between the first and last character, 'S] ;', so section S is not found. In the escape
// row \13\10 becomes CR LF and \92 a backslash, while in '\9210' the escape takes only '92',
// leaving '10' as plain text. The mark built from EF EF BB BF BB BF shows that removal repeats
// until no mark is left.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadString,
    ::testing::Values(ReadCase { "plain", "[General]\r\ntray=1\r\n", "General", "tray", "d", "1" },
        ReadCase { "key written in capitals", "[General]\r\nTRAY=0\r\n", "General", "tray", "d", "0" },
        ReadCase { "section case-blind", "[GENERAL]\r\ntray=0\r\n", "general", "tray", "d", "0" },
        ReadCase { "blank before = is another key", "[General]\r\ntray =0\r\n", "General", "tray", "d", "d" },
        ReadCase {
            "blank after = belongs to the value", "[General]\r\ntray= 0\r\n", "General", "tray", "d", " 0" },
        ReadCase { "value after the first =", "[S]\r\nk=a=b\r\n", "S", "k", "d", "a=b" },
        ReadCase { "= ending the line gives the default", "[S]\r\nk=\r\n", "S", "k", "d", "d" },
        ReadCase { "line beginning with = has no key", "[S]\r\n=k\r\nk=v\r\n", "S", "k", "d", "v" },
        ReadCase { "header trimmed", "  [S]  \r\nk=v\r\n", "S", "k", "d", "v" },
        ReadCase { "header: between first and last character", "[S] ;c\r\nk=v\r\n", "S", "k", "d", "d" },
        ReadCase { "keys end at the next header", "[A]\r\n[B]\r\nk=v\r\n", "A", "k", "d", "d" },
        ReadCase { "indented header ends the keys too", "[A]\r\n [B]\r\nk=v\r\n", "A", "k", "d", "d" },
        ReadCase { "first section of that name wins", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "d", "1" },
        ReadCase { "only the first section of a name is searched", "[A]\r\nx=1\r\n[A]\r\nk=2\r\n", "A", "k",
            "d", "d" },
        ReadCase { "missing section", "[A]\r\nk=1\r\n", "B", "k", "d", "d" },
        ReadCase { "LF lines", "[A]\nk=v\n", "A", "k", "d", "v" },
        ReadCase { "CR lines", "[A]\rk=v\r", "A", "k", "d", "v" },
        ReadCase { "UTF-8 mark at the start", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "d", "v" },
        ReadCase { "UTF-8 mark in the middle",
            "[A]\r\nk=a\xEF\xBB\xBF"
            "b\r\n",
            "A", "k", "d", "ab" },
        ReadCase { "UTF-8 mark formed by removing another", "[A]\r\n\xEF\xEF\xBB\xBF\xBB\xBFk=v\r\n", "A",
            "k", "d", "v" },
        ReadCase { "UTF-8 mark before a key", "[A]\r\n\xEF\xBB\xBFk=v\r\n", "A", "k", "d", "v" },
        ReadCase { "UTF-16 LE mark", "\xFF\xFE[A]\r\nk=v\r\n", "A", "k", "d", "v" },
        ReadCase { "UTF-32 LE mark", QByteArray("\xFF\xFE\x00\x00[A]\r\nk=v\r\n", 14), "A", "k", "d", "v" },
        ReadCase {
            "UTF-8 value", "[A]\r\nk=M\xC3\xBCller\r\n", "A", "k", "d", QStringLiteral("M\u00FCller") },
        ReadCase { "Windows-1252 value", "[A]\r\nk=M\xFCller \x80\r\n", "A", "k", "d",
            QStringLiteral("M\u00FCller \u20AC") },
        ReadCase {
            "UTF-8 key and section", "[\xC3\x84]\r\n\xC3\xB6=v\r\n", "\xC3\x84", "\xC3\xB6", "d", "v" },
        ReadCase { "non-ASCII not folded", "[\xC3\x84]\r\nk=v\r\n", "\xC3\xA4", "k", "d", "d" },
        ReadCase { "escapes", "[A]\r\nk=a\\13\\10b\\92c\r\n", "A", "k", "d", QStringLiteral("a\r\nb\\c") },
        ReadCase {
            "escaped backslash before digits", "[A]\r\nk=\\9210\r\n", "A", "k", "d", QStringLiteral("\\10") },
        ReadCase { "NUL bytes survive", QByteArray("[A]\r\nk=a\0b\r\n", 12), "A", "k", "d",
            QString::fromUtf8("a\0b", 3) }));

TEST(TAnsiIniFile, readBoolAndInteger)
{
    TAnsiIniFile ini;
    ini.LoadFromBytes(
        "[A]\r\nyes=yes\r\none=1\r\nzero=0\r\nn=-42\r\nsp= 7 \r\nbad=12x\r\nbig=99999999999\r\n");
    // A value that is not a number gives back the default, so 'yes' reads as whatever default is
    // passed.
    EXPECT_TRUE(ini.ReadBool("A", "yes", true));
    EXPECT_FALSE(ini.ReadBool("A", "yes", false));
    EXPECT_TRUE(ini.ReadBool("A", "one", false));
    EXPECT_FALSE(ini.ReadBool("A", "zero", true));
    EXPECT_TRUE(ini.ReadBool("A", "missing", true));
    EXPECT_EQ(ini.ReadInteger("A", "n", 0), -42);
    // Blanks around a number are allowed, but trailing letters or a value beyond the int range
    // give the default.
    EXPECT_EQ(ini.ReadInteger("A", "sp", 0), 7);
    EXPECT_EQ(ini.ReadInteger("A", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("A", "big", 5), 5);
    EXPECT_EQ(ini.ReadInteger("A", "missing", 5), 5);
    // Section and key names match regardless of ASCII letter case here as well.
    EXPECT_TRUE(ini.ValueExists("a", "ONE"));
    EXPECT_FALSE(ini.ValueExists("A", "missing"));
    EXPECT_FALSE(ini.ValueExists("B", "one"));
}

TEST(TAnsiIniFile, valuesWithLineBreaksAndBackslashesRoundTrip)
{
    // Each row pairs a value with the text stored after 'k=': a backslash becomes \92, LF \10 and
    // CR \13, and other characters, non-ASCII included, appear as UTF-8 bytes.
    const struct
    {
        QString value;
        QByteArray stored;
    } cases[] = {
        { QStringLiteral("a\nb"), "a\\10b" },
        { QStringLiteral("a\r\nb"), "a\\13\\10b" },
        { QStringLiteral("C:\\x"), "C:\\92x" },
        { QStringLiteral("\\10"), "\\9210" },
        { QStringLiteral("\\13\\92"), "\\9213\\9292" },
        { QStringLiteral("end\\"), "end\\92" },
        { QStringLiteral("\\\n\\"), "\\92\\10\\92" },
        { QStringLiteral("\u00FCber \u20AC"),
            "\xC3\xBC"
            "ber \xE2\x82\xAC" },
    };
    for (const auto &c : cases) {
        TAnsiIniFile ini;
        ini.SetSuppressMissingNameMessage(true);
        ini.WriteString("S", "k", c.value);
        EXPECT_EQ(ini.Lines().last(), "k=" + c.stored) << qPrintable(c.value);
        EXPECT_EQ(ini.ReadString("S", "k", "d"), c.value);
        TAnsiIniFile reread;
        // Text() gives the whole content; parsing it anew proves that the stored form reads back,
        // not only the in-memory value.
        reread.LoadFromBytes(ini.Text());
        EXPECT_EQ(reread.ReadString("S", "k", "d"), c.value);
    }
}

TEST(TAnsiIniFile, writingPlacesKeysAndSections)
{
    TAnsiIniFile ini;
    ini.SetSuppressMissingNameMessage(true);
    ini.LoadFromBytes("[A]\r\na1=1\r\n\r\n[B]\r\nb1=1\r\n");
    ini.WriteString("A", "a2", "2"); // before the next header
    ini.WriteInteger("b", "B1", -3); // existing key, replaced under the given name
    ini.WriteBool("C", "c1", true); // new section at the end
    ini.WriteBool("B", "b2", false); // just before C's header (the empty line stays above)
    // The new key in A goes after the blank line, right before [B]; B1 replaces b1 in place under
    // the spelling passed to WriteInteger, and b2 lands after B's blank line, before [C].
    EXPECT_EQ(
        ini.Text().toStdString(), "[A]\r\na1=1\r\n\r\na2=2\r\n[B]\r\nB1=-3\r\n\r\nb2=0\r\n[C]\r\nc1=1\r\n");
    ini.WriteString("C", "c2", "x"); // appended when the section is the last
    EXPECT_EQ(ini.Lines().last(), "c2=x");
}

TEST(TAnsiIniFile, updateFileTidiesAndWritesCrLfWithoutMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    // The input starts with a mark and blank lines, has blank and blank-only lines inside [A], and
    // has no blank line before [C]; the expected bytes show those dropped and exactly one empty
    // line put before each later header.
    writeAll(path, "\xEF\xBB\xBF\n\n[A]\n\n\na=1\n   \n[B]\nb=2\n[C]\n");
    {
        TAnsiIniFile ini(path);
        ini.WriteString("B", "b", "3");
    }
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\na=1\r\n\r\n[B]\r\nb=3\r\n\r\n[C]\r\n"));
}

TEST(TAnsiIniFile, unchangedFileIsNeverRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    const QByteArray content("[A]\na=1\n\n\n[B]\nb=2\n"); // LF and untidy on purpose
    writeAll(path, content);
    // An old time is set first, so that any rewrite would show as a changed modification time.
    const QDateTime old(QDate(2020, 5, 1), QTime(12, 0));
    ASSERT_TRUE(SetFileTimes(path, old));
    QDateTime before;
    ASSERT_TRUE(FileTimeOf(path, before));
    {
        TAnsiIniFile ini(path);
        EXPECT_EQ(ini.ReadString("B", "b", "x"), "2");
        ini.WriteString("A", "a", "1"); // the same value: the text does not change
    }
    QDateTime after;
    ASSERT_TRUE(FileTimeOf(path, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(readAll(path), content);

    // A changed LF file comes back with CR LF.
    {
        TAnsiIniFile ini(path);
        ini.WriteString("A", "a", "9");
    }
    // The real change rewrites the file, and the rewrite also turns the LF endings into CR LF and
    // drops the extra blank lines.
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\na=9\r\n\r\n[B]\r\nb=2\r\n"));
}

TEST(TAnsiIniFile, missingFileGivesEmptyObjectAndIsNotCreatedUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("none.ini");
    {
        // A missing file loads as no lines, and reading alone leaves the file uncreated when the
        // object goes.
        TAnsiIniFile ini(path);
        EXPECT_TRUE(ini.Lines().isEmpty());
        EXPECT_EQ(ini.ReadString("A", "a", "d"), "d");
    }
    EXPECT_FALSE(QFile::exists(path));
    {
        TAnsiIniFile ini(path);
        ini.WriteString("A", "a", "1");
    }
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\na=1\r\n"));
}

TEST(TAnsiIniFile, updateWithoutFileNameTellsTheUserUnlessSuppressed)
{
    test::ScriptedPrompter prompter;
    {
        TAnsiIniFile ini;
        ini.WriteString("A", "a", "1");
        // Without a file name UpdateFile returns false and shows the message; the text stays
        // changed, so leaving the scope tries and reports once more.
        EXPECT_FALSE(ini.UpdateFile());
        ini.WriteString("A", "a", "2");
    } // the destructor tries again
    EXPECT_EQ(prompter.texts(),
        QStringList({ "TAnsiIniFile: missing filename", "TAnsiIniFile: missing filename" }));
    EXPECT_EQ(prompter.kinds().first(), MessageKind::Information);
    prompter.clear();
    {
        TAnsiIniFile ini;
        ini.SetSuppressMissingNameMessage(true);
        ini.WriteString("A", "a", "1");
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST(TAnsiIniFile, clearDropsHandMadeContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    writeAll(path, "[A]\r\nmine=1\r\n[Mine]\r\nx=1\r\n");
    {
        TAnsiIniFile ini(path);
        // Clear empties the line list, so the hand-added key and section are gone from the written
        // file.
        ini.Clear();
        ini.WriteString("A", "a", "1");
    }
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\na=1\r\n"));
}

TEST(TAnsiIniFile, handEditedWindows1252FileIsRead)
{
    const TAnsiIniFile ini(fixture("hand-edited-1252.ini"));
    EXPECT_EQ(ini.ReadString("General", "Language", "x"), "deutsch.lng");
    EXPECT_EQ(ini.ReadString("General", "tray", "d"), "d");
    // The fixture's bytes are decoded as Windows-1252 here, giving the u with diaeresis in the
    // path.
    EXPECT_EQ(ini.ReadString("General", "FavNote1", "d"), QStringLiteral("C:\\Notizen\\M\u00FCller.rvf"));
    EXPECT_EQ(ini.ReadString("Styles", "Name1", "d"), QStringLiteral("Std\u00E4ndig"));
}

TEST(TAnsiIniFile, oneShotHelpers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vpcommon.ini");
    EXPECT_EQ(ReadIniValue(path, "general", "Portable", "0"), "0");
    WriteIniValue(path, "general", "Portable", "1");
    // Each call opens, changes and writes the file on its own; the section keeps the spelling it
    // was first written with, and the quotes in the value are stored as they are.
    WriteIniValue(path, "general", "CustomDataDir", "'/data/x'");
    EXPECT_EQ(ReadIniValue(path, "GENERAL", "portable", "0"), "1");
    EXPECT_EQ(readAll(path), QByteArray("[general]\r\nPortable=1\r\nCustomDataDir='/data/x'\r\n"));
}

// The reader must survive anything on disk: random bytes, NUL bytes, lone
// marks, very long lines. Whatever it read, a written value reads back.
TEST(TAnsiIniFile, survivesArbitraryBytesAndKeepsWrittenValues)
{
    // A fixed seed makes every run see the same 3000 inputs, so a failure can be repeated from the
    // printed hex bytes.
    QRandomGenerator rng(20261214);
    // The length 27 is passed so that the NUL byte and the bytes after it are kept; one byte in
    // four is drawn from all 256 values instead.
    const QByteArray alphabet("[]=\\\r\n \t\0aAkK19\xEF\xBB\xBF\xFE\xFF\xC3\xA4\x80", 27);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int len = rng.bounded(0, 300);
        for (int i = 0; i < len; ++i) {
            bytes += rng.bounded(4) == 0 ? static_cast<char>(rng.bounded(256))
                                         : alphabet[rng.bounded(static_cast<int>(alphabet.size()))];
        }
        TAnsiIniFile ini;
        ini.SetSuppressMissingNameMessage(true);
        ini.LoadFromBytes(bytes);
        (void)ini.ReadString("a", "k", "d");
        (void)ini.ReadInteger("A", "K", 0);
        (void)ini.ReadBool("", "", false);
        // The value is stored as v\921\100, and it reads back only because an escape takes exactly
        // two digits, leaving the final 0 as text.
        ini.WriteString("Sec", "Key", QStringLiteral("v\\1\n0"));
        ASSERT_EQ(ini.ReadString("sec", "key", "d"), QStringLiteral("v\\1\n0")) << bytes.toHex().constData();
        TAnsiIniFile reread;
        reread.LoadFromBytes(ini.Text());
        ASSERT_EQ(reread.ReadString("Sec", "Key", "d"), QStringLiteral("v\\1\n0"))
            << bytes.toHex().constData();
    }
}

TEST(TAnsiIniFile, veryLongLinesAndManyLines)
{
    QByteArray bytes("[A]\r\nk=");
    // A 4 MiB value line is followed by 20000 LF-ended lines, mixing line ends in one text.
    bytes += QByteArray(4 * 1024 * 1024, 'x');
    bytes += "\r\n";
    for (int i = 0; i < 20000; ++i)
        bytes += "n" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    TAnsiIniFile ini;
    ini.LoadFromBytes(bytes);
    EXPECT_EQ(ini.ReadString("A", "k", "d").size(), 4 * 1024 * 1024);
    EXPECT_EQ(ini.ReadInteger("A", "n19999", -1), 19999);
}

} // namespace
