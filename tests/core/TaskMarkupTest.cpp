/*
 * Tests the task mark-up helpers. ParseTaskMarkup splits text into MarkupRun pieces with format
 * flags and link targets, TaskMarkupToHtml turns it into escaped HTML, the option caption
 * functions judge and filter caption mark-up, and the Dpi helpers scale pixel sizes. The parse
 * cases compare against a compact text form of the runs built by describe.
 */
#include "core/TaskMarkup.h"

#include "core/Dpi.h"

#include <gtest/gtest.h>

using ov::MarkupRun;

namespace {

// A compact picture of the runs: text with its format flags, e.g. "[b]x" or
// "[link:http://a]a".
QStringList describe(const QList<MarkupRun> &runs)
{
    QStringList out;
    for (const MarkupRun &r : runs) {
        QString flags;
        if (r.bold)
            flags += u'b';
        if (r.italic)
            flags += u'i';
        if (r.underline)
            flags += u'u';
        if (r.highlight)
            flags += u'h';
        if (!r.href.isEmpty())
            flags += QStringLiteral("link:") + r.href;
        // Flags are added in the order b, i, u, h and then the link, so '[blink:mailto:...]' means
        // bold with a link, and a run with no flags is just its text.
        out << (flags.isEmpty() ? r.text : QStringLiteral("[%1]%2").arg(flags, r.text));
    }
    return out;
}

struct MarkupCase
{
    const char *name;
    QString input;
    QStringList runs;
};

class TaskMarkupParse : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(TaskMarkupParse, givesTheFormattedRuns)
{
    EXPECT_EQ(describe(ov::ParseTaskMarkup(GetParam().input)), GetParam().runs);
}

// Tracing tagsToggle: a is bold, the second <b> turns bold off for b, <i> makes c italic, </b>
// toggles bold back on for d, and the final </i> ends italic with no text left. In breaks, <p>
// gives two newlines, <br> one, and CR LF or a lone CR one each. A www address gets an http
// scheme, a trailing '.' or ')' stays outside the link, and javascript or file schemes stay text.
INSTANTIATE_TEST_SUITE_P(Cases, TaskMarkupParse,
    ::testing::Values(MarkupCase { "boldThenPlain", "<b>Bold</b> rest", { "[b]Bold", " rest" } },
        // Tags toggle: a second opening tag switches the format off again.
        MarkupCase { "tagsToggle", "<b>a<b>b<i>c</b>d</i>", { "[b]a", "b", "[i]c", "[bi]d" } },
        MarkupCase { "headingIsHighlightAndBold", "<h1>Title</h1>text", { "[bh]Title", "text" } },
        MarkupCase { "underlineAndHighlight", "<u>u</u><highlight>h</highlight>", { "[u]u", "[h]h" } },
        MarkupCase { "breaks", "a<p>b<br>c\r\nd\re", { "a\n\nb\nc\nd\ne" } },
        // Only the lower-case tags as written are mark-up; the rest is text.
        MarkupCase { "otherTagsAreText", "<B>x</B> <script>a & b</script> <b",
            { "<B>x</B> <script>a & b</script> <b" } },
        MarkupCase { "fileNameStaysLiteral", "Delete \"a<b.rvf\"?", { "Delete \"a<b.rvf\"?" } },
        MarkupCase { "webAddress", "See https://ex.org/a?b=1&c=2.",
            { "See ", "[link:https://ex.org/a?b=1&c=2]https://ex.org/a?b=1&c=2", "." } },
        MarkupCase { "wwwGetsAScheme", "(www.ex.org)", { "(", "[link:http://www.ex.org]www.ex.org", ")" } },
        MarkupCase {
            "mailInsideBold", "<b>mailto:me@ex.org</b>", { "[blink:mailto:me@ex.org]mailto:me@ex.org" } },
        MarkupCase { "otherSchemesAreNotLinks", "javascript:alert(1) file:///etc/passwd http:// x",
            { "javascript:alert(1) file:///etc/passwd http:// x" } },
        MarkupCase { "emptyText", "", {} }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaskMarkupHtml, escapesCallerTextAndKeepsTheMarkup)
{
    // The input mixes real mark-up with a script tag, an ampersand and quotes; only the <b> and
    // <br> tags may come through as tags.
    const QString html = ov::TaskMarkupToHtml(QStringLiteral("<b>x</b> a<script>.rvf & \"q\"<br>y"));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold\">x</span>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(" a&lt;script&gt;.rvf &amp; &quot;q&quot;<br>y")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
}

TEST(TaskMarkupHtml, linkTargetIsEscaped)
{
    const QString html = ov::TaskMarkupToHtml(QStringLiteral("http://x.org/?a=1&b='2'"));
    // The ampersand must be escaped; the inner apostrophe may be an entity or left as is, and the
    // closing apostrophe is not part of the link.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"http://x.org/?a=1&amp;b=&#39;2\">"))
        || html.contains(QStringLiteral("<a href=\"http://x.org/?a=1&amp;b='2\">")))
        << html.toStdString();
}

TEST(OptionCaption, isFormattedOnlyWithBalancedBoldOrFontTags)
{
    const std::pair<const char *, bool> cases[] = {
        { "<b>Note</b>", true },
        { "<FONT color=red>x</FONT>", true },
        { "<br>", true }, // "<b" is all the rule asks for
        { "<i>x</i>", false },
        { "<b>x<", false },
        { "a < b", false },
        { "plain", false },
    };
    for (const auto &[caption, formatted] : cases)
        EXPECT_EQ(ov::IsFormattedOptionCaption(QString::fromUtf8(caption)), formatted) << caption;
}

TEST(OptionCaption, passesOnlyKnownTagsAndCheckedFontValues)
{
    // Tags other than b, i and font are escaped, as are b tags with attributes and stray closing
    // tags. Font keeps only color, size and face, rewritten in double quotes, and drops a color
    // carrying extra CSS; tags left open are closed in reverse order and <B> is lowered.
    const std::pair<const char *, const char *> cases[] = {
        { "<b>a<script>x</script></b>", "<b>a&lt;script&gt;x&lt;/script&gt;</b>" },
        { "<font color=\"red\" onclick=\"x()\">r</font>", "<font color=\"red\">r</font>" },
        { "<font color='#A0b0C0' size=+2 face=\"DejaVu Sans\">f</font>",
            "<font color=\"#A0b0C0\" size=\"+2\" face=\"DejaVu Sans\">f</font>" },
        { "<font color=\"red;background:url(x)\">f</font>", "<font>f</font>" },
        { "<font <b>>x</font>", "&lt;font <b>&gt;x&lt;/font&gt;</b>" },
        { "<b>open & <i>unclosed", "<b>open &amp; <i>unclosed</i></b>" },
        { "</b>stray<B>up</B>", "&lt;/b&gt;stray<b>up</b>" },
        { "<b title=x>t</b>", "&lt;b title=x&gt;t&lt;/b&gt;" },
    };
    for (const auto &[caption, html] : cases)
        EXPECT_EQ(ov::OptionCaptionToHtml(QString::fromUtf8(caption)), QString::fromUtf8(html)) << caption;
}

TEST(Dpi, scalesPixelsAndStepsIconSets)
{
    // ScaleForDpi multiplies by dpi/96 and rounds: 30 at 144 is 45, 75 at 120 is 93.75, giving 94,
    // and a dpi of 0 leaves the value unchanged.
    EXPECT_EQ(ov::ScaleForDpi(30, 96), 30);
    EXPECT_EQ(ov::ScaleForDpi(30, 144), 45);
    EXPECT_EQ(ov::ScaleForDpi(75, 120), 94);
    EXPECT_EQ(ov::ScaleForDpi(13, 0), 13);
    const int table[][4] = { // base, 96, 144, 192 DPI
        { 16, 16, 24, 32 }, { 24, 24, 32, 48 }, { 32, 32, 48, 64 }
    };
    // IconSizeForDpi keeps the base size below 144 dpi, steps to the next larger set at 144 and to
    // double the base at 192 in these rows.
    for (const auto &row : table) {
        EXPECT_EQ(ov::IconSizeForDpi(row[0], 96), row[1]);
        EXPECT_EQ(ov::IconSizeForDpi(row[0], 143), row[1]);
        EXPECT_EQ(ov::IconSizeForDpi(row[0], 144), row[2]);
        EXPECT_EQ(ov::IconSizeForDpi(row[0], 192), row[3]);
    }
}

} // namespace
