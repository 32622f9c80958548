#include "ui/notes/TdlgNewNote.h"

#include "support/ScriptedPrompter.h"
#include "utilities/translation/Translation.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::test;

namespace {

struct NameCase
{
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

NameCase invalid(const char *name, const QString &text)
{
    return { name, text, PlainNameCheck::Invalid };
}

INSTANTIATE_TEST_SUITE_P(TdlgNewNote, PlainNameCases,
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

TEST(TdlgNewNoteTest, okAcceptsOnlyAValidNameAndTellsWhyNot)
{
    ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
    ScriptedPrompter prompter;
    TdlgNewNote dialog(GetText(2330));
    EXPECT_EQ(dialog.windowTitle(), GetText(2330));
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("dfName"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("pbOK"));
    ASSERT_TRUE(field && ok);
    dialog.show();

    ok->click(); // empty: stays open without a word
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompter.texts().isEmpty());

    field->setText(QStringLiteral("a.b"));
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompter.texts(), QStringList { GetText(1005) });

    field->setText(QStringLiteral("  Weekly review "));
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), QStringLiteral("Weekly review"));
}

} // namespace
