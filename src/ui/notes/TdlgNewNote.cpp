/*
 * Asks for one name in a modal dialog and refuses blank names, or names with refused characters,
 * before it closes. ask() is the entry point. A replacement set with setAsker answers instead of
 * the dialog; otherwise ask() returns the trimmed text, or nothing on cancel.
 */
#include "ui/notes/TdlgNewNote.h"

#include "core/MessageBox.h"
#include "notes/NoteFileOps.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

TdlgNewNote::Asker &asker()
{
    // Empty until setAsker gives one; shared by every call to ask().
    static TdlgNewNote::Asker instance;
    return instance;
}

} // namespace

TdlgNewNote::TdlgNewNote(const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgNewNote"));
    ApplyInterfaceFont(this);
    setWindowTitle(caption);

    auto *label = new QLabel(GetText(2086), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("dfName"));
    label->setBuddy(m_name);

    QHBoxLayout *buttons = OkCancelRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

void TdlgNewNote::setName(const QString &name)
{
    m_name->setText(name);
    // The initial name is selected, so typing replaces it.
    m_name->selectAll();
}

QString TdlgNewNote::name() const
{
    return m_name->text().trimmed();
}

QString TdlgNewNote::RefusedNameMessage()
{
    // The note name's refused characters, and the two a plain name adds.
    QStringList characters;
    // Each character becomes its own string, so the message lists them separated by spaces.
    for (const QChar c : RefusedNoteNameCharacters() + QStringLiteral(".&"))
        characters << QString(c);
    return GetText(2850).arg(characters.join(QLatin1Char(' ')));
}

void TdlgNewNote::accept()
{
    const QString typed = m_name->text();
    // The check sees the raw text; only name() trims it.
    switch (CheckPlainName(typed)) {
    // A field left fully empty just gets the focus back, with no message.
    case PlainNameCheck::Empty:
        // Blanks alone are refused with a word, as in the name dialog.
        if (!typed.isEmpty())
            ShowMessage(MessageKind::Information, GetText(2851));
        m_name->setFocus();
        return;
    case PlainNameCheck::Invalid:
        ShowMessage(MessageKind::Information, RefusedNameMessage());
        m_name->setFocus();
        return;
    case PlainNameCheck::Valid:
        QDialog::accept();
        return;
    }
}

std::optional<QString> TdlgNewNote::ask(QWidget *parent, const QString &caption, const QString &initial)
{
    if (asker())
        return asker()(parent, caption, initial);
    TdlgNewNote dialog(caption, parent);
    dialog.setName(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.name();
}

void TdlgNewNote::setAsker(Asker replacement)
{
    asker() = std::move(replacement);
}

} // namespace ov
