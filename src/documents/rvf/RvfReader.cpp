// Reading ".rvf" files (docs/formats.md). Everything read is checked before
// it reaches the document: a wrong index, type or size is damage, which
// costs that piece (it gets a default format, or is left out) but never the
// rest of the document.

#include "documents/rvf/Rvf.h"
#include "documents/rvf/RvfContainer.h"
#include "documents/rvf/RvfFormatCodec.h"
#include "documents/rvf/RvfJson.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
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
    // give only their length; null when the file has none. `root` holds
    // the small parts of the structure; the body is read from the tree.
    Reader(QTextDocument &doc, const RvfJson &tree, const QJsonObject &root, const QString &plain)
        : m_doc(doc)
        , m_tree(tree)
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
            m_charFormats.append(
                m_formats.back().isCharFormat() ? m_formats.back().toCharFormat() : QTextCharFormat());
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
        buildItems(cursor, m_tree.member(m_tree.root(), QLatin1StringView("body")), 0, false);
        cursor.endEditBlock();
    }

    // A run's text: its own, or, given by its length, the text section's at
    // the run's position in the document.
    // Text from the text section is not copied: insertText copies it.
    QString runText(RvfJson::Node run, int position)
    {
        if (m_tree.isString(run))
            return m_tree.toString(run);
        const double length = m_tree.toDouble(run, -1);
        if (!m_tree.isNumber(run) || length < 0 || length != std::floor(length)) {
            damage("a text run is no text");
            return QString();
        }
        if (position < 0 || length > double(m_plain.size() - position)) {
            damage("a text run lies outside the text section");
            return QString();
        }
        return QString::fromRawData(m_plain.constData() + position, qsizetype(length));
    }

    bool damaged() const { return !m_damage.isEmpty(); }
    QString damage() const { return m_damage; }

