#pragma once

#include "utilities/spelling/SpellChecker.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QTextCharFormat>

class QTextBlock;
class QTextDocument;
class QTextEdit;

namespace ov {

// Checking while typing: misspelt words of a document get a red wavy
// underline. The underline lies over the text as display format of the
// paragraph layouts only; the document's own character formats, its undo
// history and its modified flag stay untouched.
//
// Speed on large notes: a paragraph is checked again only when its text
// changed, or when a word it holds was added to the user dictionary or
// ignored. The layout is told about all changed paragraphs of one pass at
// once: telling it paragraph by paragraph (as QSyntaxHighlighter does) makes
// it lay the document out again and again, which takes minutes on a
// megabyte of text where one pass takes a fraction of a second.
class SpellHighlighter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpellHighlighter)

public:
    // With an editor as parent it checks the editor's document at once.
    explicit SpellHighlighter(SpellChecker &checker, QObject *parent = nullptr);
    // Takes its marks off the document.
    ~SpellHighlighter() override;

    // Takes the marks off the previous document and checks the whole new one.
    void setDocument(QTextDocument *document);
    QTextDocument *document() const { return m_document; }
    SpellChecker *checker() const { return m_checker; }

    // Red wavy underline and nothing else, so bold, colour and size of the
    // word show as before.
    static QTextCharFormat misspeltFormat();

    // Checks again every paragraph whose text contains the word (any letter
    // case); every paragraph when the word is empty.
    void recheckWord(const QString &word);
    void recheckAll();

protected:
    // Puts the marks of one paragraph; true when they changed.
    virtual bool checkBlock(const QTextBlock &block);

private:
    void contentsChanged(int from, int charsRemoved, int charsAdded);
    // Takes the marks off every paragraph.
    void clearMarks();

    QPointer<SpellChecker> m_checker;
    QPointer<QTextDocument> m_document;
};

// Live checking per editor. Switching it on attaches a SpellHighlighter
// (a child of the editor named "LiveSpelling") to the editor's current
// document; switching it off removes the marks. Returns the state it is in
// afterwards: on only when asked and the checker has a dictionary. Call it
// again with true after the editor got another QTextDocument: the
// highlighter moves to the new one.
bool SetLiveSpelling(QTextEdit *edit, bool on, SpellChecker &checker);
bool SetLiveSpelling(QTextEdit *edit, bool on); // the process-wide checker
bool IsLiveSpellingOn(const QTextEdit *edit);
SpellHighlighter *LiveSpellingHighlighter(const QTextEdit *edit);

} // namespace ov
