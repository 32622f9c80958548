/*
 * Walks two QTextDocuments side by side and reports the first structural difference as a message
 * with a path, or an empty string when they match. Comparer::run checks plain text and document
 * settings first, then descends the frame tree from the root frame. Along the way, items pairs
 * frames and blocks in order, frame handles tables cell by cell and plain frames by recursion, and
 * block checks formats, list pairing, merged text runs and pictures. Each check returns false
 * through fail, which stores the message, so the first failure unwinds straight back to run.
 * Outline renders one document's tree as indented text for failure messages.
 */
#include "DocumentCompare.h"

#include <QDebug>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace ov::test {

namespace {

// The document parameter goes unused, but the signature matches Properties so that an options'
// function can consult it. Cell spans are dropped here because frame compares spans itself through
// the cells.
QMap<int, QVariant> AllProperties(const QTextFormat &f, const QTextDocument &)
{
    QMap<int, QVariant> p = f.properties();
    p.remove(QTextFormat::ObjectIndex);
    p.remove(QTextFormat::TableCellRowSpan);
    p.remove(QTextFormat::TableCellColumnSpan);
    return p;
}

using Properties = std::function<QMap<int, QVariant>(const QTextFormat &, const QTextDocument &)>;

// Brings a resource held as a QImage, a QPixmap or encoded bytes to ARGB32, so the same picture
// stored differently in the two documents still compares equal pixel by pixel. Any other type
// gives a null image.
QImage ImageOf(const QVariant &v)
{
    QImage image;
    if (v.metaType().id() == QMetaType::QImage)
        image = v.value<QImage>();
    else if (v.metaType().id() == QMetaType::QPixmap)
        image = v.value<QPixmap>().toImage();
    else if (v.metaType().id() == QMetaType::QByteArray)
        image = QImage::fromData(v.toByteArray());
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// A block's text as runs of one format each: neighbouring fragments of equal
// formats are one run, since where a document splits them is not content.
struct Run
{
    QString text;
    QTextCharFormat format;
};

// Fragments are merged while the chosen properties and the format type agree, so properties that a
// properties function leaves out never split a run. Example: "ab" bold, "cd" bold and "e" plain
// give the runs "abcd" and "e".
QList<Run> Runs(const QTextBlock &block, const Properties &properties)
{
    QList<Run> runs;
    const QTextDocument &doc = *block.document();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().isImageFormat()) {
            // One run a picture, so that each is compared.
            for (const QChar c : f.text())
                runs.append({ QString(c), f.charFormat() });
            continue;
        }
        // A picture run is never extended, so the text that follows an image always starts a run
        // of its own.
        if (!runs.isEmpty() && !runs.last().format.isImageFormat()
            && properties(runs.last().format, doc) == properties(f.charFormat(), doc)
            && runs.last().format.type() == f.charFormat().type())
            runs.last().text += f.text();
        else
            runs.append({ f.text(), f.charFormat() });
    }
    return runs;
}

class Comparer
{
public:
    // markProperties falls back to the already resolved m_properties, which works because
    // m_properties is declared, and so initialised, first. By default both end up as
    // AllProperties.
    Comparer(const QTextDocument &a, const QTextDocument &b, const CompareOptions &options)
        : m_a(a)
        , m_b(b)
        , m_all(options.allDocumentSettings)
        , m_properties(options.properties ? options.properties : Properties(AllProperties))
        , m_markProperties(options.markProperties ? options.markProperties : m_properties)
    { }

    QString run()
    {
        // Plain text goes first, so a text change is reported with both whole texts rather than as
        // a deep path.
        if (m_a.toPlainText() != m_b.toPlainText())
            return QStringLiteral("plain text differs:\n%1\n---\n%2")
                .arg(m_a.toPlainText(), m_b.toPlainText());
        // With allDocumentSettings the whole font must match; otherwise only its family and point
        // size are compared.
        if (m_all ? m_a.defaultFont() != m_b.defaultFont()
                  : m_a.defaultFont().family() != m_b.defaultFont().family()
                    || m_a.defaultFont().pointSizeF() != m_b.defaultFont().pointSizeF())
            return QStringLiteral("default font differs");
        if (m_all && m_a.indentWidth() != m_b.indentWidth())
            return QStringLiteral("indent width differs");
        if (m_a.metaInformation(QTextDocument::DocumentTitle)
            != m_b.metaInformation(QTextDocument::DocumentTitle))
            return QStringLiteral("title differs");
        if (m_all
            && !format(
                QStringLiteral("root frame"), m_a.rootFrame()->frameFormat(), m_b.rootFrame()->frameFormat()))
            return m_error;
        // The walk starts at the root frame's children; the root's own format was checked above,
        // and only when m_all is set.
        if (!items(QStringLiteral("root"), m_a.rootFrame()->begin(), m_b.rootFrame()->begin()))
            return m_error;
        return QString();
    }

private:
    // Keeps only the latest message. Every caller returns false at once, so the message reported
    // is the first failure.
    bool fail(const QString &what)
    {
        m_error = what;
        return false;
    }

