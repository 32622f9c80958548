#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCursor>

class QTextDocument;

namespace ov {

class SpellChecker;

// One walk of the checking dialog through a document, from its start to its
// end, misspelt word by misspelt word. Every change is one undo step and
// keeps the character format of the word it replaces. "Change all"
// replaces the word everywhere further on in the walk without asking again
// (what the user already skipped before stays as it is).
class SpellCheckSession
{
public:
    SpellCheckSession(QTextDocument *document, SpellChecker &checker);

    // Goes to the next misspelt word at or after the walk's position. False
    // at the end of the document (and at once without a dictionary).
    bool findNext();
    bool hasWord() const { return !m_current.isNull(); }
    // The current word and a cursor that selects it.
    QString word() const { return m_word; }
    QTextCursor wordCursor() const { return m_current; }
    QStringList suggestions() const;

    // Each of these acts on the current word and moves past it; the caller
    // then asks for the next one with findNext().
    void skip();
    void ignoreAll(); // the checker's "ignore all" list
    void addToDictionary(); // the checker's user dictionary
    // Replaces the current word (an empty replacement deletes it). A
    // replacement equal to the word changes nothing.
    void change(const QString &replacement);
    void changeAll(const QString &replacement);

    // Words replaced so far.
    int changeCount() const { return m_changes; }
    // The "change all" choices, handed from one text to the next when one
    // walk goes through several texts.
    QHash<QString, QString> changeAllPairs() const { return m_changeAll; }
    void setChangeAllPairs(const QHash<QString, QString> &pairs) { m_changeAll = pairs; }

private:
    void replace(int start, int end, const QString &replacement);

    QTextDocument *m_document;
    SpellChecker &m_checker;
    int m_position = 0; // where the search goes on
    QTextCursor m_current;
    QString m_word;
    QHash<QString, QString> m_changeAll;
    int m_changes = 0;
};

} // namespace ov
