/*
 * Builds the modal language dialog: a non-editable drop-down filled from the language folder, with
 * the current language or else "english" preselected, and one default Close button that accepts.
 * choose() runs it on the stack and turns an accepted close into the selected name plus ".lng",
 * and any other close into no value. RunLanguageCommand writes a returned value into the caller's
 * setting and then reloads the language from that setting in every case.
 */
#include "ui/shell/TdlgLanguage.h"

#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {

TdlgLanguage::TdlgLanguage(const QString &languageFolder, const QString &currentLanguageFile, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgLanguage"));
    ApplyInterfaceFont(this);
    setWindowTitle(QStringLiteral("Language..."));

    auto *label = new QLabel(QStringLiteral("Select Language:"), this);
    label->setObjectName(QStringLiteral("LabelSelectLanguage"));
    m_languages = new QComboBox(this);
    m_languages->setObjectName(QStringLiteral("cmbLanguage"));
    m_languages->setEditable(false);
    label->setBuddy(m_languages);
    m_languages->addItems(AvailableLanguages(languageFolder));

    // The current file's name is lower-cased and matched exactly against the list entries; when
    // neither it nor "english" is present, the index stays -1 and nothing is selected.
    int current = m_languages->findText(LanguageName(currentLanguageFile).toLower(), Qt::MatchExactly);
    if (current < 0)
        current = m_languages->findText(QStringLiteral("english"), Qt::MatchExactly);
    m_languages->setCurrentIndex(current);

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("pbClose"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_languages);
    layout->addLayout(buttons);
    setMinimumWidth(260);
}

QString TdlgLanguage::chosenLanguageFile() const
{
    const int index = m_languages->currentIndex();
    // Nothing selected (an empty folder, or no match at construction) still yields a usable
    // setting.
    if (index < 0)
        return QStringLiteral("english.lng");
    return m_languages->itemText(index) + QLatin1String(".lng");
}

std::optional<QString> TdlgLanguage::choose(
    const QString &languageFolder, const QString &currentLanguageFile, QWidget *parent)
{
    TdlgLanguage dialog(languageFolder, currentLanguageFile, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenLanguageFile();
}

bool RunLanguageCommand(QString &languageSetting, const QString &languageFolder, QWidget *parent)
{
    // A dialog closed without its button leaves the setting as it was; the reload below runs
    // either way.
    if (const std::optional<QString> chosen = TdlgLanguage::choose(languageFolder, languageSetting, parent))
        languageSetting = *chosen;
    return ReloadLanguage(languageSetting, languageFolder);
}

} // namespace ov
