#include "documents/rtf/RtfCodePage.h"

#include "core/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace ov::rtf {

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000; // Mac Roman
    case 78:
        return 10001; // Mac Japanese
    case 128:
        return 932; // Shift JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        // 0 ANSI, 1 default, 2 symbol (whose glyphs sit at their 1252 bytes)
        // and anything unknown follow the document's code page.
        return 0;
    }
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

QStringDecoder *CodePageDecoder::decoderFor(int codePage)
{
    if (codePage == 1252 || codePage <= 0)
        return nullptr;
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->second.get();
    // Names the converters know; ICU knows most code pages as "cpN", the
    // Windows ones also as "windows-N".
    QList<QByteArray> names;
    switch (codePage) {
    case 932:
        names << "windows-31j";
        break;
    case 10000:
        names << "macintosh";
        break;
    case 10007:
        names << "x-mac-cyrillic";
        break;
    case 65001:
        names << "UTF-8";
        break;
    default:
        break;
    }
    names << "windows-" + QByteArray::number(codePage) << "cp" + QByteArray::number(codePage);
    std::unique_ptr<QStringDecoder> decoder;
    for (const QByteArray &name : std::as_const(names)) {
        auto d = std::make_unique<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
        if (d->isValid()) {
            decoder = std::move(d);
            break;
        }
    }
    QStringDecoder *raw = decoder.get();
    m_decoders.emplace(codePage, std::move(decoder));
    return raw;
}

bool CodePageDecoder::supports(int codePage)
{
    return codePage == 1252 || decoderFor(codePage) != nullptr;
}

QString CodePageDecoder::decode(int codePage, QByteArrayView bytes)
{
    QStringDecoder *decoder = decoderFor(codePage);
    if (!decoder)
        return DecodeWindows1252(bytes);
    decoder->resetState();
    return decoder->decode(bytes);
}

} // namespace ov::rtf
