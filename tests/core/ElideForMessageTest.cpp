/*
 * Checks ElideForMessage, which shortens a value for display in a message. A value up to
 * kMessageValueLimit is returned unchanged. A longer one keeps its start and end with a note of
 * how many characters were left out between them, and a cut never falls between the two halves of
 * a surrogate pair.
 */
#include "core/MessageBox.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

TEST(ElideForMessage, shortValuesStayAndLongOnesKeepTheirEnds)
{
    // A value of exactly the limit is not shortened; only longer ones are.
    const QString atLimit(kMessageValueLimit, QLatin1Char('a'));
    EXPECT_EQ(ElideForMessage(QString()), QString());
    EXPECT_EQ(ElideForMessage(QStringLiteral("german.lng")), QStringLiteral("german.lng"));
    EXPECT_EQ(ElideForMessage(atLimit), atLimit);

    // A 5 MB "Language=" value.
    const QString huge
        = QStringLiteral("start") + QString(5 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("end.lng");
    const QString quoted = ElideForMessage(huge);
    // The extra 60 characters leave room for the marker and the count placed between the kept
    // ends.
    EXPECT_LE(quoted.size(), kMessageValueLimit + 60);
    EXPECT_TRUE(quoted.startsWith(QStringLiteral("startxxx")));
    EXPECT_TRUE(quoted.endsWith(QStringLiteral("xxxend.lng")));
    // The note gives the count left out, the full length minus the limit.
    EXPECT_TRUE(quoted.contains(QString::number(huge.size() - kMessageValueLimit)));

    // With a limit of 6, "abcdefghij" keeps 4 leading and 2 trailing characters, and 10 - 6 = 4
    // are reported as left out.
    EXPECT_EQ(ElideForMessage(QStringLiteral("abcdefghij"), 6),
        QStringLiteral("abcd \u2026(4 characters left out)\u2026 ij"));
}

TEST(ElideForMessage, neverSplitsASurrogatePair)
{
    // Each of the 400 copies is two UTF-16 units, 800 units in all, enough to force shortening.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two UTF-16 units
    QString value;
    for (int i = 0; i < 400; ++i)
        value += clef;
    const QString quoted = ElideForMessage(value);
    ASSERT_LT(quoted.size(), value.size());
    // Every high surrogate must be followed by a low one, and every low surrogate preceded by a
    // high one, so no cut split a pair.
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted.at(i).isHighSurrogate()) {
            EXPECT_TRUE(i + 1 < quoted.size() && quoted.at(i + 1).isLowSurrogate()) << i;
        }
        if (quoted.at(i).isLowSurrogate()) {
            EXPECT_TRUE(i > 0 && quoted.at(i - 1).isHighSurrogate()) << i;
        }
    }
}

} // namespace
