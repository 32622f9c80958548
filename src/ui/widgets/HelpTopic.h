#pragma once

#include <functional>

namespace ov {

// Help topics are numbers of their own: they name a page of the help, not
// an interface text, and never read the language file.
inline constexpr int kHelpTopicNoteLocations = 2050;

// Opens the help at a topic (F1 and the help buttons of dialogs). Until an
// opener is installed the help start page of the loaded language (HelpFile)
// is opened in the browser, whatever the topic. True when something opened.
using HelpTopicOpener = std::function<bool(int topic)>;
bool OpenHelpTopic(int topic);
// Installs the opener and returns the previous one; an empty function
// restores the start-page opener. Tests install a recording opener.
HelpTopicOpener SetHelpTopicOpener(HelpTopicOpener opener);

} // namespace ov
