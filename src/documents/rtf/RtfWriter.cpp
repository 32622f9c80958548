// Writing RTF: plain ASCII (\ansi\ansicpg1252; everything beyond ASCII as
// \uN with a '?' for readers without Unicode), one group per text run, lists
// through \listtable, tables with \clmgf/\clmrg and \clvmgf/\clvmrg for
// merged cells and \itap/\nestcell/\nestrow for tables inside tables,
// pictures as PNG, links as HYPERLINK fields and named anchors as bookmarks.
// docs/formats.md lists what is written and what RTF cannot carry.

#include "documents/richtext/PictureResource.h"
#include "documents/rtf/Rtf.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace ov {

namespace {

// Also the reader's TwipsToUnits scale: 1 unit = 15 twips, 96 units an inch (1440 twips).
constexpr double kTwipsPerUnit = 15.0; // a unit is a pixel at 96 per inch
// Bound on any length written, so huge or odd values stay far inside an RTF number's range.
constexpr int kMaxTwips = 200000;
// The width that percentages refer to and that variable columns share.
constexpr int kTextWidthTwips = 9000; // for columns without a fixed width (6.25 inches)

// Units to whole twips: 1.5 units is 22.5, which rounds to 23; infinities and NaN become 0 and
// everything else is held to plus or minus kMaxTwips.
int Twips(double units)
{
    const double t = units * kTwipsPerUnit;
    if (!std::isfinite(t))
        return 0;
    return int(std::lround(qBound(-double(kMaxTwips), t, double(kMaxTwips))));
}

QByteArray Num(qint64 n)
{
    return QByteArray::number(n);
}

// Text as RTF: ASCII as it is (with \ { } escaped), tabs, line breaks and a
// few special characters as control words, everything else as \uN?.
void AppendText(QByteArray &out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
            out += "\\line ";
            continue;
        case QChar::Nbsp:
            out += "\\~";
            continue;
        case QChar::SoftHyphen:
            out += "\\-";
            continue;
        // U+2011 is written as \_, RTF's non-breaking hyphen.
        case 0x2011:
            out += "\\_";
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            // \u takes a signed 16-bit number.
            out += "\\u" + Num(u > 0x7FFF ? int(u) - 0x10000 : int(u)) + '?';
        }
    }
}

const char *BorderStyleWord(int style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_None:
        return "\\brdrnone";
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
        return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_DotDash:
        return "\\brdrdashd";
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdashdd";
    case QTextFrameFormat::BorderStyle_Groove:
        return "\\brdrengrave";
    case QTextFrameFormat::BorderStyle_Ridge:
        return "\\brdremboss";
    case QTextFrameFormat::BorderStyle_Inset:
        return "\\brdrinset";
    case QTextFrameFormat::BorderStyle_Outset:
        return "\\brdroutset";
    // BorderStyle_Solid and any style not listed become a plain single line.
    default:
        return "\\brdrs";
    }
}

// Only these three styles get a bullet in \listtext and a bullet level in the list table; every
// other style is numbered.
bool IsBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

// Circle and square get their own characters; disc and every other style the default bullet.
char16_t BulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return 0x25E6;
    case QTextListFormat::ListSquare:
        return 0x25AA;
    default:
        return 0x2022;
    }
}

// The \levelnfc code written for each of the list's nine levels; any style not listed, the bullets
// included, gets the bullet code 23.
int NfcOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDecimal:
        return 0;
    default:
        return 23; // a bullet
    }
}

// Writes in two passes: writeItems fills m_body and, along the way, collects the fonts, colours
// and list formats it refers to by index; write() then puts the font, colour and list tables,
// which RTF needs before the body, in front of it. A Writer is meant for one write() call, since
// its tables and body are not reset.
class Writer
{
public:
    explicit Writer(const QTextDocument &doc)
        : m_doc(doc)
    {
        // Index 0 must be the document's default font, because the header declares it with \deff0.
        m_fonts << doc.defaultFont().family();
    }

