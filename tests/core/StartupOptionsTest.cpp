/*
 * Checks that ParseStartupOptions turns an argument list into StartupOptions and that
 * ParseCommandLineRequest reads the search and help switches. Each Case row holds only the
 * arguments after the program, and the loop prepends a program path, because element 0 is never
 * read as a switch. The rows cover slash and double-dash forms, switch names in any letter case
 * with paths kept as written, quoted values split over several arguments, and a trailing separator
 * removed from the note folder. The request test checks that help and each malformed request run
 * without a window, and that CommandLineHelp names each switch.
 */
#include "core/StartupOptions.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

struct Case
{
    const char *name;
    QStringList args; // without the program
    StartupOptions expected;
};

// Builds the expected value in the field order minimize, note, folder, uninstall; omitted values
// stay empty or false, so opts(false) is a start with no switches.
StartupOptions opts(bool minimize, QString note = {}, QString folder = {}, bool uninstall = false)
{
    return StartupOptions { minimize, std::move(note), std::move(folder), uninstall };
}

} // namespace

TEST(StartupOptions, readsEveryFormAndKeepsTheLetterCaseOfPaths)
{
    const Case cases[] = {
        { "nothing", {}, opts(false) },
        { "windows minimize", { "/minimize" }, opts(true) },
        { "minimize in capitals", { "/MINIMIZE" }, opts(true) },
        { "linux minimize", { "--minimize" }, opts(true) },
        { "quoted note keeps case", { "/note=\"/home/Ann/Notes/My Plan.rvf\"" },
            opts(false, "/home/Ann/Notes/My Plan.rvf") },
        { "note switch in capitals, path case kept", { "/NOTE=\"/Data/A.rvf\"" },
            opts(false, "/Data/A.rvf") },
        { "quotes stripped by the shell", { "/note=/home/Ann/A.rvf" }, opts(false, "/home/Ann/A.rvf") },
        { "quoted value split by a launcher", { "/note=\"/home/Ann/My", "Plan.rvf\"", "/minimize" },
            opts(true, "/home/Ann/My Plan.rvf") },
        { "missing closing quote takes the rest", { "/note=\"/tmp/A", "B.rvf" },
            opts(false, "/tmp/A B.rvf") },
        { "linux note", { "--note=/srv/Shared/X.tbl" }, opts(false, "/srv/Shared/X.tbl") },
        { "notedir without trailing separator", { "/notedir=\"/home/Ann/Notes/\"" },
            opts(false, {}, "/home/Ann/Notes") },
        { "linux notedir keeps case", { "--notedir=/Media/USB/Notes" }, opts(false, {}, "/Media/USB/Notes") },
        { "notedir is not read as note", { "/notedir=/a", "/note=/b.rvf" }, opts(false, "/b.rvf", "/a") },
        { "uninstall forms", { "-UNINSTALL" }, opts(false, {}, {}, true) },
        { "uninstall slash", { "/uninstall" }, opts(false, {}, {}, true) },
        { "unknown arguments ignored", { "--verbose", "minimize", "/notes" }, opts(false) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The path stands where the program comes in a real argument list, so the parser meets the
        // row's own arguments from element 1 on.
        QStringList args { QStringLiteral("/opt/Ostravelina/bin/ostravelina") };
        args += c.args;
        EXPECT_EQ(ParseStartupOptions(args), c.expected);
    }
}

TEST(StartupOptions, theProgramPathIsNeverASwitch)
{
    // A program installed under a folder named like a switch is not one.
    const StartupOptions o = ParseStartupOptions({ QStringLiteral("/minimize") });
    EXPECT_FALSE(o.minimize);
}

TEST(StartupOptions, commandLineSearchAndHelpSwitches)
{
    const auto request = [](QStringList args) {
        args.prepend(QStringLiteral("ostravelina"));
        return ParseCommandLineRequest(args);
    };
    CommandLineRequest search;
    search.search = true;
    search.searchText = QStringLiteral("alpha \"red apple\"");
    EXPECT_EQ(request({ "--search", "alpha \"red apple\"" }), search);
    EXPECT_EQ(request({ "--search=alpha \"red apple\"" }), search);
    // These switches may come before and after --search in any order, and all of them land in the
    // one request.
    search.location = 2;
    search.oneWord = search.matchCase = search.wholeWords = true;
    EXPECT_EQ(request({ "--location", "2", "--one-word", "--search", "alpha \"red apple\"", "--match-case",
                  "--whole-words" }),
        search);
    for (const char *help : { "--help", "-h", "/?" }) {
        EXPECT_TRUE(request({ help }).help) << help;
        EXPECT_TRUE(request({ help }).runsWithoutWindow());
    }
    // A normal start stays a normal start.
    EXPECT_FALSE(request({ "/minimize", "--note=/tmp/a.rvf" }).runsWithoutWindow());
    // Missing or wrong values are errors, never a window.
    for (const QStringList &bad : { QStringList { "--search" }, QStringList { "--search", "x", "--location", "no" },
             QStringList { "--location=0", "--search=x" } }) {
        // The three rows are a --search with no value, a location that is not a number, and a
        // location of 0; each must give a non-empty error.
        const CommandLineRequest r = request(bad);
        EXPECT_FALSE(r.error.isEmpty()) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.runsWithoutWindow());
    }
    // The help names every switch.
    for (const char *name :
        { "--minimize", "--note=", "--notedir=", "--uninstall", "--search", "--location", "--one-word",
            "--match-case", "--whole-words", "--help" })
        EXPECT_TRUE(CommandLineHelp().contains(QLatin1String(name))) << name;
}
