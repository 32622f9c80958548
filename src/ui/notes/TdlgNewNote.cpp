#include "ui/notes/TdlgNewNote.h"

#include "core/MessageBox.h"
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
    m_name->selectAll();
}

QString TdlgNewNote::name() const
{
    return m_name->text().trimmed();
}

void TdlgNewNote::accept()
{
    switch (CheckPlainName(m_name->text())) {
    case PlainNameCheck::Empty:
        return;
    case PlainNameCheck::Invalid:
        ShowMessage(MessageKind::Information, GetText(1005));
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
