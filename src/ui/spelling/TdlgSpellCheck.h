#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace ov {

class SpellChecker;
class SpellCheckSession;

// The checking dialog: shows the misspelt word of a SpellCheckSession with
// the checker's suggestions and goes on through the session until its end
// (the dialog is then accepted) or Cancel (rejected).
//   dfNotInDictionary  the misspelt word (read-only)
//   dfChangeTo         the replacement, first the best suggestion
//   lbSuggestions      the suggestions; choosing one fills dfChangeTo, a
//                      double click changes at once
//   pbIgnore           skip this place
//   pbIgnoreAll        the checker's "ignore all" list
//   pbAdd              the user dictionary
//   pbChange           replace this place with dfChangeTo (default button)
//   pbChangeAll        replace it here and further on
//   pbCancel           stop
class TdlgSpellCheck : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgSpellCheck)

public:
    explicit TdlgSpellCheck(QWidget *parent = nullptr);
    ~TdlgSpellCheck() override;

    // The session must stand on a word (findNext() returned true). With an
    // editor, every word is selected and scrolled into view there.
    void setSession(SpellCheckSession *session, QTextEdit *editor = nullptr);

private:
    void showCurrent();
    // After an action: on to the next word, or done.
    void advance();

    SpellCheckSession *m_session = nullptr;
    QPointer<QTextEdit> m_editor;
    QLineEdit *m_word = nullptr;
    QLineEdit *m_changeTo = nullptr;
    QListWidget *m_suggestions = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_changeAll = nullptr;
    QPushButton *m_add = nullptr;
};

enum class SpellCheckOutcome {
    Completed, // the end was reached
    Cancelled,
    Unavailable, // no dictionary, or a read-only editor: nothing was shown
};

// The spell-check command on a text note: the dialog walks the whole
// document from its start. When the end is reached the information "The
// spelling check is complete." is shown (also when no word was wrong).
SpellCheckOutcome RunSpellCheck(QTextEdit *editor, SpellChecker &checker, QWidget *parent = nullptr);
SpellCheckOutcome RunSpellCheck(QTextEdit *editor); // the process-wide checker

// The spell-check command on a list of plain texts (a spreadsheet's title
// and its text cells): each text with a misspelt word goes through the
// dialog in turn, in place in `texts`; "change all" holds for the rest of
// the walk. Cancelling stops the walk (the changes made so far stay in
// `texts`); otherwise the closing information is shown at the end.
SpellCheckOutcome SpellCheckTexts(QStringList &texts, SpellChecker &checker, QWidget *parent = nullptr);

} // namespace ov
