/*
 * A name and colour dialog: setFields loads a caption, a name and a colour text, properties()
 * gives the name and the colour, turned back into text, and accept() closes only for a name that
 * CheckNoteName returns Accepted for. ask() is the entry point: it runs the dialog modally unless
 * setAsker has installed a function, which then answers instead and no dialog is built.
 */
#include "ui/notes/TdlgNoteProp.h"

#include "core/MessageBox.h"
#include "notes/NoteFileOps.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

// Entries without a colour of their own are painted in the text colour.
constexpr ColorValue kDefaultEntryColor = kColorWindowText;

// A function-local static, created on first use and kept for the process; while it is empty, ask()
// shows the real dialog.
TdlgNoteProp::Asker &installedAsker()
{
    static TdlgNoteProp::Asker asker;
    return asker;
}

} // namespace

TdlgNoteProp::TdlgNoteProp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgNoteProp"));
    ApplyInterfaceFont(this);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("dfName"));
    m_color = new ColorPicker(this);
    m_color->setObjectName(QStringLiteral("rzColorNote"));
    // kDefaultEntryColor is also passed to EntryColorValue and EntryColorText, so the picker and
    // both conversions share one default.
    m_color->setDefaultColor(kDefaultEntryColor);

    auto *nameLabel = new QLabel(GetText(2086) + QLatin1Char(':'), this);
    nameLabel->setBuddy(m_name);
    auto *colorLabel = new QLabel(GetText(2227) + QLatin1Char(':'), this);
    colorLabel->setBuddy(m_color);
    auto *fields = new QFormLayout;
    fields->addRow(nameLabel, m_name);
    fields->addRow(colorLabel, m_color);

    QHBoxLayout *buttons = OkCancelRow(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void TdlgNoteProp::setFields(const QString &caption, const QString &name, const QString &colorText)
{
    setWindowTitle(caption);
    m_name->setText(name);
    // The whole name is selected, so typing replaces it.
    m_name->selectAll();
    m_color->setColor(EntryColorValue(colorText, kDefaultEntryColor));
}

NoteProperties TdlgNoteProp::properties() const
{
    return { m_name->text(), EntryColorText(m_color->color(), kDefaultEntryColor) };
}

QString TdlgNoteProp::RefusedNameMessage()
{
    QStringList characters;
    // Each refused character becomes its own string; they are joined with spaces into the argument
    // of text 2850.
    for (const QChar c : RefusedNoteNameCharacters())
        characters << QString(c);
    return GetText(2850).arg(characters.join(QLatin1Char(' ')));
}

void TdlgNoteProp::accept()
{
    // The name is checked untrimmed; an empty name just puts the focus back, with no message.
    switch (CheckNoteName(m_name->text())) {
    case NoteNameCheck::Empty:
        m_name->setFocus();
        return;
    case NoteNameCheck::BlanksOnly:
        ShowMessage(MessageKind::Information, GetText(2851));
        m_name->setFocus();
        return;
    case NoteNameCheck::Refused:
        ShowMessage(MessageKind::Information, RefusedNameMessage());
        m_name->setFocus();
        return;
    case NoteNameCheck::Accepted:
        QDialog::accept();
        return;
    }
}

std::optional<NoteProperties> TdlgNoteProp::ask(
    QWidget *parent, const QString &caption, const QString &name, const QString &colorText)
{
    // An installed asker gets the same arguments, and its result is returned as it is.
    if (installedAsker())
        return installedAsker()(parent, caption, name, colorText);
    TdlgNoteProp dialog(parent);
    dialog.setFields(caption, name, colorText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.properties();
}

void TdlgNoteProp::setAsker(Asker asker)
{
    installedAsker() = std::move(asker);
}

} // namespace ov
