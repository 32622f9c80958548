// Writing ".rvf" files (docs/formats.md): the plain text, the structure with
// every format used (its text runs point into the plain text), and the
// pictures as PNG.

#include "documents/richtext/PictureResource.h"
#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"
#include "documents/rvf/RvfFormatCodec.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <vector>

namespace ov {

namespace {

// UTF-8 cannot hold half of a surrogate pair: both the text section and the
// document get U+FFFD for it, so that the text section is exactly the loaded
// document's text.
QString WithoutLoneSurrogates(const QString &text)
{
    // Most text has no lone half: it is shared, not copied.
    QString out = text;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = chars[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && chars[i + 1].isLowSurrogate())
            ++i;
        else
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// The structure is written straight as compact JSON, the bytes
// QJsonDocument::toJson(Compact) gives for the same arrays: building a
// QJsonArray per paragraph and serialising the tree costs several times
// more than the rest of a save. Only integers and strings occur in it.
void AppendJsonInt(QByteArray &out, qint64 value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    const bool negative = value < 0;
    quint64 v = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

void AppendJsonString(QByteArray &out, const QString &text)
{
    // Qt's own escaping; strings are rare here (kinds, and runs whose text
    // differs from the text section).
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    out.append(QByteArrayView(array).sliced(1, array.size() - 2));
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc)
        : m_doc(doc)
        , m_all(doc.allFormats())
        , m_raw(WithoutLoneSurrogates(doc.toRawText()))
        , m_plain(PlainOfRaw(m_raw))
    { }

    bool write(QByteArray &out)
    {
        QJsonObject root;
        // The root frame's format is kept outside the format table of the
        // document; it is written in place.
        root[QStringLiteral("rootFormat")] = EncodeTextFormat(m_doc.rootFrame()->frameFormat());
        QByteArray body;
        body.reserve(m_plain.size() / 4 + 1024);
        items(m_doc.rootFrame()->begin(), body);
        root[QStringLiteral("defaultFont")] = m_doc.defaultFont().toString();
        root[QStringLiteral("indentWidth")] = m_doc.indentWidth();
        const QString title = m_doc.metaInformation(QTextDocument::DocumentTitle);
        if (!title.isEmpty())
            root[QStringLiteral("title")] = title;
        root[QStringLiteral("formats")] = m_formats;
        root[QStringLiteral("lists")] = m_lists;

        // Pictures: each name the document shows, by the hash of its PNG.
        QJsonArray images;
        QList<QByteArray> hashes;
        QHash<QByteArray, QByteArray> pngByHash;
        for (const QString &name : std::as_const(m_imageNames)) {
            bool encodeFailed = false;
            const QByteArray png = PngOfResource(
                m_doc.resource(QTextDocument::ImageResource, QUrl(name)), nullptr, &encodeFailed);
            if (encodeFailed)
                return false;
            if (png.isEmpty())
                continue; // no picture behind the name: it stays a broken picture
            const QByteArray hash = QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex();
            if (!pngByHash.contains(hash)) {
                pngByHash.insert(hash, png);
                hashes.append(hash);
            }
            images.append(QJsonArray { name, QString::fromLatin1(hash) });
        }
        root[QStringLiteral("images")] = images;

        const QByteArray document = DocumentJson(root, body);
        const QByteArray text = m_plain.toUtf8();
        qsizetype size = text.size() + document.size() + 256;
        for (const QByteArray &hash : std::as_const(hashes))
            size += pngByHash.value(hash).size() + hash.size() + 32;
        out = RvfHeaderLine();
        out.reserve(size);
        AppendRvfSection(out, "text", text);
        AppendRvfSection(out, "document", document);
        for (const QByteArray &hash : std::as_const(hashes))
            AppendRvfSection(out, "image:" + hash, pngByHash.value(hash));
        AppendRvfEnd(out);
        return true;
    }

private:
    // The root object as compact JSON with the body written in: the object
    // keeps its keys sorted, so "body" comes first.
    static QByteArray DocumentJson(QJsonObject root, const QByteArray &body)
    {
        root[QStringLiteral("body")] = QJsonArray();
        QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
        const QByteArrayView placeholder = "{\"body\":[]";
        if (json.startsWith(placeholder)) {
            QByteArray out;
            out.reserve(json.size() + body.size());
            out += "{\"body\":";
            out += body;
            out += QByteArrayView(json).sliced(placeholder.size());
            return out;
        }
        root[QStringLiteral("body")] = QJsonDocument::fromJson(body).array();
        return QJsonDocument(root).toJson(QJsonDocument::Compact);
    }

    // Index of a document format in the file's format table; each format
    // the document uses is written once.
    int formatRef(int docIndex)
    {
        if (const auto it = m_formatMap.constFind(docIndex); it != m_formatMap.cend())
            return *it;
        const QTextFormat format = docIndex >= 0 && docIndex < m_all.size() ? m_all[docIndex] : QTextFormat();
        // Formats that differ only in what is not written (object indices)
        // share one entry, so a loaded document writes the same bytes again.
        const QJsonArray encoded = EncodeTextFormat(format);
        const QByteArray key = QJsonDocument(encoded).toJson(QJsonDocument::Compact);
        int ref = m_formatByContent.value(key, -1);
        if (ref < 0) {
            ref = int(m_formats.size());
            m_formats.append(encoded);
            m_formatByContent.insert(key, ref);
        }
        m_formatMap.insert(docIndex, ref);
        return ref;
    }

    int listRef(QTextList *list)
    {
        if (!list)
            return -1;
        if (const auto it = m_listMap.constFind(list); it != m_listMap.cend())
            return *it;
        const int ref = int(m_lists.size());
        m_lists.append(formatRef(list->formatIndex()));
        m_listMap.insert(list, ref);
        return ref;
    }

    void items(QTextFrame::iterator it, QByteArray &out)
    {
        out += '[';
        bool first = true;
        for (; !it.atEnd(); ++it) {
            if (!first)
                out += ',';
            first = false;
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame)) {
                    tableItem(table, out);
                } else {
                    out += "[\"frame\",";
                    AppendJsonInt(out, formatRef(frame->formatIndex()));
                    out += ',';
                    items(frame->begin(), out);
                    out += ']';
                }
            } else {
                blockItem(it.currentBlock(), out);
            }
        }
        out += ']';
    }

