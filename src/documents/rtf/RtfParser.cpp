// The RTF state machine: groups save and restore the character and paragraph
// state, destinations decide where text goes, paragraphs collect runs, and
// table paragraphs (\intbl, \itap) collect into cells, rows and tables.

#include "documents/rtf/RtfKeywords.h"
#include "documents/rtf/RtfParserPrivate.h"

namespace ov::rtf {

// Replaces line feeds, carriage returns, U+2029 and the two noncharacters U+FDD0 and U+FDD1 with
// U+FFFD. QTextDocument uses these for block and frame boundaries, so a run's text can never split
// its paragraph or frame. The string is taken by value and changed in place.
QString Sanitised(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

// Maps a \levelnfc number format to a list style. 1 to 4 give Roman and alphabetic styles, 23
// gives a bullet whose shape follows the level text's first character, and 255 gives nullopt, a
// level without numbers. Every other value is decimal; for example, nfc 23 with text "o" gives
// ListCircle.
std::optional<QTextListFormat::Style> StyleOfNfc(int nfc, const QString &bulletText)
{
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23: {
        // An empty text gives a null QChar, which matches no shape below and so ends as ListDisc.
        const QChar c = bulletText.isEmpty() ? QChar() : bulletText.at(0);
        const char16_t u = c.unicode();
        if (u == u'o' || u == 0x25E6 || u == 0x25CB || u == 0xF06F)
            return QTextListFormat::ListCircle;
        if (u == 0x25AA || u == 0x25A0 || u == 0xF0A7 || u == 0xA7 || u == 0xF0FC || u == 0x25FE)
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    }
    case 255:
        return std::nullopt;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// Drives the tokenizer until End or until the document group's closing brace. Tokens before the
// first '{' are ignored.
ParseOutcome Parser::run()
{
    bool open = false; // the document's group has begun
    bool closed = false;
    for (;;) {
        RtfToken t = m_tok.next();
        if (t.kind == RtfToken::End)
            break;
        if (!open) {
            if (t.kind != RtfToken::GroupStart)
                continue;
            open = true;
            // This first push goes straight to the stack, not through onGroupStart. Inside the
            // document group the stack therefore holds exactly one saved state, and that size of 1
            // is how its closing brace is recognised below.
            m_stack.push_back(m_st);
            continue;
        }
        if (m_fallback > 0 && !consumeFallback(t))
            continue;
        // Text and hex bytes collect in m_bytes so that a multibyte sequence split over several
        // \'hh decodes as one. Any other token first decodes them under the font and destination
        // in force before that token can change them.
        if (t.kind != RtfToken::Text && t.kind != RtfToken::HexByte)
            flushBytes();
        // After \*, m_star survives only into the next control word, which reads it and clears it
        // below. A group, text or another symbol in between drops it.
        if (t.kind != RtfToken::ControlSymbol || t.symbol != '*')
            m_star = m_star && t.kind == RtfToken::ControlWord; // \* is for the next word only
        switch (t.kind) {
        case RtfToken::GroupStart:
            onGroupStart();
            break;
        case RtfToken::GroupEnd:
            // The end of the document's group ends the document; its state
            // stays for the last paragraph.
            if (m_skipDepth == 0 && m_flatDepth == 0 && m_stack.size() == 1)
                closed = true;
            else
                onGroupEnd();
            break;
        case RtfToken::ControlWord:
            onControlWord(t);
            m_star = false;
            break;
        case RtfToken::ControlSymbol:
            onControlSymbol(t.symbol);
            break;
        // A hex byte is passed as not raw, so onBytes keeps it even when it is a control
        // character.
        case RtfToken::HexByte: {
            const char b = char(t.byte);
            onBytes(QByteArrayView(&b, 1), false);
            break;
        }
        case RtfToken::Text:
            onBytes(t.text, true);
            break;
        case RtfToken::End:
            break;
        }
        if (closed)
            break;
    }
    // Bytes still pending at End are decoded before any group is closed.
    flushBytes();
    if (!closed && open) {
        damage("the document is cut short (a group is not closed)");
        // Close what is open so that a picture or field being read still
        // counts; the paragraph being written keeps the formats it had.
        const ParaProps para = m_st.para;
        const CharProps chr = m_st.chr;
        // Both counters are zeroed so that each onGroupEnd below pops a real saved state instead
        // of only counting down. m_cutShort makes endGroupDestination leave out an unfinished
        // picture and a result-less hyperlink's target text.
        m_skipDepth = 0;
        m_flatDepth = 0;
        m_cutShort = true;
        while (m_stack.size() > 1)
            onGroupEnd();
        m_st.para = para;
        m_st.chr = chr;
    }
    if (m_tok.sawMalformedEscape())
        damage("a malformed escape");
    // A last paragraph without \par is kept only when it has runs.
    if (!m_para.runs.empty())
        addParagraph(paragraphLevel());
    // Closes every table level still open, moving each into its parent container, so a table
    // unfinished at the end is kept.
    setDepth(0);
    if (!m_title.isEmpty())
        m_out.title = m_title;
    // The default family comes from the \deff font's table entry, and only when that entry has a
    // name.
    if (m_deff >= 0) {
        const auto it = m_fonts.find(m_deff);
        if (it != m_fonts.end() && !it->second.name.isEmpty())
            m_out.defaultFamily = it->second.name;
    }
    ParseOutcome outcome;
    outcome.damaged = !m_damage.isEmpty();
    outcome.damage = m_damage;
    return outcome;
}

// Skips the fallback characters that follow \uN: text bytes, hex bytes and
// control words count one each; a group boundary ends the skipping. Returns
// false when the token was swallowed completely.
bool Parser::consumeFallback(RtfToken &t)
{
    // Each Text byte, control word, control symbol and hex byte counts as one fallback character.
    // For example, with m_fallback 1 the text "?abc" goes on as "abc", while the text "?" alone is
    // swallowed.
    switch (t.kind) {
    case RtfToken::GroupStart:
    case RtfToken::GroupEnd:
    case RtfToken::End:
        m_fallback = 0;
        return true;
    case RtfToken::Text: {
        const qsizetype skip = qMin<qsizetype>(m_fallback, t.text.size());
        m_fallback -= int(skip);
        t.text = t.text.sliced(skip);
        return !t.text.isEmpty();
    }
    case RtfToken::ControlWord:
        --m_fallback;
        // The N bytes of \binN are read off and dropped, so they are never tokenised as RTF.
        if (t.word == "bin" && t.hasParam)
            m_tok.readBinary(t.param);
        return false;
    case RtfToken::ControlSymbol:
    case RtfToken::HexByte:
        --m_fallback;
        return false;
    }
    return true;
}

// Inside a skipped destination, a group only raises m_skipDepth. Past kMaxGroupDepth, groups are
// counted in m_flatDepth and save no state, so changes made inside them stay in force until an
// enclosing saved state is restored.
void Parser::onGroupStart()
{
    if (m_skipDepth > 0 || m_st.dest == Dest::Skip) {
        ++m_skipDepth;
        return;
    }
    if (m_stack.size() >= size_t(kMaxGroupDepth)) {
        ++m_flatDepth;
        return;
    }
    m_stack.push_back(m_st);
}

// Undoes onGroupStart in reverse order: skipped groups first, then flattened ones, then a saved
// state. Returns false when there was nothing to pop, otherwise whether saved states remain.
bool Parser::onGroupEnd()
{
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return true;
    }
    if (m_flatDepth > 0) {
        --m_flatDepth;
        return true;
    }
    if (m_stack.empty())
        return false;
    // When the stack is back at m_listGroupDepth, the group ending is the \list group. Past
    // kMaxListDefs the map only replaces an id it already has.
    if (m_inList && m_stack.size() == m_listGroupDepth) {
        // the end of a \list group: its levels are complete
        if (m_listDefId >= 0 && (m_listDefs.size() < size_t(kMaxListDefs) || m_listDefs.count(m_listDefId)))
            m_listDefs[m_listDefId] = m_listDef;
        m_inList = false;
    }
    // endGroupDestination runs while m_st is still the ending group's state, so it can compare
    // destinations with the parent's; only after that is the parent restored.
    State parent = std::move(m_stack.back());
    m_stack.pop_back();
    endGroupDestination(parent);
    // True only when leaving the outermost Pn group; a nested Pn group inside it does not count.
    const bool pnEnds = m_st.dest == Dest::Pn && parent.dest != Dest::Pn;
    m_st = std::move(parent);
    if (pnEnds) {
        // The old-style numbering of the paragraph being read.
        PnProps pn = m_pn;
        // For \pnlvlblt, the bullet's shape comes from the before-text by the nfc 23 rule. That
        // rule never gives nullopt, so value_or is only a guard.
        if (m_pnBullet)
            pn.style = StyleOfNfc(23, pn.before).value_or(QTextListFormat::ListDisc);
        // Set on the restored parent's paragraph properties, so the numbering outlives the \pn
        // group.
        m_st.para.pn = pn;
    }
    return !m_stack.empty();
}

// The end of the group whose state is m_st; parent is the state it returns to.
void Parser::endGroupDestination(const State &parent)
{
    // started is true only for the group that entered the destination. Nested groups with the same
    // destination finish nothing, except in the font table, where any group end with a named entry
    // pending finishes it even without ';'.
    const bool started = m_st.dest != parent.dest;
    switch (m_st.dest) {
    case Dest::FontTable:
        if (m_fontEntry >= 0 && !m_fontName.isEmpty())
            finishFontEntry();
        break;
    case Dest::Pict:
        if (started && !m_cutShort) // a picture cut short is left out
            finishPicture();
        break;
    case Dest::FieldInst:
        if (started && parent.dest != Dest::FieldInst)
            finishFieldInstruction();
        break;
    case Dest::BookmarkStart:
    case Dest::BookmarkEnd:
        if (started)
            finishBookmark(m_st.dest == Dest::BookmarkStart);
        break;
    case Dest::LevelText:
        if (started)
            finishLevelText();
        break;
    case Dest::DefChp:
        if (started && m_st.chr.halfPoints > 0)
            m_out.defaultPointSize = m_st.chr.halfPoints / 2.0;
        break;
    default:
        break;
    }
    // A hyperlink field without a result shows its target.
    if (m_st.field >= 0 && m_st.field != parent.field && size_t(m_st.field) < m_fields.size()) {
        const Field &f = m_fields[size_t(m_st.field)];
        if (!f.hasResult && !f.href.isEmpty() && parent.dest == Dest::Normal && !m_cutShort) {
            State saved = m_st;
            m_st = parent;
            m_st.href = f.href;
            appendText(f.href);
            m_st = std::move(saved);
        }
    }
}

// In a picture, hex digits pair into bytes and any other character, such as a space or line break,
// is ignored; "89 50" gives 0x89 0x50. Once kMaxPictureBytes is reached, the data is cleared and
// later digits are still consumed in pairs but dropped.
void Parser::onBytes(QByteArrayView bytes, bool raw)
{
    switch (m_st.dest) {
    case Dest::Pict:
        for (const char c : bytes) {
            int v = -1;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            if (v < 0)
                continue;
            if (m_pict.nibble < 0) {
                m_pict.nibble = v;
            } else if (!m_pict.tooLarge) {
                if (m_pict.data.size() >= kMaxPictureBytes) {
                    m_pict.tooLarge = true;
                    m_pict.data.clear();
                } else {
                    m_pict.data.append(char(m_pict.nibble * 16 + v));
                }
                m_pict.nibble = -1;
            } else {
                m_pict.nibble = -1;
            }
        }
        return;
    // Destinations whose text is not read at all.
    case Dest::Skip:
    case Dest::ListOverrideTable:
    case Dest::ListTable:
    case Dest::Info:
    case Dest::ShapeInst:
    case Dest::NestTableProps:
    case Dest::DefChp:
        return;
    default:
        break;
    }
    if (!raw) {
        m_bytes.append(bytes); // \'hh: any byte, also the length byte of a list level's text
        return;
    }
    // Raw control characters are no text; a raw tab is taken as one.
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            m_bytes.append(c);
    }
}

// Picks the code page of the current font, or of \deff when no font is set, falling back to
// \ansicpg. Inside the font table it uses the entry being defined, so a font's name decodes in its
// own charset.
int Parser::codePage() const
{
    int font = m_st.chr.font >= 0 ? m_st.chr.font : m_deff;
    if (m_st.dest == Dest::FontTable)
        font = m_fontEntry;
    const auto it = m_fonts.find(font);
    if (it != m_fonts.end() && it->second.codePage > 0)
        return it->second.codePage;
    return m_ansiCodePage;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = m_decoder.decode(codePage(), m_bytes);
    m_bytes.clear();
    appendText(text);
}

// Routes decoded text by destination. In the colour table only ';' matters, because the components
// come from control words. Each name, title and numbering text stops growing at its bound, and the
// rest is dropped.
void Parser::appendText(const QString &text)
{
    if (text.isEmpty())
        return;
    switch (m_st.dest) {
    case Dest::Normal:
        if (!m_st.chr.hidden)
            appendRunText(text);
        break;
    case Dest::FontTable:
        for (const QChar c : text) {
            if (c == u';') {
                finishFontEntry();
            } else if (m_fontName.size() < kMaxNameLength) {
                m_fontName += c;
            }
        }
        break;
    case Dest::ColorTable:
        for (const QChar c : text) {
            if (c == u';')
                finishColorEntry();
        }
        break;
    case Dest::LevelText:
        if (m_levelText.size() < kMaxNameLength)
            m_levelText += text;
        break;
    case Dest::FieldInst:
        if (m_st.field >= 0 && size_t(m_st.field) < m_fields.size()) {
            QString &inst = m_fields[size_t(m_st.field)].instruction;
            if (inst.size() < kMaxInstructionLength)
                inst += text;
        }
        break;
    case Dest::BookmarkStart:
    case Dest::BookmarkEnd:
        if (m_bookmarkName.size() < kMaxNameLength)
            m_bookmarkName += text;
        break;
    case Dest::PnTextBefore:
        if (m_pn.before.size() < 32)
            m_pn.before += text;
        break;
    case Dest::PnTextAfter:
        if (m_pn.after.size() < 32)
            m_pn.after += text;
        break;
    case Dest::Title:
        if (m_title.size() < 1024)
            m_title += text;
        break;
    default:
        break;
    }
}

// Point bookmarks are added to the open ones for the first character alone. Clearing
// m_lastRunValid gives that character a run of its own carrying the names, and the rest then
// starts a new run without them. The inner call for the first character finds m_pointBookmarks
// empty and does not recurse again.
void Parser::appendRunText(const QString &text)
{
    // A bookmark that covers no text marks the next character.
    if (!m_pointBookmarks.isEmpty()) {
        const qsizetype open = m_openBookmarks.size();
        m_openBookmarks += m_pointBookmarks;
        m_pointBookmarks.clear();
        m_lastRunValid = false;
        appendRunText(text.left(1));
        m_openBookmarks.resize(open);
        m_lastRunValid = false;
        appendRunText(text.mid(1));
        return;
    }
    if (text.isEmpty())
        return;
    const QString clean = Sanitised(text);
    // Text joins the last run only when its character properties and link match and nothing has
    // cleared m_lastRunValid since. m_charCount is what finishBookmark compares to tell an empty
    // bookmark.
    if (m_lastRunValid && !m_para.runs.empty() && m_lastRunProps == m_st.chr && m_lastRunHref == m_st.href) {
        m_para.runs.back().text += clean;
    } else {
        m_para.runs.push_back(Run { clean, runFormat() });
        m_lastRunProps = m_st.chr;
        m_lastRunHref = m_st.href;
        m_lastRunValid = true;
    }
    m_charCount += clean.size();
}

// Out-of-range indices, including -1 for unset, and invalid ("automatic") entries give nullopt, so
// no colour is set.
std::optional<QColor> Parser::color(int index) const
{
    if (index < 0 || index >= m_colors.size() || !m_colors[index].isValid())
        return std::nullopt;
    return m_colors[index];
}

// Properties left at -1 (unset) are not written, so the format holds only what the RTF stated.
QTextCharFormat Parser::charFormat(const CharProps &c) const
{
    QTextCharFormat f;
    if (c.font >= 0) {
        const auto it = m_fonts.find(c.font);
        if (it != m_fonts.end() && !it->second.name.isEmpty())
            f.setFontFamilies({ it->second.name });
    }
    if (c.halfPoints > 0)
        f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold >= 0)
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    if (c.italic >= 0)
        f.setFontItalic(c.italic);
    if (c.underline >= 0)
        f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(c.underline));
    if (c.strike >= 0)
        f.setFontStrikeOut(c.strike);
    if (c.vAlign >= 0)
        f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(c.vAlign));
    if (const auto fg = color(c.fg))
        f.setForeground(*fg);
    if (const auto bg = color(c.bg))
        f.setBackground(*bg);
    return f;
}

