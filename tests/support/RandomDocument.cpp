/*
 * Builds random rich-text content in a QTextDocument by replaying editor-like edits through a
 * single QTextCursor. FillRandomDocument makes a temporary Generator that borrows the caller's
 * document and random generator, and run sets a few document-wide defaults before doing the
 * requested number of steps. Each step may first move the cursor to a random valid position, then
 * picks one edit from a roll of 0 to 99. Pictures are added as document resources, and the names
 * and pixel sets made so far are kept so that later pictures can reuse them.
 */
#include "RandomDocument.h"

#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace ov::test {

namespace {

// Holds references to the document and generator, so both must outlive it; the cursor starts at
// position 0 of the document.
class Generator
{
public:
    Generator(QTextDocument &doc, QRandomGenerator &rng)
        : m_doc(doc)
        , m_rng(rng)
        , m_cursor(&doc)
    { }

    // Each document-wide default is rolled on its own before any edit, so a document may change
    // none, some or all of them.
    void run(int steps)
    {
        if (chance(30))
            m_doc.setIndentWidth(pick({ 20.0, 40.0, 36.5 }));
        if (chance(30)) {
            QFont f(pick({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Serif") }));
            f.setPointSizeF(pick({ 9.0, 10.0, 11.5 }));
            m_doc.setDefaultFont(f);
        }
        if (chance(20))
            m_doc.setDocumentMargin(pick({ 2.0, 8.0 }));
        for (int i = 0; i < steps; ++i)
            step();
    }

private:
    // bounded(100) yields 0 to 99, so chance(30) is true for 30 of the 100 values; chance(0) is
    // never true and chance(100) always is.
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    // Both ends are inclusive: between(1, 12) is 1 + bounded(12), giving 1 to 12; hi must not be
    // below lo.
    int between(int lo, int hi) { return lo + int(m_rng.bounded(hi - lo + 1)); }
    // Each item is equally likely; the list must not be empty.
    template<typename T> T pick(std::initializer_list<T> items)
    {
        return *(items.begin() + m_rng.bounded(int(items.size())));
    }

    QColor color() { return QColor::fromRgb(m_rng.bounded(256), m_rng.bounded(256), m_rng.bounded(256)); }

    // Each of the 1 to 12 units is an emoji (two QChars), else on a separate roll a line
    // separator, else one alphabet character. The string can therefore hold up to 24 QChars.
    QString text()
    {
        static const QString alphabet
            = QStringLiteral("abcdefghij KLMNOP 0123 \t.,;-\u00e4\u017e\u4e2d\u00a0\"<>&'%#");
        QString s;
        const int n = between(1, 12);
        for (int i = 0; i < n; ++i) {
            if (chance(3))
                s += QStringLiteral("\U0001F600"); // outside the basic plane: a surrogate pair
            else if (chance(3))
                s += QChar::LineSeparator; // a line break inside the paragraph
            else
                s += alphabet[int(m_rng.bounded(int(alphabet.size())))];
        }
        return s;
    }

    // Every property is rolled independently, so any mix can occur, including an empty format. The
    // link branch overrides the colour and underline chosen earlier, and the bookmark branch can
    // follow it, giving one run that is both a link and a named anchor.
    QTextCharFormat charFormat()
    {
        QTextCharFormat f;
        if (chance(40))
            f.setFontFamilies({ pick({ QStringLiteral("Verdana"), QStringLiteral("Courier New"),
                QStringLiteral("Times New Roman") }) });
        if (chance(40))
            f.setFontPointSize(pick({ 8.0, 10.0, 12.0, 14.0, 36.0, 10.5 }));
        if (chance(30))
            f.setFontWeight(pick({ int(QFont::Bold), int(QFont::Normal), int(QFont::Light) }));
        if (chance(25))
            f.setFontItalic(chance(70));
        if (chance(25))
            f.setFontUnderline(true);
        if (chance(10))
            f.setUnderlineStyle(pick({ QTextCharFormat::DashUnderline, QTextCharFormat::WaveUnderline }));
        if (chance(20))
            f.setFontStrikeOut(true);
        if (chance(30))
            f.setForeground(color());
        if (chance(20))
            f.setBackground(color());
        if (chance(10))
            f.setVerticalAlignment(
                pick({ QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignSubScript }));
        if (chance(15)) {
            f.setAnchor(true);
            f.setAnchorHref(pick({ QStringLiteral("https://example.org/a?b=1&c=2"),
                QStringLiteral("file://Sub/Note.rvf"), QStringLiteral("mailto:x@y.z") }));
            f.setForeground(QColor(0, 0, 255));
            f.setFontUnderline(true);
        }
        if (chance(15)) {
            f.setAnchor(true);
            QStringList names;
            const int n = between(1, 3);
            for (int i = 0; i < n; ++i)
                names << QStringLiteral("bm%1 \u00e4").arg(m_rng.bounded(1000));
            if (chance(30))
                names << QStringLiteral("#8");
            f.setAnchorNames(names);
        }
        if (chance(5))
            f.setToolTip(QStringLiteral("tip"));
        return f;
    }

    // Properties are rolled independently as in charFormat; the trailing-ruler property is what
    // produces a horizontal rule.
    QTextBlockFormat blockFormat()
    {
        QTextBlockFormat f;
        if (chance(40))
            f.setAlignment(pick({ Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify }));
        if (chance(25))
            f.setLeftMargin(pick({ 10.0, 20.5, 40.0 }));
        if (chance(15))
            f.setRightMargin(pick({ 5.0, 30.0 }));
        if (chance(20))
            f.setTextIndent(pick({ -10.0, 15.0 }));
        if (chance(20))
            f.setTopMargin(pick({ 0.0, 6.0, 12.0 }));
        if (chance(20))
            f.setBottomMargin(pick({ 0.0, 6.0, 3.5 }));
        if (chance(15))
            f.setIndent(between(1, 3));
        if (chance(15))
            f.setBackground(color());
        if (chance(10))
            f.setLineHeight(pick({ 150.0, 200.0 }), QTextBlockFormat::ProportionalHeight);
        if (chance(5))
            f.setNonBreakableLines(true);
        if (chance(5))
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (chance(5))
            f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                QTextLength(QTextLength::PercentageLength, 100));
        if (chance(10))
            f.setTabPositions({ QTextOption::Tab(40, QTextOption::LeftTab),
                QTextOption::Tab(120.5, QTextOption::DelimiterTab, QChar(u',')) });
        return f;
    }

    // characterCount counts the final paragraph separator, so end is the last position a cursor
    // can take. Example: for "a" plus one emoji the count is 4 and end is 3; a pick of 2 lies
    // between the surrogate halves, so it steps back to 1.
    void randomPlace()
    {
        const int end = m_doc.characterCount() - 1;
        int pos = between(0, end);
        // An editor never puts the caret inside a surrogate pair.
        if (pos > 0 && m_doc.characterAt(pos - 1).isHighSurrogate())
            --pos;
        m_cursor.setPosition(pos);
    }

    // A reused name shows the same resource again; a new name either gets fresh pixels or, when
    // shared, an earlier image under a different name.
    void insertImage()
    {
        // A few distinct pictures under several names; some names reused.
        QString name;
        if (!m_imageNames.isEmpty() && chance(30)) {
            name = m_imageNames[int(m_rng.bounded(int(m_imageNames.size())))];
        } else {
            QImage image(
                between(1, 6), between(1, 6), chance(50) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            const bool shared = !m_images.isEmpty() && chance(30);
            if (shared) {
                image = m_images[int(m_rng.bounded(int(m_images.size())))];
            } else {
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x)
                        image.setPixel(x, y, m_rng.generate() | (image.hasAlphaChannel() ? 0u : 0xFF000000u));
                }
                m_images.append(image);
            }
            // The suffix is the count of names so far, so each new name (pic0.png, pic1.png, ...)
            // is unique even when its pixels are shared.
            name = QStringLiteral("pic%1.png").arg(m_imageNames.size());
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            m_imageNames.append(name);
        }
        QTextImageFormat f;
        f.setName(name);
        if (chance(30)) {
            f.setWidth(between(10, 200));
            f.setHeight(between(10, 200));
        }
        m_cursor.insertImage(f);
    }

    // Builds a table of 1 to 4 rows and columns at the cursor, then formats and fills each cell
    // that begins at its own grid position.
    void insertTable()
    {
        QTextTableFormat tf;
        const int rows = between(1, 4);
        const int cols = between(1, 4);
        if (chance(50))
            tf.setBorder(pick({ 0.0, 1.0, 2.5 }));
        if (chance(40))
            tf.setCellPadding(pick({ 2.0, 4.0 }));
        if (chance(40))
            tf.setCellSpacing(pick({ 0.0, 2.0 }));
        if (chance(20))
            tf.setBorderCollapse(true);
        if (chance(20))
            tf.setBorderBrush(color());
        if (chance(20))
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
        if (chance(20))
            tf.setBackground(color());
        if (chance(20))
            tf.setAlignment(Qt::AlignHCenter);
        if (chance(30))
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 80));
        if (chance(50)) {
            QList<QTextLength> widths;
            for (int c = 0; c < cols; ++c)
                widths << (chance(50) ? QTextLength(QTextLength::FixedLength, between(20, 200))
                                      : QTextLength(QTextLength::PercentageLength, 100.0 / cols));
            tf.setColumnWidthConstraints(widths);
        }
        if (chance(20))
            tf.setHeaderRowCount(1);
        QTextTable *table = m_cursor.insertTable(rows, cols, tf);
        // The span is bounded by what remains of the table: with 4 rows and r = 2 the row span is
        // 1 or 2, so a merge never reaches past the edge.
        if (chance(50) && (rows > 1 || cols > 1)) {
            const int r = between(0, rows - 1);
            const int c = between(0, cols - 1);
            table->mergeCells(r, c, between(1, rows - r), between(1, cols - c));
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                // A covered cell of a merge reports the spanning cell's origin, so it is skipped
                // and each merged cell is formatted and filled only once.
                if (cell.row() != r || cell.column() != c)
                    continue;
                if (chance(40)) {
                    QTextTableCellFormat cf;
                    if (chance(60))
                        cf.setBackground(color());
                    if (chance(40))
                        cf.setPadding(pick({ 1.0, 5.0 }));
                    if (chance(20))
                        cf.setLeftPadding(7);
                    if (chance(20))
                        cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                    if (chance(20))
                        cf.setTopBorder(2);
                    if (chance(20))
                        cf.setBottomBorderBrush(color());
                    cell.setFormat(cf);
                }
                if (chance(70)) {
                    QTextCursor cc = cell.firstCursorPosition();
                    cc.insertText(text(), charFormat());
                    if (chance(30)) {
                        cc.insertBlock(blockFormat(), charFormat());
                        cc.insertText(text(), charFormat());
                    }
                }
            }
        }
        // Moving to the block after the table keeps later edits out of the last cell, unless
        // randomPlace moves the cursor back into it.
        m_cursor = table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
    }

    // Roll ranges give: text 35%, new paragraph 15%, block format 5%, block character format 3%,
    // list 10%, picture 7%, table 8%, formatted selection 5%, line break 4%, empty paragraph 3%,
    // deletion 5%.
    void step()
    {
        if (chance(30))
            randomPlace();
        const int what = between(0, 99);
        if (what < 35) {
            m_cursor.insertText(text(), charFormat());
        } else if (what < 50) {
            m_cursor.insertBlock(blockFormat(), charFormat());
        } else if (what < 55) {
            m_cursor.setBlockFormat(blockFormat());
        } else if (what < 58) {
            m_cursor.setBlockCharFormat(charFormat());
        } else if (what < 68) {
            QTextListFormat lf;
            lf.setStyle(pick({ QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                QTextListFormat::ListSquare, QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha,
                QTextListFormat::ListUpperRoman }));
            lf.setIndent(between(1, 3));
            if (chance(20)) {
                lf.setNumberPrefix(QStringLiteral("("));
                lf.setNumberSuffix(QStringLiteral(")"));
            }
            // Inside a list, half the time a plain insertBlock keeps the current block format, so
            // the new paragraph joins the same list.
            if (QTextList *list = m_cursor.currentList(); list && chance(50)) {
                m_cursor.insertBlock();
                m_cursor.insertText(text(), charFormat());
            } else {
                // Otherwise a new paragraph becomes the first item of a new list with its own
                // style and indent.
                m_cursor.insertBlock(blockFormat(), charFormat());
                m_cursor.createList(lf);
                m_cursor.insertText(text(), charFormat());
            }
        } else if (what < 75) {
            insertImage();
        } else if (what < 83) {
            insertTable();
        } else if (what < 88) {
            // select a range and apply a format to it, as the editor's commands do
            const int a = m_cursor.position();
            // The anchor is put at the random place and the cursor returns to the old position, so
            // the selection can run in either direction or be empty.
            randomPlace();
            m_cursor.setPosition(a, QTextCursor::KeepAnchor);
            m_cursor.mergeCharFormat(charFormat());
            m_cursor.clearSelection();
        } else if (what < 92) {
            m_cursor.insertText(QString(QChar::LineSeparator), charFormat());
        } else if (what < 95) {
            m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat()); // empty paragraph
        } else {
            // remove a range, as deleting does
            m_cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, between(1, 8));
            // Near the end of the document the move stops early, so fewer characters, or none, may
            // be removed.
            m_cursor.removeSelectedText();
        }
    }

    QTextDocument &m_doc;
    QRandomGenerator &m_rng;
    QTextCursor m_cursor;
    // Names of every picture resource added; its size numbers the next name.
    QStringList m_imageNames;
    // Each freshly generated pixel set, the pool that shared pictures are drawn from.
    QList<QImage> m_images;
};

} // namespace

// The Generator lives only for this call; images and names are not carried over between calls.
void FillRandomDocument(QTextDocument &doc, QRandomGenerator &rng, int steps)
{
    Generator(doc, rng).run(steps);
}

} // namespace ov::test
