// Any bytes as a ".rvf" note: loading and the plain-text extractor must
// survive; whatever was loaded must save, load again without damage and
// save to the same bytes (so the writer and the reader agree on every
// document the reader can produce).
//
// Input that begins with "{" is also wrapped as the document section of an
// otherwise sound file, so the fuzzer reaches the structure reader without
// having to keep section lengths and checksums right.

#include "FuzzCheck.h"
#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

using namespace ov;

namespace {

QString WithoutLoneSurrogates(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            s[i] = QChar::ReplacementCharacter;
    }
    return s;
}

void Check(QByteArrayView bytes)
{
    QTextDocument doc;
    const RvfLoadResult result = LoadRvf(bytes, doc);
    (void)ExtractRvfPlainText(bytes);
    if (!result.loaded()) {
        FUZZ_CHECK(doc.isEmpty());
        return;
    }
    FUZZ_CHECK(!result.reason.isEmpty() || result.status == RvfLoadResult::Ok);

    QByteArray saved;
    FUZZ_CHECK(SaveRvf(doc, saved));
    QTextDocument again;
    const RvfLoadResult second = LoadRvf(saved, again);
    FUZZ_CHECK(second.status == RvfLoadResult::Ok);
    const QString text = WithoutLoneSurrogates(doc.toPlainText());
    FUZZ_CHECK(again.toPlainText() == text);
    FUZZ_CHECK(ExtractRvfPlainText(saved) == text);
    FUZZ_CHECK(SaveRvf(again) == saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Check(bytes);
    if (bytes.startsWith('{')) {
        QByteArray file = RvfHeaderLine();
        AppendRvfSection(file, "text", "");
        AppendRvfSection(file, "document", bytes);
        AppendRvfEnd(file);
        Check(file);
    }
    return 0;
}
