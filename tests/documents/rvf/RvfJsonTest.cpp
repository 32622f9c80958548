// The structure reader's own JSON tree against QJsonDocument::fromJson: a
// file must read the same with either, sound or damaged.

#include "documents/rvf/RvfJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Accepted by both or refused by both; when accepted, the same values.
void ExpectSameAsQt(const QByteArray &json)
{
    // Traces the first 200 bytes percent-encoded so control and non-ASCII bytes print readably,
    // while the listed JSON punctuation is left as it is.
    SCOPED_TRACE(json.left(200).toPercentEncoding(" []{}:,\"").toStdString());
    QJsonParseError error;
    const QJsonDocument qt = QJsonDocument::fromJson(json, &error);
    RvfJson tree;
    const bool ok = tree.parse(json);
    // Only the verdict is compared here; values are compared only when both sides accept.
    ASSERT_EQ(ok, error.error == QJsonParseError::NoError);
    if (!ok) {
        // A refused input must leave no root behind.
        EXPECT_EQ(tree.root(), RvfJson::kNone);
        return;
    }
    // Only an object or an array can reach this point, since Qt refuses bare scalars such as the
    // "1" and "\"a\"" cases.
    const QJsonValue mine = tree.toJsonValue(tree.root());
    if (qt.isObject())
        EXPECT_EQ(mine, QJsonValue(qt.object()));
    else
        EXPECT_EQ(mine, QJsonValue(qt.array()));
}

TEST(RvfJson, ReadsAndRefusesWhatQtDoes)
{
    // The sound and refused headings are only for reading; each case is checked against Qt's
    // verdict, not against its group.
    const char *const cases[] = {
        // sound
        "{}",
        "[]",
        " [1] \n",
        "\xEF\xBB\xBF[1]",
        "{\"a\" :1 , \"b\":[ ] }",
        "[-0,1.5,-1.5e-3,1E+2,.5,1.]",
        "[99999999999999999999,123456789012345678]",
        "[true,false,null]",
        "[\"\\u00e9\\/\\\"\\\\\\b\\f\\n\\r\\t\"]",
        "[\"\\ud83d\\ude00\",\"\\ud800\"]",
        "[\"\\x\"]",
        "[\"a\tb\x01\x7f\"]",
        "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]",
        "[\"\xEF\xBF\xBF\"]",
        "{\"a\":1,\"a\":2}",
        "{\"b\\u0061\":[[[]]]}",
        "[[1,[2,[3]]],{\"x\":{\"y\":\"z\"}}]",
        // refused
        "",
        " ",
        "1",
        "\"a\"",
        "[1,]",
        "[1,,2]",
        "[01]",
        "[-]",
        "[1e]",
        "[+1]",
        "[1] x",
        "[tru]",
        "[nul]",
        "[1 2]",
        "{,}",
        "{\"a\"}",
        "{\"a\":1,}",
        "[\f1]",
        "[1e400]",
        "[\"\xC0\x80\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF5\x80\x80\x80\"]",
        "[\"\xC3\"]",
        "[\"\\u12\"]",
        "[\"\\uZZZZ\"]",
        "[\"abc",
        "[\"abc\"",
        "[1",
        "{\"a\":",
        "{\"a\":1",
        "[\"\\",
        "[null",
        "[true",
        "[false",
        "]",
        "{]",
        "[}",
        "[:]",
        "{\"a\" 1}",
    };
    for (const char *c : cases)
        ExpectSameAsQt(QByteArray(c));
}

TEST(RvfJson, NestingLimitIsQtsOne)
{
    // The two depths sit on either side of Qt's nesting limit, and each must get the same verdict
    // from both readers.
    for (const int depth : { 1024, 1025 }) {
        ExpectSameAsQt(QByteArray(depth, '[') + QByteArray(depth, ']'));
        // depth - 1 repeated prefixes plus the inner "{}" make depth nested objects; for 1024 that
        // is 1023 prefixes, one empty object and 1023 closing braces.
        ExpectSameAsQt(QByteArray("{\"a\":").repeated(depth - 1) + "{}" + QByteArray(depth - 1, '}'));
    }
}

