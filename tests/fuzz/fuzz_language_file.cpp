// The language-file parser reading arbitrary bytes, as the chosen file and as
// the English completion. It must never crash, and every entry it keeps must
// obey the format: a four-digit number, a text without surrounding blanks, in
// the chosen file no ampersand that could act as an accelerator marker.

#include "FuzzCheck.h"
#include "utilities/translation/Translation.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

bool trimmed(const QString &text)
{
    return text.isEmpty() || (text.front().unicode() > 0x20 && text.back().unicode() > 0x20);
}

// Every run of ampersands has even length: each shows as literal "&".
bool ampersandsDoubled(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('&')) {
            ++run;
        } else {
            if (run % 2)
                return false;
            run = 0;
        }
    }
    return run % 2 == 0;
}

void checkBadLine(const ov::LanguageParseResult &r)
{
    if (r.outcome != ov::LanguageParseResult::Outcome::BadLine)
        return;
    FUZZ_CHECK(r.badLine.size() > 5);
    FUZZ_CHECK(r.badLine.front() != QLatin1Char(';') && r.badLine.front() != QLatin1Char('/'));
    FUZZ_CHECK(!r.badLine.contains(QLatin1Char('\r')) && !r.badLine.contains(QLatin1Char('\n')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    QList<ov::TransTextStruct> chosen;
    const ov::LanguageParseResult r = ov::ParseLanguageFile(bytes, ov::LanguageFileRole::Chosen, chosen);
    checkBadLine(r);
    FUZZ_CHECK(r.outcome != ov::LanguageParseResult::Outcome::EndOfTable || bytes.contains('['));
    QString used;
    for (const ov::TransTextStruct &e : std::as_const(chosen)) {
        FUZZ_CHECK(e.number >= 0 && e.number <= 9999);
        FUZZ_CHECK(trimmed(e.text));
        FUZZ_CHECK(ampersandsDoubled(e.text));
        // The accelerator added to a loaded text is its only marker.
        const QString caption = ov::AssignAccelerator(e.text, used);
        FUZZ_CHECK(caption.size() == e.text.size() || caption.size() == e.text.size() + 1);
    }

    // As the completion of an already loaded language: numbers stay unique
    // and the chosen entries stay first and untouched.
    QList<ov::TransTextStruct> completed = chosen;
    const ov::LanguageParseResult c
        = ov::ParseLanguageFile(bytes, ov::LanguageFileRole::EnglishCompletion, completed);
    checkBadLine(c);
    FUZZ_CHECK(c.outcome != ov::LanguageParseResult::Outcome::EndOfTable);
    FUZZ_CHECK(completed.mid(0, chosen.size()) == chosen);
    QSet<int> known;
    for (const ov::TransTextStruct &e : std::as_const(chosen))
        known.insert(e.number);
    for (qsizetype i = chosen.size(); i < completed.size(); ++i) {
        FUZZ_CHECK(!known.contains(completed[i].number));
        known.insert(completed[i].number);
        FUZZ_CHECK(trimmed(completed[i].text));
    }
    return 0;
}