    // The type is compared first; mark switches to markProperties, which is used only for a
    // block's own character format.
    bool format(const QString &where, const QTextFormat &a, const QTextFormat &b, bool mark = false)
    {
        if (a.type() != b.type())
            return fail(where + QStringLiteral(": format type %1 != %2").arg(a.type()).arg(b.type()));
        const Properties &properties = mark ? m_markProperties : m_properties;
        const QMap<int, QVariant> pa = properties(a, m_a);
        const QMap<int, QVariant> pb = properties(b, m_b);
        if (pa != pb) {
            QString da, db;
            QDebug(&da) << pa;
            QDebug(&db) << pb;
            return fail(where + QStringLiteral(": formats differ\n  expected %1\n  actual   %2").arg(da, db));
        }
        return true;
    }

    // Walks two sibling sequences in lockstep, numbering items so that paths read like
    // "root/2/frame/0". A frame facing a block fails at once.
    bool items(const QString &where, QTextFrame::iterator a, QTextFrame::iterator b)
    {
        int n = 0;
        for (; !a.atEnd() && !b.atEnd(); ++a, ++b, ++n) {
            const QString here = where + QStringLiteral("/%1").arg(n);
            QTextFrame *fa = a.currentFrame();
            QTextFrame *fb = b.currentFrame();
            if (bool(fa) != bool(fb))
                return fail(here + QStringLiteral(": frame against block"));
            if (fa) {
                if (!frame(here, fa, fb))
                    return false;
            } else if (!block(here, a.currentBlock(), b.currentBlock())) {
                return false;
            }
        }
        // At least one side has run out here; if the other has not, the counts differ, and n says
        // how many items matched.
        if (!a.atEnd() || !b.atEnd())
            return fail(where + QStringLiteral(": different number of items (differs after %1)").arg(n));
        return true;
    }

    // Tables are frames too, so table against plain frame is ruled out first. Table frames also
    // get their frame format compared.
    bool frame(const QString &where, QTextFrame *fa, QTextFrame *fb)
    {
        auto *ta = qobject_cast<QTextTable *>(fa);
        auto *tb = qobject_cast<QTextTable *>(fb);
        if (bool(ta) != bool(tb))
            return fail(where + QStringLiteral(": table against frame"));
        if (!format(where + QStringLiteral(" frame format"), fa->frameFormat(), fb->frameFormat()))
            return false;
        if (!ta)
            return items(where + QStringLiteral("/frame"), fa->begin(), fb->begin());
        if (ta->rows() != tb->rows() || ta->columns() != tb->columns())
            return fail(where
                + QStringLiteral(": table size %1x%2 != %3x%4")
                      .arg(ta->rows())
                      .arg(ta->columns())
                      .arg(tb->rows())
                      .arg(tb->columns()));
        // Every grid position is visited. A merged cell answers cellAt for each position it
        // covers, so spans are checked at every position, but format and contents only at its
        // top-left one. Example: a cell spanning columns 0 and 1 reports column 0 at (0,1) and is
        // skipped there.
        for (int r = 0; r < ta->rows(); ++r) {
            for (int c = 0; c < ta->columns(); ++c) {
                const QTextTableCell ca = ta->cellAt(r, c);
                const QTextTableCell cb = tb->cellAt(r, c);
                const QString cellWhere = where + QStringLiteral(" cell(%1,%2)").arg(r).arg(c);
                if (ca.row() != cb.row() || ca.column() != cb.column() || ca.rowSpan() != cb.rowSpan()
                    || ca.columnSpan() != cb.columnSpan())
                    return fail(cellWhere + QStringLiteral(": spans differ"));
                if (ca.row() != r || ca.column() != c)
                    continue;
                if (!format(cellWhere + QStringLiteral(" format"), ca.format(), cb.format()))
                    return false;
                if (!items(cellWhere, ca.begin(), cb.begin()))
                    return false;
            }
        }
        return true;
    }

