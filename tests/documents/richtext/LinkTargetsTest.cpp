#include "documents/richtext/LinkTargets.h"

#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Builds a QString from a UTF-16 literal, so the table cases can hold characters beyond Latin-1.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// QTextCursor::charFormat reports the format of the character before the cursor, so the cursor
// goes one past position to read the character at it. The const_cast is there only because
// QTextCursor takes a non-const document.
QTextCharFormat formatAt(const QTextDocument &doc, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// --- the address rule -------------------------------------------------------------

TEST(IsAddress, prefixesAndEmailForms)
{
    const std::pair<const char16_t *, bool> cases[] = { { u"http://example.org", true },
        { u"HTTPS://EXAMPLE.ORG", true }, { u"ftp://host", true }, { u"file://sub/a.rvf", true },
        { u"gopher://x", true }, { u"mailto:a", true }, { u"news:group", true }, { u"telnet:host", true },
        { u"wais:x", true }, { u"www.example.org", true }, { u"WWW.x", true }, { u"ftp.example.org", true },
        { u"someone@example.org", true }, { u"a@b.c", true },
        // The dot must come after the "@".
        { u"first.last@host", false }, { u"a@b", false }, { u"example.org", false }, { u"http:/x", false },
        { u"", false }, { u"xwww.example.org", false } };
    for (const auto &[word, address] : cases)
        EXPECT_EQ(IsAddress(s(word)), address) << s(word).toStdString();
}

TEST(AddressTarget, emailFormsGetMailto)
{
    // A bare e-mail form gains mailto:. Text that already has a scheme stays as it is, even when
    // it holds an @.
    EXPECT_EQ(AddressTarget(QStringLiteral("a@b.de")), QStringLiteral("mailto:a@b.de"));
    EXPECT_EQ(AddressTarget(QStringLiteral("mailto:a@b.de")), QStringLiteral("mailto:a@b.de"));
    EXPECT_EQ(AddressTarget(QStringLiteral("www.x.org")), QStringLiteral("www.x.org"));
    EXPECT_EQ(AddressTarget(QStringLiteral("http://u@x.org")), QStringLiteral("http://u@x.org"));
}

// --- targets and their conversion -------------------------------------------------

TEST(NoteLinkTarget, relativeToTheNotesFolderWithSlashes)
{
    const QString folder = QStringLiteral("/home/u/Notes");
    EXPECT_EQ(NoteLinkTarget(QStringLiteral("/home/u/Notes/sub/a.rvf"), folder),
        QStringLiteral("file://sub/a.rvf"));
    // The folder's prefix is removed whatever its case.
    EXPECT_EQ(NoteLinkTarget(QStringLiteral("/home/u/notes/a.rvf"), folder), QStringLiteral("file://a.rvf"));
    EXPECT_EQ(
        NoteLinkTarget(QStringLiteral("/home/u/Notes/a.rvf"), folder + u'/'), QStringLiteral("file://a.rvf"));
    // Outside the folder the whole path stays; so does a sibling folder that
    // merely starts with the same letters.
    EXPECT_EQ(NoteLinkTarget(QStringLiteral("/tmp/a.rvf"), folder), QStringLiteral("file:///tmp/a.rvf"));
    EXPECT_EQ(NoteLinkTarget(QStringLiteral("/home/u/Notes2/a.rvf"), folder),
        QStringLiteral("file:///home/u/Notes2/a.rvf"));
    // The backslashes of a drive path become slashes in the relative part, so sub\a.rvf turns into
    // sub/a.rvf.
    EXPECT_EQ(NoteLinkTarget(QStringLiteral("C:\\Notes\\sub\\a.rvf"), QStringLiteral("C:\\Notes")),
        QStringLiteral("file://sub/a.rvf"));
}

class LinkTargetToPathTest : public ::testing::TestWithParam<std::pair<const char16_t *, const char16_t *>>
{
};

TEST_P(LinkTargetToPathTest, convertsFileTargets)
{
    EXPECT_EQ(LinkTargetToPath(s(GetParam().first)), s(GetParam().second))
        << s(GetParam().first).toStdString();
}

// Each pair is a target and the path it must turn into. A target that is not converted comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, LinkTargetToPathTest,
    ::testing::Values(std::pair { u"file://sub/note.rvf", u"sub/note.rvf" },
        std::pair { u"FILE:///home/u/a.txt", u"/home/u/a.txt" },
        std::pair { u"file:///home/u/a%20b.txt", u"/home/u/a b.txt" },
        // Escapes that form UTF-8 are read as UTF-8, others as single bytes.
        std::pair { u"file:///home/u/%C3%A4.txt", u"/home/u/\u00e4.txt" },
        std::pair { u"file:///home/u/%E4.txt", u"/home/u/\u00e4.txt" },
        std::pair { u"file:///h/\u00e4%20x", u"/h/\u00e4 x" }, std::pair { u"file:///a%2", u"/a%2" },
        std::pair { u"file:///a%zz", u"/a%zz" },
        // Fragments go unless they hold a path character or "!", or the
        // target looks like a query; queries always go.
        std::pair { u"file:///a/b.html#top", u"/a/b.html" }, std::pair { u"file:///a/b#x/y", u"/a/b#x/y" },
        std::pair { u"file:///a/b#c!d", u"/a/b#c!d" }, std::pair { u"file:///a/b.txt?q#top", u"/a/b.txt" },
        std::pair { u"file:///a/b;x#top", u"/a/b;x#top" }, std::pair { u"file:///a/b.txt?x=1", u"/a/b.txt" },
        // Doubled separators and backslashes.
        std::pair { u"file://///a//b\\c", u"/a/b/c" }, std::pair { u"C:\\x\\y.txt", u"C:/x/y.txt" },
        // Anything else is not converted.
        std::pair { u"https://x.org/a#b", u"https://x.org/a#b" },
        std::pair { u"notes/a.rvf", u"notes/a.rvf" }, std::pair { u"/abs/a%20b", u"/abs/a%20b" }));

