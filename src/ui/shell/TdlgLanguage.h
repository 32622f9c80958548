#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QPushButton;

namespace ov {

// Choice of the interface language. Its own texts are not translated: a
// user who cannot read the current language must still find the way back.
// The drop-down list holds the lower-cased base names of the language
// folder's "*.lng" files (extension in any case), sorted; the current
// language is selected, or "english" when it is not in the list. The one
// button "Close" accepts.
class TdlgLanguage : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgLanguage)

public:
    TdlgLanguage(
        const QString &languageFolder, const QString &currentLanguageFile, QWidget *parent = nullptr);

    // The setting the accepting button stands for: the selected name +
    // ".lng", or "english.lng" when nothing is selected.
    QString chosenLanguageFile() const;

    // Shows the dialog modally: the new language setting when it was closed
    // with its button, nothing ("unchanged") when it was closed otherwise.
    static std::optional<QString> choose(
        const QString &languageFolder, const QString &currentLanguageFile, QWidget *parent = nullptr);

private:
    QComboBox *m_languages = nullptr;
    QPushButton *m_close = nullptr;
};

// The language command: the dialog, then, however it closed, the language of
// the (possibly new) setting is loaded again with its fall-back to English
// and its fatal end (ReloadLanguage), which also puts the texts into the
// main window. False only when even English could not be loaded and the
// fatal-exit handler returned. The caller then configures the spelling
// checkers, saves the settings and lets the to-do list redraw its texts.
bool RunLanguageCommand(QString &languageSetting, const QString &languageFolder, QWidget *parent = nullptr);

} // namespace ov
