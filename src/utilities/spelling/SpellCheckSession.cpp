/*
 * Drives one spell-check walk over a QTextDocument. findNext asks the SpellChecker for misspelt
 * ranges paragraph by paragraph from m_position. It applies the stored change-all pairs silently
 * and stops at the first word that needs the user. The user's action then moves m_position past
 * that word or replaces it, so the next findNext goes on from there. m_current and m_word hold the
 * word between the two calls.
 */
#include "utilities/spelling/SpellCheckSession.h"

#include "core/PrivateText.h"
#include "utilities/spelling/SpellChecker.h"

#include <QTextBlock>
#include <QTextDocument>

namespace ov {

SpellCheckSession::SpellCheckSession(QTextDocument *document, SpellChecker &checker)
    : m_document(document)
    , m_checker(checker)
{ }

bool SpellCheckSession::findNext()
{
    // Cleared first, so that every false return leaves no current word.
    m_current = QTextCursor();
    m_word.clear();
    if (!m_document || !m_checker.isAvailable())
        return false;
    QTextBlock block = m_document->findBlock(m_position);
    while (block.isValid()) {
        const QString text = block.text();
        // Skips ranges before the walk's position in the first paragraph; for later paragraphs
        // m_position is their start, so from is 0.
        const int from = qMax(0, m_position - block.position());
        bool replaced = false;
        for (const SpellRange &r : m_checker.misspellings(text)) {
            if (r.start < from)
                continue;
            const QString word = text.mid(r.start, r.length);
            const int start = block.position() + r.start;
            const auto pair = m_changeAll.constFind(word);
            if (pair != m_changeAll.cend()) {
                replace(start, start + r.length, pair.value());
                m_position = start + int(pair.value().size());
                replaced = true;
                break; // the paragraph's text changed: look at it again
            }
            m_word = word;
            m_current = QTextCursor(m_document);
            m_current.setPosition(start);
            m_current.setPosition(start + r.length, QTextCursor::KeepAnchor);
            m_position = start;
            return true;
        }
        if (replaced) {
            // Reads the same paragraph again from just after the inserted word, e.g. changing
            // "teh" at 10 to "the" goes on at 13.
            block = m_document->findBlock(m_position);
            continue;
        }
        block = block.next();
        if (block.isValid())
            m_position = block.position();
    }
    // The walk is finished; its position stays at the document's end.
    m_position = m_document->characterCount();
    return false;
}

QStringList SpellCheckSession::suggestions() const
{
    return hasWord() ? m_checker.suggestions(m_word) : QStringList();
}

void SpellCheckSession::skip()
{
    if (hasWord())
        m_position = m_current.selectionEnd();
    m_current = QTextCursor();
}

void SpellCheckSession::ignoreAll()
{
    if (hasWord())
        m_checker.ignoreAll(m_word);
    skip();
}

void SpellCheckSession::addToDictionary()
{
    if (hasWord())
        m_checker.addToUserDictionary(m_word);
    skip();
}

void SpellCheckSession::replace(int start, int end, const QString &replacement)
{
    // The new word takes the format of the old word's first character.
    QTextCursor first(m_document);
    // Uses start + 1 because a cursor's charFormat is that of the character before its position,
    // here the word's first character.
    first.setPosition(start + 1);
    const QTextCharFormat format = first.charFormat();
    QTextCursor c(m_document);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    // The edit block makes the removal and the insertion one undo step.
    c.beginEditBlock();
    c.insertText(replacement, format);
    c.endEditBlock();
    ++m_changes;
}

void SpellCheckSession::change(const QString &replacement)
{
    if (!hasWord())
        return;
    if (replacement == m_word) {
        skip();
        return;
    }
    const int start = m_current.selectionStart();
    replace(start, m_current.selectionEnd(), replacement);
    // The words of an encrypted note stay in its file.
    if (!IsPrivateText(m_document))
        m_checker.learnReplacement(m_word, replacement);
    // Resumes after the replacement, so an empty replacement goes on at the deleted word's start.
    m_position = start + int(replacement.size());
    m_current = QTextCursor();
}

void SpellCheckSession::changeAll(const QString &replacement)
{
    if (!hasWord())
        return;
    // An identical replacement is not stored; change() then only skips the word.
    if (replacement != m_word)
        m_changeAll.insert(m_word, replacement);
    change(replacement);
}

} // namespace ov