// --- opening a target ----------------------------------------------------------------

class PlanOpenLinkTargetTest : public ::testing::Test
{
protected:
    // The existence check is a lookup in m_existing, so each test decides which paths exist
    // without touching the disk.
    LinkOpenPlan plan(const QString &target)
    {
        return PlanOpenLinkTarget(
            target, m_notes, [this](const QString &path) { return m_existing.contains(path); });
    }

    const QString m_notes = QStringLiteral("/home/u/Notes");
    // Includes the folder sub, so the tests can show that a folder target opens like a file.
    QSet<QString> m_existing { QStringLiteral("/home/u/Notes/sub/n.rvf"),
        QStringLiteral("/home/u/Notes/doc.txt"), QStringLiteral("/home/u/Notes/sub"),
        QStringLiteral("/srv/n.tbl"), QStringLiteral("/etc/hosts"), QStringLiteral("/home/u/a b.pdf") };
};

TEST_F(PlanOpenLinkTargetTest, noteLinksOpenNotesOfTheNotesFolder)
{
    // A relative note target resolves against the notes folder.
    LinkOpenPlan p = plan(QStringLiteral("file://sub/n.rvf"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::OpenNote);
    EXPECT_EQ(p.path, QStringLiteral("/home/u/Notes/sub/n.rvf"));
    // The extension in any case; an absolute note path stays as it is.
    EXPECT_EQ(plan(QStringLiteral("file:///srv/n.TBL")).action, LinkOpenPlan::Action::NoteMissing);
    p = plan(QStringLiteral("file:///srv/n.tbl"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::OpenNote);
    EXPECT_EQ(p.path, QStringLiteral("/srv/n.tbl"));
    p = plan(QStringLiteral("file://sub/gone.dgr"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::NoteMissing);
    EXPECT_EQ(p.path, QStringLiteral("/home/u/Notes/sub/gone.dgr"));
    // rvfenc is a note extension too, and no file of that name is listed.
    EXPECT_EQ(plan(QStringLiteral("file://sub/n.rvfenc")).action, LinkOpenPlan::Action::NoteMissing);
}

TEST_F(PlanOpenLinkTargetTest, addressesGoToTheDesktop)
{
    for (const char *target : { "https://example.org", "www.example.org", "mailto:a@b.c", "news:x",
             // Only the exact note extensions make a note link.
             "https://example.org/page.t", "https://example.org/x.rv" }) {
        // The address is passed on exactly as written, with no scheme added.
        const LinkOpenPlan p = plan(QString::fromLatin1(target));
        EXPECT_EQ(p.action, LinkOpenPlan::Action::OpenAddress) << target;
        EXPECT_EQ(p.address, QString::fromLatin1(target));
    }
    // An empty target plans nothing.
    EXPECT_EQ(plan(QString()).action, LinkOpenPlan::Action::Nothing);
}

TEST_F(PlanOpenLinkTargetTest, localFilesTryTheRootThenTheNotesFolder)
{
    LinkOpenPlan p = plan(QStringLiteral("file://doc.txt"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::OpenFile);
    EXPECT_EQ(p.path, QStringLiteral("/home/u/Notes/doc.txt"));
    p = plan(QStringLiteral("file://etc/hosts"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::OpenFile);
    EXPECT_EQ(p.path, QStringLiteral("/etc/hosts"));
    // Escapes are decoded and the fragment dropped before the existence check, so the PDF with a
    // space in its name is found.
    p = plan(QStringLiteral("file:///home/u/a%20b.pdf#page"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::OpenFile);
    EXPECT_EQ(p.path, QStringLiteral("/home/u/a b.pdf"));
    // A plain POSIX path is a file, not an address; so is a folder.
    EXPECT_EQ(plan(QStringLiteral("/etc/hosts")).action, LinkOpenPlan::Action::OpenFile);
    EXPECT_EQ(plan(QStringLiteral("file://sub")).action, LinkOpenPlan::Action::OpenFile);
    // When neither place has the file, the plan names the path under the notes folder.
    p = plan(QStringLiteral("file://missing.txt"));
    EXPECT_EQ(p.action, LinkOpenPlan::Action::FileMissing);
    EXPECT_EQ(p.path, QStringLiteral("/home/u/Notes/missing.txt"));
    // A Windows drive path is never an address.
    EXPECT_EQ(plan(QStringLiteral("C:\\x.txt")).action, LinkOpenPlan::Action::FileMissing);
}

TEST(AddressUrl, completesShortFormsAndRefusesNonUrls)
{
    EXPECT_EQ(AddressUrl(QStringLiteral("www.x.org")), QUrl(QStringLiteral("http://www.x.org")));
    EXPECT_EQ(AddressUrl(QStringLiteral("FTP.x.org")), QUrl(QStringLiteral("ftp://FTP.x.org")));
    EXPECT_EQ(AddressUrl(QStringLiteral("a@b.de")), QUrl(QStringLiteral("mailto:a@b.de")));
    EXPECT_EQ(AddressUrl(QStringLiteral("https://x.org/a?b=c")), QUrl(QStringLiteral("https://x.org/a?b=c")));
    // Text with a space, c:stuff and empty text all give no URL.
    EXPECT_FALSE(AddressUrl(QStringLiteral("just words")));
    EXPECT_FALSE(AddressUrl(QStringLiteral("c:stuff")));
    EXPECT_FALSE(AddressUrl(QString()));

    EXPECT_TRUE(IsPlainWebScheme(QUrl(QStringLiteral("HTTPS://x.org"))));
    EXPECT_TRUE(IsPlainWebScheme(QUrl(QStringLiteral("mailto:a@b.de"))));
    // AddressUrl still builds a URL for other schemes. IsPlainWebScheme is the separate check that
    // passes the web schemes and mailto, and it rejects telnet.
    const std::optional<QUrl> script = AddressUrl(QStringLiteral("javascript:alert(1)"));
    ASSERT_TRUE(script);
    EXPECT_FALSE(IsPlainWebScheme(*script));
    EXPECT_FALSE(IsPlainWebScheme(QUrl(QStringLiteral("telnet:host"))));
}

// --- links in a document ---------------------------------------------------------------

TEST(LinkStyle, linkAndUnlinkKeepTheRestOfTheFormat)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // The text starts bold and with an anchor name, so the test can show that linking and
    // unlinking change only the link properties.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setAnchor(true);
    bold.setAnchorNames({ QStringLiteral("mark") });
    cursor.insertText(QStringLiteral("abc"), bold);

    // SetLink adds the target, an underline and pure blue text, and keeps the weight and anchor
    // names already there.
    SetLink(doc, 0, 3, QStringLiteral("https://x.org"));
    QTextCharFormat f = formatAt(doc, 1);
    EXPECT_TRUE(IsLinkFormat(f));
    EXPECT_EQ(f.anchorHref(), QStringLiteral("https://x.org"));
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.anchorNames(), QStringList { QStringLiteral("mark") });

    // ClearLink removes the underline and the foreground property entirely, rather than setting a
    // default colour.
    ClearLink(doc, 0, 3);
    f = formatAt(doc, 1);
    EXPECT_FALSE(IsLinkFormat(f));
    EXPECT_FALSE(f.fontUnderline());
    EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.anchorNames(), QStringList { QStringLiteral("mark") });
}

TEST(LinkRunAt, findsTheWholeRunFromInsideOrItsEnd)
{
    QTextDocument doc(QStringLiteral("go here now"));
    SetLink(doc, 3, 7, QStringLiteral("https://x.org"));
    // Positions 3 and 7 are the run's bounds and 5 lies inside. All three find the run from 3 to
    // 7, so a caret right after a link still finds it.
    for (int position : { 3, 5, 7 }) {
        const LinkRun run = LinkRunAt(doc, position);
        ASSERT_TRUE(run.isValid()) << position;
        EXPECT_EQ(run.from, 3);
        EXPECT_EQ(run.to, 7);
        EXPECT_EQ(run.target, QStringLiteral("https://x.org"));
    }
    // Position 1 lies in go and 9 lies in now, both outside the linked word here.
    EXPECT_FALSE(LinkRunAt(doc, 1).isValid());
    EXPECT_FALSE(LinkRunAt(doc, 9).isValid());
}

TEST(DetectAddressBefore, linksTheWordBeforeTheCaret)
{
    QTextDocument doc(QStringLiteral("see www.example.org"));
    // The caret at 19 is just after the last character. The word before it, from 4 to 19, becomes
    // the link.
    ASSERT_TRUE(DetectAddressBefore(doc, 19));
    const LinkRun run = LinkRunAt(doc, 10);
    EXPECT_EQ(run.from, 4);
    EXPECT_EQ(run.to, 19);
    EXPECT_EQ(run.target, QStringLiteral("www.example.org"));
    // The property marks the link as found by detection rather than set by hand.
    EXPECT_TRUE(formatAt(doc, 5).boolProperty(kDetectedLinkProperty));
    // Already a link: nothing more.
    EXPECT_FALSE(DetectAddressBefore(doc, 19));

    QTextDocument mail(QStringLiteral("write\tme@example.org"));
    // A tab separates words just like a space, and the e-mail form gets mailto: in its target.
    ASSERT_TRUE(DetectAddressBefore(mail, 20));
    EXPECT_EQ(LinkRunAt(mail, 8).target, QStringLiteral("mailto:me@example.org"));

    QTextDocument plain(QStringLiteral("see example"));
    EXPECT_FALSE(DetectAddressBefore(plain, 11));
    // A word that is no address and a caret at 0 with no word before it both return false.
    EXPECT_FALSE(DetectAddressBefore(plain, 0));
}

TEST(HighlightAllAddresses, linksAddressesAndUndoesStaleDetectedLinks)
{
    QTextDocument doc(QStringLiteral("a www.x.org b c@d.de\nClick here"));
    // A link the user made on ordinary words stays.
    SetLink(doc, 21, 26, QStringLiteral("https://example.org"));
    // Returns true because the scan changed something. The repeat below returns false because
    // nothing is left to change.
    ASSERT_TRUE(HighlightAllAddresses(doc));
    EXPECT_EQ(LinkRunAt(doc, 4).target, QStringLiteral("www.x.org"));
    EXPECT_EQ(LinkRunAt(doc, 4).from, 2);
    EXPECT_EQ(LinkRunAt(doc, 4).to, 11);
    EXPECT_EQ(LinkRunAt(doc, 16).target, QStringLiteral("mailto:c@d.de"));
    EXPECT_EQ(LinkRunAt(doc, 22).target, QStringLiteral("https://example.org"));
    EXPECT_FALSE(LinkRunAt(doc, 12).isValid());
    // A second scan finds nothing to do.
    EXPECT_FALSE(HighlightAllAddresses(doc));

    // A detected link whose text stopped being an address loses the style.
    QTextCursor edit(&doc);
    edit.setPosition(5);
    edit.setPosition(6, QTextCursor::KeepAnchor);
    edit.removeSelectedText(); // "www.x.org" -> "wwwx.org"
    // The text is now wwwx.org, which is no longer an address, so the scan removes its detected
    // link. The hand-made link at 21 stays.
    ASSERT_TRUE(HighlightAllAddresses(doc));
    EXPECT_FALSE(LinkRunAt(doc, 4).isValid());
    EXPECT_EQ(LinkRunAt(doc, 22).target, QStringLiteral("https://example.org"));
}

TEST(HighlightAllAddresses, userLinksOnAddressesAreLeftAlone)
{
    QTextDocument doc(QStringLiteral("www.x.org"));
    // A link set by hand on text that is itself an address keeps its own target. The scan neither
    // replaces it nor reports a change.
    SetLink(doc, 0, 9, QStringLiteral("https://elsewhere.org"));
    EXPECT_FALSE(HighlightAllAddresses(doc));
    EXPECT_EQ(LinkRunAt(doc, 3).target, QStringLiteral("https://elsewhere.org"));
}

// Addresses in running text: the punctuation after them and the brackets or
// quotes around them are no part of the link or its target.
TEST(AddressSpanOf, leavesPunctuationAndBracketsOut)
{
    // A closing bracket stays when its opening bracket lies inside the address, as in Foo_(bar).
    // An unmatched closing bracket goes with the punctuation after it.
    struct Case
    {
        const char *word;
        const char *address; // nullptr: no address
    } const cases[] = {
        {"www.example.com.", "www.example.com"},
        {"www.example.com,", "www.example.com"},
        {"<www.example.com>", "www.example.com"},
        {"<https://x.org/a?b=1>.", "https://x.org/a?b=1"},
        {"(see", nullptr},
        {"(www.example.com).", "www.example.com"},
        {"\"me@example.org\";", "me@example.org"},
        {"https://en.example.org/wiki/Foo_(bar)", "https://en.example.org/wiki/Foo_(bar)"},
        {"https://en.example.org/wiki/Foo_(bar)).", "https://en.example.org/wiki/Foo_(bar)"},
        {"www.example.com", "www.example.com"},
        {"...", nullptr},
        {"<>", nullptr},
    };
    for (const Case &c : cases) {
        const QString word = QString::fromUtf8(c.word);
        // The span is an offset and a length into the word, so the check cuts the expected address
        // out of the original text.
        const AddressSpan span = AddressSpanOf(word);
        if (!c.address) {
            EXPECT_FALSE(span.isValid()) << c.word;
            continue;
        }
        ASSERT_TRUE(span.isValid()) << c.word;
        EXPECT_EQ(word.mid(span.offset, span.length), QString::fromUtf8(c.address)) << c.word;
    }
}

TEST(DetectAddressBefore, linksTheAddressWithoutTheSentencePunctuation)
{
    QTextDocument doc(QStringLiteral("go to <www.example.com>."));
    ASSERT_TRUE(DetectAddressBefore(doc, 24));
    const LinkRun run = LinkRunAt(doc, 10);
    // go to < takes 7 characters, so the address runs from 7 to 22. The > at 22 and the dot at 23
    // stay plain.
    EXPECT_EQ(run.from, 7);
    EXPECT_EQ(run.to, 22);
    EXPECT_EQ(run.target, QStringLiteral("www.example.com"));
    EXPECT_FALSE(LinkRunAt(doc, 6).isValid());
    EXPECT_FALSE(IsLinkFormat(formatAt(doc, 23)));
}

TEST(HighlightAllAddresses, takesTrailingPunctuationOutOfEarlierLinks)
{
    // A link detected before the rule knew about punctuation covers the dot.
    QTextDocument doc(QStringLiteral("Visit www.x.org. Then"));
    // The last argument marks the link as detected. It covers 6 to 16, with the dot at 15 included
    // in both the run and the target.
    SetLink(doc, 6, 16, QStringLiteral("www.x.org."), true);
    // The scan shrinks the run to 6 to 15 and drops the dot from the target. The repeat scan then
    // finds nothing left to change.
    ASSERT_TRUE(HighlightAllAddresses(doc));
    const LinkRun run = LinkRunAt(doc, 8);
    EXPECT_EQ(run.from, 6);
    EXPECT_EQ(run.to, 15);
    EXPECT_EQ(run.target, QStringLiteral("www.x.org"));
    EXPECT_FALSE(IsLinkFormat(formatAt(doc, 16)));
    EXPECT_FALSE(HighlightAllAddresses(doc));
}

} // namespace
