// The control words of RTF, by destination.

#include "documents/rtf/RtfKeywords.h"
#include "documents/rtf/RtfParserPrivate.h"

namespace ov::rtf {

void Parser::onControlWord(const RtfToken &t)
{
    // The keyword table gives both the word's enum and its shared-handler argument.
    const KwInfo k = LookUpKeyword(t.word);
    const int param = t.param;
    const bool has = t.hasParam;
    const bool on = !has || param != 0; // \b and \b1 switch on, \b0 off

    // \bin is handled before any destination check, so its raw bytes are taken out of the token
    // stream even inside skipped groups and are never read as RTF.
    if (k.kw == Kw::Bin) {
        const QByteArrayView data = m_tok.readBinary(has ? param : 0);
        if (m_st.dest == Dest::Pict && !m_pict.tooLarge) {
            // Picture data is capped at 64 MiB. Once exceeded, the data collected so far is
            // dropped and tooLarge stops any more from being added.
            if (m_pict.data.size() + data.size() > kMaxPictureBytes) {
                m_pict.tooLarge = true;
                m_pict.data.clear();
            } else {
                m_pict.data.append(data);
            }
        }
        return;
    }
    if (m_st.dest == Dest::Skip)
        return;
    if (m_st.dest == Dest::Upr) {
        // Only the Unicode form inside \upr is read.
        if (k.kw == Kw::Ud)
            setDest(m_st.uprDest);
        return;
    }
    // After \*, only the listed destinations are read; any other starred word skips its whole
    // group.
    if (m_star) {
        switch (k.kw) {
        case Kw::FldInst:
        case Kw::BkmkStart:
        case Kw::BkmkEnd:
        case Kw::ListTable:
        case Kw::ListOverrideTable:
        case Kw::Pn:
        case Kw::ShpInst:
        case Kw::ShpPict:
        case Kw::NestTableProps:
        case Kw::Ud:
        case Kw::DefChp:
            break;
        default:
            setDest(Dest::Skip); // an optional destination we do not read
            return;
        }
    }
    // Inside a shape instruction only \pict is acted on; every other word is ignored.
    if (m_st.dest == Dest::ShapeInst && k.kw != Kw::Pict)
        return; // a shape's properties; only its picture is read
    // Inside \info only \title is read; it switches the group to collecting the title.
    if (m_st.dest == Dest::Info) {
        if (k.kw == Kw::Title) {
            setDest(Dest::Title);
            m_title.clear();
        }
        return;
    }

    // w.dest records the destination the word appeared in, so handlers can judge the context even
    // after one of them calls setDest.
    const ControlWord w { k.kw, k.arg, param, has, on, m_st.dest };
    // Each group handles its own words; the rest (\rtf, \shp, \object,
    // \result, unknown words) change nothing.
    for (const auto group : { &Parser::destinationWord, &Parser::documentWord, &Parser::characterWord,
             &Parser::textWord, &Parser::paragraphWord, &Parser::listWord, &Parser::tableWord,
             &Parser::pictureWord, &Parser::fieldWord }) {
        if ((this->*group)(w))
            return;
    }
}

// Destinations of the header and of objects we read only in part: the font
// and colour tables, \info, shapes, \upr, nested table properties, \defchp.
bool Parser::destinationWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::SkipDestination:
        setDest(Dest::Skip);
        break;
    case Kw::FontTable:
        setDest(Dest::FontTable);
        // The font table starts with no open entry until its first \f.
        m_fontEntry = -1;
        m_fontName.clear();
        break;
    case Kw::ColorTable:
        setDest(Dest::ColorTable);
        // The colour table is rebuilt from scratch; each component is -1 until given.
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        break;
    case Kw::Info:
        setDest(Dest::Info);
        break;
    case Kw::Title:
        setDest(Dest::Skip); // a title outside \info
        break;
    case Kw::ShpInst:
        setDest(w.dest == Dest::Normal ? Dest::ShapeInst : Dest::Skip);
        break;
    case Kw::Upr:
        m_st.uprDest = w.dest;
        setDest(Dest::Upr);
        break;
    case Kw::NestTableProps:
        setDest(w.dest == Dest::Normal ? Dest::NestTableProps : Dest::Skip);
        break;
    case Kw::DefChp:
        setDest(Dest::DefChp);
        // \defchp starts from cleared character properties within its own group.
        m_st.chr = CharProps();
        break;
    default:
        return false;
    }
    return true;
}

