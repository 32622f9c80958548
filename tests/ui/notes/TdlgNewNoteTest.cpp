/*
 * Checks the new-note name dialog from end to end. An empty field keeps it open without any
 * message. Each invalid name keeps it open and sends one reason through the scripted prompter. A
 * valid name closes it as accepted, with the surrounding spaces trimmed.
 */
#include "ui/notes/TdlgNewNote.h"

#include "support/ScriptedPrompter.h"
#include "utilities/translation/Translation.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ov;
using namespace ov::test;

namespace {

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

    // Refused as the note name dialog refuses: the reason, naming the
    // characters (the plain name's own "." and "&" too).
    const QString refused = TdlgNewNote::RefusedNameMessage();
    // The literal puts spaces between the characters so they are easy to read. Each space is
    // skipped, so only the six listed characters must appear in the refusal text.
    for (const QChar c : QStringLiteral("; # % . & ?"))
        EXPECT_TRUE(c == u' ' || refused.contains(c)) << QString(c).toStdString();
    const struct
    {
        QString typed;
        QString message;
    } refusals[] = {
        { QStringLiteral("a.b"), refused },
        { QStringLiteral("R&D"), refused },
        { QStringLiteral("a#b"), refused },
        { QStringLiteral("   "), GetText(2851) },
    };
    for (const auto &r : refusals) {
        field->setText(r.typed);
        ok->click();
        EXPECT_TRUE(dialog.isVisible());
        // value() on the last index gives an empty string when nothing was prompted, so a missing
        // message fails the comparison instead of crashing.
        EXPECT_EQ(prompter.texts().value(prompter.texts().size() - 1), r.message) << r.typed.toStdString();
    }
    // Four refusals give four messages, so no case prompted twice.
    EXPECT_EQ(prompter.texts().size(), 4);
    EXPECT_FALSE(prompter.texts().contains(GetText(1005)));

    field->setText(QStringLiteral("  Weekly review "));
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The two leading spaces and the one trailing space are trimmed from the stored name.
    EXPECT_EQ(dialog.name(), QStringLiteral("Weekly review"));
}

} // namespace
