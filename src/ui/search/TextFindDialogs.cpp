/*
 * Find and replace for a text editor: free functions run a TextFindQuery against a QTextEdit's
 * document, and TextFindCommands builds the modeless find and replace dialogs on first use and
 * wires their buttons to those functions. The dialogs' widgets are looked up again by object name
 * whenever a button is pressed, so queryOf always reads the current state. Each run stores its
 * query in m_last, which findNext repeats without any dialog. Opening one dialog hides the other.
 */
#include "ui/search/TextFindDialogs.h"

#include "core/MessageBox.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ov {

// Builds the find flags from the three booleans; an all-false query gives empty flags, which means
// a case-insensitive, forward search that also matches parts of words.
QTextDocument::FindFlags TextFindQuery::flags() const
{
    QTextDocument::FindFlags f;
    if (matchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        f |= QTextDocument::FindWholeWords;
    if (backwards)
        f |= QTextDocument::FindBackward;
    return f;
}

bool FindInTextEditor(QTextEdit *editor, const TextFindQuery &query)
{
    if (!editor || query.text.isEmpty())
        return false;
    // QTextDocument::find starts at the editor's cursor: forward from its position (the end of a
    // selection), backward from the start of its selection, so a selected hit is not found again
    // and repeated calls walk through the note.
    const QTextCursor found = editor->document()->find(query.text, editor->textCursor(), query.flags());
    // A null cursor means no match up to the document boundary; the editor's selection is then
    // left unchanged.
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    editor->ensureCursorVisible();
    return true;
}

bool ReplaceInTextEditor(QTextEdit *editor, const TextFindQuery &query, const QString &replacement)
{
    if (!editor || editor->isReadOnly() || query.text.isEmpty())
        return false;
    QTextCursor cursor = editor->textCursor();
    const Qt::CaseSensitivity cs = query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection equal to the find text is replaced, compared with the query's case rule, so
    // the first press with no matching selection just finds the first occurrence. Example:
    // selection "Abc", text "abc", match case off: it is replaced.
    if (cursor.hasSelection() && cursor.selectedText().compare(query.text, cs) == 0) {
        cursor.insertText(replacement);
        editor->setTextCursor(cursor);
    }
    // The search after replacing always runs forward from the end of the inserted text, whatever
    // direction the query holds.
    TextFindQuery forward = query;
    forward.backwards = false;
    return FindInTextEditor(editor, forward);
}

int ReplaceAllInTextEditor(QTextEdit *editor, const TextFindQuery &query, const QString &replacement)
{
    if (!editor || editor->isReadOnly() || query.text.isEmpty())
        return 0;
    QTextDocument *doc = editor->document();
    TextFindQuery forward = query;
    forward.backwards = false;
    // A separate cursor frames all insertions in one edit block, so a single undo reverts the
    // whole replace-all.
    QTextCursor block(doc);
    block.beginEditBlock();
    int count = 0;
    // A cursor built on the document alone starts at the document start, so replace-all covers the
    // whole note regardless of the caret.
    QTextCursor at(doc);
    while (true) {
        // Each search starts from the cursor left by the previous insertion, which sits after the
        // replacement, so a replacement containing the find text is not matched again. Example:
        // replacing "a" with "aa" in "aaa" gives 3 and "aaaaaa".
        at = doc->find(query.text, at, forward.flags());
        if (at.isNull())
            break;
        at.insertText(replacement);
        ++count;
    }
    block.endEditBlock();
    return count;
}

TextFindCommands::TextFindCommands(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
{ }

TextFindCommands::~TextFindCommands()
{
    delete m_findDialog;
    delete m_replaceDialog;
}

QDialog *TextFindCommands::buildDialog(bool replacing)
{
    // The dialog gets the given window as parent but this object deletes it in its destructor; the
    // object names set below are how queryOf, runReplace and prepare find the widgets again.
    auto *dialog = new QDialog(m_dialogParent);
    dialog->setObjectName(replacing ? QStringLiteral("TdlgReplaceText") : QStringLiteral("TdlgFindText"));
    dialog->setWindowTitle(GetText(replacing ? 2130 : 2128));
    auto *layout = new QHBoxLayout(dialog);
    auto *left = new QVBoxLayout;
    auto *form = new QFormLayout;
    auto *findText = new QLineEdit(dialog);
    findText->setObjectName(QStringLiteral("dfFindText"));
    form->addRow(GetText(2932) + QLatin1Char(':'), findText);
    if (replacing) {
        auto *replaceText = new QLineEdit(dialog);
        replaceText->setObjectName(QStringLiteral("dfReplaceText"));
        form->addRow(GetText(2933) + QLatin1Char(':'), replaceText);
    }
    left->addLayout(form);
    auto *matchCase = new QCheckBox(GetText(2122), dialog);
    matchCase->setObjectName(QStringLiteral("cbMatchCase"));
    auto *wholeWords = new QCheckBox(GetText(2303), dialog);
    wholeWords->setObjectName(QStringLiteral("cbWholeWords"));
    left->addWidget(matchCase);
    left->addWidget(wholeWords);
    // Only the find dialog has a direction; the replace dialog has no rbUp, so queryOf leaves
    // backwards false for it.
    if (!replacing) {
        auto *direction = new QGroupBox(GetText(2939), dialog);
        auto *directionLayout = new QHBoxLayout(direction);
        auto *up = new QRadioButton(GetText(2934), direction);
        up->setObjectName(QStringLiteral("rbUp"));
        auto *down = new QRadioButton(GetText(2935), direction);
        down->setObjectName(QStringLiteral("rbDown"));
        // Down is checked by default, so a newly built find dialog searches forward.
        down->setChecked(true);
        directionLayout->addWidget(up);
        directionLayout->addWidget(down);
        left->addWidget(direction);
    }
    left->addStretch();
    layout->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    auto *findNext = new QPushButton(GetText(2129), dialog);
    findNext->setObjectName(QStringLiteral("pbFindNext"));
    findNext->setDefault(true);
    buttons->addWidget(findNext);
    // The dialog is captured so Find Next reads the dialog it belongs to; the replace buttons
    // always read m_replaceDialog.
    connect(findNext, &QPushButton::clicked, this, [this, dialog] { runFind(dialog); });
    if (replacing) {
        auto *replaceOne = new QPushButton(GetText(2130), dialog);
        replaceOne->setObjectName(QStringLiteral("pbReplace"));
        auto *replaceAll = new QPushButton(GetText(2936), dialog);
        replaceAll->setObjectName(QStringLiteral("pbReplaceAll"));
        buttons->addWidget(replaceOne);
        buttons->addWidget(replaceAll);
        connect(replaceOne, &QPushButton::clicked, this, [this] { runReplace(false); });
        connect(replaceAll, &QPushButton::clicked, this, [this] { runReplace(true); });
    }
    auto *cancel = new QPushButton(GetText(1004), dialog);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    return dialog;
}

TextFindQuery TextFindCommands::queryOf(QDialog *dialog) const
{
    TextFindQuery q;
    // These lookups rely on the names buildDialog gives; the find text and both check boxes exist
    // in both dialogs.
    q.text = dialog->findChild<QLineEdit *>(QStringLiteral("dfFindText"))->text();
    q.matchCase = dialog->findChild<QCheckBox *>(QStringLiteral("cbMatchCase"))->isChecked();
    q.wholeWords = dialog->findChild<QCheckBox *>(QStringLiteral("cbWholeWords"))->isChecked();
    if (auto *up = dialog->findChild<QRadioButton *>(QStringLiteral("rbUp")))
        q.backwards = up->isChecked();
    return q;
}

void TextFindCommands::notFound(const QString &text)
{
    ShowMessage(MessageKind::Information, GetText(2937).arg(text));
}

void TextFindCommands::runFind(QDialog *dialog)
{
    const TextFindQuery q = queryOf(dialog);
    if (q.text.isEmpty())
        return;
    // An empty find text is ignored and keeps m_last as it was; otherwise the query is remembered
    // even when nothing is found, so findNext repeats it.
    m_last = q;
    if (!FindInTextEditor(editor(), q))
        notFound(q.text);
}

void TextFindCommands::runReplace(bool all)
{
    // Called only from the replace dialog's buttons, so m_replaceDialog is set. The editor is
    // asked for again because the active tab may have changed to a read-only note since the dialog
    // opened.
    const TextFindQuery q = queryOf(m_replaceDialog);
    QTextEdit *e = editor();
    if (q.text.isEmpty() || !e || e->isReadOnly())
        return;
    m_last = q;
    const QString replacement = m_replaceDialog->findChild<QLineEdit *>(QStringLiteral("dfReplaceText"))->text();
    if (all) {
        // Replace-all reports its count, or the not-found message when zero occurrences were
        // replaced.
        const int count = ReplaceAllInTextEditor(e, q, replacement);
        if (count == 0)
            notFound(q.text);
        else
            ShowMessage(MessageKind::Information, GetText(2938).arg(count));
    } else if (!ReplaceInTextEditor(e, q, replacement)) {
        notFound(q.text);
    }
}

void TextFindCommands::prepare(QDialog *dialog)
{
    auto *findText = dialog->findChild<QLineEdit *>(QStringLiteral("dfFindText"));
    // The selection of one line is what the user most likely looks for.
    if (QTextEdit *e = editor()) {
        const QString selected = e->textCursor().selectedText();
        // selectedText marks line breaks with the paragraph separator, so a multi-line selection
        // is not copied into the field and the previous find text stays.
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
            findText->setText(selected);
    }
    // Showing, raising and activating also bring an already open modeless dialog to the front;
    // selecting all lets the user type over the old text.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    findText->setFocus();
    findText->selectAll();
}

void TextFindCommands::find()
{
    if (!editor())
        return;
    // Dialogs are built on first use and kept, so their text and options persist between openings.
    if (!m_findDialog)
        m_findDialog = buildDialog(false);
    // Hiding the replace dialog keeps only one of the two dialogs visible.
    if (m_replaceDialog)
        m_replaceDialog->hide();
    prepare(m_findDialog);
}

void TextFindCommands::replace()
{
    QTextEdit *e = editor();
    if (!e || e->isReadOnly())
        return;
    if (!m_replaceDialog)
        m_replaceDialog = buildDialog(true);
    if (m_findDialog)
        m_findDialog->hide();
    prepare(m_replaceDialog);
}

void TextFindCommands::findNext()
{
    if (!editor())
        return;
    // Without a remembered query the find dialog opens instead of searching.
    if (m_last.text.isEmpty()) {
        find();
        return;
    }
    if (!FindInTextEditor(editor(), m_last))
        notFound(m_last.text);
}

} // namespace ov
