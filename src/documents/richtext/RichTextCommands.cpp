/*
 * Implements the document-only text commands: joining and sorting lines, expanding user texts,
 * inserting plain text, counting statistics, scaling the printer width, and reading named styles
 * and typed font sizes. The selection commands build their new text with the pure string functions
 * (JoinSelectedLines with JoinLines, SortSelectedLines with SortLines) and write it back through a
 * QTextCursor inside an edit block, so each is one undo step. InsertPlainText leans on
 * EndParagraphSplit from the formatting code to keep a page break from being copied onto every new
 * paragraph. The statistics pair CountPlainText on the plain text with CountDisplayedLines on a
 * laid-out document; a selection is first copied into a document of its own.
 */
#include "documents/richtext/RichTextCommands.h"
#include <QTextTable>

#include "core/ColorValue.h"
#include "core/DateTimeFormat.h"
#include "core/Settings.h"
#include "documents/richtext/RichTextFormatting.h"

#include <QAbstractTextDocumentLayout>
#include <QCollator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace ov {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Blanks and control characters, as trimmed at both ends of texts here.
bool isTrimmed(QChar c)
{
    // Everything up to U+0020: blank, tab, CR, LF and the other C0 control characters. U+2028 and
    // U+2029 lie above that, so they are not trimmed.
    return c.unicode() <= 0x20;
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Every match is replaced, ignoring case, and the text put in is not searched again.
QString replaceAllCi(QString text, QStringView what, const QString &with)
{
    return text.replace(what.toString(), with, Qt::CaseInsensitive);
}

} // namespace

QString JoinLines(QStringView text)
{
    // The result is never longer than the input, since each break of one or two characters becomes
    // at most one blank.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        // CR LF is one break: its neighbours are the characters around the
        // pair, so a blank after the pair is seen as well.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        // Example: "a\n\nb": the first LF sees 'a' before it and another LF after it, so it adds a
        // blank; the second LF sees that blank before it and adds none, giving "a b".
        const bool blankBefore = !out.isEmpty() && isBlankOrTab(out.back());
        const bool blankAfter = i + 1 < text.size() && isBlankOrTab(text[i + 1]);
        if (!blankBefore && !blankAfter)
            out += u' ';
    }
    return out;
}

bool JoinSelectedLines(QTextCursor &cursor)
{
    // A selection over several table cells is complex; nothing is changed then.
    if (!cursor.hasSelection() || cursor.hasComplexSelection())
        return false;
    QTextDocument *document = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Taken before any edit, so every joined run gets the caret's format and the joined text has
    // one look.
    const QTextCharFormat format = cursor.charFormat();
    const QTextTable *startTable = QTextCursor(document->findBlock(start)).currentTable();
    // A selection that begins and ends in the same cell joins that cell's paragraphs instead of
    // skipping them as table blocks.
    const bool withinOneCell = startTable && startTable->cellAt(start) == startTable->cellAt(end);
    // The runs of paragraphs outside tables are joined one by one; a table
    // inside the selection stays whole (joining its cells into the text
    // around it would break it apart).
    QList<QPair<int, int>> runs;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (!withinOneCell && QTextCursor(block).currentTable())
            continue;
        const int from = std::max(start, block.position());
        // block.length() counts the paragraph separator, so `to` is the separator's position. When
        // the next block begins right after it, the runs merge and the merged selection holds that
        // separator, which selectedText gives as U+2029 and JoinLines removes. A skipped table
        // block leaves a gap, so the chain breaks there.
        const int to = std::min(end, block.position() + block.length() - 1);
        if (!runs.isEmpty() && runs.last().second + 1 == block.position())
            runs.last().second = to;
        else
            runs.append({from, to});
    }
    cursor.beginEditBlock();
    // Runs are replaced from last to first, so the positions of the earlier runs stay valid while
    // later text changes length.
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        QTextCursor run(document);
        run.setPosition(runs[i].first);
        run.setPosition(runs[i].second, QTextCursor::KeepAnchor);
        if (run.hasSelection())
            run.insertText(JoinLines(run.selectedText()), format);
    }
    cursor.endEditBlock();
    // As after typing over a selection: the caret after the joined text.
    cursor.setPosition(cursor.selectionEnd());
    return true;
}