    QByteArray write()
    {
        writeItems(m_doc.rootFrame()->begin(), 0, false);
        // Closes any bookmarks still open after the last run.
        setBookmarks({});

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + Num(i) + "\\fnil\\fcharset0 ";
            AppendText(out, m_fonts[i]);
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        // The leading ';' written before this loop is entry 0 ("automatic"), which is why
        // colorIndex counts from 1.
        for (const QRgb rgb : std::as_const(m_colors))
            out += "\\red" + Num(qRed(rgb)) + "\\green" + Num(qGreen(rgb)) + "\\blue" + Num(qBlue(rgb)) + ';';
        out += "}\n";
        writeListTables(out);
        const QString title = m_doc.metaInformation(QTextDocument::DocumentTitle);
        if (!title.isEmpty()) {
            out += "{\\info{\\title ";
            AppendText(out, title);
            out += "}}\n";
        }
        out += "{\\*\\generator Ostravelina;}";
        const double size = m_doc.defaultFont().pointSizeF();
        // \fs counts half-points: 12 pt gives 24, held to 1..3276.
        if (size > 0)
            out += "{\\*\\defchp\\fs" + Num(qBound(1L, std::lround(size * 2), 3276L)) + '}';
        out += '\n';
        // The body comes last because writing it is what filled the tables above.
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    // Linear search: each family gets one entry, added the first time it is seen.
    int fontIndex(const QString &family)
    {
        const qsizetype i = m_fonts.indexOf(family);
        if (i >= 0)
            return int(i);
        m_fonts << family;
        return int(m_fonts.size()) - 1;
    }

    int colorIndex(const QColor &c)
    {
        // Alpha is forced opaque, since RTF colours have none; two colours that differ only in
        // alpha share one entry.
        const QRgb rgb = c.rgb() | 0xFF000000u;
        const qsizetype i = m_colors.indexOf(rgb);
        if (i >= 0)
            return int(i) + 1;
        m_colors << rgb;
        return int(m_colors.size());
    }

    // One \list per QTextList, in the order writeBlock first met them. The list with index i gets
    // \listid 1000 + i and the override \ls i + 1, the same number writeBlock wrote into its
    // paragraphs.
    void writeListTables(QByteArray &out) const
    {
        if (m_lists.isEmpty())
            return;
        out += "{\\*\\listtable\n";
        for (qsizetype i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat &f = m_lists[i];
            const QByteArray id = Num(1000 + i);
            out += "{\\list\\listtemplateid" + id;
            const int nfc = NfcOf(f.style());
            // All nine levels share the list's one style; only the placeholder number and the
            // indent change with the level.
            for (int level = 0; level < 9; ++level) {
                out += "{\\listlevel\\levelnfc" + Num(nfc) + "\\levelnfcn" + Num(nfc)
                    + "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext";
                QByteArray text;
                int length = 0;
                int numberAt = 0;
                // A bullet level's text is the bullet alone, one character long, with no number
                // placeholder.
                if (nfc == 23) {
                    AppendText(text, QString(QChar(BulletOf(f.style()))));
                    length = 1;
                } else {
                    // Qt's own default: no prefix, a full stop after.
                    const QString prefix
                        = f.hasProperty(QTextFormat::ListNumberPrefix) ? f.numberPrefix() : QString();
                    const QString suffix = f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix()
                                                                                        : QStringLiteral(".");
                    AppendText(text, prefix);
                    // \'0N stands for "the number of level N" inside the level text. With no
                    // prefix and the default suffix the text is \'02\'00. (length 2) and the
                    // number sits at offset 1.
                    text += "\\'0" + Num(level);
                    AppendText(text, suffix);
                    length = int(prefix.size() + 1 + suffix.size());
                    // Offset of the placeholder within the level text, 1-based, as \levelnumbers
                    // expects.
                    numberAt = int(prefix.size()) + 1;
                }
                // The level text begins with its length as one escaped byte, which cannot go above
                // 255.
                out += "\\'" + QByteArray::number(qMin(length, 255), 16).rightJustified(2, '0') + text + ";}";
                out += "{\\levelnumbers";
                if (numberAt > 0)
                    out += "\\'" + QByteArray::number(numberAt, 16).rightJustified(2, '0');
                // Hanging indent of 360 twips and a left indent of 720 twips a level: 720 at level
                // 0, 6480 at level 8.
                out += ";}\\fi-360\\li" + Num((level + 1) * 720) + '}';
            }
            out += "{\\listname ;}\\listid" + id + "}\n";
        }
        out += "}\n{\\*\\listoverridetable";
        // Maps each \ls number back to its list, one to one, with no overrides of its own.
        for (qsizetype i = 0; i < m_lists.size(); ++i)
            out += "{\\listoverride\\listid" + Num(1000 + i) + "\\listoverridecount0\\ls" + Num(i + 1) + '}';
        out += "}\n";
    }

    // Every item of a frame or cell; level is the table depth (0 outside).
    // In a cell the last paragraph ends with the cell mark instead of \par.
    void writeItems(QTextFrame::iterator it, int level, bool cell)
    {
        // level rises by one for each table entered; writeTable passes it straight back here for
        // the cells.
        for (; !it.atEnd(); ++it) {
            // Frames that are not tables are flattened: their blocks are written in line with the
            // frame's surroundings.
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    writeTable(table, level + 1);
                else
                    writeItems(frame->begin(), level, false); // RTF has no frames: their content stays
                continue;
            }
            QTextFrame::iterator next = it;
            ++next;
            // Only a block that is the very last item of its cell ends with the cell mark.
            const bool lastInCell = cell && next.atEnd();
            // \cell ends a cell of a top-level table, \nestcell a cell of a nested one.
            const QByteArray end = !lastInCell ? "\\par" : level == 1 ? "\\cell" : "\\nestcell";
            writeBlock(it.currentBlock(), level, end);
        }
    }