QTextCharFormat Parser::runFormat() const
{
    QTextCharFormat f = charFormat(m_st.chr);
    if (!m_st.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(m_st.href);
    }
    if (!m_openBookmarks.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorNames(m_openBookmarks);
    }
    return f;
}

QTextBlockFormat Parser::blockFormat(const ParaProps &p, int listIndent) const
{
    QTextBlockFormat f;
    // Any alignment other than these four leaves the block's alignment unset.
    switch (p.align) {
    case Qt::AlignLeft:
    case Qt::AlignRight:
    case Qt::AlignHCenter:
    case Qt::AlignJustify:
        f.setAlignment(Qt::Alignment(p.align));
        break;
    default:
        break;
    }
    // The builder turns a list item's margin into one beside its list's
    // indent, which depends on the document's indent width.
    if (p.li)
        f.setLeftMargin(TwipsToUnits(*p.li));
    if (p.ri)
        f.setRightMargin(TwipsToUnits(*p.ri));
    if (p.fi) {
        // In a list item a negative first-line indent is the room of its
        // number, which the document gives the number by itself.
        if (listIndent > 0 && *p.fi < 0)
            f.setTextIndent(0);
        else
            f.setTextIndent(TwipsToUnits(*p.fi));
    }
    if (p.sb)
        f.setTopMargin(TwipsToUnits(*p.sb));
    if (p.sa)
        f.setBottomMargin(TwipsToUnits(*p.sa));
    // With \slmult, sl is in 240ths of a line; for example, 360 gives 150 percent. Without it, a
    // negative sl is an exact height and a positive one a minimum; for example, -240 gives a fixed
    // 16 units.
    if (p.sl && *p.sl != 0) {
        if (p.slMult && *p.sl > 0)
            f.setLineHeight(*p.sl / 2.4, QTextBlockFormat::ProportionalHeight);
        else if (*p.sl < 0)
            f.setLineHeight(TwipsToUnits(-*p.sl), QTextBlockFormat::FixedHeight);
        else
            f.setLineHeight(TwipsToUnits(*p.sl), QTextBlockFormat::MinimumHeight);
    }
    if (const auto bg = color(p.shading))
        f.setBackground(*bg);
    if (p.keep)
        f.setNonBreakableLines(true);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // A bottom border is shown as a horizontal rule across the whole width.
    if (p.bottomBorder)
        f.setProperty(
            QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    // Outline levels 0 to 8 become heading levels 1 to 9.
    if (p.outline >= 0 && p.outline < 9)
        f.setHeadingLevel(p.outline + 1);
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

ParseOutcome Parse(QByteArrayView bytes, Content &out)
{
    Parser parser(bytes, out);
    return parser.run();
}

} // namespace ov::rtf
