#pragma once

#include <QDialog>
#include <QString>
#include <QTextDocument>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace ov {

// What a find in a text note looks for.
struct TextFindQuery
{
    QString text;
    bool matchCase = false;
    bool wholeWords = false;
    bool backwards = false;

    QTextDocument::FindFlags flags() const;
};

// Looks for the text from the caret (or the end of the selection) onwards,
// or backwards from the start of the selection; a hit is selected. No wrap
// at the end of the note. False when nothing was found or the text is empty.
bool FindInTextEditor(QTextEdit *editor, const TextFindQuery &query);
// Replaces the selection when it is the find text, then looks for the next
// occurrence. False when no further occurrence follows.
bool ReplaceInTextEditor(QTextEdit *editor, const TextFindQuery &query, const QString &replacement);
// Replaces every occurrence in the note, as one undo step; the count.
int ReplaceAllInTextEditor(QTextEdit *editor, const TextFindQuery &query, const QString &replacement);

// Find and replace of the current text note: the find dialog, the replace
// dialog and the find-next that repeats the last search. The editor is
// asked for each time, so the dialogs follow the active tab.
class TextFindCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFindCommands)

public:
    TextFindCommands(QWidget *dialogParent, QObject *parent = nullptr);
    ~TextFindCommands() override;

    void setEditorSource(std::function<QTextEdit *()> source) { m_editor = std::move(source); }

    // Shows the find dialog (modeless) with the selection as its text.
    void find();
    // Shows the replace dialog; nothing for a read-only note.
    void replace();
    // Repeats the last search; without one, the find dialog opens.
    void findNext();
    const TextFindQuery &lastQuery() const { return m_last; }

    QDialog *findDialog() const { return m_findDialog; }
    QDialog *replaceDialog() const { return m_replaceDialog; }

private:
    QTextEdit *editor() const { return m_editor ? m_editor() : nullptr; }
    QDialog *buildDialog(bool replacing);
    TextFindQuery queryOf(QDialog *dialog) const;
    void runFind(QDialog *dialog);
    void runReplace(bool all);
    void notFound(const QString &text);
    void prepare(QDialog *dialog);

    QWidget *m_dialogParent = nullptr;
    std::function<QTextEdit *()> m_editor;
    TextFindQuery m_last;
    QDialog *m_findDialog = nullptr;
    QDialog *m_replaceDialog = nullptr;
};

} // namespace ov
