/*
 * Turns the argument list into two sets of requests: the switches of a windowed start and those
 * that make the program a command-line tool, and gives the help text for the latter. Both parsers
 * skip the program name, walk the rest once, compare switch names case-blind and pass over
 * anything unknown; a repeated value switch keeps its last value. The value readers take the loop
 * index by reference and move it past the arguments they consume, so the loop resumes after them.
 */
#include "core/StartupOptions.h"

#include <QDir>
#include <optional>

namespace ov {

namespace {

bool startsWithSwitch(const QString &arg, QLatin1StringView name)
{
    return arg.startsWith(name, Qt::CaseInsensitive);
}

// The value after "name" in arguments[i]: a quoted value may continue in the
// following arguments, which are then consumed (i is moved to the last).
QString switchValue(const QStringList &arguments, qsizetype &i, qsizetype nameLength)
{
    const QString rest = arguments.at(i).mid(nameLength);
    if (!rest.startsWith(QLatin1Char('"')))
        return rest;
    QString value = rest.mid(1);
    qsizetype quote = value.indexOf(QLatin1Char('"'));
    // Example: {"prog", "/note=\"My", "note.rvf\""} at i = 1: the value is "My" with no quote, so
    // the next argument is joined with one blank to "My note.rvf\"", the quote is found, i ends at
    // 2 and "My note.rvf" is returned.
    while (quote < 0 && i + 1 < arguments.size()) {
        value += QLatin1Char(' ') + arguments.at(++i);
        quote = value.indexOf(QLatin1Char('"'));
    }
    // Without a closing quote all remaining arguments are joined into the value; text after the
    // quote within its argument is dropped.
    return quote < 0 ? value : value.left(quote);
}

QString folderWithoutTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    // cleanPath collapses repeated separators and "." or ".." parts; the loop then removes any "/"
    // still at the end but keeps a lone "/".
    QString f = QDir::cleanPath(folder);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

} // namespace

StartupOptions ParseStartupOptions(const QStringList &arguments)
{
    static constexpr QLatin1StringView kMinimize[]
        = { QLatin1StringView("/minimize"), QLatin1StringView("--minimize") };
    static constexpr QLatin1StringView kUninstall[] = { QLatin1StringView("/uninstall"),
        QLatin1StringView("-uninstall"), QLatin1StringView("--uninstall") };
    // Longer names first: "/notedir=" also starts with "/note".
    static constexpr QLatin1StringView kNoteDir[]
        = { QLatin1StringView("/notedir="), QLatin1StringView("--notedir=") };
    static constexpr QLatin1StringView kNote[]
        = { QLatin1StringView("/note="), QLatin1StringView("--note=") };

    StartupOptions o;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // handled lets only the first table that matches set an option for this argument.
        bool handled = false;
        for (const auto name : kMinimize) {
            if (arg.compare(name, Qt::CaseInsensitive) == 0) {
                o.minimize = handled = true;
                break;
            }
        }
        for (const auto name : kUninstall) {
            if (!handled && arg.compare(name, Qt::CaseInsensitive) == 0) {
                o.uninstall = handled = true;
                break;
            }
        }
        for (const auto name : kNoteDir) {
            if (!handled && startsWithSwitch(arg, name)) {
                o.notesFolder = folderWithoutTrailingSeparator(switchValue(arguments, i, name.size()));
                handled = true;
                break;
            }
        }
        for (const auto name : kNote) {
            if (!handled && startsWithSwitch(arg, name)) {
                o.noteFile = switchValue(arguments, i, name.size());
                handled = true;
                break;
            }
        }
    }
    return o;
}

CommandLineRequest ParseCommandLineRequest(const QStringList &arguments)
{
    CommandLineRequest r;
    // The value of "--name=VALUE" or of "--name VALUE" (the next argument).
    const auto valueOf = [&arguments, &r](qsizetype &i, QLatin1StringView name) -> std::optional<QString> {
        const QString &arg = arguments.at(i);
        // The bare form takes the next argument whatever it is, even another switch, and moves i
        // onto it so the loop skips it.
        if (arg.compare(name, Qt::CaseInsensitive) == 0) {
            if (i + 1 < arguments.size())
                return arguments.at(++i);
            // On the last argument there is no value: the error is kept and nullopt lets the chain
            // go on, where the same bare name matches nothing else.
            r.error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (arg.startsWith(name + QLatin1Char('='), Qt::CaseInsensitive))
            return arg.mid(name.size() + 1);
        return std::nullopt;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        for (const char *help : { "--help", "-h", "-?", "/?" }) {
            if (arg.compare(QLatin1String(help), Qt::CaseInsensitive) == 0)
                r.help = true;
        }
        if (arg.compare(QLatin1String("--one-word"), Qt::CaseInsensitive) == 0)
            r.oneWord = true;
        else if (arg.compare(QLatin1String("--match-case"), Qt::CaseInsensitive) == 0)
            r.matchCase = true;
        else if (arg.compare(QLatin1String("--whole-words"), Qt::CaseInsensitive) == 0)
            r.wholeWords = true;
        else if (const std::optional<QString> text = valueOf(i, QLatin1StringView("--search"))) {
            r.search = true;
            r.searchText = *text;
        } else if (const std::optional<QString> number = valueOf(i, QLatin1StringView("--location"))) {
            bool ok = false;
            // The number is stored even when invalid: "abc" gives 0 and not ok, "0" is ok but
            // below 1; both set the error, which makes runsWithoutWindow true.
            r.location = number->toInt(&ok);
            if (!ok || r.location < 1)
                r.error = QStringLiteral("--location needs a number from 1: %1").arg(*number);
        }
    }
    return r;
}

QString CommandLineHelp()
{
    return QStringLiteral(
        "Usage: ostravelina [switches]\n"
        "\n"
        "  --minimize, /minimize           start minimised\n"
        "  --note=FILE, /note=FILE         open the note FILE once the window is up\n"
        "  --notedir=FOLDER, /notedir=...  use FOLDER as the notes folder for this run\n"
        "  --uninstall, /uninstall         remove the settings (asks first)\n"
        "  --search WORDS                  print the paths of the notes that contain every word\n"
        "                                  (\"quoted words\" stay together) and end; no window opens\n"
        "  --location N                    with --search: search note location N (as numbered in\n"
        "                                  the locations menu) instead of the current notes folder\n"
        "  --one-word                      with --search: one of the words is enough\n"
        "  --match-case                    with --search: the letter case must match\n"
        "  --whole-words                   with --search: whole words only\n"
        "  --help, -h                      show this text and end\n"
        "\n"
        "With --search the exit code is 0 when a note matched, 1 when none did and 2 on an error.\n");
}

} // namespace ov
