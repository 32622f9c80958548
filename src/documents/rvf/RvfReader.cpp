// Reading ".rvf" files (docs/formats.md). Everything read is checked before
// it reaches the document: a wrong index, type or size is damage, which
// costs that piece (it gets a default format, or is left out) but never the
// rest of the document.

#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"
#include "documents/rvf/RvfFormatCodec.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <vector>

namespace ov {

namespace {

// Bounds that no real note reaches; they keep damaged input from asking for
// absurd amounts of memory or time.
constexpr int kMaxDepth = 32; // tables and frames inside each other
constexpr int kMaxTableRows = 100000;
constexpr int kMaxTableColumns = 1000;
constexpr qint64 kMaxCells = 200000; // all tables of a document together

// Characters that QTextCursor::insertText would turn into structure.
QString SanitisedFragmentText(const QString &text, bool &damaged)
{
    // Read-only scan first: clean text (nearly all of it) is shared, not
    // copied.
    QString out = text;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = chars[i].unicode();
        if (u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1) {
            out[i] = QChar::ReplacementCharacter;
            damaged = true;
        }
    }
    return out;
}

class Reader
{
public:
    // `plain` is the text section, which holds the text of the runs that
    // give only their length; null when the file has none.
    Reader(QTextDocument &doc, const QJsonObject &root, const QString &plain)
        : m_doc(doc)
        , m_root(root)
        , m_plain(plain)
    { }

    // Checks and decodes everything that is not structure.
    void prepare()
    {
        const QJsonArray formats = m_root.value(QStringLiteral("formats")).toArray();
        m_formats.reserve(formats.size());
        for (const QJsonValue &f : formats) {
            bool bad = false;
            const std::optional<QTextFormat> format = DecodeTextFormat(f, bad);
            if (bad)
                damage("a format is damaged");
            m_formats.append(format ? *format : QTextFormat());
        }
        const QJsonArray lists = m_root.value(QStringLiteral("lists")).toArray();
        for (const QJsonValue &l : lists) {
            const QTextFormat f = formatAt(l);
            if (!f.isListFormat())
                damage("a list has no list format");
            m_listFormats.append(f.isListFormat() ? f.toListFormat() : QTextListFormat());
        }
        m_lists.resize(m_listFormats.size(), nullptr);
    }

    void build(const QHash<QString, QImage> &images)
    {
        m_doc.clear();
        const QString fontText = m_root.value(QStringLiteral("defaultFont")).toString();
        QFont font;
        if (!fontText.isEmpty() && font.fromString(fontText))
            m_doc.setDefaultFont(font);
        const QJsonValue indent = m_root.value(QStringLiteral("indentWidth"));
        if (indent.isDouble() && std::isfinite(indent.toDouble()) && indent.toDouble() >= 0)
            m_doc.setIndentWidth(indent.toDouble());
        m_doc.setMetaInformation(
            QTextDocument::DocumentTitle, m_root.value(QStringLiteral("title")).toString());
        for (auto it = images.cbegin(); it != images.cend(); ++it)
            m_doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());

        bool bad = false;
        const std::optional<QTextFormat> rootFormat
            = DecodeTextFormat(m_root.value(QStringLiteral("rootFormat")), bad);
        if (rootFormat && rootFormat->isFrameFormat())
            m_doc.rootFrame()->setFrameFormat(rootFormat->toFrameFormat());
        else
            bad = true;
        if (bad)
            damage("the document's frame format is damaged");

        QTextCursor cursor(&m_doc);
        cursor.beginEditBlock();
        buildItems(cursor, m_root.value(QStringLiteral("body")).toArray(), 0, false);
        cursor.endEditBlock();
    }

    // A run's text: its own, or, given by its length, the text section's at
    // the run's position in the document.
    QString runText(const QJsonValue &run, int position)
    {
        if (run.isString())
            return run.toString();
        const double length = run.toDouble(-1);
        if (!run.isDouble() || length < 0 || length != std::floor(length)) {
            damage("a text run is no text");
            return QString();
        }
        if (position < 0 || length > double(m_plain.size() - position)) {
            damage("a text run lies outside the text section");
            return QString();
        }
        return m_plain.mid(position, qsizetype(length));
    }

