/*
 * Checks how help topics map to manual pages and how a page is shown. The fixture writes a
 * temporary data folder with four English pages and a German folder holding only two. It replaces
 * the help browser opener with a lambda that records each URL and answers with m_browserWorks.
 * When the opener reports failure, ShowHelpUrl falls back to the TdlgHelp window, which the tests
 * drive through its links and buttons. TearDown restores the opener and deletes that window.
 */
#include "ui/widgets/HelpTopic.h"

#include "ui/widgets/TdlgHelp.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace ov;

namespace {

const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");

// A program data folder with a partial German manual beside the English one.
class HelpTopicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder));
        // Every page links to tabs.html, which exists only in the English folder, and to
        // missing.html, which exists in neither, so following a link can be tested both ways.
        for (const char *page : { "help/index.html", "help/notes.html", "help/locations.html",
                 "help/tabs.html", "help_german/index.html", "help_german/notes.html" }) {
            write(QString::fromLatin1(page),
                "<html><body><a href=\"tabs.html\">tabs</a> <a href=\"missing.html\">gone</a></body></html>");
        }
        // The previous opener is kept so TearDown can reinstall it; the lambda captures this, so
        // it must not stay installed past the fixture.
        m_previousBrowser = SetHelpBrowserOpener([this](const QUrl &url) {
            m_opened.append(url);
            return m_browserWorks;
        });
    }

    void TearDown() override
    {
        SetHelpBrowserOpener(m_previousBrowser);
        // Without this the help window would carry over to the next test; deleting null is a no-op
        // when no window was made.
        delete TdlgHelp::current();
    }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = m_data.filePath(relative);
        // Makes help/ or help_german/ first, since opening a QFile for writing does not create
        // folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QUrl page(const char *relative) const
    {
        return QUrl::fromLocalFile(m_data.filePath(QString::fromLatin1(relative)));
    }

    QTemporaryDir m_data;
    QList<QUrl> m_opened;
    // What the fake opener answers; false makes ShowHelpUrl fall back to the help window.
    bool m_browserWorks = true;
    HelpBrowserOpener m_previousBrowser;
};

TEST_F(HelpTopicTest, topicOpensItsPageInTheLanguagesFolderElseTheDefaultHelp)
{
    struct Case
    {
        const char *language;
        int topic;
        const char *expected;
    };
    // Lookup order the cases show: the topic's page in the language's folder, then the same page
    // in the default help, then the language's own start page. An unknown topic such as 9999 gets
    // the start page.
    const Case cases[] = {
        { "german.lng", kHelpTopicNotes, "help_german/notes.html" },
        // The German help lacks this page: the English one stands in.
        { "german.lng", kHelpTopicNoteLocations, "help/locations.html" },
        // A page neither help has: the start page of the language.
        { "german.lng", kHelpTopicTodo, "help_german/index.html" },
        { "english.lng", kHelpTopicNoteLocations, "help/locations.html" },
        { "english.lng", kHelpTopicContacts, "help/index.html" },
        { "english.lng", 9999, "help/index.html" },
        // A language without a help folder of its own reads the default help.
        { "french.lng", kHelpTopicNotes, "help/notes.html" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.topic));
        EXPECT_EQ(HelpTopicUrl(m_data.path(), QString::fromLatin1(c.language), c.topic), page(c.expected));
    }
}

TEST_F(HelpTopicTest, withoutAnyHelpNothingOpens)
{
    QTemporaryDir empty;
    // With no help folder at all the URL is empty, and an empty URL reaches neither the browser
    // nor the help window.
    const QUrl url = HelpTopicUrl(empty.path(), QStringLiteral("german.lng"), kHelpTopicNotes);
    EXPECT_TRUE(url.isEmpty());
    EXPECT_FALSE(ShowHelpUrl(url));
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_EQ(TdlgHelp::current(), nullptr);
}

TEST_F(HelpTopicTest, everyTopicNamesAPageOfItsOwn)
{
    const QStringList pages = HelpTopicPages();
    for (int topic : { kHelpTopicContents, kHelpTopicNotes, kHelpTopicTodo, kHelpTopicCalendar,
             kHelpTopicContacts, kHelpTopicAlarms, kHelpTopicNoteLocations, kHelpTopicSearch })
        EXPECT_TRUE(pages.contains(HelpTopicPage(topic))) << topic;
    // The list holds eight entries, the same count as the topics checked above.
    EXPECT_EQ(pages.size(), 8);
}

TEST_F(HelpTopicTest, pageGoesToTheBrowserWhenOneOpensIt)
{
    EXPECT_TRUE(ShowHelpUrl(page("help/notes.html")));
    EXPECT_EQ(m_opened, QList<QUrl> { page("help/notes.html") });
    EXPECT_EQ(TdlgHelp::current(), nullptr);
}

TEST_F(HelpTopicTest, withoutABrowserTheHelpWindowShowsThePageAndFollowsItsLinks)
{
    // The opener is still called once but reports failure, so the page goes to the help window.
    m_browserWorks = false;
    ASSERT_TRUE(ShowHelpUrl(page("help/index.html")));
    EXPECT_EQ(m_opened.size(), 1);
    TdlgHelp *window = TdlgHelp::current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), GetText(2820));
    EXPECT_EQ(window->source(), page("help/index.html"));

    auto *browser = window->findChild<QTextBrowser *>(QStringLiteral("tbHelp"));
    auto *back = window->findChild<QPushButton *>(QStringLiteral("pbBack"));
    auto *forward = window->findChild<QPushButton *>(QStringLiteral("pbForward"));
    auto *contents = window->findChild<QPushButton *>(QStringLiteral("pbContents"));
    ASSERT_TRUE(browser && back && forward && contents);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("tabs")));
    EXPECT_FALSE(back->isEnabled());

    // A link of the manual opens in the same window; one to a missing page
    // leaves the page as it is.
    emit browser->anchorClicked(QUrl(QStringLiteral("tabs.html")));
    EXPECT_EQ(window->source(), page("help/tabs.html"));
    // missing.html is not in the folder, so the window stays on tabs.html.
    emit browser->anchorClicked(QUrl(QStringLiteral("missing.html")));
    EXPECT_EQ(window->source(), page("help/tabs.html"));

    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(window->source(), page("help/index.html"));
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(window->source(), page("help/tabs.html"));
    // Contents goes to index.html of the same folder.
    contents->click();
    EXPECT_EQ(window->source(), page("help/index.html"));

    // The next page asked for reuses the open window.
    ASSERT_TRUE(ShowHelpUrl(page("help/notes.html")));
    EXPECT_EQ(TdlgHelp::current(), window);
    EXPECT_EQ(window->source(), page("help/notes.html"));
}

TEST_F(HelpTopicTest, helpWindowAskedForUnderAModalDialogBelongsToIt)
{
    m_browserWorks = false;
    ASSERT_TRUE(ShowHelpUrl(page("help/index.html")));
    ASSERT_NE(TdlgHelp::current(), nullptr);
    EXPECT_EQ(TdlgHelp::current()->parentWidget(), nullptr);

    // Under a modal dialog a window of its own would be blocked.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // The modal dialog has to be the active modal widget for ShowHelpUrl to pick it as parent.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ASSERT_TRUE(ShowHelpUrl(page("help/notes.html")));
    ASSERT_NE(TdlgHelp::current(), nullptr);
    // The help window asked for now has the dialog as parent and shows the newly requested page.
    EXPECT_EQ(TdlgHelp::current()->parentWidget(), &dialog);
    EXPECT_EQ(TdlgHelp::current()->source(), page("help/notes.html"));
}

} // namespace
