#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace ov {

class SpellChecker;

// The spell checker's options (mnuOptionSpellingCheck,
// mnuRightSpellOptions):
//   cmbDictionary              the dictionary: the first entry chooses it by
//                              the interface language, then every dictionary
//                              found
//   lblDictionaryInUse         the dictionary checking now, or that none was
//                              found
//   cbIgnoreUpperCase, cbIgnoreWordsWithNumbers, cbIgnoreInternetAddresses
//   lbUserWords, pbDeleteUserWord        the user dictionary
//   lbIgnoredWords, pbDeleteIgnoredWord  the "ignore all" words
//   pbOK, pbCancel
// OK stores the options and drops the deleted words; Cancel changes nothing.
class TdlgSpellOptions : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgSpellOptions)

public:
    explicit TdlgSpellOptions(SpellChecker &checker, QWidget *parent = nullptr);
    ~TdlgSpellOptions() override;

    void accept() override;

private:
    void showDictionaryInUse();

    SpellChecker &m_checker;
    QComboBox *m_dictionary = nullptr;
    QLabel *m_inUse = nullptr;
    QCheckBox *m_upperCase = nullptr;
    QCheckBox *m_numbers = nullptr;
    QCheckBox *m_addresses = nullptr;
    QListWidget *m_userWords = nullptr;
    QListWidget *m_ignoredWords = nullptr;
};

// Shows the dialog; true when it was closed with OK.
bool RunSpellOptionsDialog(SpellChecker &checker, QWidget *parent = nullptr);
bool RunSpellOptionsDialog(QWidget *parent = nullptr); // the process-wide checker

} // namespace ov
