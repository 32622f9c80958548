// The control words of RTF, by destination.

#include "documents/rtf/RtfKeywords.h"
#include "documents/rtf/RtfParserPrivate.h"

namespace ov::rtf {

void Parser::onControlWord(const RtfToken &t)
{
    const KwInfo k = LookUpKeyword(t.word);
    const int param = t.param;
    const bool has = t.hasParam;
    const bool on = !has || param != 0; // \b and \b1 switch on, \b0 off

    if (k.kw == Kw::Bin) {
        const QByteArrayView data = m_tok.readBinary(has ? param : 0);
        if (m_st.dest == Dest::Pict && !m_pict.tooLarge) {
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
    if (m_st.dest == Dest::ShapeInst && k.kw != Kw::Pict)
        return; // a shape's properties; only its picture is read
    if (m_st.dest == Dest::Info) {
        if (k.kw == Kw::Title) {
            setDest(Dest::Title);
            m_title.clear();
        }
        return;
    }

    const Dest dest = m_st.dest;
    switch (k.kw) {
    case Kw::Unknown:
    case Kw::Rtf:
    case Kw::Shp:
    case Kw::ShpPict:
    case Kw::Object:
    case Kw::Result:
    case Kw::Ud:
    case Kw::Bin:
        break;
    case Kw::SkipDestination:
        setDest(Dest::Skip);
        break;
    case Kw::FontTable:
        setDest(Dest::FontTable);
        m_fontEntry = -1;
        m_fontName.clear();
        break;
    case Kw::ColorTable:
        setDest(Dest::ColorTable);
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        break;
    case Kw::ListTable:
        setDest(Dest::ListTable);
        break;
    case Kw::ListOverrideTable:
        setDest(Dest::ListOverrideTable);
        break;
    case Kw::List:
        if (dest == Dest::ListTable) {
            m_listDef = ListDef();
            m_listLevel = -1;
            m_listDefId = -1;
            m_inList = true;
            m_listGroupDepth = m_stack.size();
        }
        break;
    case Kw::ListLevel:
        if (dest == Dest::ListTable && m_inList && m_listLevel < 9)
            ++m_listLevel;
        break;
    case Kw::LevelText:
        setDest(dest == Dest::ListTable ? Dest::LevelText : Dest::Skip);
        m_levelText.clear();
        break;
    case Kw::ListOverride:
        m_overrideListId = -1;
        m_overrideLs = -1;
        break;
    case Kw::ListId:
        if (dest == Dest::ListTable && m_inList) {
            m_listDefId = param;
        } else if (dest == Dest::ListOverrideTable) {
            m_overrideListId = param;
            mapOverride();
        }
        break;
    case Kw::LevelNfc:
        if (dest == Dest::ListTable && m_inList && m_listLevel >= 0 && m_listLevel < 9)
            m_listDef.levels[m_listLevel].nfc = param;
        break;
    case Kw::Pict:
        m_pict = Picture();
        m_pict.insert = dest == Dest::Normal || dest == Dest::ShapeInst;
        setDest(Dest::Pict);
        break;
    case Kw::Field:
        if (m_fields.size() < 100000) {
            m_fields.push_back(Field());
            m_st.field = int(m_fields.size()) - 1;
        }
        break;
    case Kw::FldInst:
        if (dest == Dest::Normal || dest == Dest::FieldInst)
            setDest(Dest::FieldInst);
        else
            setDest(Dest::Skip);
        break;
    case Kw::FldRslt:
        if (dest == Dest::Normal && m_st.field >= 0 && size_t(m_st.field) < m_fields.size()) {
            Field &f = m_fields[size_t(m_st.field)];
            f.hasResult = true;
            if (!f.href.isEmpty())
                m_st.href = f.href;
        }
        break;
    case Kw::BkmkStart:
    case Kw::BkmkEnd:
        setDest(dest != Dest::Normal    ? Dest::Skip
                : k.kw == Kw::BkmkStart ? Dest::BookmarkStart
                                        : Dest::BookmarkEnd);
        m_bookmarkName.clear();
        break;
    case Kw::Pn:
        if (dest == Dest::Normal) {
            setDest(Dest::Pn);
            m_pn = PnProps();
            m_pn.valid = true;
            m_pn.style = QTextListFormat::ListDecimal;
            m_pnBullet = false;
        } else {
            setDest(Dest::Skip);
        }
        break;
    case Kw::PnTxtB:
    case Kw::PnTxtA:
        if (dest == Dest::Pn) {
            setDest(k.kw == Kw::PnTxtB ? Dest::PnTextBefore : Dest::PnTextAfter);
            (k.kw == Kw::PnTxtB ? m_pn.before : m_pn.after).clear();
        } else {
            setDest(Dest::Skip);
        }
        break;
    case Kw::Info:
        setDest(Dest::Info);
        break;
    case Kw::Title:
        setDest(Dest::Skip); // a title outside \info
        break;
    case Kw::ShpInst:
        setDest(dest == Dest::Normal ? Dest::ShapeInst : Dest::Skip);
        break;
    case Kw::Upr:
        m_st.uprDest = dest;
        setDest(Dest::Upr);
        break;
    case Kw::NestTableProps:
        setDest(dest == Dest::Normal ? Dest::NestTableProps : Dest::Skip);
        break;
    case Kw::DefChp:
        setDest(Dest::DefChp);
        m_st.chr = CharProps();
        break;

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
        if (has && param > 0)
            m_ansiCodePage = param;
        break;
    case Kw::Deff:
        if (has)
            m_deff = param;
        break;
    case Kw::Uc:
        if (has)
            m_st.uc = qBound(0, param, 16);
        break;
    case Kw::U:
        if (has) {
            const int v = param < 0 ? param + 65536 : param;
            appendChar(v >= 0 && v <= 0xFFFF ? char16_t(v) : char16_t(QChar::ReplacementCharacter));
            m_fallback = m_st.uc;
        }
        break;

    case Kw::F:
        if (dest == Dest::FontTable) {
            if (m_fontEntry >= 0 && !m_fontName.isEmpty())
                finishFontEntry();
            m_fontName.clear();
            m_fontEntry = -1;
            if (has && (m_fonts.size() < size_t(kMaxFonts) || m_fonts.count(param))) {
                m_fontEntry = param;
                m_fonts[param] = Font();
            }
        } else if (has) {
            m_st.chr.font = param;
        }
        break;
    case Kw::FCharset:
        if (dest == Dest::FontTable && m_fontEntry >= 0) {
            m_fonts[m_fontEntry].charset = param;
            m_fonts[m_fontEntry].codePage = CodePageOfCharset(param);
        }
        break;
    case Kw::Cpg:
        if (dest == Dest::FontTable && m_fontEntry >= 0 && param > 0)
            m_fonts[m_fontEntry].codePage = param;
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (dest == Dest::ColorTable)
            (k.kw == Kw::Red ? m_red : k.kw == Kw::Green ? m_green : m_blue) = qBound(0, param, 255);
        break;

    case Kw::Plain:
        m_st.chr = CharProps();
        break;
    case Kw::Fs:
        m_st.chr.halfPoints = has && param > 0 ? qMin(param, kMaxHalfPoints) : 24;
        break;
    case Kw::B:
        m_st.chr.bold = on;
        break;
    case Kw::I:
        m_st.chr.italic = on;
        break;
    case Kw::Ul:
        m_st.chr.underline = on ? k.arg : QTextCharFormat::NoUnderline;
        break;
    case Kw::UlNone:
        m_st.chr.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::Strike:
    case Kw::StrikeD:
        m_st.chr.strike = on;
        break;
    case Kw::Cf:
        m_st.chr.fg = has ? param : 0;
        break;
    case Kw::Cb:
    case Kw::ChCbPat:
    case Kw::Highlight:
        m_st.chr.bg = has ? param : 0;
        break;
    case Kw::Super:
        m_st.chr.vAlign = QTextCharFormat::AlignSuperScript;
        break;
    case Kw::Sub:
        m_st.chr.vAlign = QTextCharFormat::AlignSubScript;
        break;
    case Kw::NoSuperSub:
        m_st.chr.vAlign = QTextCharFormat::AlignNormal;
        break;
    case Kw::V:
        m_st.chr.hidden = on;
        break;

    case Kw::Par:
        if (dest == Dest::Normal)
            endParagraph();
        break;
    case Kw::Sect:
        if (dest == Dest::Normal && !m_para.runs.empty())
            endParagraph();
        break;
    case Kw::Line:
        appendChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
        appendChar(u'\t');
        break;
    case Kw::EmDash:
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

    case Kw::Pard:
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
        m_st.para.li = Twips(param);
        break;
    case Kw::Ri:
        m_st.para.ri = Twips(param);
        break;
    case Kw::Fi:
        m_st.para.fi = Twips(param);
        break;
    case Kw::Sb:
        m_st.para.sb = Twips(param);
        break;
    case Kw::Sa:
        m_st.para.sa = Twips(param);
        break;
    case Kw::Sl:
        m_st.para.sl = Twips(param);
        break;
    case Kw::SlMult:
        m_st.para.slMult = on;
        break;
    case Kw::Keep:
        m_st.para.keep = on;
        break;
    case Kw::PageBb:
        m_st.para.pageBreakBefore = on;
        break;
    case Kw::OutlineLevel:
        m_st.para.outline = has ? param : -1;
        break;
    case Kw::CbPat:
        m_st.para.shading = param;
        break;
    case Kw::BrdrB:
        m_border = BorderTarget::ParagraphBottom;
        break;
    case Kw::BrdrT:
    case Kw::BrdrL:
    case Kw::BrdrR:
    case Kw::Box:
        m_border = BorderTarget::ParagraphOther;
        break;
    case Kw::BrdrStyle:
        applyBorder(k.arg, std::nullopt, std::nullopt);
        break;
    case Kw::BrdrNone:
        applyBorder(QTextFrameFormat::BorderStyle_None, std::nullopt, std::nullopt);
        break;
    case Kw::BrdrW:
        applyBorder(-1, qBound(0, param, kMaxTwips), std::nullopt);
        break;
    case Kw::BrdrCf:
        applyBorder(-1, std::nullopt, param);
        break;
    case Kw::Tx:
        if (m_st.para.tabs.size() < kMaxTabs) {
            const auto type = QTextOption::TabType(m_st.para.tabType);
            m_st.para.tabs.append(QTextOption::Tab(
                TwipsToUnits(Twips(param)), type, type == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
        }
        m_st.para.tabType = QTextOption::LeftTab;
        break;
    case Kw::Tb:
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
        m_st.para.itap = qBound(0, param, kMaxTableDepth);
        break;
    case Kw::Ls:
        if (dest == Dest::ListOverrideTable) {
            m_overrideLs = param;
            mapOverride();
        } else {
            m_st.para.ls = param;
        }
        break;
    case Kw::Ilvl:
        m_st.para.ilvl = qBound(0, param, 8);
        break;

    case Kw::Cell:
        if (dest == Dest::Normal)
            endCell(1);
        break;
    case Kw::NestCell:
        if (dest == Dest::Normal)
            endCell(qMax(2, paragraphLevel()));
        break;
    case Kw::Row:
        if (dest == Dest::Normal)
            endRow(false);
        break;
    case Kw::NestRow:
        if (dest == Dest::Normal || dest == Dest::NestTableProps)
            endRow(true);
        break;
    case Kw::Trowd:
        rowDef() = RowDefBuilder();
        break;
    case Kw::Cellx: {
        RowDefBuilder &b = rowDef();
        if (b.def.cells.size() < size_t(kMaxCellsPerRow)) {
            b.pending.right = Twips(param);
            b.def.cells.push_back(b.pending);
        }
        b.pending = CellDef();
        break;
    }
    case Kw::ClMgf:
        rowDef().pending.mergeFirst = true;
        break;
    case Kw::ClMrg:
        rowDef().pending.mergePrevious = true;
        break;
    case Kw::ClVmgf:
        rowDef().pending.vmergeFirst = true;
        break;
    case Kw::ClVmrg:
        rowDef().pending.vmergePrevious = true;
        break;
    case Kw::ClCbPat:
        rowDef().pending.background = color(param);
        break;
    case Kw::ClVertAlT:
        rowDef().pending.verticalAlignment = QTextCharFormat::AlignTop;
        break;
    case Kw::ClVertAlC:
        rowDef().pending.verticalAlignment = QTextCharFormat::AlignMiddle;
        break;
    case Kw::ClVertAlB:
        rowDef().pending.verticalAlignment = QTextCharFormat::AlignBottom;
        break;
    case Kw::ClPadL:
        rowDef().pending.padding[0] = qBound(0, param, kMaxTwips);
        break;
    case Kw::ClPadT:
        rowDef().pending.padding[1] = qBound(0, param, kMaxTwips);
        break;
    case Kw::ClPadR:
        rowDef().pending.padding[2] = qBound(0, param, kMaxTwips);
        break;
    case Kw::ClPadB:
        rowDef().pending.padding[3] = qBound(0, param, kMaxTwips);
        break;
    case Kw::ClFtsWidth:
        rowDef().pending.widthType = param;
        break;
    case Kw::ClWWidth:
        rowDef().pending.width = qBound(0, param, kMaxTwips);
        break;
    case Kw::ClBrdrT:
    case Kw::ClBrdrL:
    case Kw::ClBrdrB:
    case Kw::ClBrdrR:
        m_border = BorderTarget::Cell;
        break;
    case Kw::TrLeft:
        rowDef().def.left = Twips(param);
        break;
    case Kw::TrHdr:
        rowDef().def.header = on;
        break;
    case Kw::TrQl:
        rowDef().def.alignment = Qt::AlignLeft;
        break;
    case Kw::TrQr:
        rowDef().def.alignment = Qt::AlignRight;
        break;
    case Kw::TrQc:
        rowDef().def.alignment = Qt::AlignHCenter;
        break;
    case Kw::TrBrdr:
        m_border = BorderTarget::Row;
        break;
    case Kw::TrPaddL:
        rowDef().def.padding = qBound(0, param, kMaxTwips);
        break;
    case Kw::TrSpdL:
        rowDef().def.spacing = qBound(0, param, kMaxTwips);
        break;
    case Kw::TrCbPat:
        rowDef().def.background = color(param);
        break;
    case Kw::TrFtsWidth:
        rowDef().def.widthType = param;
        break;
    case Kw::TrWWidth:
        rowDef().def.width = qBound(0, param, kMaxTwips);
        break;

    case Kw::PicWGoal:
        m_pict.goalW = qBound(0, param, kMaxTwips);
        break;
    case Kw::PicHGoal:
        m_pict.goalH = qBound(0, param, kMaxTwips);
        break;
    case Kw::PicScaleX:
        m_pict.scaleX = param > 0 ? qMin(param, 10000) : 100;
        break;
    case Kw::PicScaleY:
        m_pict.scaleY = param > 0 ? qMin(param, 10000) : 100;
        break;
    case Kw::PngBlip:
        m_pict.kind = Picture::Png;
        break;
    case Kw::JpegBlip:
        m_pict.kind = Picture::Jpeg;
        break;
    case Kw::OtherBlip:
        m_pict.kind = Picture::Other;
        break;

    case Kw::PnLvlBlt:
        m_pnBullet = true;
        m_pn.level = 1;
        break;
    case Kw::PnLvlBody:
        m_pn.level = 1;
        break;
    case Kw::PnLvlCont:
        m_pn.valid = false; // a paragraph of a list item without a number of its own
        break;
    case Kw::PnLvl:
        m_pn.level = qBound(1, param, 9);
        break;
    case Kw::PnDec:
        m_pn.style = QTextListFormat::ListDecimal;
        break;
    case Kw::PnUcLtr:
        m_pn.style = QTextListFormat::ListUpperAlpha;
        break;
    case Kw::PnLcLtr:
        m_pn.style = QTextListFormat::ListLowerAlpha;
        break;
    case Kw::PnUcRm:
        m_pn.style = QTextListFormat::ListUpperRoman;
        break;
    case Kw::PnLcRm:
        m_pn.style = QTextListFormat::ListLowerRoman;
        break;
    }
}

void Parser::onControlSymbol(char c)
{
    if (m_st.dest == Dest::Skip || m_st.dest == Dest::Upr)
        return;
    switch (c) {
    case '*':
        m_star = true;
        break;
    case '\\':
    case '{':
    case '}':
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
    switch (m_border) {
    case BorderTarget::ParagraphBottom:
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
        if (style == QTextFrameFormat::BorderStyle_None)
            cell.borderWidth = 0;
        else if (width && !cell.borderWidth)
            cell.borderWidth = *width;
        break;
    }
    case BorderTarget::ParagraphOther:
    case BorderTarget::None:
        break;
    }
}

} // namespace ov::rtf
