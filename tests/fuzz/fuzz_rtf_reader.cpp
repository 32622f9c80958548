// Any bytes as RTF: loading must survive and stay bounded; bytes that are
// no RTF leave the document empty; whatever was loaded saves to RTF that
// loads again without damage to the same text, and after that one trip
// saving and loading changes nothing (so the writer and the reader agree on
// every document the reader can produce).

#include "FuzzCheck.h"
#include "documents/rtf/Rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

using namespace ov;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    const RtfLoadResult result = LoadRtf(bytes, doc);
    FUZZ_CHECK(result.ok == LooksLikeRtf(bytes));
    if (!result.ok) {
        FUZZ_CHECK(doc.isEmpty());
        return 0;
    }
    FUZZ_CHECK(result.damaged == !result.damage.isEmpty());

    const QByteArray saved = SaveRtf(doc);
    for (const char c : saved)
        FUZZ_CHECK(c == '\n' || (c >= 0x20 && c < 0x7F));
    QTextDocument again;
    const RtfLoadResult second = LoadRtf(saved, again);
    FUZZ_CHECK(second.ok && !second.damaged);
    FUZZ_CHECK(again.toPlainText() == doc.toPlainText());

    const QByteArray savedAgain = SaveRtf(again);
    QTextDocument third;
    FUZZ_CHECK(LoadRtf(savedAgain, third).ok);
    FUZZ_CHECK(SaveRtf(third) == savedAgain);
    return 0;
}
