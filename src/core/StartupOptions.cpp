#include "core/StartupOptions.h"

#include <QDir>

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
    while (quote < 0 && i + 1 < arguments.size()) {
        value += QLatin1Char(' ') + arguments.at(++i);
        quote = value.indexOf(QLatin1Char('"'));
    }
    return quote < 0 ? value : value.left(quote);
}

QString folderWithoutTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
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

} // namespace ov