// Random damage to a structure as notes hold it: cuts, changed and
// doubled bytes.
TEST(RvfJson, DamagedStructuresReadAsWithQt)
{
    const QByteArray sound
        = R"({"body":[["p",0,1,-1,2,5,3,"x\u00e9y"],["table",4,1,2,[0,0,1,1,5,[["p",0,1,-1]]]]],)"
          R"("formats":[[1,[1,"i",3]],[2,[5,"d",1.5]]],"images":[["a","0f"]],"title":"T\"t"})";
    ExpectSameAsQt(sound);
    // A fixed seed makes every damaged input repeat from run to run, so a failure can be
    // reproduced.
    QRandomGenerator random(16);
    const char bytes[] = "[]{}:,\"\\-0.e9 tu\xC3\xA9";
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = sound;
        const int changes = 1 + int(random.bounded(3));
        // Stops once truncation has emptied the array, so the next position is never drawn from an
        // empty range.
        for (int i = 0; i < changes && !damaged.isEmpty(); ++i) {
            const qsizetype at = random.bounded(damaged.size());
            switch (random.bounded(3)) {
            case 0:
                damaged.truncate(at);
                break;
            case 1:
                // sizeof bytes - 1 leaves out the terminating NUL of the literal, so only the
                // listed bytes are written.
                damaged[at] = bytes[random.bounded(int(sizeof bytes - 1))];
                break;
            default:
                // Doubles 1 to 4 bytes in place; mid clips at the end, so near the end fewer bytes
                // are doubled.
                damaged.insert(at, damaged.mid(at, 1 + random.bounded(4)));
                break;
            }
        }
        ExpectSameAsQt(damaged);
        // Ends at the first mismatch so the log holds one damaged input, not thousands.
        if (HasFailure())
            return;
    }
}

TEST(RvfJson, ReadsNodesWithoutQtValues)
{
    RvfJson tree;
    ASSERT_TRUE(tree.parse(R"({"body":[["p",7,"r\u00e9"]],"k":1,"body":[["p",8]]})"));
    const RvfJson::Node body = tree.member(tree.root(), QLatin1StringView("body"));
    ASSERT_TRUE(tree.isArray(body));
    const RvfJson::Node item = tree.at(body, 0);
    // The element's size of 2 can only come from the second "body", the one that holds ["p",8].
    EXPECT_EQ(tree.size(item), 2); // the last of equal keys
    EXPECT_TRUE(tree.stringIs(tree.at(item, 0), QLatin1StringView("p")));
    EXPECT_EQ(tree.toDouble(tree.at(item, 1)), 8);
    EXPECT_EQ(tree.at(item, 2), RvfJson::kNone);
    // A missing node reads as the given default instead of failing.
    EXPECT_EQ(tree.toDouble(tree.at(item, 2), -1), -1);
    EXPECT_EQ(tree.at(tree.root(), 0), RvfJson::kNone); // an object has no elements
    EXPECT_EQ(tree.member(tree.root(), QLatin1StringView("none")), RvfJson::kNone);
    // The result holds every member of the object except the named key, as the expected {"k":1}
    // shows.
    EXPECT_EQ(tree.toJsonObject(tree.root(), QLatin1StringView("body")), (QJsonObject { { "k", 1 } }));

    // Parsing again on the same tree replaces what it held before.
    ASSERT_TRUE(tree.parse(R"([["p",1,"r\u00e9\n"]])"));
    EXPECT_EQ(tree.toString(tree.at(tree.at(tree.root(), 0), 2)), QStringLiteral("r\u00e9\n"));
    EXPECT_FALSE(tree.parse("[1"));
    // A failed parse also clears the earlier tree: the root then reads as Undefined.
    EXPECT_EQ(tree.type(tree.root()), RvfJson::Undefined);
}

} // namespace
