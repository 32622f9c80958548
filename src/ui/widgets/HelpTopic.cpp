#include "ui/widgets/HelpTopic.h"

#include "utilities/translation/Translation.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ov {

namespace {

HelpTopicOpener &installedOpener()
{
    static HelpTopicOpener opener;
    return opener;
}

bool openStartPage(int)
{
    const QString page = HelpFile();
    if (!QFileInfo(page).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

} // namespace

bool OpenHelpTopic(int topic)
{
    const HelpTopicOpener &opener = installedOpener();
    return opener ? opener(topic) : openStartPage(topic);
}

HelpTopicOpener SetHelpTopicOpener(HelpTopicOpener opener)
{
    HelpTopicOpener previous = std::move(installedOpener());
    installedOpener() = std::move(opener);
    return previous;
}

} // namespace ov
