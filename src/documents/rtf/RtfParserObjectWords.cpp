// Control words of structures: lists, tables, pictures, fields and bookmarks.

#include "documents/rtf/RtfKeywords.h"
#include "documents/rtf/RtfParserPrivate.h"

namespace ov::rtf {

// The list table, its overrides, and the older \pn paragraph numbering.
bool Parser::listWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::ListTable:
        // setDest changes only the current group's State, so the destination lasts until that
        // group closes.
        setDest(Dest::ListTable);
        break;
    case Kw::ListOverrideTable:
        setDest(Dest::ListOverrideTable);
        break;
    case Kw::List:
        if (w.dest == Dest::ListTable) {
            // \list starts a fresh definition only inside \listtable. It records m_stack.size() as
            // the depth of the \list group.
            m_listDef = ListDef();
            m_listLevel = -1;
            m_listDefId = -1;
            m_inList = true;
            m_listGroupDepth = m_stack.size();
        }
        break;
    case Kw::ListLevel:
        if (w.dest == Dest::ListTable && m_inList && m_listLevel < 9)
            ++m_listLevel;
        break;
    case Kw::LevelText:
        // Level text is collected into m_levelText only inside the list table; anywhere else the
        // group is skipped.
        setDest(w.dest == Dest::ListTable ? Dest::LevelText : Dest::Skip);
        m_levelText.clear();
        break;
    case Kw::ListOverride:
        // Each \listoverride clears both halves of the pairing. mapOverride then runs after each
        // \listid and \ls, in whichever order they appear.
        m_overrideListId = -1;
        m_overrideLs = -1;
        break;
    case Kw::ListId:
        if (w.dest == Dest::ListTable && m_inList) {
            // \listid inside a \list names the definition being built. Inside the override table
            // it names the list that the current override refers to.
            m_listDefId = w.param;
        } else if (w.dest == Dest::ListOverrideTable) {
            m_overrideListId = w.param;
            mapOverride();
        }
        break;
    case Kw::LevelNfc:
        if (w.dest == Dest::ListTable && m_inList && m_listLevel >= 0 && m_listLevel < 9)
            m_listDef.levels[m_listLevel].nfc = w.param;
        break;
    case Kw::Pn:
        // Old-style \pn numbering starts in the main text only, as a valid decimal list. \pn
        // anywhere else skips its group.
        if (w.dest == Dest::Normal) {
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
        if (w.dest == Dest::Pn) {
            // \pntxtb and \pntxta collect the text before and after the number. The same ternary
            // picks the destination and the string to clear.
            setDest(w.kw == Kw::PnTxtB ? Dest::PnTextBefore : Dest::PnTextAfter);
            (w.kw == Kw::PnTxtB ? m_pn.before : m_pn.after).clear();
        } else {
            setDest(Dest::Skip);
        }
        break;
    case Kw::PnLvlBlt:
        // A bullet always sits at level 1.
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
        // Old-style levels are clamped to 1..9.
        m_pn.level = qBound(1, w.param, 9);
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
    default:
        return false;
    }
    return true;
}