    bool block(const QString &where, const QTextBlock &a, const QTextBlock &b)
    {
        if (a.text() != b.text())
            return fail(where + QStringLiteral(": text \"%1\" != \"%2\"").arg(a.text(), b.text()));
        if (!format(where + QStringLiteral(" block format"), a.blockFormat(), b.blockFormat()))
            return false;
        if (!format(where + QStringLiteral(" block char format"), a.charFormat(), b.charFormat(), true))
            return false;
        QTextList *la = a.textList();
        QTextList *lb = b.textList();
        if (bool(la) != bool(lb))
            return fail(where + QStringLiteral(": list membership differs"));
        // m_lists pairs each list of the expected document with one list of the actual document
        // for the whole walk. Example: if expected puts blocks 1 and 3 in list A, both must sit in
        // the same actual list B. If expected has lists A and C and actual merges them into B, C's
        // first block finds B already taken.
        if (la) {
            // The lists must correspond one to one.
            if (m_lists.contains(la) && m_lists.value(la) != lb)
                return fail(where + QStringLiteral(": block is in another list"));
            if (!m_lists.contains(la)) {
                for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
                    if (it.value() == lb)
                        return fail(where + QStringLiteral(": two lists were joined"));
                }
                m_lists.insert(la, lb);
                // A list's format is compared only when the pair is first made.
                if (!format(where + QStringLiteral(" list format"), la->format(), lb->format()))
                    return false;
            }
            if (la->itemNumber(a) != lb->itemNumber(b))
                return fail(where + QStringLiteral(": list item number differs"));
        }
        // Runs are split with the same properties used to compare them, so both documents are cut
        // into runs by the same rule.
        const QList<Run> ra = Runs(a, m_properties);
        const QList<Run> rb = Runs(b, m_properties);
        if (ra.size() != rb.size())
            return fail(where + QStringLiteral(": %1 text runs != %2").arg(ra.size()).arg(rb.size()));
        for (qsizetype n = 0; n < ra.size(); ++n) {
            const QString here = where + QStringLiteral(" run %1").arg(n);
            if (ra[n].text != rb[n].text)
                return fail(here + QStringLiteral(": text \"%1\" != \"%2\"").arg(ra[n].text, rb[n].text));
            if (!format(here, ra[n].format, rb[n].format))
                return false;
            if (ra[n].format.isImageFormat()) {
                // Each document's picture by its own name (which an options'
                // properties may leave out).
                const QUrl name(ra[n].format.toImageFormat().name());
                const QUrl nameB(rb[n].format.toImageFormat().name());
                const QImage ia = ImageOf(m_a.resource(QTextDocument::ImageResource, name));
                const QImage ib = ImageOf(m_b.resource(QTextDocument::ImageResource, nameB));
                if (ia != ib)
                    return fail(here + QStringLiteral(": picture \"%1\" differs").arg(name.toString()));
            }
        }
        return true;
    }

    // Held by reference, so both documents must outlive the Comparer; each one is used within a
    // single DocumentDifference call.
    const QTextDocument &m_a;
    const QTextDocument &m_b;
    const bool m_all;
    const Properties m_properties;
    const Properties m_markProperties;
    // Filled as blocks are visited, in document order.
    QHash<QTextList *, QTextList *> m_lists;
    QString m_error;
};

// Appends one line per item, two spaces per level. Cells appear only at their top-left position,
// as in frame. Example: a 1x2 table in the root gives "table 1x2", then "  cell 0,0 span 1x1",
// with the cell's blocks indented by four spaces.
void Outline(QString &out, QTextFrame::iterator it, int indent)
{
    const QString pad(indent * 2, u' ');
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *f = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(f)) {
                out += pad + QStringLiteral("table %1x%2\n").arg(t->rows()).arg(t->columns());
                for (int r = 0; r < t->rows(); ++r) {
                    for (int c = 0; c < t->columns(); ++c) {
                        const QTextTableCell cell = t->cellAt(r, c);
                        if (cell.row() != r || cell.column() != c)
                            continue;
                        out += pad
                            + QStringLiteral("  cell %1,%2 span %3x%4\n")
                                  .arg(r)
                                  .arg(c)
                                  .arg(cell.rowSpan())
                                  .arg(cell.columnSpan());
                        Outline(out, cell.begin(), indent + 2);
                    }
                }
            } else {
                out += pad + QStringLiteral("frame\n");
                Outline(out, f->begin(), indent + 1);
            }
        } else {
            const QTextBlock b = it.currentBlock();
            out += pad
                + QStringLiteral("block%1 \"%2\"\n")
                      .arg(b.textList() ? QStringLiteral(" (list)") : QString(), b.text());
        }
    }
}

} // namespace

// Default options: every property except the object index and spans, and every document setting.
QString DocumentDifference(const QTextDocument &expected, const QTextDocument &actual)
{
    return Comparer(expected, actual, CompareOptions()).run();
}

QString DocumentDifference(
    const QTextDocument &expected, const QTextDocument &actual, const CompareOptions &options)
{
    return Comparer(expected, actual, options).run();
}

QString DocumentOutline(const QTextDocument &doc)
{
    QString out;
    Outline(out, doc.rootFrame()->begin(), 0);
    return out;
}

} // namespace ov::test
