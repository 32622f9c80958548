/*
 * Maps help topic numbers to page files and finds a page on disk. It tries the language's help
 * folder before the default one, and the topic's page before the start page. ShowHelpUrl hands the
 * found URL to the browser or, when that fails, to the program's help window. The topic opener and
 * the browser hand-off each sit in a function-local static that starts empty. An empty one means
 * the standard behaviour, and each setter swaps in a replacement and returns the old one.
 */
#include "ui/widgets/HelpTopic.h"

#include "core/ProgramData.h"
#include "ui/widgets/TdlgHelp.h"
#include "utilities/translation/Translation.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace ov {

namespace {

struct TopicEntry
{
    int topic;
    const char *file;
};

constexpr TopicEntry kTopics[] = {
    { kHelpTopicContents, "index.html" },
    { kHelpTopicNotes, "notes.html" },
    { kHelpTopicTodo, "todo.html" },
    { kHelpTopicCalendar, "calendar.html" },
    { kHelpTopicContacts, "contacts.html" },
    { kHelpTopicAlarms, "alarms.html" },
    { kHelpTopicNoteLocations, "locations.html" },
    { kHelpTopicSearch, "search.html" },
};

const QString kStartPage = QStringLiteral("index.html");

HelpTopicOpener &installedOpener()
{
    static HelpTopicOpener opener;
    return opener;
}

HelpBrowserOpener &installedBrowser()
{
    static HelpBrowserOpener opener;
    return opener;
}

// Returns an empty URL when the page is not a file, which tells HelpTopicUrl to try the next
// folder or page.
QUrl pageUrl(const QString &folder, const QString &page)
{
    const QString path = folder + QLatin1Char('/') + page;
    return QFileInfo(path).isFile() ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()) : QUrl();
}

} // namespace

QString HelpTopicPage(int topic)
{
    for (const TopicEntry &e : kTopics) {
        if (e.topic == topic)
            return QString::fromLatin1(e.file);
    }
    // A topic with no entry, such as 15, gets the start page.
    return kStartPage;
}

QStringList HelpTopicPages()
{
    QStringList pages;
    for (const TopicEntry &e : kTopics)
        pages.append(QString::fromLatin1(e.file));
    // A page named by two topics is listed once.
    pages.removeDuplicates();
    return pages;
}

QUrl HelpTopicUrl(const QString &programDataFolder, const QString &languageFile, int topic)
{
    const QString languageFolder = QFileInfo(HelpFile(programDataFolder, languageFile)).absolutePath();
    const QString defaultFolder = programDataFolder + QStringLiteral("/help");
    // For topic 2050 the order is: locations.html in the language folder, then in the default
    // folder, then index.html in each of them.
    for (const QString &p : { HelpTopicPage(topic), kStartPage }) {
        for (const QString &folder : { languageFolder, defaultFolder }) {
            const QUrl url = pageUrl(folder, p);
            if (!url.isEmpty())
                return url;
        }
    }
    return {};
}

bool ShowHelpUrl(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    const HelpBrowserOpener &browser = installedBrowser();
    const bool opened = browser ? browser(url) : QDesktopServices::openUrl(url);
    if (!opened)
        TdlgHelp::showPage(url);
    // Returns true even when only the help window showed the page.
    return true;
}

bool OpenHelpTopic(int topic)
{
    const HelpTopicOpener &opener = installedOpener();
    if (opener)
        return opener(topic);
    return ShowHelpUrl(HelpTopicUrl(ProgramDataFolder(QStringLiteral("help")), CurrentLanguageFile(), topic));
}

HelpTopicOpener SetHelpTopicOpener(HelpTopicOpener opener)
{
    HelpTopicOpener previous = std::move(installedOpener());
    installedOpener() = std::move(opener);
    return previous;
}

HelpBrowserOpener SetHelpBrowserOpener(HelpBrowserOpener opener)
{
    HelpBrowserOpener previous = std::move(installedBrowser());
    installedBrowser() = std::move(opener);
    return previous;
}

} // namespace ov