// Table rows and cells: their ends, the row definition and each cell's
// definition.
bool Parser::tableWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Cell:
        // \cell always closes a cell of the outermost table, level 1. \nestcell uses the
        // paragraph's level, but at least 2.
        if (w.dest == Dest::Normal)
            endCell(1);
        break;
    case Kw::NestCell:
        if (w.dest == Dest::Normal)
            endCell(qMax(2, paragraphLevel()));
        break;
    case Kw::Row:
        if (w.dest == Dest::Normal)
            endRow(false);
        break;
    case Kw::NestRow:
        // \nestrow is also taken inside \nesttableprops, not only in the main text.
        if (w.dest == Dest::Normal || w.dest == Dest::NestTableProps)
            endRow(true);
        break;
    case Kw::Trowd:
        // rowDef() returns the nested builder while in \nesttableprops, so defining a nested row
        // leaves the outer row's definition intact.
        rowDef() = RowDefBuilder();
        break;
    case Kw::Cellx: {
        RowDefBuilder &b = rowDef();
        // Cell properties come before their \cellx. \cellx gives the pending cell its right edge
        // and appends it; past 1000 cells the cell is dropped. The pending cell is reset either
        // way, so its properties never carry over to the next cell.
        if (b.def.cells.size() < size_t(kMaxCellsPerRow)) {
            b.pending.right = Twips(w.param);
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
        // The colour is looked up at once, in the colour table as read so far.
        rowDef().pending.background = color(w.param);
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
        // padding[0..3] hold left, top, right and bottom, each clamped to 0..200000 twips.
        rowDef().pending.padding[0] = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::ClPadT:
        rowDef().pending.padding[1] = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::ClPadR:
        rowDef().pending.padding[2] = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::ClPadB:
        rowDef().pending.padding[3] = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::ClFtsWidth:
        rowDef().pending.widthType = w.param;
        break;
    case Kw::ClWWidth:
        rowDef().pending.width = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::ClBrdrT:
    case Kw::ClBrdrL:
    case Kw::ClBrdrB:
    case Kw::ClBrdrR:
        // Any cell border word makes the next border style and width words apply to the pending
        // cell.
        m_border = BorderTarget::Cell;
        break;
    case Kw::TrLeft:
        rowDef().def.left = Twips(w.param);
        break;
    case Kw::TrHdr:
        rowDef().def.header = w.on;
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
        // \trbrdr* words make the border words that follow apply to the row definition.
        m_border = BorderTarget::Row;
        break;
    case Kw::TrPaddL:
        rowDef().def.padding = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::TrSpdL:
        rowDef().def.spacing = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::TrCbPat:
        rowDef().def.background = color(w.param);
        break;
    case Kw::TrFtsWidth:
        rowDef().def.widthType = w.param;
        break;
    case Kw::TrWWidth:
        rowDef().def.width = qBound(0, w.param, kMaxTwips);
        break;
    default:
        return false;
    }
    return true;
}

// Pictures: the \pict destination and its size and format words.
bool Parser::pictureWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Pict:
        m_pict = Picture();
        // Only a picture in the main text or inside a shape instruction is inserted into the text.
        // Elsewhere it is still read, with insert false.
        m_pict.insert = w.dest == Dest::Normal || w.dest == Dest::ShapeInst;
        setDest(Dest::Pict);
        break;
    case Kw::PicWGoal:
        m_pict.goalW = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::PicHGoal:
        m_pict.goalH = qBound(0, w.param, kMaxTwips);
        break;
    case Kw::PicScaleX:
        // Scale is a percentage: a missing or non-positive value means 100, and the cap is 10000.
        m_pict.scaleX = w.param > 0 ? qMin(w.param, 10000) : 100;
        break;
    case Kw::PicScaleY:
        m_pict.scaleY = w.param > 0 ? qMin(w.param, 10000) : 100;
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
    default:
        return false;
    }
    return true;
}

// Fields (links) and bookmarks.
bool Parser::fieldWord(const ControlWord &w)
{
    switch (w.kw) {
    case Kw::Field:
        // Fields are kept by index, at most 100000. Past that limit m_st.field keeps whatever the
        // group inherited, which is -1 or an enclosing field.
        if (m_fields.size() < 100000) {
            m_fields.push_back(Field());
            // The index lives in the group's State, so \fldinst and \fldrslt groups nested inside
            // this one refer to the same field.
            m_st.field = int(m_fields.size()) - 1;
        }
        break;
    case Kw::FldInst:
        // An instruction is read in the main text or nested inside another instruction; in any
        // other destination it is skipped.
        if (w.dest == Dest::Normal || w.dest == Dest::FieldInst)
            setDest(Dest::FieldInst);
        else
            setDest(Dest::Skip);
        break;
    case Kw::FldRslt:
        // A result marks its field. If the instruction produced an href, text in the result group
        // carries it as a link.
        if (w.dest == Dest::Normal && m_st.field >= 0 && size_t(m_st.field) < m_fields.size()) {
            Field &f = m_fields[size_t(m_st.field)];
            f.hasResult = true;
            if (!f.href.isEmpty())
                m_st.href = f.href;
        }
        break;
    case Kw::BkmkStart:
    case Kw::BkmkEnd:
        // Bookmarks are read only from the main text, and each one collects its name afresh.
        setDest(w.dest != Dest::Normal  ? Dest::Skip
                : w.kw == Kw::BkmkStart ? Dest::BookmarkStart
                                        : Dest::BookmarkEnd);
        m_bookmarkName.clear();
        break;
    default:
        return false;
    }
    return true;
}

} // namespace ov::rtf