private:
    void damage(const char *what)
    {
        if (m_damage.isEmpty())
            m_damage = QString::fromLatin1(what);
    }

    // The index of a format reference; -1 (damage) when it is wrong.
    qsizetype formatIndex(RvfJson::Node ref)
    {
        const double d = m_tree.toDouble(ref, -1);
        if (!m_tree.isNumber(ref) || d < 0 || d >= m_formats.size() || d != std::floor(d)) {
            damage("a format reference is wrong");
            return -1;
        }
        return qsizetype(d);
    }

    QTextFormat formatAt(RvfJson::Node ref)
    {
        const qsizetype i = formatIndex(ref);
        return i < 0 ? QTextFormat() : m_formats[i];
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

    QTextBlockFormat blockFormatAt(RvfJson::Node ref)
    {
        const QTextFormat f = formatAt(ref);
        if (f.isBlockFormat())
            return f.toBlockFormat();
        damage("a paragraph has no paragraph format");
        return QTextBlockFormat();
    }

    QTextCharFormat charFormatAt(RvfJson::Node ref)
    {
        const qsizetype i = formatIndex(ref);
        if (i >= 0 && m_formats[i].isCharFormat())
            return m_charFormats[i];
        damage("a text run has no character format");
        return QTextCharFormat();
    }

    QTextFrameFormat frameFormatAt(RvfJson::Node ref)
    {
        const QTextFormat f = formatAt(ref);
        if (f.isFrameFormat())
            return f.toFrameFormat();
        damage("a frame has no frame format");
        return QTextFrameFormat();
    }

    std::optional<int> intAt(RvfJson::Node a, qsizetype i, int lo, int hi) const
    {
        const RvfJson::Node v = m_tree.at(a, i);
        if (!m_tree.isNumber(v))
            return std::nullopt;
        const double d = m_tree.toDouble(v);
        if (d != std::floor(d) || d < lo || d > hi)
            return std::nullopt;
        return int(d);
    }

    // Adds the block at the cursor to its list, creating the list with its
    // first block.
    void joinList(QTextCursor &cursor, RvfJson::Node ref)
    {
        const double d = m_tree.toDouble(ref, -2);
        if (d == -1)
            return;
        if (!m_tree.isNumber(ref) || d < 0 || d >= double(m_lists.size()) || d != std::floor(d)) {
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
    // Elements of an array; 0 for anything else (read as an empty array).
    qsizetype arraySize(RvfJson::Node n) const { return m_tree.isArray(n) ? m_tree.size(n) : 0; }

    void buildItems(QTextCursor &cursor, RvfJson::Node items, int depth, bool inCell)
    {
        bool freshBlock = true; // the cursor's block is empty and not yet used
        bool firstBlock = true;
        const qsizetype count = arraySize(items);
        for (qsizetype index = 0; index < count; ++index) {
            const RvfJson::Node item = m_tree.at(items, index);
            const qsizetype itemSize = arraySize(item);
            const RvfJson::Node kind = m_tree.at(item, 0);
            if (m_tree.stringIs(kind, QLatin1StringView("p"))) {
                if (itemSize < 4 || itemSize % 2 != 0) {
                    damage("a paragraph record is malformed");
                    if (itemSize < 4)
                        continue;
                }
                const QTextBlockFormat bf = blockFormatAt(m_tree.at(item, 1));
                const QTextCharFormat cf = charFormatAt(m_tree.at(item, 2));
                if (freshBlock) {
                    cursor.setBlockFormat(bf);
                    if (!(inCell && firstBlock))
                        cursor.setBlockCharFormat(cf);
                } else {
                    cursor.insertBlock(bf, cf);
                }
                joinList(cursor, m_tree.at(item, 3));
                for (qsizetype i = 4; i + 1 < itemSize; i += 2) {
                    const QTextCharFormat format = charFormatAt(m_tree.at(item, i));
                    bool bad = false;
                    const QString text
                        = SanitisedFragmentText(runText(m_tree.at(item, i + 1), cursor.position()), bad);
                    if (bad)
                        damage("a text run holds paragraph or frame marks");
                    if (!text.isEmpty())
                        cursor.insertText(text, format);
                }
                freshBlock = false;
                firstBlock = false;
            } else if ((m_tree.stringIs(kind, QLatin1StringView("table"))
                           || m_tree.stringIs(kind, QLatin1StringView("frame")))
                && depth < kMaxDepth) {
                QTextFrame *frame = m_tree.stringIs(kind, QLatin1StringView("table"))
                    ? buildTable(cursor, item, depth)
                    : buildFrame(cursor, item, depth);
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

    QTextFrame *buildFrame(QTextCursor &cursor, RvfJson::Node item, int depth)
    {
        if (arraySize(item) != 3) {
            damage("a frame record is malformed");
            return nullptr;
        }
        QTextFrame *frame = cursor.insertFrame(frameFormatAt(m_tree.at(item, 1)));
        QTextCursor inner = frame->firstCursorPosition();
        buildItems(inner, m_tree.at(item, 2), depth + 1, false);
        return frame;
    }

    QTextFrame *buildTable(QTextCursor &cursor, RvfJson::Node item, int depth)
    {
        const std::optional<int> rows = intAt(item, 2, 1, kMaxTableRows);
        const std::optional<int> columns = intAt(item, 3, 1, kMaxTableColumns);
        if (!rows || !columns || m_cells + qint64(*rows) * *columns > kMaxCells) {
            damage("a table size is wrong or too large");
            return nullptr;
        }
        m_cells += qint64(*rows) * *columns;
        const QTextFrameFormat ff = frameFormatAt(m_tree.at(item, 1));
        QTextTableFormat tf = ff.isTableFormat() ? ff.toTableFormat() : QTextTableFormat();
        QTextTable *table = cursor.insertTable(*rows, *columns, tf);

        // Merge first, while every cell is empty; a cell that overlaps one
        // read before it is damage and left out.
        struct Cell
        {
            int row, column;
            RvfJson::Node format;
            RvfJson::Node items;
        };
        std::vector<Cell> cells;
        std::vector<bool> taken(size_t(*rows) * size_t(*columns), false);
        const qsizetype itemSize = arraySize(item);
        for (qsizetype i = 4; i < itemSize; ++i) {
            const RvfJson::Node c = m_tree.at(item, i);
            const int nRows = *rows;
            const int nColumns = *columns;
            const int r = intAt(c, 0, 0, nRows - 1).value_or(-1);
            const int col = intAt(c, 1, 0, nColumns - 1).value_or(-1);
            const int rs = r >= 0 ? intAt(c, 2, 1, nRows - r).value_or(0) : 0;
            const int cs = col >= 0 ? intAt(c, 3, 1, nColumns - col).value_or(0) : 0;
            if (arraySize(c) != 6 || rs < 1 || cs < 1) {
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
            cells.push_back(Cell { r, col, m_tree.at(c, 4), m_tree.at(c, 5) });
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
    const RvfJson &m_tree;
    const QJsonObject m_root;
    const QString m_plain;
    QList<QTextFormat> m_formats;
    QList<QTextCharFormat> m_charFormats; // m_formats as character formats, made once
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
    RvfJson tree;
    QJsonObject root; // everything but the body, which is read from the tree
    bool structured = false;
    if (structure && tree.parse(structure->data) && tree.type(tree.root()) == RvfJson::Object) {
        structured = tree.size(tree.root()) > 0;
        root = tree.toJsonObject(tree.root(), QLatin1StringView("body"));
    }

    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    if (structured) {
        const RvfSection *textSection = container.find("text");
        Reader reader(doc, tree, root, textSection ? QString::fromUtf8(textSection->data) : QString());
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
