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

namespace ov {

namespace {

// UTF-8 cannot hold half of a surrogate pair: both the text section and the
// document get U+FFFD for it, so that the text section is exactly the loaded
// document's text.
QString WithoutLoneSurrogates(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc)
        : m_doc(doc)
        , m_all(doc.allFormats())
        , m_plain(WithoutLoneSurrogates(doc.toPlainText()))
    { }

    bool write(QByteArray &out)
    {
        QJsonObject root;
        // The root frame's format is kept outside the format table of the
        // document; it is written in place.
        root[QStringLiteral("rootFormat")] = EncodeTextFormat(m_doc.rootFrame()->frameFormat());
        root[QStringLiteral("body")] = items(m_doc.rootFrame()->begin());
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

        out = RvfHeaderLine();
        AppendRvfSection(out, "text", m_plain.toUtf8());
        AppendRvfSection(out, "document", QJsonDocument(root).toJson(QJsonDocument::Compact));
        for (const QByteArray &hash : std::as_const(hashes))
            AppendRvfSection(out, "image:" + hash, pngByHash.value(hash));
        AppendRvfEnd(out);
        return true;
    }

private:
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

    QJsonArray items(QTextFrame::iterator it)
    {
        QJsonArray out;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    out.append(tableItem(table));
                else
                    out.append(QJsonArray {
                        QStringLiteral("frame"), formatRef(frame->formatIndex()), items(frame->begin()) });
            } else {
                out.append(blockItem(it.currentBlock()));
            }
        }
        return out;
    }

    QJsonArray blockItem(const QTextBlock &block)
    {
        QJsonArray out { QStringLiteral("p"), formatRef(block.blockFormatIndex()),
            formatRef(block.charFormatIndex()), listRef(block.textList()) };
        // A pair split between two runs is whole; only lone halves change.
        const QString text = WithoutLoneSurrogates(block.text());
        struct Run
        {
            int ref;
            int start; // in the block
            int length;
        };
        QList<Run> runs;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                if (!name.isEmpty() && !m_imageNameSet.contains(name)) {
                    m_imageNameSet.insert(name);
                    m_imageNames.append(name);
                }
            }
            // Neighbouring runs of one format are one run (a document does
            // not always join them after a format change).
            const int ref = formatRef(fragment.charFormatIndex());
            const int start = fragment.position() - block.position();
            if (!runs.isEmpty() && runs.last().ref == ref)
                runs.last().length += fragment.length();
            else
                runs.append({ ref, start, fragment.length() });
        }
        // A run's text is in the text section at the same position: the run
        // gives its length only. Where the two differ (the text section has
        // a line break or a plain blank for a line separator or a
        // non-breaking space), the run keeps its own text.
        for (const Run &run : std::as_const(runs)) {
            const QString part = text.mid(run.start, run.length);
            if (QStringView(m_plain).mid(block.position() + run.start, run.length) == part)
                out << run.ref << run.length;
            else
                out << run.ref << part;
        }
        return out;
    }

    QJsonArray tableItem(QTextTable *table)
    {
        QJsonArray out { QStringLiteral("table"), formatRef(table->formatIndex()), table->rows(),
            table->columns() };
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue; // covered by a merged cell
                out.append(QJsonArray { r, c, cell.rowSpan(), cell.columnSpan(),
                    formatRef(cell.tableCellFormatIndex()), items(cell.begin()) });
            }
        }
        return out;
    }

    const QTextDocument &m_doc;
    const QList<QTextFormat> m_all;
    // The text section: the document's text, at the document's positions.
    const QString m_plain;
    QHash<int, int> m_formatMap;
    QHash<QByteArray, int> m_formatByContent;
    QJsonArray m_formats;
    QHash<QTextList *, int> m_listMap;
    QJsonArray m_lists;
    QStringList m_imageNames;
    QSet<QString> m_imageNameSet;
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
