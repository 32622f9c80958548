/*
 * Provides the link dialog and the note-file chooser it uses. The chooser is a replaceable
 * function kept in a function-local static. ChooseNoteFile calls it when one is set and opens the
 * platform file dialog otherwise. In the dialog, showEvent fills in the address and sets the
 * focus, and accept checks both fields with InsertLinkAccepted. removeLink closes through OK with
 * an empty address and sets m_removed so that the check is skipped. chooseNote fills both fields
 * from the chosen note file.
 */
#include "ui/richtext/TdlgInsertLink.h"

#include "core/MessageBox.h"
#include "documents/notefile/NoteKind.h"
#include "documents/richtext/LinkTargets.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// Shared by every call. It stays empty until SetNoteFileChooser installs a chooser.
NoteFileChooser &installedChooser()
{
    static NoteFileChooser chooser;
    return chooser;
}

} // namespace

// The previous chooser is returned so the caller can put it back later.
NoteFileChooser SetNoteFileChooser(NoteFileChooser chooser)
{
    NoteFileChooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

QString ChooseNoteFile(QWidget *parent, const QString &folder, const QString &filter)
{
    if (const NoteFileChooser &chooser = installedChooser())
        return chooser(parent, folder, filter);
    // QFileDialog returns an empty path when the user cancels, the same result the chooser gives.
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

bool InsertLinkAccepted(const QString &text, const QString &address)
{
    return !text.isEmpty() && !address.isEmpty()
        && address.compare(QLatin1String("http://"), Qt::CaseInsensitive) != 0;
}

TdlgInsertLink::TdlgInsertLink(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgInsertLink"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2212));

    auto *group = new QGroupBox(GetText(2213), this);
    group->setObjectName(QStringLiteral("gbLink"));
    auto *textLabel = new QLabel(GetText(2106), group);
    textLabel->setObjectName(QStringLiteral("lblText"));
    m_text = new QLineEdit(group);
    m_text->setObjectName(QStringLiteral("dfText"));
    textLabel->setBuddy(m_text);
    auto *urlLabel = new QLabel(GetText(2214), group);
    urlLabel->setObjectName(QStringLiteral("lblUrl"));
    m_url = new QLineEdit(group);
    m_url->setObjectName(QStringLiteral("dfUrl"));
    m_url->setMinimumWidth(320);
    urlLabel->setBuddy(m_url);
    auto *grid = new QGridLayout(group);
    grid->addWidget(textLabel, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(urlLabel, 1, 0);
    grid->addWidget(m_url, 1, 1);

    auto *remove = new QPushButton(GetText(2215), this);
    remove->setObjectName(QStringLiteral("pbRemoveLink"));
    remove->setAutoDefault(false);
    auto *note = new QPushButton(GetText(2143) + QStringLiteral("..."), this);
    note->setObjectName(QStringLiteral("pbNote"));
    note->setAutoDefault(false);
    m_ok = new QPushButton(GetText(1003), this);
    m_ok->setObjectName(QStringLiteral("pbOK"));
    QFont bold = m_ok->font();
    bold.setBold(true);
    m_ok->setFont(bold);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(GetText(1004), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    cancel->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TdlgInsertLink::removeLink);
    connect(note, &QPushButton::clicked, this, &TdlgInsertLink::chooseNote);
    connect(m_ok, &QPushButton::clicked, this, &TdlgInsertLink::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(note);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // With a fixed size constraint, the dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TdlgInsertLink::~TdlgInsertLink() = default;

void TdlgInsertLink::setLinkText(const QString &text)
{
    m_text->setText(text);
}

QString TdlgInsertLink::linkText() const
{
    return m_text->text();
}

void TdlgInsertLink::setAddress(const QString &address)
{
    m_url->setText(address);
}

QString TdlgInsertLink::address() const
{
    return m_url->text();
}

void TdlgInsertLink::setTextEditable(bool editable)
{
    m_text->setEnabled(editable);
}

void TdlgInsertLink::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs on every show. It only fills an empty address, so a link being edited keeps the
    // address it already has.
    if (m_url->text().isEmpty())
        m_url->setText(QStringLiteral("http://"));
    QLineEdit *focus = m_text->text().isEmpty() && m_text->isEnabled() ? m_text : m_url;
    focus->setFocus();
    if (focus == m_url)
        m_url->end(false);
}

void TdlgInsertLink::accept()
{
    // A removed link is let through, because its address is empty and would fail the check.
    if (!m_removed && !InsertLinkAccepted(m_text->text(), m_url->text())) {
        ShowMessage(MessageKind::Information, GetText(2216));
        return;
    }
    QDialog::accept();
}

void TdlgInsertLink::removeLink()
{
    // The address is cleared first so the caller reads an empty address. QDialog::accept is called
    // directly, which skips the check in this class's accept.
    m_url->clear();
    m_removed = true;
    QDialog::accept();
}

void TdlgInsertLink::chooseNote()
{
    // The filter lists two entries: the name patterns of text, encrypted and spreadsheet notes
    // first, then all files.
    const QString path = ChooseNoteFile(this, m_notesFolder,
        QStringLiteral("Notes, Tables (%1);;*.* (*)")
            .arg(NoteNamePatterns({ etText, etEncrypted, etSpreadsheet })));
    // Cancelling leaves both fields unchanged.
    if (path.isEmpty())
        return;
    // completeBaseName drops only the last extension, so "Trip.plan.txt" becomes "Trip.plan". The
    // address is the note's target as NoteLinkTarget forms it from the notes folder.
    m_text->setText(QFileInfo(path).completeBaseName());
    m_url->setText(NoteLinkTarget(path, m_notesFolder));
}

} // namespace ov