QString ExpandUserText(const QString &text, bool textNote, const QDateTime &now, const QString &dateFormat,
    const QString &timeFormat)
{
    QString out = text;
    // Done before the date and time, so text that the formats produce is never turned into line
    // breaks.
    if (textNote)
        out = replaceAllCi(out, u"\\n", QStringLiteral("\r\n"));
    // Both use the same `now`, so date and time come from one moment.
    out = replaceAllCi(out, u"%DATE%", FormatDateTime(dateFormat, now));
    out = replaceAllCi(out, u"%TIME%", FormatDateTime(timeFormat, now));
    return out;
}

void InsertPlainText(QTextCursor &cursor, const QString &text)
{
    QString normalised = text;
    // CR LF must become LF before lone CRs become LFs; in the other order every pair would give
    // two breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    const QTextCharFormat format = cursor.charFormat();
    // The new text begins at selectionStart, since insertText replaces the selection from there;
    // EndParagraphSplit needs it to find the paragraph the split started in.
    const int start = cursor.selectionStart();
    cursor.beginEditBlock();
    cursor.insertText(normalised, format);
    // Each line break split the caret's paragraph anew.
    EndParagraphSplit(cursor, start);
    cursor.endEditBlock();
}

QString SortLines(QStringView text, bool ascending)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c))
            continue;
        // The line is taken without its break. For a CR LF pair, i moves past the LF so the pair
        // ends one line only.
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // With a break as the last character the loop leaves start at the end, so no empty last line
    // is added. This flag also keeps the closing CR LF. Example: "b\r\na\r\n" gives "a\r\nb\r\n",
    // while "b\r\na" gives "a\r\nb" after trimming.
    const bool endedWithBreak = !text.isEmpty() && isLineBreak(text.back());
    if (start < text.size())
        lines.append(text.mid(start).toString());

    QCollator collator;
    // Case sensitivity follows the direction: ascending ignores case, descending respects it.
    collator.setCaseSensitivity(ascending ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (ascending) {
        // stable_sort keeps lines that compare equal, such as "Apple" and "apple" when ascending,
        // in their original order.
        std::stable_sort(lines.begin(), lines.end(),
            [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    } else {
        std::stable_sort(lines.begin(), lines.end(),
            [&](const QString &a, const QString &b) { return collator.compare(a, b) > 0; });
    }

    QString out;
    for (const QString &line : std::as_const(lines)) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    if (!endedWithBreak)
        return trimmed(out).toString();
    return out;
}

bool SortSelectedLines(QTextCursor &cursor, bool ascending)
{
    if (!cursor.hasSelection() || cursor.hasComplexSelection())
        return false;
    // selectedText gives paragraph breaks as U+2029, which SortLines splits on.
    const QString sorted = SortLines(cursor.selectedText(), ascending);
    cursor.beginEditBlock();
    // The selection is removed first, so InsertPlainText's selectionStart is where the sorted text
    // goes. Its own edit block nests in this one, so both edits undo together.
    cursor.removeSelectedText();
    InsertPlainText(cursor, sorted);
    cursor.endEditBlock();
    return true;
}

TextStatistics CountPlainText(QStringView text)
{
    TextStatistics stats;
    const QStringView t = trimmed(text);
    // Starts true, so a word at the very start of the text is counted.
    bool afterSeparator = true;
    qint64 breaks = 0;
    bool inBreakRun = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        QChar c = t[i];
        // The editor's separators are treated as LF, so they separate words and count as breaks,
        // never as characters.
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        const bool separator = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        if (!separator && afterSeparator)
            ++stats.words;
        afterSeparator = separator;
        // Blanks and tabs count as characters. Example: "a b\r\nc" gives 3 words, 4 characters
        // ('a', ' ', 'b', 'c') and 1 break, because the CR LF run counts once.
        if (c != u'\r' && c != u'\n')
            ++stats.characters;
        // Every CR LF pair and every LF is a CR; a run of CRs is one break.
        const bool isBreak = c == u'\r' || c == u'\n';
        if (isBreak && !inBreakRun)
            ++breaks;
        inBreakRun = isBreak;
    }
    stats.paragraphs = breaks;
    return stats;
}

qint64 CountDisplayedLines(const QTextDocument &document)
{
    // Asking for the size finishes the layout of the whole document.
    if (QAbstractTextDocumentLayout *layout = document.documentLayout())
        layout->documentSize();
    qint64 lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextLayout *layout = block.layout())
            lines += layout->lineCount();
    }
    return lines;
}

TextStatistics DocumentStatistics(const QTextDocument &document)
{
    TextStatistics stats = CountPlainText(document.toPlainText());
    stats.lines = CountDisplayedLines(document);
    return stats;
}

