// What the parser collects: the tables of fonts, colours and lists; pictures,
// fields and bookmarks; paragraphs, cells, rows and tables.

#include "documents/rtf/RtfParserPrivate.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>

namespace ov::rtf {

// Records which \listid an \ls number uses once both are read. Past kMaxListDefs an existing \ls
// entry can still be replaced.
void Parser::mapOverride()
{
    if (m_overrideLs < 0 || m_overrideListId < 0)
        return;
    if (m_overrides.size() < size_t(kMaxListDefs) || m_overrides.count(m_overrideLs))
        m_overrides[m_overrideLs] = m_overrideListId;
}

// The name is trimmed and cleared for the next entry. Without a current entry number, the name is
// dropped.
void Parser::finishFontEntry()
{
    if (m_fontEntry >= 0)
        m_fonts[m_fontEntry].name = m_fontName.trimmed();
    m_fontName.clear();
}

// Every ';' adds one entry, so indices follow the table's order. With no component given, the
// entry is an invalid QColor, which color() treats as none. A missing component counts as 0, so
// "\red255;" gives (255, 0, 0). Past kMaxColors entries are dropped, and their indices give no
// colour.
void Parser::finishColorEntry()
{
    if (m_colors.size() < kMaxColors) {
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.append(QColor()); // "automatic"
        else
            m_colors.append(QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    }
    m_red = m_green = m_blue = -1;
}

void Parser::finishLevelText()
{
    const QString text = m_levelText;
    m_levelText.clear();
    if (!m_inList || m_listLevel < 0 || m_listLevel >= 9 || text.isEmpty())
        return;
    // The first character is the length of the level's text; characters
    // below 9 in it stand for the numbers of the levels.
    ListLevelDef &level = m_listDef.levels[m_listLevel];
    // For example, "\'02\'00." gives a length of 2 and the text U+0000 followed by ".", which is
    // the first level's number then a dot. QString::mid clamps a length longer than the text.
    level.text = text.mid(1, text.at(0).unicode());
    level.hasText = true;
}

// A start records the character count at which the bookmark opened. An end closes the last open
// bookmark of that name, and an end with no matching start is ignored. m_lastRunValid is cleared
// so runs split where the set of anchor names changes.
void Parser::finishBookmark(bool start)
{
    const QString name = m_bookmarkName;
    m_bookmarkName.clear();
    if (name.isEmpty())
        return;
    if (start) {
        if (m_openBookmarks.size() < kMaxOpenBookmarks) {
            m_openBookmarks.append(name);
            m_bookmarkOpenedAt.push_back(m_charCount);
            m_lastRunValid = false;
        }
        return;
    }
    const qsizetype i = m_openBookmarks.lastIndexOf(name);
    if (i < 0)
        return;
    const qint64 openedAt = m_bookmarkOpenedAt[size_t(i)];
    m_openBookmarks.removeAt(i);
    m_bookmarkOpenedAt.erase(m_bookmarkOpenedAt.begin() + i);
    m_lastRunValid = false;
    // A bookmark that covered no characters becomes a point bookmark. It is given to the next
    // character, picture or empty paragraph mark.
    if (openedAt == m_charCount && m_pointBookmarks.size() < kMaxOpenBookmarks)
        m_pointBookmarks.append(name);
}

void Parser::finishPicture()
{
    // Moved out and reset, so the next \pict starts from a fresh Picture.
    Picture pict = std::move(m_pict);
    m_pict = Picture();
    if (!pict.insert || pict.tooLarge || pict.data.isEmpty())
        return;
    if (pict.kind != Picture::Png && pict.kind != Picture::Jpeg)
        return; // metafiles and device bitmaps are not read
    // The bytes decide what they are, whatever the blip word said.
    QByteArray format;
    if (pict.data.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (pict.data.startsWith("\xff\xd8"))
        format = "jpeg";
    else
        return;
    QBuffer buffer(&pict.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // The size is read from the header before decoding, so an oversized image is refused before
    // its pixels are allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;

    // The name comes from the first 20 hex digits of the bytes' SHA-1, so identical pictures share
    // one entry in images.
    const QString name
        = QStringLiteral("rtf-picture-%1")
              .arg(QString::fromLatin1(
                  QCryptographicHash::hash(pict.data, QCryptographicHash::Sha1).toHex().left(20)));
    m_out.images.insert(name, image);

    QTextImageFormat f;
    f.merge(runFormat());
    // Point bookmarks go on the picture, because it is the next character.
    if (!m_pointBookmarks.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorNames(m_openBookmarks + m_pointBookmarks);
        m_pointBookmarks.clear();
    }
    f.setName(name);
    // A picture shown at its own size (a pixel a 1/96 inch) keeps no size of
    // its own, so that it follows the picture; any other size is kept.
    const int naturalW = image.width() * int(kTwipsPerUnit);
    const int naturalH = image.height() * int(kTwipsPerUnit);
    const int goalW = pict.goalW > 0 && pict.goalH > 0 ? pict.goalW : naturalW;
    const int goalH = pict.goalW > 0 && pict.goalH > 0 ? pict.goalH : naturalH;
    if (goalW != naturalW || goalH != naturalH || pict.scaleX != 100 || pict.scaleY != 100) {
        const double w = qBound(1.0, goalW * (pict.scaleX / 100.0), double(kMaxTwips));
        const double h = qBound(1.0, goalH * (pict.scaleY / 100.0), double(kMaxTwips));
        f.setWidth(w / kTwipsPerUnit);
        f.setHeight(h / kTwipsPerUnit);
    }
    m_para.runs.push_back(Run { QString(QChar::ObjectReplacementCharacter), f });
    m_lastRunValid = false;
    ++m_charCount;
}

namespace {

// The words of a field instruction: "quoted text" (with \\ and \" inside) or
// runs of non-blanks.
QStringList InstructionWords(const QString &text)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (text[i] == u'"') {
            ++i;
            while (i < n && text[i] != u'"') {
                if (text[i] == u'\\' && i + 1 < n && (text[i + 1] == u'\\' || text[i + 1] == u'"'))
                    ++i;
                word += text[i++];
            }
            ++i; // the closing quote
        } else {
            while (i < n && !text[i].isSpace())
                word += text[i++];
        }
        words << word;
    }
    return words;
}

} // namespace

// Only a HYPERLINK instruction sets href. The first word that is not a switch is the target, \l's
// argument becomes the location, and the arguments of \o and \t are passed over. For example,
// a.html with \l top gives "a.html#top", and \l top alone gives "#top".
void Parser::finishFieldInstruction()
{
    if (m_st.field < 0 || size_t(m_st.field) >= m_fields.size())
        return;
    Field &field = m_fields[size_t(m_st.field)];
    const QStringList words = InstructionWords(field.instruction);
    if (words.isEmpty() || words[0].compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return;
    QString target, location;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w.compare(u"\\l", Qt::CaseInsensitive) == 0 && i + 1 < words.size()) {
            location = words[++i];
        } else if ((w.compare(u"\\o", Qt::CaseInsensitive) == 0
                       || w.compare(u"\\t", Qt::CaseInsensitive) == 0)
            && i + 1 < words.size()) {
            ++i; // a tooltip or a target frame
        } else if (w.startsWith(u'\\')) {
            // other switches take no argument
        } else if (target.isEmpty()) {
            target = w;
        }
    }
    field.href = location.isEmpty() ? target : target + u'#' + location;
}

// Returns the index into m_out.lists for the paragraph, or -1, and sets indent to its level. For
// \ls lists, the key ls*16+level gives one list format per list and level, reused by later items;
// for example, ls 1 at level 1 is key 17. Any \ls paragraph ends old-style lists.
int Parser::listFor(const ParaProps &p, int &indent)
{
    indent = 0;
    if (p.ls > 0) {
        m_pnLists.clear();
        const int level = p.ilvl;
        const qint64 key = qint64(p.ls) * 16 + level;
        // An item of a level restarts the numbering of the levels below it.
        for (int l = level + 1; l < 9; ++l)
            m_lsLists.erase(qint64(p.ls) * 16 + l);
        if (const auto it = m_lsLists.find(key); it != m_lsLists.end()) {
            indent = level + 1;
            return it->second;
        }
        // Without a known override and definition, the list is a plain disc list.
        QTextListFormat f;
        f.setStyle(QTextListFormat::ListDisc);
        const auto ov = m_overrides.find(p.ls);
        const auto def = ov == m_overrides.end() ? m_listDefs.end() : m_listDefs.find(ov->second);
        if (def != m_listDefs.end()) {
            const ListLevelDef &l = def->second.levels[level];
            const auto style = StyleOfNfc(l.nfc, l.text);
            if (!style)
                return -1; // a level without numbers
            f.setStyle(*style);
            // Prefix and suffix come from the level text around its number placeholders and are
            // set only when they differ from no prefix and ".". For example, U+0000 followed by
            // ")" gives the suffix ")"; bullet levels keep none.
            if (l.hasText && l.nfc != 23) {
                // Text before the first number and after the last one.
                qsizetype first = -1, last = -1;
                for (qsizetype i = 0; i < l.text.size(); ++i) {
                    if (l.text[i].unicode() < 9) {
                        if (first < 0)
                            first = i;
                        last = i;
                    }
                }
                if (first >= 0) {
                    const QString prefix = l.text.left(first);
                    const QString suffix = l.text.mid(last + 1);
                    if (!prefix.isEmpty() || suffix != u".") {
                        f.setNumberPrefix(prefix);
                        f.setNumberSuffix(suffix);
                    }
                }
            }
        }
        f.setIndent(level + 1);
        const int index = int(m_out.lists.size());
        m_out.lists.append(f);
        m_lsLists[key] = index;
        indent = level + 1;
        return index;
    }
    // Old-style lists are keyed by style, level and the texts before and after. Entries deeper
    // than the current level are erased, so returning to a shallower level starts the deeper lists
    // anew.
    if (!p.pn.valid) {
        m_pnLists.clear(); // a paragraph outside ends old-style lists
        return -1;
    }
    const PnProps &pn = p.pn;
    if (m_pnLists.size() > 64)
        m_pnLists.clear(); // so that hostile input cannot make each paragraph scan thousands
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(pn.style).arg(pn.level).arg(pn.before, pn.after);
    for (auto it = m_pnLists.begin(); it != m_pnLists.end();) {
        if (it.key().section(u'|', 1, 1).toInt() > pn.level)
            it = m_pnLists.erase(it);
        else
            ++it;
    }
    indent = pn.level;
    if (const auto it = m_pnLists.constFind(key); it != m_pnLists.cend())
        return *it;
    QTextListFormat f;
    f.setStyle(QTextListFormat::Style(pn.style));
    f.setIndent(pn.level);
    // Bullet styles take no prefix or suffix, and neither does the default of no prefix with ".".
    if (pn.style != QTextListFormat::ListDisc && pn.style != QTextListFormat::ListCircle
        && pn.style != QTextListFormat::ListSquare && (!pn.before.isEmpty() || pn.after != u".")) {
        f.setNumberPrefix(pn.before);
        f.setNumberSuffix(pn.after);
    }
    const int index = int(m_out.lists.size());
    m_out.lists.append(f);
    m_pnLists.insert(key, index);
    return index;
}

// \itap gives the table depth; \intbl with no depth, or depth 0, means 1. The result is capped at
// kMaxTableDepth.
int Parser::paragraphLevel() const
{
    const ParaProps &p = m_st.para;
    int level = p.itap >= 0 ? p.itap : 0;
    if (p.inTable && level == 0)
        level = 1;
    return qMin(level, kMaxTableDepth);
}

std::vector<Item> &Parser::container()
{
    // The innermost open cell's items, or the body when no table is open.
    return m_levels.empty() ? m_out.body : m_levels.back().cell.items;
}

std::vector<Item> &Parser::parentContainer()
{
    // The container holding the innermost table: the cell one level out, or the body.
    return m_levels.size() < 2 ? m_out.body : m_levels[m_levels.size() - 2].cell.items;
}

void Parser::endParagraph()
{
    // Past the paragraph bound, \par becomes a line separator within the same paragraph.
    if (m_paragraphs >= kMaxParagraphs) {
        appendChar(QChar::LineSeparator);
        return;
    }
    addParagraph(paragraphLevel());
}

void Parser::addParagraph(int level)
{
    Paragraph p = std::move(m_para);
    m_para = Paragraph();
    m_lastRunValid = false;
    int indent = 0;
    // List, block and mark formats come from the properties in force at the paragraph's end, so
    // they apply to the whole paragraph.
    p.list = listFor(m_st.para, indent);
    p.listIndent = indent;
    p.block = blockFormat(m_st.para, p.list >= 0 ? indent : 0);
    p.mark = charFormat(m_st.chr);
    if (p.runs.empty() && !m_pointBookmarks.isEmpty()) {
        // A bookmark in an empty paragraph belongs to its mark.
        p.mark.setAnchor(true);
        p.mark.setAnchorNames(m_pointBookmarks);
        m_pointBookmarks.clear();
    }
    // Opens or closes table levels before picking the container, so the paragraph lands in the
    // cell of its own depth.
    setDepth(level);
    std::vector<Item> &items = container();
    if (m_paragraphs >= kMaxParagraphs && !items.empty() && !items.back().table) {
        // Beyond the bound a paragraph joins the one before it.
        std::vector<Run> &runs = items.back().paragraph.runs;
        if (!p.runs.empty())
            runs.push_back(Run { QString(QChar::LineSeparator), p.runs.front().format });
        for (Run &r : p.runs)
            runs.push_back(std::move(r));
        return;
    }
    ++m_paragraphs;
    items.push_back(Item { std::move(p), nullptr });
}

void Parser::setDepth(int level)
{
    // Each closed level moves its table into the parent container.
    while (int(m_levels.size()) > level)
        closeTable();
    while (int(m_levels.size()) < level)
        m_levels.emplace_back();
}

void Parser::closeCell()
{
    TableLevel &t = m_levels.back();
    // Past kMaxCellsPerRow the row already has a last cell, which takes the content of later
    // cells.
    if (t.rowCells.size() < size_t(kMaxCellsPerRow)) {
        t.rowCells.push_back(std::move(t.cell));
    } else {
        // Beyond the bound, the content joins the row's last cell.
        std::vector<Item> &last = t.rowCells.back().items;
        for (Item &item : t.cell.items)
            last.push_back(std::move(item));
    }
    t.cell = Cell();
}

void Parser::closeRow(const RowDef &def)
{
    TableLevel &t = m_levels.back();
    // Content not yet closed becomes the row's last cell, and a row with no cells is dropped.
    if (!t.cell.items.empty())
        closeCell();
    if (t.rowCells.empty())
        return;
    if (t.table->rows.size() >= size_t(kMaxRowsPerTable)) {
        // Beyond the bound, a new table goes on where the full one ends.
        parentContainer().push_back(Item { Paragraph(), std::move(t.table) });
        t.table = std::make_unique<Table>();
    }
    t.table->rows.push_back(Row { std::move(t.rowCells), def });
    t.rowCells.clear();
}

void Parser::closeTable()
{
    {
        TableLevel &t = m_levels.back();
        // A pending row is closed with the top-level row definition at the outermost level, and
        // with the \nesttableprops definition otherwise. A table with no rows is dropped.
        if (!t.cell.items.empty() || !t.rowCells.empty())
            closeRow(m_levels.size() == 1 ? m_rowDef.def : m_nestRowDef.def);
    }
    std::unique_ptr<Table> table = std::move(m_levels.back().table);
    std::vector<Item> &parent = parentContainer();
    if (!table->rows.empty())
        parent.push_back(Item { Paragraph(), std::move(table) });
    m_levels.pop_back();
}

void Parser::endCell(int level)
{
    // \cell ends the pending paragraph at the given depth and then closes the cell.
    addParagraph(level);
    closeCell();
}

void Parser::endRow(bool nested)
{
    if (!nested) {
        // Pending text ends a cell at depth 1 or deeper. Deeper levels are then closed before the
        // row is closed with the \trowd definition.
        if (!m_para.runs.empty())
            endCell(qMax(1, paragraphLevel()));
        if (m_levels.empty())
            return;
        setDepth(1);
        closeRow(m_rowDef.def);
        return;
    }
    // \nestrow ends a row of the innermost table.
    if (m_levels.size() < 2)
        return;
    closeRow(m_nestRowDef.def);
}
} // namespace ov::rtf