    bool damaged() const { return !m_damage.isEmpty(); }
    QString damage() const { return m_damage; }

private:
    void damage(const char *what)
    {
        if (m_damage.isEmpty())
            m_damage = QString::fromLatin1(what);
    }

    QTextFormat formatAt(const QJsonValue &ref)
    {
        const double d = ref.toDouble(-1);
        if (!ref.isDouble() || d < 0 || d >= m_formats.size() || d != std::floor(d)) {
            damage("a format reference is wrong");
            return QTextFormat();
        }
        return m_formats[qsizetype(d)];
    }

    QTextBlockFormat blockFormatAt(const QJsonValue &ref)
    {
        const QTextFormat f = formatAt(ref);
        if (f.isBlockFormat())
            return f.toBlockFormat();
        damage("a paragraph has no paragraph format");
        return QTextBlockFormat();
    }

    QTextCharFormat charFormatAt(const QJsonValue &ref)
    {
        const QTextFormat f = formatAt(ref);
        if (f.isCharFormat())
            return f.toCharFormat();
        damage("a text run has no character format");
        return QTextCharFormat();
    }

    QTextFrameFormat frameFormatAt(const QJsonValue &ref)
    {
        const QTextFormat f = formatAt(ref);
        if (f.isFrameFormat())
            return f.toFrameFormat();
        damage("a frame has no frame format");
        return QTextFrameFormat();
    }

    static std::optional<int> intAt(const QJsonArray &a, qsizetype i, int lo, int hi)
    {
        if (i >= a.size() || !a[i].isDouble())
            return std::nullopt;
        const double d = a[i].toDouble();
        if (d != std::floor(d) || d < lo || d > hi)
            return std::nullopt;
        return int(d);
    }

    // Adds the block at the cursor to its list, creating the list with its
    // first block.
    void joinList(QTextCursor &cursor, const QJsonValue &ref)
    {
        const double d = ref.toDouble(-2);
        if (d == -1)
            return;
        if (!ref.isDouble() || d < 0 || d >= double(m_lists.size()) || d != std::floor(d)) {
            damage("a list reference is wrong");
            return;
        }
        QTextList *&list = m_lists[size_t(d)];
        if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(m_listFormats[qsizetype(d)]);
    }

    // Writes the items of a frame, a cell or the document at the cursor,
    // which stands in the container's first (empty) block. The first block
    // of a cell carries the cell's format as its character format, so that
    // one is left to the cell.
    void buildItems(QTextCursor &cursor, const QJsonArray &items, int depth, bool inCell)
    {
        bool freshBlock = true; // the cursor's block is empty and not yet used
        bool firstBlock = true;
        for (const QJsonValue &v : items) {
            const QJsonArray item = v.toArray();
            const QString kind = item.isEmpty() ? QString() : item[0].toString();
            if (kind == u"p") {
                if (item.size() < 4 || item.size() % 2 != 0) {
                    damage("a paragraph record is malformed");
                    if (item.size() < 4)
                        continue;
                }
                const QTextBlockFormat bf = blockFormatAt(item[1]);
                const QTextCharFormat cf = charFormatAt(item[2]);
                if (freshBlock) {
                    cursor.setBlockFormat(bf);
                    if (!(inCell && firstBlock))
                        cursor.setBlockCharFormat(cf);
                } else {
                    cursor.insertBlock(bf, cf);
                }
                joinList(cursor, item[3]);
                for (qsizetype i = 4; i + 1 < item.size(); i += 2) {
                    const QTextCharFormat format = charFormatAt(item[i]);
                    bool bad = false;
                    const QString text = SanitisedFragmentText(runText(item[i + 1], cursor.position()), bad);
                    if (bad)
                        damage("a text run holds paragraph or frame marks");
                    if (!text.isEmpty())
                        cursor.insertText(text, format);
                }
                freshBlock = false;
                firstBlock = false;
            } else if ((kind == u"table" || kind == u"frame") && depth < kMaxDepth) {
                QTextFrame *frame
                    = kind == u"table" ? buildTable(cursor, item, depth) : buildFrame(cursor, item, depth);
                if (!frame)
                    continue;
                cursor.setPosition(frame->lastPosition() + 1);
                freshBlock = true;
                firstBlock = false;
            } else {
                damage("an unknown or too deeply nested item");
            }
        }
    }