    void writeBlock(const QTextBlock &block, int level, const QByteArray &end)
    {
        const QTextBlockFormat bf = block.blockFormat();
        QTextList *list = block.textList();
        int ls = 0;
        // m_listIndex gives each QTextList its 1-based \ls number; 0 means the list is new, so its
        // format is added to m_lists.
        if (list) {
            ls = m_listIndex.value(list, 0);
            if (ls == 0) {
                m_lists << list->format();
                ls = int(m_lists.size());
                m_listIndex.insert(list, ls);
            }
            // The item's number for readers without lists.
            const QTextListFormat::Style style = list->format().style();
            // A \listtext group holds the visible number or bullet for readers that ignore list
            // tables; readers that understand the lists skip it.
            m_body += "{\\listtext\\pard\\plain ";
            AppendText(m_body, IsBullet(style) ? QString(QChar(BulletOf(style))) : list->itemText(block));
            m_body += "\\tab}";
        }
        m_body += "\\pard\\plain";
        // \itap gives the table depth, so nested cells know which table they belong to.
        if (level > 0)
            m_body += "\\intbl\\itap" + Num(level);
        if (bf.hasProperty(QTextFormat::BlockAlignment)) {
            // Right is tested before centre and justify, so only one alignment word is written.
            const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
            if (a & Qt::AlignRight)
                m_body += "\\qr";
            else if (a & Qt::AlignHCenter)
                m_body += "\\qc";
            else if (a & Qt::AlignJustify)
                m_body += "\\qj";
            else if (a & Qt::AlignLeft)
                m_body += "\\ql";
        }
        // The left indent is the whole indent the document gives the
        // paragraph: its margin, its indent steps and its list's.
        const int listIndent = list ? list->format().indent() : 0;
        // The reader takes the list's steps back off. For example a margin of 10, one indent step,
        // list indent 1 and an indentWidth of 40 give 10 + 2 * 40 = 90 units, written as \li1350.
        if (list || bf.hasProperty(QTextFormat::BlockLeftMargin) || bf.hasProperty(QTextFormat::BlockIndent))
            m_body += "\\li" + Num(Twips(bf.leftMargin() + (bf.indent() + listIndent) * m_doc.indentWidth()));
        if (bf.hasProperty(QTextFormat::BlockRightMargin))
            m_body += "\\ri" + Num(Twips(bf.rightMargin()));
        if (bf.hasProperty(QTextFormat::TextIndent))
            m_body += "\\fi" + Num(Twips(bf.textIndent()));
        if (bf.hasProperty(QTextFormat::BlockTopMargin))
            m_body += "\\sb" + Num(Twips(bf.topMargin()));
        if (bf.hasProperty(QTextFormat::BlockBottomMargin))
            m_body += "\\sa" + Num(Twips(bf.bottomMargin()));
        if (bf.hasProperty(QTextFormat::LineHeight)) {
            const double h = bf.lineHeight();
            switch (bf.lineHeightType()) {
            case QTextBlockFormat::ProportionalHeight:
                // Proportional heights are percentages, and 240 with \slmult1 means single
                // spacing: 150% gives \sl360.
                if (h > 0)
                    m_body += "\\sl" + Num(std::lround(qMin(h, 10000.0) * 2.4)) + "\\slmult1";
                break;
            // A negative \sl means "exactly" this height.
            case QTextBlockFormat::FixedHeight:
                if (h > 0)
                    m_body += "\\sl-" + Num(Twips(h)) + "\\slmult0";
                break;
            // A positive \sl with \slmult0 means "at least" this height.
            case QTextBlockFormat::MinimumHeight:
                if (h > 0)
                    m_body += "\\sl" + Num(Twips(h)) + "\\slmult0";
                break;
            default:
                break;
            }
        }
        const QBrush background = bf.background();
        if (bf.hasProperty(QTextFormat::BackgroundBrush) && background.style() != Qt::NoBrush)
            m_body += "\\cbpat" + Num(colorIndex(background.color()));
        if (bf.nonBreakableLines())
            m_body += "\\keep";
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            m_body += "\\pagebb";
        // A trailing horizontal ruler is written as a bottom border on the paragraph.
        if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            m_body += "\\brdrb\\brdrs\\brdrw15\\brsp20";
        // Heading levels 1..9 become outline levels 0..8; other values write nothing.
        if (bf.headingLevel() >= 1 && bf.headingLevel() <= 9)
            m_body += "\\outlinelevel" + Num(bf.headingLevel() - 1);
        // The tab type word must come before its \tx; left tabs have no type word.
        for (const QTextOption::Tab &tab : bf.tabPositions()) {
            switch (tab.type) {
            case QTextOption::RightTab:
                m_body += "\\tqr";
                break;
            case QTextOption::CenterTab:
                m_body += "\\tqc";
                break;
            case QTextOption::DelimiterTab:
                m_body += "\\tqdec";
                break;
            default:
                break;
            }
            m_body += "\\tx" + Num(Twips(tab.position));
        }
        // List indent 1 is level 0; deeper indents are held to the nine levels written in the list
        // table.
        if (list)
            m_body += "\\ls" + Num(ls) + "\\ilvl" + Num(qBound(0, listIndent - 1, 8));
        // The paragraph mark's format. In the first paragraph of a cell that
        // is the cell's format, whose background and alignment the row
        // definition carries.
        QTextCharFormat mark = block.charFormat();
        // The first block of a cell carries the cell's own format (see the reader), whose
        // background and vertical alignment rowDefinition already writes as \clcbpat and
        // \clvertal*. Clearing them here keeps them from turning into character formatting.
        if (level > 0 && isCellStart(block)) {
            mark.clearProperty(QTextFormat::BackgroundBrush);
            // Superscript and subscript are real character alignments and stay.
            const int v = mark.verticalAlignment();
            if (v == QTextCharFormat::AlignTop || v == QTextCharFormat::AlignMiddle
                || v == QTextCharFormat::AlignBottom)
                mark.clearProperty(QTextFormat::TextVerticalAlignment);
        }
        writeCharProps(mark);
        m_body += ' ';
        writeRuns(block);
        // Length 1 is only the paragraph separator: an empty paragraph has no runs to hang its
        // anchor names on.
        if (block.length() == 1 && block.charFormat().isAnchor()) {
            // Bookmarks of an empty paragraph: a bookmark around nothing.
            setBookmarks({});
            for (const QString &name : block.charFormat().anchorNames()) {
                m_body += "{\\*\\bkmkstart ";
                AppendText(m_body, name);
                m_body += "}{\\*\\bkmkend ";
                AppendText(m_body, name);
                m_body += '}';
            }
        }
        m_body += end + '\n';
    }

