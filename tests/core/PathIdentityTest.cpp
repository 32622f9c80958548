/*
 * Checks three path questions. PathTaken asks whether any entry sits under a name, a dangling link
 * included; SameFileOrFolder and IdentityOf compare what existing entries lead to after links are
 * followed; PathIsInFolder decides containment from the path text. The fixture builds real entries
 * in a temporary folder for the first two, while the folder test uses paths that need not exist.
 */
#include "core/PathIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A folder with a note, a second note, a subfolder, a hard link and symbolic
// links to the note, the subfolder and nothing.
class PathIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : { "a.rvf", "b.rvf" }) {
            QFile file(at(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Sub")));
        ASSERT_TRUE(QFile::link(at("a.rvf"), at("link.rvf")));
        ASSERT_TRUE(QFile::link(at("Sub"), at("SubLink")));
        // The link points at gone.rvf, which is never made, so it leads nowhere.
        ASSERT_TRUE(QFile::link(at("gone.rvf"), at("dangling.rvf")));
        // A hard link gives a.rvf's file a second name that compares equal without any link to
        // follow.
        ASSERT_EQ(
            ::link(QFile::encodeName(at("a.rvf")).constData(), QFile::encodeName(at("hard.rvf")).constData()),
            0);
    }
    QString at(const char *relative) const { return m_dir.filePath(QLatin1String(relative)); }

    QTemporaryDir m_dir;
};

TEST_F(PathIdentityTest, nameIsTakenByAnythingUnderIt)
{
    // A dangling link still takes its own name, unlike the missing name it points at.
    for (const char *taken : { "a.rvf", "Sub", "link.rvf", "dangling.rvf" })
        EXPECT_TRUE(PathTaken(at(taken))) << taken;
    EXPECT_FALSE(PathTaken(at("gone.rvf")));
    EXPECT_FALSE(PathTaken(at("A.rvf"))); // letter case counts on Linux
    EXPECT_FALSE(PathTaken(QString()));
}

TEST_F(PathIdentityTest, sameFileOrFolderFollowsLinksAndNeedsAnExistingEntry)
{
    const struct
    {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        { "a.rvf", "a.rvf", true },
        { "a.rvf", "link.rvf", true },
        { "a.rvf", "hard.rvf", true },
        { "Sub", "SubLink", true },
        { "Sub", "Sub/../Sub", true },
        { "a.rvf", "b.rvf", false },
        { "a.rvf", "Sub", false },
        { "dangling.rvf", "dangling.rvf", false }, // leads nowhere
        { "gone.rvf", "gone.rvf", false },
        { "a.rvf", "A.rvf", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameFileOrFolder(at(c.a), at(c.b)), c.same);
        EXPECT_EQ(SameFileOrFolder(at(c.b), at(c.a)), c.same);
    }
    EXPECT_FALSE(SameFileOrFolder(QString(), QString()));
    ASSERT_TRUE(IdentityOf(at("a.rvf")));
    EXPECT_EQ(IdentityOf(at("a.rvf")), IdentityOf(at("hard.rvf")));
    // A dangling link has no identity, which is why it does not match even itself above.
    EXPECT_FALSE(IdentityOf(at("dangling.rvf")));
}

TEST(PathIdentityText, pathInFolder)
{
    const struct
    {
        const char *path;
        const char *folder;
        bool inside;
    } cases[] = {
        { "/c/clips/a.rvf", "/c/clips", true },
        { "/c/clips/deep/a.rvf", "/c/clips/", true },
        { "/c/Clips/a.rvf", "/c/clips", true }, // folder names match case-blind
        { "/c/x/../clips/a.rvf", "/c/clips", true },
        { "/c/clips", "/c/clips", false }, // the folder itself
        { "/c/clipsmore/a.rvf", "/c/clips", false },
        { "/c/a.rvf", "/c/clips", false },
        { "/c/a.rvf", "", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        // Matching is case-blind and resolves "..", but a separator must follow the folder name:
        // clipsmore is not inside clips, and the folder is not inside itself.
        EXPECT_EQ(PathIsInFolder(QLatin1String(c.path), QLatin1String(c.folder)), c.inside);
    }
}

} // namespace
