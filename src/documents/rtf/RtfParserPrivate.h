#pragma once

// The RTF parser's state and the Parser class, shared by its three source
// files: RtfParser.cpp (tokens, groups, text, formats), RtfParserWords.cpp
// (control words) and RtfParserContent.cpp (tables of fonts, colours and
// lists; pictures, fields, bookmarks; paragraphs and tables).

#include "documents/rtf/RtfCodePage.h"
#include "documents/rtf/RtfKeywords.h"
#include "documents/rtf/RtfModel.h"
#include "documents/rtf/RtfParser.h"
#include "documents/rtf/RtfTokenizer.h"

#include <QHash>
#include <QStringList>
#include <QTextOption>
#include <unordered_map>

namespace ov::rtf {

// Bounds that no real document reaches; they keep damaged or hostile input
// from costing absurd memory or time.
inline constexpr int kMaxGroupDepth = 256; // deeper groups are read as part of their parent
inline constexpr int kMaxTableDepth = 16;
inline constexpr int kMaxCellsPerRow = 1000;
inline constexpr int kMaxRowsPerTable = 100000;
inline constexpr int kMaxParagraphs = 500000; // further paragraph marks become line breaks
inline constexpr int kMaxFonts = 10000;
inline constexpr int kMaxColors = 10000;
inline constexpr int kMaxListDefs = 10000;
inline constexpr int kMaxTabs = 64;
inline constexpr int kMaxOpenBookmarks = 64;
inline constexpr int kMaxNameLength = 256; // bookmark and font names
inline constexpr int kMaxInstructionLength = 8192; // field instructions
inline constexpr qsizetype kMaxPictureBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxPicturePixels = 40'000'000;
inline constexpr int kMaxTwips = 200000; // lengths (about 3.5 m) and positions
inline constexpr int kMaxHalfPoints = 3276; // font size 1638 pt

enum class Dest : unsigned char {
    Normal,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    LevelText,
    Pict,
    FieldInst,
    BookmarkStart,
    BookmarkEnd,
    Pn,
    PnTextBefore,
    PnTextAfter,
    Info,
    Title,
    ShapeInst,
    NestTableProps,
    DefChp,
    Upr, // \upr: only its \ud part is read
};

struct CharProps
{
    int font = -1;
    int halfPoints = -1;
    signed char bold = -1, italic = -1, strike = -1; // -1 unset, 0 off, 1 on
    signed char underline = -1; // QTextCharFormat::UnderlineStyle
    signed char vAlign = -1; // QTextCharFormat::VerticalAlignment
    int fg = -1, bg = -1; // colour table indexes
    bool hidden = false;

    bool operator==(const CharProps &) const = default;
};

struct PnProps
{
    bool valid = false;
    int style = QTextListFormat::ListDisc;
    int level = 1;
    QString before, after;
};

struct ParaProps
{
    signed char align = -1; // Qt::Alignment
    std::optional<int> li, ri, fi, sb, sa; // twips
    std::optional<int> sl;
    bool slMult = false;
    int shading = -1; // colour index
    bool keep = false, pageBreakBefore = false, bottomBorder = false;
    int outline = -1;
    QList<QTextOption::Tab> tabs;
    int tabType = QTextOption::LeftTab;
    bool inTable = false;
    int itap = -1;
    int ls = -1, ilvl = 0;
    PnProps pn;
};

struct State
{
    Dest dest = Dest::Normal;
    Dest uprDest = Dest::Normal; // the destination \ud returns to inside \upr
    bool inUpr = false;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    int field = -1;
    QString href; // of the hyperlink field whose result this is
};

struct Font
{
    QString name;
    int charset = 0;
    int codePage = 0;
};

struct ListLevelDef
{
    int nfc = 0;
    QString text;
    bool hasText = false;
};

struct ListDef
{
    ListLevelDef levels[9];
};

struct Field
{
    QString instruction;
    QString href;
    bool hasResult = false;
};

struct Picture
{
    enum Kind { None, Png, Jpeg, Other };
    Kind kind = None;
    int goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
    QByteArray data;
    int nibble = -1; // a pending high nibble of hex data
    bool tooLarge = false;
    bool insert = false; // the picture is part of the text where it stands
};

struct RowDefBuilder
{
    RowDef def;
    CellDef pending;
};

enum class BorderTarget { None, ParagraphBottom, ParagraphOther, Row, Cell };

struct TableLevel
{
    std::unique_ptr<Table> table = std::make_unique<Table>();
    std::vector<Cell> rowCells;
    Cell cell;
};

// Characters a document would turn into structure become U+FFFD.
QString Sanitised(QString text);
// The number format of \levelnfc and \pn words as a list style; nothing for
// "no number".
std::optional<QTextListFormat::Style> StyleOfNfc(int nfc, const QString &bulletText);

// A control word as its group's handler sees it.
struct ControlWord
{
    Kw kw = Kw::Unknown;
    int arg = 0; // the keyword table's value for words that share a handler
    int param = 0;
    bool has = false; // a parameter was given
    bool on = true; // \b and \b1 switch on, \b0 off
    Dest dest = Dest::Normal; // the destination the word appeared in
};

class Parser
{
public:
    Parser(QByteArrayView bytes, Content &out)
        : m_tok(bytes)
        , m_out(out)
    { }

