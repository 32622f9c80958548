// Control words of formatting: characters, text and paragraphs.

#include "documents/rtf/RtfKeywords.h"
#include "documents/rtf/RtfParserPrivate.h"

namespace ov::rtf {

// Character formatting.
bool Parser::characterWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Plain:
        // \plain returns every character property to its unset value (-1, or false for hidden),
        // font and colours included.
        m_st.chr = CharProps();
        break;
    case Kw::Fs:
        // A missing, zero or negative size falls back to 24 half-points (12 pt), and large sizes
        // are capped: \fs10000 becomes 3276.
        m_st.chr.halfPoints = w.has && w.param > 0 ? qMin(w.param, kMaxHalfPoints) : 24;
        break;
    case Kw::B:
        m_st.chr.bold = w.on;
        break;
    case Kw::I:
        m_st.chr.italic = w.on;
        break;
    case Kw::Ul:
        m_st.chr.underline = w.on ? w.arg : QTextCharFormat::NoUnderline;
        break;
    case Kw::UlNone:
        m_st.chr.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::Strike:
    case Kw::StrikeD:
        // Single and double strikethrough share the one on/off flag.
        m_st.chr.strike = w.on;
        break;
    case Kw::Cf:
        // Without a parameter the colour index becomes 0, the first colour table entry, not -1
        // (unset).
        m_st.chr.fg = w.has ? w.param : 0;
        break;
    case Kw::Cb:
    case Kw::ChCbPat:
    case Kw::Highlight:
        // Background, pattern background and highlight all write the same index, so the last of
        // them in a group wins.
        m_st.chr.bg = w.has ? w.param : 0;
        break;
    case Kw::Super:
        // Superscript and subscript are not switched off by a 0 parameter; only \nosupersub
        // returns to normal.
        m_st.chr.vAlign = QTextCharFormat::AlignSuperScript;
        break;
    case Kw::Sub:
        m_st.chr.vAlign = QTextCharFormat::AlignSubScript;
        break;
    case Kw::NoSuperSub:
        m_st.chr.vAlign = QTextCharFormat::AlignNormal;
        break;
    case Kw::V:
        m_st.chr.hidden = w.on;
        break;
    default:
        return false;
    }
    return true;
}

// Characters and breaks: Unicode escapes, paragraph and section ends and the
// words that stand for one character.
bool Parser::textWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Uc:
        if (w.has)
            m_st.uc = qBound(0, w.param, 16);
        break;
    case Kw::U:
        if (w.has) {
            const int v = w.param < 0 ? w.param + 65536 : w.param;
            appendChar(v >= 0 && v <= 0xFFFF ? char16_t(v) : char16_t(QChar::ReplacementCharacter));
            // The next m_st.uc characters are the non-Unicode fallback for this character;
            // m_fallback holds how many are still to be skipped.
            m_fallback = m_st.uc;
        }
        break;
    case Kw::Par:
        // Paragraph marks end a paragraph only in the main text. In a table of fonts or any other
        // destination they are ignored.
        if (w.dest == Dest::Normal)
            endParagraph();
        break;
    case Kw::Sect:
        // \sect ends a paragraph only when the current paragraph already has runs.
        if (w.dest == Dest::Normal && !m_para.runs.empty())
            endParagraph();
        break;
    case Kw::Line:
        // \line breaks the line inside the paragraph (U+2028) rather than starting a new
        // paragraph.
        appendChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
        appendChar(u'\t');
        break;
    case Kw::EmDash:
        // Each of these words stands for one typographic character and is appended as its Unicode
        // code point.
        appendChar(0x2014);
        break;
    case Kw::EnDash:
        appendChar(0x2013);
        break;
    case Kw::EmSpace:
        appendChar(0x2003);
        break;
    case Kw::EnSpace:
        appendChar(0x2002);
        break;
    case Kw::QmSpace:
        appendChar(0x2005);
        break;
    case Kw::Bullet:
        appendChar(0x2022);
        break;
    case Kw::LQuote:
        appendChar(0x2018);
        break;
    case Kw::RQuote:
        appendChar(0x2019);
        break;
    case Kw::LDblQuote:
        appendChar(0x201C);
        break;
    case Kw::RDblQuote:
        appendChar(0x201D);
        break;
    case Kw::Zwj:
        appendChar(0x200D);
        break;
    case Kw::Zwnj:
        appendChar(0x200C);
        break;
    case Kw::LtrMark:
        appendChar(0x200E);
        break;
    case Kw::RtlMark:
        appendChar(0x200F);
        break;
    default:
        return false;
    }
    return true;
}

