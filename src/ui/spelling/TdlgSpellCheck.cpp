/*
 * A modal dialog that steps through a SpellCheckSession one misspelt word at a time. Each button
 * calls one session action, then advance() asks the session for the next word and shows it, or
 * accepts the dialog when there is none. The button handlers use the session pointer without a
 * test, so setSession must come before the dialog is shown. RunSpellCheck walks the editor's own
 * document. SpellCheckTexts puts each text into its own hidden document and passes the "change
 * all" pairs from one session to the next.
 */
#include "ui/spelling/TdlgSpellCheck.h"

#include "core/MessageBox.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/spelling/SpellCheckSession.h"
#include "utilities/spelling/SpellChecker.h"
#include "utilities/translation/Translation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default a focused button does not take over Enter, so Enter always triggers the
    // dialog's default button, Change.
    b->setAutoDefault(false);
    return b;
}

QString withColon(const QString &text)
{
    return text + QLatin1Char(':');
}

} // namespace

TdlgSpellCheck::TdlgSpellCheck(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgSpellCheck"));
    ApplyInterfaceFont(this);
    // The window title and every caption are looked up by number in the translation table.
    setWindowTitle(GetText(2241));

    auto *wordLabel = new QLabel(withColon(GetText(2640)), this);
    wordLabel->setObjectName(QStringLiteral("lblNotInDictionary"));
    m_word = new QLineEdit(this);
    m_word->setObjectName(QStringLiteral("dfNotInDictionary"));
    m_word->setReadOnly(true);
    wordLabel->setBuddy(m_word);

    auto *changeLabel = new QLabel(withColon(GetText(2641)), this);
    changeLabel->setObjectName(QStringLiteral("lblChangeTo"));
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName(QStringLiteral("dfChangeTo"));
    changeLabel->setBuddy(m_changeTo);

    auto *suggestionsLabel = new QLabel(withColon(GetText(2642)), this);
    suggestionsLabel->setObjectName(QStringLiteral("lblSuggestions"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lbSuggestions"));
    suggestionsLabel->setBuddy(m_suggestions);

    QPushButton *ignore = button(this, "pbIgnore", GetText(2643));
    QPushButton *ignoreAll = button(this, "pbIgnoreAll", GetText(2644));
    m_add = button(this, "pbAdd", GetText(2645));
    m_change = button(this, "pbChange", GetText(2646));
    m_changeAll = button(this, "pbChangeAll", GetText(2647));
    QPushButton *cancel = button(this, "pbCancel", GetText(1004));
    // Enter in the replacement field therefore changes the word to the field's text.
    m_change->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(wordLabel, 0, 0);
    fields->addWidget(m_word, 0, 1);
    fields->addWidget(changeLabel, 1, 0);
    fields->addWidget(m_changeTo, 1, 1);
    fields->addWidget(suggestionsLabel, 2, 0, Qt::AlignTop);
    fields->addWidget(m_suggestions, 2, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { ignore, ignoreAll, m_add })
        buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton *b : { m_change, m_changeAll })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    m_word->setMinimumWidth(220);

    // Clearing the list sends an empty text; ignoring it keeps the field from being blanked
    // between words.
    connect(m_suggestions, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            m_changeTo->setText(text);
    });
    // The click that precedes the double click has already made the item current and so filled
    // dfChangeTo, which Change then uses.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, m_change, &QPushButton::click);
    connect(ignore, &QPushButton::clicked, this, [this] {
        m_session->skip();
        advance();
    });
    connect(ignoreAll, &QPushButton::clicked, this, [this] {
        m_session->ignoreAll();
        advance();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_session->addToDictionary();
        advance();
    });
    connect(m_change, &QPushButton::clicked, this, [this] {
        m_session->change(m_changeTo->text());
        advance();
    });
    connect(m_changeAll, &QPushButton::clicked, this, [this] {
        m_session->changeAll(m_changeTo->text());
        advance();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TdlgSpellCheck::~TdlgSpellCheck() = default;

void TdlgSpellCheck::setSession(SpellCheckSession *session, QTextEdit *editor)
{
    m_session = session;
    m_editor = editor;
    showCurrent();
}

void TdlgSpellCheck::showCurrent()
{
    // Without a session every field shows empty.
    const QString word = m_session ? m_session->word() : QString();
    m_word->setText(word);
    const QStringList suggestions = m_session ? m_session->suggestions() : QStringList();
    m_suggestions->clear();
    m_suggestions->addItems(suggestions);
    // With no suggestions the field starts with the misspelt word itself.
    m_changeTo->setText(suggestions.value(0, word));
    if (!suggestions.isEmpty())
        m_suggestions->setCurrentRow(0);
    // Selecting all lets typing replace the proposal at once.
    m_changeTo->selectAll();
    m_changeTo->setFocus();
    if (m_editor && m_session && m_session->hasWord()) {
        // The session's cursor selects the word in the editor, and the editor scrolls to it.
        m_editor->setTextCursor(m_session->wordCursor());
        m_editor->ensureCursorVisible();
    }
}

void TdlgSpellCheck::advance()
{
    // The end of the session accepts the dialog, so exec() returns Accepted for a walk that
    // reached the end.
    if (m_session && m_session->findNext())
        showCurrent();
    else
        accept();
}

namespace {

void showClosingMessage()
{
    ShowMessage(MessageKind::Information, GetText(2328));
}

} // namespace

SpellCheckOutcome RunSpellCheck(QTextEdit *editor, SpellChecker &checker, QWidget *parent)
{
    if (!editor || editor->isReadOnly() || !checker.isAvailable())
        return SpellCheckOutcome::Unavailable;
    // The session lives on the stack longer than the dialog made below, so the dialog's pointer to
    // it stays valid throughout.
    SpellCheckSession session(editor->document(), checker);
    // With no misspelt word the dialog never opens, yet the closing message still shows and the
    // result is Completed.
    if (session.findNext()) {
        TdlgSpellCheck dialog(parent ? parent : editor->window());
        dialog.setSession(&session, editor);
        // Cancel returns here, before the closing message.
        if (dialog.exec() != QDialog::Accepted)
            return SpellCheckOutcome::Cancelled;
    }
    showClosingMessage();
    return SpellCheckOutcome::Completed;
}

SpellCheckOutcome RunSpellCheck(QTextEdit *editor)
{
    return RunSpellCheck(editor, Spelling());
}

SpellCheckOutcome SpellCheckTexts(QStringList &texts, SpellChecker &checker, QWidget *parent)
{
    if (!checker.isAvailable())
        return SpellCheckOutcome::Unavailable;
    // The "change all" pairs gathered so far, handed to each new session so earlier choices apply
    // to later texts.
    QHash<QString, QString> changeAll;
    for (QString &text : texts) {
        // The hidden editor of one text.
        QTextDocument document;
        document.setPlainText(text);
        SpellCheckSession session(&document, checker);
        // Set before findNext, which may already apply these pairs.
        session.setChangeAllPairs(changeAll);
        bool completed = true;
        // Finding the first word may already have done "change all" work.
        if (session.findNext()) {
            TdlgSpellCheck dialog(parent);
            // No editor is passed, as this document is not shown anywhere.
            dialog.setSession(&session);
            completed = dialog.exec() == QDialog::Accepted;
        }
        // Only a text the session changed is written back; the others stay as they were.
        if (session.changeCount() > 0)
            text = document.toPlainText();
        // The current text is written back before this test, so its changes stay in `texts` after
        // Cancel as well.
        if (!completed)
            return SpellCheckOutcome::Cancelled;
        // The pairs are taken after each text, so "change all" choices made in it hold for the
        // texts after it.
        changeAll = session.changeAllPairs();
    }
    showClosingMessage();
    return SpellCheckOutcome::Completed;
}

} // namespace ov
