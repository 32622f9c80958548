/*
 * Runs CheckPlainName over a table of texts, each case named by its first field so gtest reports
 * which text failed. Empty and all-blank text give Empty, ordinary words with non-ASCII letters
 * are Valid, and each listed punctuation mark, the dot and a line break make a name Invalid.
 */
#include "notes/PlainName.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

struct NameCase
{
    // Becomes the test's suffix through the lambda at the end, so it must be unique and a name
    // gtest accepts.
    const char *name;
    QString text;
    PlainNameCheck expected;
};

class PlainNameCases : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(PlainNameCases, Check)
{
    EXPECT_EQ(CheckPlainName(GetParam().text), GetParam().expected);
}

// Shortens the many Invalid rows of the table.
NameCase invalid(const char *name, const QString &text)
{
    return { name, text, PlainNameCheck::Invalid };
}

INSTANTIATE_TEST_SUITE_P(PlainName, PlainNameCases,
    ::testing::Values(NameCase { "Plain", QStringLiteral("Work week"), PlainNameCheck::Valid },
        NameCase { "Unicode", QStringLiteral("Übersicht €"), PlainNameCheck::Valid },
        NameCase { "Empty", QString(), PlainNameCheck::Empty },
        NameCase { "Blank", QStringLiteral("   "), PlainNameCheck::Empty },
        invalid("Dot", QStringLiteral("v1.2")), invalid("Ampersand", QStringLiteral("R&D")),
        invalid("Slash", QStringLiteral("a/b")), invalid("Backslash", QStringLiteral("a\\b")),
        invalid("Semicolon", QStringLiteral("a;b")), invalid("Comma", QStringLiteral("a,b")),
        invalid("Colon", QStringLiteral("a:b")), invalid("Equals", QStringLiteral("a=b")),
        invalid("Plus", QStringLiteral("a+b")), invalid("Less", QStringLiteral("a<b")),
        invalid("Greater", QStringLiteral("a>b")), invalid("Bar", QStringLiteral("a|b")),
        invalid("Quote", QStringLiteral("a\"b")), invalid("Percent", QStringLiteral("100%")),
        invalid("Braces", QStringLiteral("{a}")), invalid("Hash", QStringLiteral("#1")),
        invalid("LineBreak", QStringLiteral("a\nb"))),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

} // namespace
