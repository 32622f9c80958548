#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace ov {

// Help topics are numbers of their own: they name a page of the help, not
// an interface text, and never read the language file. An unknown topic
// opens the start page.
inline constexpr int kHelpTopicContents = 0;
inline constexpr int kHelpTopicNotes = 10;
inline constexpr int kHelpTopicTodo = 20;
inline constexpr int kHelpTopicCalendar = 30;
inline constexpr int kHelpTopicContacts = 40;
inline constexpr int kHelpTopicAlarms = 50;
inline constexpr int kHelpTopicNoteLocations = 2050;
inline constexpr int kHelpTopicSearch = 2105;

// The page of a topic inside a help folder ("locations.html"). A topic is a
// whole page: the browser hand-off (xdg-open) drops or chokes on the anchor
// of a local file's URL.
QString HelpTopicPage(int topic);
// Every page a topic can name, for checks that the manual holds them.
QStringList HelpTopicPages();

// The topic's page in the help folder of the language (chosen as HelpFile
// chooses it); a page the language's help lacks comes from the default
// help. Falls back to the start page when the page is missing from both;
// empty when there is no help at all.
QUrl HelpTopicUrl(const QString &programDataFolder, const QString &languageFile, int topic);

// Opens the help at a topic (F1 and the help buttons of dialogs) in the
// loaded language. True when something opened.
using HelpTopicOpener = std::function<bool(int topic)>;
bool OpenHelpTopic(int topic);
// Installs the opener and returns the previous one; an empty function
// restores the standard opener. Tests install a recording opener.
HelpTopicOpener SetHelpTopicOpener(HelpTopicOpener opener);

// Shows a help page in the platform's browser; when that fails (no browser
// is set up), in the program's own help window. False only for an empty url.
bool ShowHelpUrl(const QUrl &url);
// The browser hand-off, QDesktopServices::openUrl unless replaced; returns
// the previous one, an empty function restores the standard one.
using HelpBrowserOpener = std::function<bool(const QUrl &url)>;
HelpBrowserOpener SetHelpBrowserOpener(HelpBrowserOpener opener);

} // namespace ov