// The document's code page and default font, and the entries of the font
// and colour tables.
bool Parser::documentWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Ansi:
        m_ansiCodePage = 1252;
        break;
    case Kw::Mac:
        m_ansiCodePage = 10000;
        break;
    case Kw::Pc:
        m_ansiCodePage = 437;
        break;
    case Kw::Pca:
        m_ansiCodePage = 850;
        break;
    case Kw::AnsiCpg:
        // \ansicpg keeps the earlier code page when its parameter is missing or not positive.
        if (w.has && w.param > 0)
            m_ansiCodePage = w.param;
        break;
    case Kw::Deff:
        if (w.has)
            m_deff = w.param;
        break;
    case Kw::F:
        if (w.dest == Dest::FontTable) {
            // In the font table, \f first finishes the previous entry, but only if it got a name.
            // Up to 10000 fonts are kept, though an existing number may always be redefined;
            // redefining resets its entry.
            if (m_fontEntry >= 0 && !m_fontName.isEmpty())
                finishFontEntry();
            m_fontName.clear();
            m_fontEntry = -1;
            if (w.has && (m_fonts.size() < size_t(kMaxFonts) || m_fonts.count(w.param))) {
                m_fontEntry = w.param;
                m_fonts[w.param] = Font();
            }
        } else if (w.has) {
            // Outside the font table, \f selects the current font by number.
            m_st.chr.font = w.param;
        }
        break;
    case Kw::FCharset:
        if (w.dest == Dest::FontTable && m_fontEntry >= 0) {
            m_fonts[m_fontEntry].charset = w.param;
            // The charset sets the code page. A later positive \cpg overrides it, but an \fcharset
            // after \cpg replaces it again.
            m_fonts[m_fontEntry].codePage = CodePageOfCharset(w.param);
        }
        break;
    case Kw::Cpg:
        if (w.dest == Dest::FontTable && m_fontEntry >= 0 && w.param > 0)
            m_fonts[m_fontEntry].codePage = w.param;
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (w.dest == Dest::ColorTable)
            (w.kw == Kw::Red ? m_red : w.kw == Kw::Green ? m_green : m_blue) = qBound(0, w.param, 255);
        break;
    default:
        return false;
    }
    return true;
}

void Parser::onControlSymbol(char c)
{
    if (m_st.dest == Dest::Skip || m_st.dest == Dest::Upr)
        return;
    switch (c) {
    case '*':
        // \* only sets a flag that changes how the next control word is handled.
        m_star = true;
        break;
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes are literal text, except inside picture data.
        if (m_st.dest != Dest::Pict)
            appendChar(char16_t(c));
        break;
    case '~':
        appendChar(QChar::Nbsp);
        break;
    case '-':
        appendChar(QChar::SoftHyphen);
        break;
    case '_':
        appendChar(0x2011); // non-breaking hyphen
        break;
    case '\t':
        appendChar(u'\t');
        break;
    case '\r':
    case '\n':
        if (m_st.dest == Dest::Normal)
            endParagraph(); // a backslash before a line end is \par
        break;
    default:
        break; // \| \: and unknown symbols
    }
}

void Parser::applyBorder(int style, std::optional<int> width, std::optional<int> colorIndex)
{
    // Border words reach here after the target was chosen by m_border. A style of -1 and empty
    // optionals mean "leave unchanged".
    switch (m_border) {
    case BorderTarget::ParagraphBottom:
        // For the bottom paragraph border only the style matters: any style but none turns it on.
        if (style >= 0)
            m_st.para.bottomBorder = style != QTextFrameFormat::BorderStyle_None;
        break;
    case BorderTarget::Row: {
        RowDef &def = rowDef().def;
        if (style >= 0)
            def.borderStyle = style;
        if (width)
            def.borderWidth = *width;
        if (colorIndex)
            def.borderColor = color(*colorIndex);
        break;
    }
    case BorderTarget::Cell: {
        CellDef &cell = rowDef().pending;
        // For a cell, "none" zeroes the width. A width is taken only while the cell has none yet,
        // so the first side's width is kept. Colours are not used for cells.
        if (style == QTextFrameFormat::BorderStyle_None)
            cell.borderWidth = 0;
        else if (width && !cell.borderWidth)
            cell.borderWidth = *width;
        break;
    }
    case BorderTarget::ParagraphOther:
    // Other paragraph borders and the no-target case change nothing.
    case BorderTarget::None:
        break;
    }
}

} // namespace ov::rtf