    QTextFrame *buildFrame(QTextCursor &cursor, const QJsonArray &item, int depth)
    {
        if (item.size() != 3) {
            damage("a frame record is malformed");
            return nullptr;
        }
        QTextFrame *frame = cursor.insertFrame(frameFormatAt(item[1]));
        QTextCursor inner = frame->firstCursorPosition();
        buildItems(inner, item[2].toArray(), depth + 1, false);
        return frame;
    }

    QTextFrame *buildTable(QTextCursor &cursor, const QJsonArray &item, int depth)
    {
        const std::optional<int> rows = intAt(item, 2, 1, kMaxTableRows);
        const std::optional<int> columns = intAt(item, 3, 1, kMaxTableColumns);
        if (!rows || !columns || m_cells + qint64(*rows) * *columns > kMaxCells) {
            damage("a table size is wrong or too large");
            return nullptr;
        }
        m_cells += qint64(*rows) * *columns;
        const QTextFrameFormat ff = frameFormatAt(item[1]);
        QTextTableFormat tf = ff.isTableFormat() ? ff.toTableFormat() : QTextTableFormat();
        QTextTable *table = cursor.insertTable(*rows, *columns, tf);

        // Merge first, while every cell is empty; a cell that overlaps one
        // read before it is damage and left out.
        struct Cell
        {
            int row, column;
            QJsonValue format;
            QJsonArray items;
        };
        std::vector<Cell> cells;
        std::vector<bool> taken(size_t(*rows) * size_t(*columns), false);
        for (qsizetype i = 4; i < item.size(); ++i) {
            const QJsonArray c = item[i].toArray();
            const int nRows = *rows;
            const int nColumns = *columns;
            const int r = intAt(c, 0, 0, nRows - 1).value_or(-1);
            const int col = intAt(c, 1, 0, nColumns - 1).value_or(-1);
            const int rs = r >= 0 ? intAt(c, 2, 1, nRows - r).value_or(0) : 0;
            const int cs = col >= 0 ? intAt(c, 3, 1, nColumns - col).value_or(0) : 0;
            if (c.size() != 6 || rs < 1 || cs < 1) {
                damage("a table cell record is wrong");
                continue;
            }
            bool free = true;
            for (int y = r; y < r + rs && free; ++y) {
                for (int x = col; x < col + cs && free; ++x)
                    free = !taken[size_t(y) * size_t(nColumns) + size_t(x)];
            }
            if (!free) {
                damage("table cells overlap");
                continue;
            }
            for (int y = r; y < r + rs; ++y) {
                for (int x = col; x < col + cs; ++x)
                    taken[size_t(y) * size_t(nColumns) + size_t(x)] = true;
            }
            if (rs > 1 || cs > 1)
                table->mergeCells(r, col, rs, cs);
            cells.push_back(Cell { r, col, c[4], c[5].toArray() });
        }
        for (const Cell &c : cells) {
            QTextTableCell cell = table->cellAt(c.row, c.column);
            if (!cell.isValid() || cell.row() != c.row || cell.column() != c.column) {
                damage("a table cell is missing");
                continue;
            }
            QTextCursor inner = cell.firstCursorPosition();
            buildItems(inner, c.items, depth + 1, true);
            // The cell's format is the character format of the mark that
            // opens the cell, which is also the character format of its
            // first block; it is set as such, exactly as written (setFormat
            // would add the cell object type, which an editor may have
            // removed), with the spans the table already has.
            QTextCharFormat format = charFormatAt(c.format);
            if (cell.rowSpan() > 1)
                format.setTableCellRowSpan(cell.rowSpan());
            if (cell.columnSpan() > 1)
                format.setTableCellColumnSpan(cell.columnSpan());
            cell.firstCursorPosition().setBlockCharFormat(format);
        }
        return table;
    }

