// TAnsiIniFile reading arbitrary bytes: it must never crash, and a value
// written into whatever it read must read back, before and after the text
// is written out and read again.

#include "FuzzCheck.h"
#include "core/TAnsiIniFile.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ov::TAnsiIniFile ini;
    ini.SetSuppressMissingNameMessage(true);
    ini.LoadFromBytes(bytes);

    // Names taken from the input exercise the matching rules.
    const qsizetype cut = bytes.indexOf('\n');
    const QString section = QString::fromUtf8(bytes.left(cut < 0 ? 16 : qMin<qsizetype>(cut, 16)));
    const QString key = QString::fromUtf8(bytes.right(8));
    (void)ini.ReadString(section, key, QStringLiteral("d"));
    (void)ini.ReadInteger(section, key, 0);
    (void)ini.ReadBool(section, key, false);
    (void)ini.ValueExists(section, key);

    // Any text survives the escaping and the decoding rule, except U+FEFF:
    // its UTF-8 form is the byte-order mark, which reading removes wherever
    // it stands.
    const QString value
        = QStringLiteral("v\\10\r\n\\") + QString::fromUtf8(bytes.left(6)).remove(QChar(0xFEFF));
    ini.WriteString(QStringLiteral("Sec"), QStringLiteral("Key"), value);
    FUZZ_CHECK(ini.ReadString(QStringLiteral("sec"), QStringLiteral("KEY"), QStringLiteral("d")) == value);

    // Written out and read again, as the next start does. A first line that
    // still begins with a UTF-16 mark (the input began with two) loses it on
    // the next read, which may turn that line into a header: skip that case.
    const QByteArray text = ini.Text();
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")
        || text.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return 0;
    ov::TAnsiIniFile reread;
    reread.SetSuppressMissingNameMessage(true);
    reread.LoadFromBytes(text);
    FUZZ_CHECK(reread.ReadString(QStringLiteral("Sec"), QStringLiteral("Key"), QStringLiteral("d")) == value);
    return 0;
}
