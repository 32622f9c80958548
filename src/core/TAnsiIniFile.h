#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ov {

// An INI file held as a list of byte lines (the text is UTF-8). Section and
// key names are compared case-blind (ASCII letters). Keys are not trimmed:
// "tray =1" does not hold the key "tray". Values are escaped so that line
// breaks and backslashes survive ("\10", "\13", "\92").
//
// Destroying the object writes the file when its text differs from the text
// loaded or last written, so an unchanged file is never rewritten.
class TAnsiIniFile
{
public:
    // Loads the file when it exists; a missing file gives an empty object.
    explicit TAnsiIniFile(const QString &fileName = QString());
    ~TAnsiIniFile();
    TAnsiIniFile(const TAnsiIniFile &) = delete;
    TAnsiIniFile &operator=(const TAnsiIniFile &) = delete;

    // Replaces the content with the given file bytes, as if they had been
    // loaded from disk (the copy taken for change detection included).
    void LoadFromBytes(const QByteArray &bytes);

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The bytes after the first "=" exactly as stored, no unescaping; false
    // when the section or key is missing.
    bool ReadRaw(const QString &section, const QString &key, QByteArray &raw) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteInteger(const QString &section, const QString &key, int value);

    // Drops all lines.
    void Clear();
    // Tidies the lines (no empty lines, one empty line before every section
    // header but the first line) and writes them with CR LF, no byte-order
    // mark. False only when there is no file name; a failed write is not
    // reported (the caller's settings in memory stay as they are).
    bool UpdateFile();

    // The lines, every one followed by CR LF.
    QByteArray Text() const;
    // Whether destroying the object writes the file: the text differs from
    // the one loaded or last written, also once tidied (so rewriting the
    // same keys after Clear() does not touch the file).
    bool IsModified() const;
    const QList<QByteArray> &Lines() const { return m_lines; }

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    // Suppresses the "missing filename" message of UpdateFile.
    void SetSuppressMissingNameMessage(bool suppress) { m_suppressMissingName = suppress; }

    // The escaped form of a value as it stands after "=", and back.
    static QByteArray EscapeValue(const QString &value);
    static QByteArray UnescapeValue(QByteArray raw);

private:
    static QList<QByteArray> tidied(const QList<QByteArray> &lines);
    static QByteArray joined(const QList<QByteArray> &lines);
    // Index of the section's header line, -1 when missing.
    qsizetype findSection(const QByteArray &section) const;
    // Index of the first line after the section's keys (the next header or
    // the end).
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QByteArray &key) const;
    void writeRaw(const QString &section, const QString &key, const QByteArray &value);

    QString m_fileName;
    QList<QByteArray> m_lines;
    QByteArray m_savedText;
    bool m_suppressMissingName = false;
};

// One-shot helpers holding the process-wide file lock while they open, use
// and destroy a TAnsiIniFile.
QString ReadIniValue(
    const QString &file, const QString &section, const QString &key, const QString &defaultValue);
// The file is written only when its text changed.
void WriteIniValue(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace ov
