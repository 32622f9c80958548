/*
 * A modal editor for one note location: a name field, a folder field with a browse button that
 * fills it, and one check box inside a group box. Callers load values with setFields, run the
 * dialog, and after acceptance read name(), folder() and closeOnMinimize() back, or let line()
 * hand all three with a program path to BuildNoteLocationLine. Folder choice goes through the
 * replaceable m_chooseFolder, which starts as the platform's directory dialog. accept() closes the
 * dialog only when IsValidNoteLocationInput passes the name and folder.
 */
#include "ui/notes/TdlgNoteFolderPathEdit.h"

#include "core/MessageBox.h"
#include "notes/NoteLocations.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// The default chooser, as a plain function so it fits FolderChooser; getExistingDirectory returns
// an empty string on cancel, which browse() treats as no choice.
QString chooseWithPlatformDialog(QWidget *parent, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder);
}

} // namespace

// m_chooseFolder is set here, so browse works before any setFolderChooser call.
TdlgNoteFolderPathEdit::TdlgNoteFolderPathEdit(QWidget *parent)
    : QDialog(parent)
    , m_chooseFolder(chooseWithPlatformDialog)
{
    setObjectName(QStringLiteral("TdlgNoteFolderPathEdit"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2207));

    auto *nameLabel = new QLabel(GetText(2086), this);
    nameLabel->setObjectName(QStringLiteral("LabelName"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("dfName"));
    nameLabel->setBuddy(m_name);

    auto *folderLabel = new QLabel(GetText(2208), this);
    folderLabel->setObjectName(QStringLiteral("LabelDirectory"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("dfDirectory"));
    folderLabel->setBuddy(m_folder);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("pbProgram"));
    // The non-OK buttons are not auto-default, so Enter in a field always triggers the default OK
    // button rather than whichever button last had focus.
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &TdlgNoteFolderPathEdit::browse);

    m_network = new QGroupBox(GetText(2356), this);
    m_network->setObjectName(QStringLiteral("GroupBoxNetworkOptions"));
    m_closeOnMinimize = new QCheckBox(GetText(2355), m_network);
    m_closeOnMinimize->setObjectName(QStringLiteral("cbCloseNotesOnMinimize"));
    auto *networkLayout = new QVBoxLayout(m_network);
    networkLayout->addWidget(m_closeOnMinimize);

    auto *ok = new QPushButton(GetText(1003), this);
    ok->setObjectName(QStringLiteral("pbOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TdlgNoteFolderPathEdit::accept);
    auto *cancel = new QPushButton(GetText(1004), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TdlgNoteFolderPathEdit::reject);
    auto *help = new QPushButton(GetText(2026), this);
    help->setObjectName(QStringLiteral("pbHelp"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { OpenHelpTopic(kHelpTopicNoteLocations); });

    auto *fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    // The name spans two columns so it lines up with the folder field plus the browse button below
    // it.
    fields->addWidget(m_name, 0, 1, 1, 2);
    fields->addWidget(folderLabel, 1, 0);
    fields->addWidget(m_folder, 1, 1);
    fields->addWidget(m_browse, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_network);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}

// The texts go into the fields unchanged, so name() and folder() return them as given until the
// user edits them.
void TdlgNoteFolderPathEdit::setFields(const QString &name, const QString &folder, bool closeOnMinimize)
{
    m_name->setText(name);
    m_folder->setText(folder);
    m_closeOnMinimize->setChecked(closeOnMinimize);
}

QString TdlgNoteFolderPathEdit::name() const
{
    return m_name->text();
}

QString TdlgNoteFolderPathEdit::folder() const
{
    return m_folder->text();
}

bool TdlgNoteFolderPathEdit::closeOnMinimize() const
{
    return m_closeOnMinimize->isChecked();
}

// Reads the fields as they stand, so a call before accept() builds a line from input that may not
// have passed validation.
QString TdlgNoteFolderPathEdit::line(const QString &programPath) const
{
    return BuildNoteLocationLine(name(), folder(), closeOnMinimize(), programPath);
}

void TdlgNoteFolderPathEdit::browse()
{
    // With an empty chooser, for example one set by setFolderChooser({}), the browse button does
    // nothing.
    if (!m_chooseFolder)
        return;
    // The chooser starts at the folder currently typed; the title is a fixed, untranslated text.
    const QString chosen = m_chooseFolder(this, QStringLiteral("Select a directory"), m_folder->text());
    // An empty result, as from a cancelled chooser, keeps the typed folder.
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void TdlgNoteFolderPathEdit::accept()
{
    // On refusal the fields stay as typed and exec() keeps running; only QDialog::accept ends it
    // with Accepted.
    if (!IsValidNoteLocationInput(name(), folder())) {
        ShowMessage(MessageKind::Information, GetText(2102));
        return;
    }
    QDialog::accept();
}

void TdlgNoteFolderPathEdit::keyPressEvent(QKeyEvent *event)
{
    // Only plain F1 opens help; any other key, including F1 with a modifier, goes to QDialog's own
    // handling of Enter and Esc.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OpenHelpTopic(kHelpTopicNoteLocations);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ov