    void blockItem(const QTextBlock &block, QByteArray &out)
    {
        out += "[\"p\",";
        AppendJsonInt(out, formatRef(block.blockFormatIndex()));
        out += ',';
        AppendJsonInt(out, formatRef(block.charFormatIndex()));
        out += ',';
        AppendJsonInt(out, listRef(block.textList()));
        // The block's text is the raw text at the block's position (a pair
        // split between two runs is whole; only lone halves were changed).
        const int blockPosition = block.position();
        m_runs.clear();
        // The fragments of a block follow each other from its start: their
        // positions are summed up rather than looked up one by one.
        int start = 0;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int formatIndex = fragment.charFormatIndex();
            if (!m_imageChecked.contains(formatIndex)) {
                m_imageChecked.insert(formatIndex);
                const QTextCharFormat format = fragment.charFormat();
                if (format.isImageFormat())
                    m_imageFormats.insert(formatIndex);
            }
            if (m_imageFormats.contains(formatIndex)) {
                const QString name = fragment.charFormat().toImageFormat().name();
                if (!name.isEmpty() && !m_imageNameSet.contains(name)) {
                    m_imageNameSet.insert(name);
                    m_imageNames.append(name);
                }
            }
            // Neighbouring runs of one format are one run (a document does
            // not always join them after a format change).
            const int ref = formatRef(formatIndex);
            Q_ASSERT(start == fragment.position() - blockPosition);
            const int length = fragment.length();
            if (!m_runs.empty() && m_runs.back().ref == ref)
                m_runs.back().length += length;
            else
                m_runs.push_back({ ref, start, length });
            start += length;
        }
        // A run's text is in the text section at the same position: the run
        // gives its length only. Where the two differ (the text section has
        // a line break or a plain blank for a line separator or a
        // non-breaking space), the run keeps its own text.
        for (const RunRecord &run : m_runs) {
            const QStringView part = QStringView(m_raw).mid(blockPosition + run.start, run.length);
            out += ',';
            AppendJsonInt(out, run.ref);
            out += ',';
            if (QStringView(m_plain).mid(blockPosition + run.start, run.length) == part)
                AppendJsonInt(out, part.size());
            else
                AppendJsonString(out, part.toString());
        }
        out += ']';
    }

    void tableItem(QTextTable *table, QByteArray &out)
    {
        out += "[\"table\",";
        AppendJsonInt(out, formatRef(table->formatIndex()));
        out += ',';
        AppendJsonInt(out, table->rows());
        out += ',';
        AppendJsonInt(out, table->columns());
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue; // covered by a merged cell
                out += ",[";
                for (const int v : { r, c, cell.rowSpan(), cell.columnSpan() }) {
                    AppendJsonInt(out, v);
                    out += ',';
                }
                AppendJsonInt(out, formatRef(cell.tableCellFormatIndex()));
                out += ',';
                items(cell.begin(), out);
                out += ']';
            }
        }
        out += ']';
    }

    // What toPlainText gives, made from the raw text instead of asking the
    // document a second time: the marks between paragraphs and frames and
    // line separators are line breaks, non-breaking spaces are blanks.
    static QString PlainOfRaw(const QString &raw)
    {
        QString plain = raw;
        const QChar *chars = raw.constData();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char16_t c = chars[i].unicode();
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0xFDD0 || c == 0xFDD1)
                plain[i] = u'\n';
            else if (c == QChar::Nbsp)
                plain[i] = u' ';
        }
        return plain;
    }

    const QTextDocument &m_doc;
    const QList<QTextFormat> m_all;
    // The document's text as it is stored, at the document's positions.
    const QString m_raw;
    // The text section: the document's text, at the document's positions.
    const QString m_plain;
    QHash<int, int> m_formatMap;
    QHash<QByteArray, int> m_formatByContent;
    QJsonArray m_formats;
    QHash<QTextList *, int> m_listMap;
    QJsonArray m_lists;
    QStringList m_imageNames;
    QSet<QString> m_imageNameSet;
    // Which document formats are pictures, asked once per format.
    QSet<int> m_imageChecked;
    QSet<int> m_imageFormats;
    struct RunRecord
    {
        int ref;
        int start; // in the block
        int length;
    };
    std::vector<RunRecord> m_runs; // one paragraph's, kept to reuse its memory
};

} // namespace

bool SaveRvf(const QTextDocument &doc, QByteArray &out)
{
    out.clear();
    Writer writer(doc);
    if (!writer.write(out)) {
        out.clear();
        return false;
    }
    return true;
}

QByteArray SaveRvf(const QTextDocument &doc)
{
    QByteArray out;
    SaveRvf(doc, out);
    return out;
}

} // namespace ov