    // True when the block is the first of a table cell.
    static bool isCellStart(const QTextBlock &block)
    {
        // frameAt gives the innermost frame holding the position, so a block of a table nested in
        // a cell is tested against its own table.
        auto *table = qobject_cast<QTextTable *>(block.document()->frameAt(block.position()));
        if (!table)
            return false;
        // Covered positions of merged cells resolve to the merged cell, so only the true first
        // block of a cell gives true.
        const QTextTableCell cell = table->cellAt(block.position());
        return cell.isValid() && cell.firstPosition() == block.position();
    }

    void writeRuns(const QTextBlock &block)
    {
        // The link currently open; fragments in a row with the same target share one field.
        QString href;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            const QString runHref = f.isAnchor() ? f.anchorHref() : QString();
            if (runHref != href) {
                // }}} closes the result's inner group, \fldrslt and \field.
                if (!href.isEmpty())
                    m_body += "}}}";
                href = runHref;
                if (!href.isEmpty()) {
                    // Inside the quotes of a field, \ and " are escaped.
                    QString quoted = href;
                    // Backslashes are escaped first, so the backslashes added for quotes are not
                    // doubled again.
                    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
                    m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
                    AppendText(m_body, quoted);
                    m_body += "\"}}{\\fldrslt{";
                }
            }
            // Bookmarks are settled before the fragment's text, so they start just before it and
            // close before the first run without them.
            setBookmarks(f.isAnchor() ? f.anchorNames() : QStringList());
            // An image fragment holds one object-replacement character per picture, so each
            // character writes the picture once.
            if (f.isImageFormat()) {
                const QString text = fragment.text();
                for (qsizetype i = 0; i < text.size(); ++i)
                    writePicture(f.toImageFormat());
            } else {
                m_body += "{\\plain";
                writeCharProps(f);
                m_body += ' ';
                AppendText(m_body, fragment.text());
                m_body += '}';
            }
        }
        if (!href.isEmpty())
            m_body += "}}}";
    }

    void writeCharProps(const QTextCharFormat &f)
    {
        QString family;
        // FontFamilies is preferred over the older FontFamily property; only its first family is
        // written.
        if (f.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = f.fontFamilies().toStringList();
            if (!families.isEmpty())
                family = families.first();
        } else if (f.hasProperty(QTextFormat::FontFamily)) {
            family = f.stringProperty(QTextFormat::FontFamily);
        }
        if (!family.isEmpty())
            m_body += "\\f" + Num(fontIndex(family));
        if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
            m_body += "\\fs" + Num(qBound(1L, std::lround(f.fontPointSize() * 2), 3276L));
        // DemiBold and heavier count as bold; \b0 is written when the weight is set but lighter,
        // so the run does not inherit bold.
        if (f.hasProperty(QTextFormat::FontWeight))
            m_body += f.fontWeight() >= QFont::DemiBold ? "\\b" : "\\b0";
        if (f.hasProperty(QTextFormat::FontItalic))
            m_body += f.fontItalic() ? "\\i" : "\\i0";
        if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)) {
            switch (f.underlineStyle()) {
            case QTextCharFormat::NoUnderline:
                m_body += "\\ulnone";
                break;
            case QTextCharFormat::DashUnderline:
                m_body += "\\uldash";
                break;
            case QTextCharFormat::DotLine:
                m_body += "\\uld";
                break;
            case QTextCharFormat::DashDotLine:
                m_body += "\\uldashd";
                break;
            case QTextCharFormat::DashDotDotLine:
                m_body += "\\uldashdd";
                break;
            case QTextCharFormat::WaveUnderline:
                m_body += "\\ulwave";
                break;
            default:
                m_body += "\\ul";
                break;
            }
        }
        if (f.hasProperty(QTextFormat::FontStrikeOut))
            m_body += f.fontStrikeOut() ? "\\strike" : "\\strike0";
        if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
            switch (f.verticalAlignment()) {
            case QTextCharFormat::AlignSuperScript:
                m_body += "\\super";
                break;
            case QTextCharFormat::AlignSubScript:
                m_body += "\\sub";
                break;
            case QTextCharFormat::AlignNormal:
                m_body += "\\nosupersub";
                break;
            default:
                break;
            }
        }
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            m_body += "\\cf" + Num(colorIndex(f.foreground().color()));
        // Both words with the same index: \chcbpat for readers that know character shading, \cb
        // for older ones.
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const QByteArray i = Num(colorIndex(f.background().color()));
            m_body += "\\chcbpat" + i + "\\cb" + i;
        }
    }

    // Opens and closes bookmarks so that exactly these names are open, in
    // this order (a reader gives a run the names open around it in the
    // order they were opened).
    void setBookmarks(const QStringList &names)
    {
        // Length of the shared prefix of the open list and the wanted one. With [a, b, c] open and
        // [a, d] wanted it is 1: c and then b are closed, d is opened, leaving [a, d].
        qsizetype common = 0;
        while (common < m_openBookmarks.size() && common < names.size()
            && m_openBookmarks[common] == names[common])
            ++common;
        // Closed in reverse, innermost first.
        for (qsizetype i = m_openBookmarks.size() - 1; i >= common; --i) {
            m_body += "{\\*\\bkmkend ";
            AppendText(m_body, m_openBookmarks[i]);
            m_body += '}';
        }
        m_openBookmarks.resize(common);
        for (qsizetype i = common; i < names.size(); ++i) {
            m_body += "{\\*\\bkmkstart ";
            AppendText(m_body, names[i]);
            m_body += '}';
            m_openBookmarks << names[i];
        }
    }

    // Writes one picture as a PNG blip with its pixel size and the size to show in twips.
    void writePicture(const QTextImageFormat &f)
    {
        QSize pixels;
        const QByteArray png
            = PngOfResource(m_doc.resource(QTextDocument::ImageResource, QUrl(f.name())), &pixels);
        if (png.isEmpty())
            return; // no picture behind the name
        // The size shown: the format's, else the picture's own (a pixel a 1/96 inch).
        double w = pixels.width(), h = pixels.height();
        const bool hasW = f.hasProperty(QTextFormat::ImageWidth) && f.width() > 0;
        const bool hasH = f.hasProperty(QTextFormat::ImageHeight) && f.height() > 0;
        // One size given keeps the aspect ratio: 200 x 100 pixels with only a width of 50 units
        // gives a height of 25, so the goals are 750 and 375 twips.
        if (hasW && hasH) {
            w = f.width();
            h = f.height();
        } else if (hasW) {
            h = h * f.width() / w;
            w = f.width();
        } else if (hasH) {
            w = w * f.height() / h;
            h = f.height();
        }
        m_body += "{\\plain";
        writeCharProps(f);
        // \picw/\pich are the picture's pixels, \picwgoal/\pichgoal the size to show, at least 1
        // twip each.
        m_body += "{\\pict\\picw" + Num(pixels.width()) + "\\pich" + Num(pixels.height()) + "\\picwgoal"
            + Num(qMax(1, Twips(w))) + "\\pichgoal" + Num(qMax(1, Twips(h))) + "\\pngblip\n";
        const QByteArray hex = png.toHex();
        // Hex in lines of 128 characters (64 bytes); readers ignore the line ends inside it.
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            m_body += hex.mid(i, 128);
            m_body += '\n';
        }
        m_body += "}}";
    }

    // Writes every row as a row definition and one cell mark per column, with nested tables
    // written at their depth.
    void writeTable(QTextTable *table, int level)
    {
        const QTextTableFormat tf = table->format();
        const int columns = table->columns();
        // Column extents: fixed widths as they are, percentages of a usual
        // text width, the rest shares the width left.
        QList<QTextLength> constraints = tf.columnWidthConstraints();
        // Constraints that do not match the column count are all treated as variable.
        if (constraints.size() != columns)
            constraints = QList<QTextLength>(columns, QTextLength());
        // Three columns of a fixed 100 units, 50% and variable give 1500 and 4500 twips, used
        // 6000, so the variable one gets (9000 - 6000) / 1 = 3000.
        std::vector<int> widths(size_t(columns), 0);
        int used = 0, open = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextLength &l = constraints[c];
            if (l.type() == QTextLength::FixedLength)
                widths[size_t(c)] = Twips(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength)
                widths[size_t(c)]
                    = int(std::lround(qBound(0.0, l.rawValue(), 100.0) * kTextWidthTwips / 100));
            else
                ++open;
            used += widths[size_t(c)];
        }
        for (int c = 0; c < columns; ++c) {
            // Variable columns get at least 300 twips even when the fixed ones already use the
            // whole text width.
            if (constraints[c].type() == QTextLength::VariableLength)
                widths[size_t(c)] = qMax(300, (kTextWidthTwips - used) / qMax(1, open));
            widths[size_t(c)] = qMax(widths[size_t(c)], 30); // boundaries must stay apart
        }

        // Every row writes the same column widths, so the cell boundaries of all rows line up.
        for (int r = 0; r < table->rows(); ++r) {
            const QByteArray def = rowDefinition(table, r, constraints, widths);
            // A top-level row gives its definition before the cells and again before \row; a
            // nested row gives it only at the end, inside \*\nesttableprops, followed by \nestrow
            // and a \nonesttables paragraph for readers without nested tables.
            if (level == 1)
                m_body += def + '\n';
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Positions covered by a merge still get an empty cell mark, so every row has as
                // many cells as \cellx boundaries.
                if (cell.row() == r && cell.column() == c) {
                    writeItems(cell.begin(), level, true);
                } else {
                    m_body += "\\pard\\plain\\intbl\\itap" + Num(level) + ' '
                        + (level == 1 ? "\\cell" : "\\nestcell") + '\n';
                }
            }
            if (level == 1)
                m_body += def + "\\row\n";
            else
                m_body += "{\\*\\nesttableprops" + def + "\\nestrow}{\\nonesttables\\par}\n";
        }
    }

    // Builds one row's \trowd definition: table-wide words first, then for each column its merge
    // flags, the owning cell's format, its borders, its width and its \cellx boundary.
    QByteArray rowDefinition(
        QTextTable *table, int r, const QList<QTextLength> &constraints, const std::vector<int> &widths)
    {
        const QTextTableFormat tf = table->format();
        // The row starts at the margin with no gap between cells; padding and spacing are written
        // as separate words below.
        QByteArray d = "\\trowd\\trgaph0\\trleft0";
        if (tf.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment a = tf.alignment() & Qt::AlignHorizontal_Mask;
            d += (a & Qt::AlignHCenter) ? "\\trqc" : (a & Qt::AlignRight) ? "\\trqr" : "\\trql";
        }
        if (r < tf.headerRowCount())
            d += "\\trhdr";
        const double border = tf.border();
        QByteArray borderWords;
        // The same border words serve every table side, inner line and cell side.
        if (border > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None) {
            borderWords = QByteArray(BorderStyleWord(tf.borderStyle())) + "\\brdrw"
                + Num(qMax(1, Twips(border))) + "\\brdrcf" + Num(colorIndex(tf.borderBrush().color()));
        } else {
            borderWords = "\\brdrnone";
        }
        // t, l, b and r are the outer edges, h and v the lines between rows and between columns.
        for (const char *side : { "t", "l", "b", "r", "h", "v" })
            d += QByteArray("\\trbrdr") + side + borderWords;
        // The 3 in each \trpaddf* and \trspdf* word marks its value as twips.
        if (tf.hasProperty(QTextFormat::TableCellPadding)) {
            const QByteArray p = Num(qMax(0, Twips(tf.cellPadding())));
            d += "\\trpaddl" + p + "\\trpaddt" + p + "\\trpaddb" + p + "\\trpaddr" + p
                + "\\trpaddfl3\\trpaddft3\\trpaddfb3\\trpaddfr3";
        }
        const QByteArray s = Num(qMax(0, Twips(tf.cellSpacing())));
        d += "\\trspdl" + s + "\\trspdt" + s + "\\trspdb" + s + "\\trspdr" + s
            + "\\trspdfl3\\trspdft3\\trspdfb3\\trspdfr3";
        if (tf.hasProperty(QTextFormat::BackgroundBrush) && tf.background().style() != Qt::NoBrush)
            d += "\\trcbpat" + Num(colorIndex(tf.background().color()));
        // Percentages are written in fiftieths of a percent: 100% gives \trwWidth5000, which the
        // reader divides by 50 again.
        const QTextLength width = tf.width();
        if (width.type() == QTextLength::PercentageLength)
            d += "\\trftsWidth2\\trwWidth" + Num(std::lround(qBound(0.0, width.rawValue(), 100.0) * 50));
        else if (width.type() == QTextLength::FixedLength)
            d += "\\trftsWidth3\\trwWidth" + Num(qMax(0, Twips(width.rawValue())));

        // \cellx gives each cell's right edge from the row's left edge: widths 1500, 4500 and 3000
        // give \cellx1500, \cellx6000 and \cellx9000.
        int edge = 0;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // The first column of a horizontal merge gets \clmgf and the columns it covers \clmrg;
            // rows below the first row of a vertical merge get \clvmrg.
            if (cell.columnSpan() > 1)
                d += cell.column() == c ? "\\clmgf" : "\\clmrg";
            if (cell.rowSpan() > 1)
                d += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
            // The cell's format is written only where the cell starts; covered positions get merge
            // flags, borders and width alone.
            if (cell.row() == r && cell.column() == c) {
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                if (cf.hasProperty(QTextFormat::TextVerticalAlignment)) {
                    switch (cf.verticalAlignment()) {
                    case QTextCharFormat::AlignTop:
                        d += "\\clvertalt";
                        break;
                    case QTextCharFormat::AlignMiddle:
                        d += "\\clvertalc";
                        break;
                    case QTextCharFormat::AlignBottom:
                        d += "\\clvertalb";
                        break;
                    default:
                        break;
                    }
                }
                if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                    d += "\\clcbpat" + Num(colorIndex(cf.background().color()));
                // Each padding side that is set gets its own \clpad word, with \clpadf 3 marking
                // twips.
                const struct
                {
                    QTextFormat::Property property;
                    const char *word;
                } paddings[] = {
                    { QTextFormat::TableCellLeftPadding, "l" },
                    { QTextFormat::TableCellTopPadding, "t" },
                    { QTextFormat::TableCellRightPadding, "r" },
                    { QTextFormat::TableCellBottomPadding, "b" },
                };
                for (const auto &p : paddings) {
                    if (cf.hasProperty(p.property))
                        d += QByteArray("\\clpad") + p.word
                            + Num(qMax(0, Twips(cf.doubleProperty(p.property)))) + "\\clpadf" + p.word + '3';
                }
            }
            // Cell borders repeat the table's, for readers that draw only these.
            for (const char *side : { "t", "l", "b", "r" })
                d += QByteArray("\\clbrdr") + side + borderWords;
            // \clftsWidth1 means no preferred width, the case the reader fills in from the cell
            // boundaries.
            const QTextLength &l = constraints[c];
            if (l.type() == QTextLength::FixedLength)
                d += "\\clftsWidth3\\clwWidth" + Num(qMax(0, Twips(l.rawValue())));
            else if (l.type() == QTextLength::PercentageLength)
                d += "\\clftsWidth2\\clwWidth" + Num(std::lround(qBound(0.0, l.rawValue(), 100.0) * 50));
            else
                d += "\\clftsWidth1";
            edge += widths[size_t(c)];
            d += "\\cellx" + Num(edge);
        }
        return d;
    }

    const QTextDocument &m_doc;
    // The document body, written by writeItems before write() puts the tables in front of it.
    QByteArray m_body;
    QStringList m_fonts; // index 0 is the document's default font
    QList<QRgb> m_colors; // colour table entries from 1 (0 is "automatic")
    QList<QTextListFormat> m_lists; // by \ls - 1
    // Keyed by list pointer, so paragraphs of the same list share one \ls number.
    QHash<QTextList *, int> m_listIndex;
    // Names of the bookmarks currently open in m_body, in the order they were opened.
    QStringList m_openBookmarks;
};

} // namespace

// A fresh Writer each call, so no fonts, colours or lists carry over from one save to the next.
QByteArray SaveRtf(const QTextDocument &doc)
{
    return Writer(doc).write();
}

} // namespace ov