TextStatistics SelectionStatistics(const QTextCursor &selection, qreal textWidth)
{
    if (!selection.hasSelection())
        return {};
    // The copy takes over the source's font, margin, text options and indent width, so its lines
    // wrap as they would in the editor at textWidth.
    QTextDocument copy;
    if (const QTextDocument *source = selection.document()) {
        copy.setDefaultFont(source->defaultFont());
        copy.setDocumentMargin(source->documentMargin());
        copy.setDefaultTextOption(source->defaultTextOption());
        copy.setIndentWidth(source->indentWidth());
    }
    copy.setTextWidth(textWidth);
    // insertFragment brings the selection's formatting along, since that affects how lines wrap.
    QTextCursor(&copy).insertFragment(selection.selection());
    TextStatistics stats = CountPlainText(copy.toPlainText());
    stats.lines = CountDisplayedLines(copy);
    return stats;
}

QString GroupThousands(qint64 number)
{
    const bool negative = number < 0;
    // Built from the unsigned magnitude so the smallest number has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(number) : quint64(number);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes before digit i when the number of digits from i on is a multiple of three.
        // For "1234567" (7 digits) that happens at i = 1 (6 left) and i = 4 (3 left), giving
        // "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return negative ? u'-' + out : out;
}

int PrinterMarginTextWidth(
    const PrinterPage &page, int marginLeftMm, int marginRightMm, double screenDpi, int innerMargins)
{
    // Without both resolutions nothing can be scaled, so the smallest width, 1, is returned.
    if (page.dpi <= 0 || screenDpi <= 0)
        return 1;
    // mm × dpi / 25.4 gives printer pixels. The part of the margin that the unprintable border
    // already covers is not taken off twice. Example: 20 mm at 600 dpi is about 472.4 px; with a
    // 50 px border, 422.4 px remain.
    const double left = std::max(0.0, marginLeftMm * page.dpi / 25.4 - page.unprintableLeft);
    const double right = std::max(0.0, marginRightMm * page.dpi / 25.4 - page.unprintableRight);
    // Continuing the example: printable width 4800 less 2 × 422.4 is 3955.2 printer pixels. Times
    // 96 / 600 that is 632.8, which rounds to 633 before innerMargins is taken off.
    const double onScreen = (page.printableWidth - left - right) * screenDpi / page.dpi;
    return std::max(1, int(std::lround(onScreen)) - innerMargins);
}

bool NamedStyleShown(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String("(unused)");
}

QList<NamedStyleEntry> VisibleNamedStyles(const AAA_STRUCT &settings)
{
    QList<NamedStyleEntry> entries;
    // The styles are read from index 0 up to kNamedStyleCount − 1, and each entry stores i + 1, so
    // the menus see slots from 1.
    for (int i = 0; i < kNamedStyleCount; ++i) {
        const QString &name = settings.styles[size_t(i)].name;
        if (NamedStyleShown(name))
            entries.append({ i + 1, name });
    }
    return entries;
}

QTextCharFormat FontNameFormat(const QString &family)
{
    QTextCharFormat format;
    // The family list wins over a single family wherever both are set.
    format.setFontFamilies(QStringList { family });
    return format;
}

QTextCharFormat FontSizeFormat(int pointSize)
{
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    return format;
}

QTextCharFormat NamedStyleFormat(const FontText &font)
{
    // An empty name leaves the family unset, so the run keeps whatever font family it already has.
    QTextCharFormat format = font.name.isEmpty() ? QTextCharFormat() : FontNameFormat(font.name);
    format.setFontPointSize(font.size);
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic);
    format.setFontUnderline(font.underline);
    format.setFontStrikeOut(font.strikeOut);
    format.setForeground(ToQColor(font.color));
    return format;
}

void MergeFormatAtCursor(QTextCursor &cursor, const QTextCharFormat &format)
{
    cursor.mergeCharFormat(format);
}

QStringList FontSizeChoices()
{
    return { QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72") };
}

int FontSizeFromText(QStringView text)
{
    int value = 0;
    // The check after each digit returns 0 as soon as the value passes kMaxFontPointSize, so the
    // int never overflows. "17000" stops at 1700. Text with no digits gives 0.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            continue;
        value = value * 10 + (c.unicode() - u'0');
        if (value > kMaxFontPointSize)
            return 0;
    }
    return value;
}

} // namespace ov
