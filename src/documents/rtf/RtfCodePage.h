#pragma once

// Code pages of RTF text: \ansicpg, \fcharset and \cpg name them; bytes
// written as text or \'hh are decoded with the code page in force.

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <unordered_map>

class QStringDecoder;

namespace ov::rtf {

// The Windows code page of a font's \fcharset; 0 when the charset means
// "the document's code page" (ANSI, default) or is unknown.
int CodePageOfCharset(int charset);

// Decodes bytes of one code page. Windows-1252 (and every code page this
// system's Qt cannot convert) goes through our own Windows-1252 codec; the
// rest through QStringDecoder. Converters are made once per code page.
class CodePageDecoder
{
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    QString decode(int codePage, QByteArrayView bytes);
    // True when the code page is decoded as itself, not as Windows-1252.
    bool supports(int codePage);

private:
    QStringDecoder *decoderFor(int codePage);
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

} // namespace ov::rtf