// Paragraph formatting: alignment, indents and spacing, borders, tab stops,
// table membership and list membership.
bool Parser::paragraphWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Pard:
        // \pard resets every paragraph property, including tab stops, table membership and list
        // membership.
        m_st.para = ParaProps();
        break;
    case Kw::Ql:
        m_st.para.align = Qt::AlignLeft;
        break;
    case Kw::Qr:
        m_st.para.align = Qt::AlignRight;
        break;
    case Kw::Qc:
        m_st.para.align = Qt::AlignHCenter;
        break;
    case Kw::Qj:
        m_st.para.align = Qt::AlignJustify;
        break;
    case Kw::Li:
        // Lengths are twips clamped to ±200000 by Twips. Because the fields are optionals, an
        // explicit 0 stays distinct from "not given". A word with no parameter stores 0.
        m_st.para.li = Twips(w.param);
        break;
    case Kw::Ri:
        m_st.para.ri = Twips(w.param);
        break;
    case Kw::Fi:
        m_st.para.fi = Twips(w.param);
        break;
    case Kw::Sb:
        m_st.para.sb = Twips(w.param);
        break;
    case Kw::Sa:
        m_st.para.sa = Twips(w.param);
        break;
    case Kw::Sl:
        m_st.para.sl = Twips(w.param);
        break;
    case Kw::SlMult:
        m_st.para.slMult = w.on;
        break;
    case Kw::Keep:
        m_st.para.keep = w.on;
        break;
    case Kw::PageBb:
        m_st.para.pageBreakBefore = w.on;
        break;
    case Kw::OutlineLevel:
        // \outlinelevel without a parameter clears the level to -1.
        m_st.para.outline = w.has ? w.param : -1;
        break;
    case Kw::CbPat:
        m_st.para.shading = w.param;
        break;
    case Kw::BrdrB:
        // Border words only choose the target that later \brdrs, \brdrw and \brdrcf words apply
        // to. m_border keeps that target until another border word changes it.
        m_border = BorderTarget::ParagraphBottom;
        break;
    case Kw::BrdrT:
    case Kw::BrdrL:
    case Kw::BrdrR:
    case Kw::Box:
        // Top, left, right and box borders are given a target of their own, so their style words
        // are consumed, but applyBorder does nothing with them.
        m_border = BorderTarget::ParagraphOther;
        break;
    case Kw::BrdrStyle:
        // -1 as the style means "leave the style unchanged". The other calls use it to change only
        // the width or only the colour.
        applyBorder(w.arg, std::nullopt, std::nullopt);
        break;
    case Kw::BrdrNone:
        applyBorder(QTextFrameFormat::BorderStyle_None, std::nullopt, std::nullopt);
        break;
    case Kw::BrdrW:
        applyBorder(-1, qBound(0, w.param, kMaxTwips), std::nullopt);
        break;
    case Kw::BrdrCf:
        applyBorder(-1, std::nullopt, w.param);
        break;
    case Kw::Tx:
        // A tab stop takes the type set by a preceding \tqr, \tqc or \tqdec. At most 64 stops are
        // kept. A \tx beyond that adds no stop but still resets the type.
        if (m_st.para.tabs.size() < kMaxTabs) {
            const auto type = QTextOption::TabType(m_st.para.tabType);
            m_st.para.tabs.append(QTextOption::Tab(TwipsToUnits(Twips(w.param)), type,
                type == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
        }
        // The pending type applies to one \tx only, so it goes back to left after each stop.
        m_st.para.tabType = QTextOption::LeftTab;
        break;
    case Kw::Tb:
        // \tb adds no stop; it only clears any pending tab type.
        m_st.para.tabType = QTextOption::LeftTab; // a bar, not a tab stop
        break;
    case Kw::Tqr:
        m_st.para.tabType = QTextOption::RightTab;
        break;
    case Kw::Tqc:
        m_st.para.tabType = QTextOption::CenterTab;
        break;
    case Kw::Tqdec:
        m_st.para.tabType = QTextOption::DelimiterTab;
        break;
    case Kw::InTbl:
        m_st.para.inTable = true;
        break;
    case Kw::Itap:
        // The nesting depth is clamped to 0..16, the deepest table level allowed.
        m_st.para.itap = qBound(0, w.param, kMaxTableDepth);
        break;
    case Kw::Ls:
        // Inside the list override table, \ls names the override being defined and is passed to
        // mapOverride. Elsewhere it selects the paragraph's list.
        if (w.dest == Dest::ListOverrideTable) {
            m_overrideLs = w.param;
            mapOverride();
        } else {
            m_st.para.ls = w.param;
        }
        break;
    case Kw::Ilvl:
        // Levels are clamped to 0..8, matching the nine levels of a ListDef.
        m_st.para.ilvl = qBound(0, w.param, 8);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace ov::rtf