    ParseOutcome run();

private:
    // --- tokens
    void onGroupStart();
    bool onGroupEnd(); // false when the document's group closed
    void onControlWord(const RtfToken &t);
    void onControlSymbol(char c);
    // The groups of control words; each returns false for a word not its own.
    bool destinationWord(const ControlWord &w);
    bool documentWord(const ControlWord &w);
    bool characterWord(const ControlWord &w);
    bool textWord(const ControlWord &w);
    bool paragraphWord(const ControlWord &w);
    bool listWord(const ControlWord &w);
    bool tableWord(const ControlWord &w);
    bool pictureWord(const ControlWord &w);
    bool fieldWord(const ControlWord &w);
    void onBytes(QByteArrayView bytes, bool raw);
    bool consumeFallback(RtfToken &t);

    // --- text
    void flushBytes();
    int codePage() const;
    void appendText(const QString &text);
    void appendRunText(const QString &text);
    void appendChar(char16_t c) { appendText(QString(QChar(c))); }

    // --- destinations
    void setDest(Dest d) { m_st.dest = d; }
    void endGroupDestination(const State &parent);
    void finishFontEntry();
    void finishColorEntry();
    void finishPicture();
    void finishFieldInstruction();
    void finishBookmark(bool start);
    void finishLevelText();

    // --- formats
    QTextCharFormat charFormat(const CharProps &c) const;
    QTextCharFormat runFormat() const;
    QTextBlockFormat blockFormat(const ParaProps &p, int listIndent) const;
    std::optional<QColor> color(int index) const;
    int listFor(const ParaProps &p, int &indent);

    // --- paragraphs and tables
    void endParagraph();
    void endCell(int level);
    void endRow(bool nested);
    int paragraphLevel() const;
    std::vector<Item> &container();
    std::vector<Item> &parentContainer(); // the container of the innermost table
    void addParagraph(int level);
    void setDepth(int level);
    void closeTable();
    void closeCell();
    void closeRow(const RowDef &def);
    RowDefBuilder &rowDef() { return m_st.dest == Dest::NestTableProps ? m_nestRowDef : m_rowDef; }
    void applyBorder(int style, std::optional<int> width, std::optional<int> colorIndex);

    void mapOverride();
    static int Twips(int value) { return qBound(-kMaxTwips, value, kMaxTwips); }

    void damage(const char *what)
    {
        if (m_damage.isEmpty())
            m_damage = QString::fromLatin1(what);
    }

    RtfTokenizer m_tok;
    Content &m_out;
    CodePageDecoder m_decoder;
    QString m_damage;

    State m_st;
    std::vector<State> m_stack;
    int m_skipDepth = 0; // groups inside a skipped destination
    int m_flatDepth = 0; // groups beyond kMaxGroupDepth
    bool m_star = false; // the last token was \*
    bool m_cutShort = false; // the input ended inside the document: closing what is open
    int m_fallback = 0; // characters still to skip after \uN

    QByteArray m_bytes; // text bytes not yet decoded
    int m_ansiCodePage = 1252;
    int m_deff = 0; // the default font; 0 when \deff is missing

    std::unordered_map<int, Font> m_fonts;
    int m_fontEntry = -1;
    QString m_fontName;
    QList<QColor> m_colors; // an invalid colour is "automatic"
    int m_red = -1, m_green = -1, m_blue = -1;

    std::unordered_map<int, ListDef> m_listDefs; // by \listid
    ListDef m_listDef;
    int m_listLevel = -1;
    int m_listDefId = -1;
    bool m_inList = false;
    size_t m_listGroupDepth = 0; // stack size inside the \list group
    std::unordered_map<int, int> m_overrides; // \ls -> \listid
    int m_overrideListId = -1;
    int m_overrideLs = -1;
    QString m_levelText;
    PnProps m_pn;
    bool m_pnBullet = false;
    std::unordered_map<qint64, int> m_lsLists; // \ls * 16 + level -> list index
    QHash<QString, int> m_pnLists; // old-style numbering by its properties -> list index

    Picture m_pict;
    std::vector<Field> m_fields;
    QString m_bookmarkName;
    QStringList m_openBookmarks;
    std::vector<qint64> m_bookmarkOpenedAt;
    QStringList m_pointBookmarks;
    qint64 m_charCount = 0;
    QString m_title;

    Paragraph m_para;
    CharProps m_lastRunProps;
    QString m_lastRunHref;
    bool m_lastRunValid = false;
    int m_paragraphs = 0;

    std::vector<TableLevel> m_levels;
    RowDefBuilder m_rowDef, m_nestRowDef;
    BorderTarget m_border = BorderTarget::None;
};

} // namespace ov::rtf