    QTextDocument &m_doc;
    const QJsonObject m_root;
    const QString m_plain;
    QList<QTextFormat> m_formats;
    QList<QTextListFormat> m_listFormats;
    std::vector<QTextList *> m_lists;
    qint64 m_cells = 0;
    QString m_damage; // the first damage found
};

QHash<QString, QImage> ReadImages(const QJsonObject &root, const RvfContainer &container, bool &damaged)
{
    QHash<QString, QImage> out;
    QHash<QString, QImage> byHash;
    for (const QJsonValue &v : root.value(QStringLiteral("images")).toArray()) {
        const QJsonArray entry = v.toArray();
        if (entry.size() != 2 || !entry[0].isString() || !entry[1].isString()) {
            damaged = true;
            continue;
        }
        const QString hash = entry[1].toString();
        if (!byHash.contains(hash)) {
            QImage image;
            const RvfSection *s = container.find(QByteArray("image:") + hash.toLatin1());
            if (s) {
                // A damaged picture may still decode in part; that is kept.
                image = QImage::fromData(s->data, "PNG");
                if (!s->intact)
                    damaged = true;
            }
            if (image.isNull())
                damaged = true;
            byHash.insert(hash, image);
        }
        const QImage image = byHash.value(hash);
        if (!image.isNull())
            out.insert(entry[0].toString(), image);
    }
    return out;
}

void LoadPlainText(QTextDocument &doc, const QString &text)
{
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.insertText(text);
}

} // namespace

RvfLoadResult LoadRvf(QByteArrayView bytes, QTextDocument &doc)
{
    RvfLoadResult result;
    const RvfContainer container = ParseRvfContainer(bytes);
    if (container.error == RvfContainer::FutureVersion) {
        result.reason
            = QStringLiteral("written by a newer version of the format (%1)").arg(container.version);
        return result;
    }
    if (container.error != RvfContainer::NoError) {
        result.reason = QStringLiteral("not a note file of this format");
        return result;
    }

    QString damage = container.damage;
    const RvfSection *structure = container.find("document");
    QJsonObject root;
    if (structure) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(structure->data.toByteArray(), &error);
        if (error.error == QJsonParseError::NoError && json.isObject())
            root = json.object();
    }

    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    if (!root.isEmpty()) {
        const RvfSection *textSection = container.find("text");
        Reader reader(doc, root, textSection ? QString::fromUtf8(textSection->data) : QString());
        reader.prepare();
        bool imagesDamaged = false;
        const QHash<QString, QImage> images = ReadImages(root, container, imagesDamaged);
        reader.build(images);
        if (damage.isEmpty() && reader.damaged())
            damage = QStringLiteral("the document structure is damaged: ") + reader.damage();
        if (damage.isEmpty() && imagesDamaged)
            damage = QStringLiteral("a picture is missing or damaged");
    } else {
        // Without a readable structure the plain text is what can be saved:
        // even a damaged text section holds the text up to the damage.
        const RvfSection *text = container.find("text");
        if (!text) {
            doc.setUndoRedoEnabled(undo);
            result.reason = QStringLiteral("the file holds no document")
                + (damage.isEmpty() ? QString() : QStringLiteral(" (") + damage + u')');
            return result;
        }
        LoadPlainText(doc, QString::fromUtf8(text->data));
        damage = QStringLiteral("the document structure is lost; only the plain text was read")
            + (damage.isEmpty() ? QString() : QStringLiteral(" (") + damage + u')');
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    result.status = damage.isEmpty() ? RvfLoadResult::Ok : RvfLoadResult::Recovered;
    result.reason = damage;
    return result;
}

} // namespace ov
