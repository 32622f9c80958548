#include "ui/widgets/HelpTopic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ov;

// Checks of the manual as shipped: both languages hold the same pages, every
// page a topic opens exists, and nothing in it points at a file that is not
// there or at anything outside the help folder.
namespace {

const QString kResources = QStringLiteral(OV_SOURCE_DIR "/resources");
const QStringList kHelpFolders = { QStringLiteral("help"), QStringLiteral("help_german") };

QStringList pagesOf(const QString &folder)
{
    QStringList pages
        = QDir(kResources + QLatin1Char('/') + folder).entryList({ QStringLiteral("*.html") }, QDir::Files);
    pages.sort();
    return pages;
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The values of every href and src attribute of a page.
QStringList references(const QString &html)
{
    static const QRegularExpression attribute(
        QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = attribute.globalMatch(html); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

bool hasAnchor(const QString &html, const QString &name)
{
    return html.contains(QStringLiteral("id=\"%1\"").arg(name))
        || html.contains(QStringLiteral("name=\"%1\"").arg(name));
}

} // namespace

TEST(Manual, bothLanguagesHoldTheSamePagesAndEveryTopicPage)
{
    const QStringList english = pagesOf(kHelpFolders.at(0));
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(pagesOf(kHelpFolders.at(1)), english);
    for (const QString &page : HelpTopicPages())
        EXPECT_TRUE(english.contains(page)) << page.toStdString();
}

TEST(Manual, everyLinkAndPictureResolvesInsideItsFolder)
{
    for (const QString &folder : kHelpFolders) {
        const QDir dir(kResources + QLatin1Char('/') + folder);
        EXPECT_TRUE(dir.exists(QStringLiteral("manual.css"))) << folder.toStdString();
        QSet<QString> linked;
        QSet<QString> pictures;
        for (const QString &page : pagesOf(folder)) {
            SCOPED_TRACE((folder + QLatin1Char('/') + page).toStdString());
            const QString html = readText(dir.filePath(page));
            ASSERT_FALSE(html.isEmpty());
            // Plain pages: no scripts, one shared stylesheet.
            EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"manual.css\"")));
            EXPECT_TRUE(html.contains(QStringLiteral("<title>")));
            for (const QString &ref : references(html)) {
                SCOPED_TRACE(ref.toStdString());
                const QUrl url(ref);
                // Nothing is loaded from or linked to outside the manual.
                ASSERT_TRUE(url.isRelative() && url.host().isEmpty());
                const QString target = url.path().isEmpty() ? page : url.path();
                ASSERT_FALSE(target.contains(QStringLiteral("..")));
                const QString path = dir.filePath(target);
                EXPECT_TRUE(QFileInfo(path).isFile());
                if (url.hasFragment()) {
                    EXPECT_TRUE(hasAnchor(readText(path), url.fragment()));
                }
                if (target.endsWith(QLatin1String(".html")) && page == QLatin1String("index.html"))
                    linked.insert(target);
                if (target.startsWith(QLatin1String("images/")))
                    pictures.insert(target);
            }
        }
        // The contents page reaches every page, and every picture is shown.
        for (const QString &page : pagesOf(folder)) {
            if (page != QLatin1String("index.html")) {
                EXPECT_TRUE(linked.contains(page))
                    << folder.toStdString() << " contents lacks " << page.toStdString();
            }
        }
        const QStringList images = QDir(dir.filePath(QStringLiteral("images"))).entryList(QDir::Files);
        for (const QString &image : images) {
            EXPECT_TRUE(pictures.contains(QStringLiteral("images/") + image))
                << folder.toStdString() << " never shows " << image.toStdString();
        }
    }
}
