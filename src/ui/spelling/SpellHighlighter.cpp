/*
 * Marks misspelt words with a red wavy underline by adding format ranges to each paragraph's
 * layout, so the text itself never changes. Marks are refreshed when the document's contents
 * change, when the checker's word list changes, and when checking is turned on or off. Each pass
 * collects the changed paragraphs into one span and marks it dirty once. The free functions keep
 * at most one highlighter per edit, found by its object name.
 */
#include "ui/spelling/SpellHighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace ov {

namespace {

const QString kHighlighterName = QStringLiteral("LiveSpelling");

// The span of the paragraphs whose marks changed in one pass, handed to the
// layout at once.
class DirtySpan
{
public:
    // The span runs from the lowest block start to the highest block end. For example, blocks at 0
    // with length 10 and at 25 with length 5 give 0..30, which also covers the unchanged block
    // between them.
    void add(const QTextBlock &block)
    {
        m_from = m_from < 0 ? block.position() : qMin(m_from, block.position());
        m_to = qMax(m_to, block.position() + block.length());
    }
    void flush(QTextDocument *document) const
    {
        // A start of -1 means no block was added, so nothing is marked dirty.
        if (document && m_from >= 0)
            document->markContentsDirty(m_from, m_to - m_from);
    }

private:
    int m_from = -1;
    int m_to = -1;
};

} // namespace

SpellHighlighter::SpellHighlighter(SpellChecker &checker, QObject *parent)
    : QObject(parent)
    , m_checker(&checker)
{
    connect(&checker, &SpellChecker::wordsChanged, this, &SpellHighlighter::recheckWord);
    connect(&checker, &SpellChecker::checkingChanged, this, &SpellHighlighter::recheckAll);
    if (auto *edit = qobject_cast<QTextEdit *>(parent))
        setDocument(edit->document());
}

SpellHighlighter::~SpellHighlighter()
{
    clearMarks();
}

// Any format range exactly equal to this format counts as a mark, both when marks are replaced and
// when they are cleared.
QTextCharFormat SpellHighlighter::misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void SpellHighlighter::setDocument(QTextDocument *document)
{
    if (document == m_document)
        return;
    // The old document's marks are removed first, so they do not stay in its layouts after the
    // switch.
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
        clearMarks();
    }
    m_document = document;
    if (!m_document)
        return;
    // Without a layout the document reports no changes to check.
    m_document->documentLayout();
    connect(m_document, &QTextDocument::contentsChange, this, &SpellHighlighter::contentsChanged);
    // The text already in the document gets its marks now, because contentsChange reports only
    // later edits.
    recheckAll();
}

// Keeps the layout's other ranges and replaces only the marks. It returns false and leaves the
// layout alone when the new marks equal the old ones, so an unchanged paragraph is not redrawn.
bool SpellHighlighter::checkBlock(const QTextBlock &block)
{
    QTextLayout *layout = block.layout();
    if (!layout)
        return false;
    const QTextCharFormat mark = misspeltFormat();
    QList<QTextLayout::FormatRange> kept;
    QList<QTextLayout::FormatRange> oldMarks;
    for (const QTextLayout::FormatRange &r : layout->formats())
        (r.format == mark ? oldMarks : kept).append(r);
    QList<QTextLayout::FormatRange> marks;
    if (m_checker) {
        for (const SpellRange &r : m_checker->misspellings(block.text()))
            marks.append({ r.start, r.length, mark });
    }
    if (marks == oldMarks)
        return false;
    layout->setFormats(kept + marks);
    return true;
}

// Removed characters need no check. Only the blocks from `from` to `from + charsAdded` are
// checked; for example, typing 3 characters at position 40 checks the blocks holding positions 40
// through 43.
void SpellHighlighter::contentsChanged(int from, int, int charsAdded)
{
    if (!m_document)
        return;
    QTextBlock block = m_document->findBlock(from);
    QTextBlock last = m_document->findBlock(from + charsAdded);
    if (!last.isValid())
        last = m_document->lastBlock();
    DirtySpan dirty;
    for (; block.isValid(); block = block.next()) {
        if (checkBlock(block))
            dirty.add(block);
        if (block == last)
            break;
    }
    dirty.flush(m_document);
}

void SpellHighlighter::recheckWord(const QString &word)
{
    if (!m_document)
        return;
    // An empty word cannot be searched for, so every paragraph is checked instead.
    if (word.isEmpty()) {
        recheckAll();
        return;
    }
    DirtySpan dirty;
    // Case-blind: a lower-case user word also accepts its capitalised form.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(word, Qt::CaseInsensitive) && checkBlock(block))
            dirty.add(block);
    }
    dirty.flush(m_document);
}

void SpellHighlighter::recheckAll()
{
    if (!m_document)
        return;
    DirtySpan dirty;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (checkBlock(block))
            dirty.add(block);
    }
    dirty.flush(m_document);
}

// Unlike checkBlock, this does not ask the checker; it strips every mark range.
void SpellHighlighter::clearMarks()
{
    if (!m_document)
        return;
    const QTextCharFormat mark = misspeltFormat();
    DirtySpan dirty;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QList<QTextLayout::FormatRange> formats = layout->formats();
        QList<QTextLayout::FormatRange> kept;
        for (const QTextLayout::FormatRange &r : formats) {
            if (!(r.format == mark))
                kept.append(r);
        }
        if (kept.size() != formats.size()) {
            layout->setFormats(kept);
            dirty.add(block);
        }
    }
    dirty.flush(m_document);
}

SpellHighlighter *LiveSpellingHighlighter(const QTextEdit *edit)
{
    // Only a direct child with this name is found, so the edit's highlighter is never confused
    // with one further down the tree.
    return edit ? edit->findChild<SpellHighlighter *>(kHighlighterName, Qt::FindDirectChildrenOnly) : nullptr;
}

bool IsLiveSpellingOn(const QTextEdit *edit)
{
    const SpellHighlighter *h = LiveSpellingHighlighter(edit);
    // A highlighter that still follows a document the edit has since replaced counts as off.
    return h && h->document() == edit->document();
}

bool SetLiveSpelling(QTextEdit *edit, bool on, SpellChecker &checker)
{
    if (!edit)
        return false;
    SpellHighlighter *h = LiveSpellingHighlighter(edit);
    if (!on || !checker.isAvailable()) {
        // Its destruction takes the marks off the document.
        delete h;
        return false;
    }
    // With the same checker, the existing highlighter is reused and re-attached to the edit's
    // current document.
    if (h && h->checker() == &checker) {
        h->setDocument(edit->document());
        return true;
    }
    delete h;
    // The edit becomes its parent, so it goes with the edit, and the constructor attaches it to
    // the edit's document.
    h = new SpellHighlighter(checker, edit);
    // Without this name, LiveSpellingHighlighter would never find the highlighter again.
    h->setObjectName(kHighlighterName);
    return true;
}

bool SetLiveSpelling(QTextEdit *edit, bool on)
{
    return SetLiveSpelling(edit, on, Spelling());
}

} // namespace ov
