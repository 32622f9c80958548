/*
 * Lets the user choose the checker's dictionary, switch three ignore rules and delete words from
 * the user dictionary and the ignore list. The constructor fills every control from the checker;
 * until OK the deletions touch only the list widgets, so Cancel leaves the checker unchanged.
 * accept() compares each list with the checker's words and removes the missing ones, then builds
 * an options record from the controls and hands it over only when it differs. showDictionaryInUse
 * reports the dictionary the checker has loaded, which is not necessarily the one chosen in the
 * combo box.
 */
#include "ui/spelling/TdlgSpellOptions.h"

#include "ui/widgets/LanguageUi.h"
#include "utilities/spelling/SpellChecker.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// "de_DE" -> "de_DE - Deutsch (Deutschland)" when the name is a locale.
QString dictionaryCaption(const QString &name)
{
    const QLocale locale(name);
    // An unknown name gives the C locale and is shown unchanged; a name without an underscore is
    // also kept bare, e.g. "en" stays "en".
    if (locale.language() == QLocale::C || !name.contains(QLatin1Char('_')))
        return name;
    QString language = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    if (language.isEmpty())
        return name;
    // The territory follows in parentheses only when the locale has one; a missing language name
    // leaves the bare name.
    if (!territory.isEmpty())
        language += QStringLiteral(" (") + territory + QLatin1Char(')');
    return name + QStringLiteral(" - ") + language;
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A word list with its delete button below it.
QWidget *wordList(
    QWidget *parent, const QString &caption, QListWidget *&list, const char *listName, const char *deleteName)
{
    auto *box = new QWidget(parent);
    auto *label = new QLabel(caption + QLatin1Char(':'), box);
    list = new QListWidget(box);
    list->setObjectName(QLatin1String(listName));
    // Extended selection lets one press of the delete button remove several words.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    label->setBuddy(list);
    auto *remove = new QPushButton(GetText(1009), box);
    remove->setObjectName(QLatin1String(deleteName));
    remove->setAutoDefault(false);
    QListWidget *target = list;
    // Deleting an item takes it out of its list widget; the checker's words are only removed
    // later, in accept().
    QObject::connect(remove, &QPushButton::clicked, list, [target] { qDeleteAll(target->selectedItems()); });
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addWidget(remove, 0, Qt::AlignLeft);
    return box;
}

} // namespace

TdlgSpellOptions::TdlgSpellOptions(SpellChecker &checker, QWidget *parent)
    : QDialog(parent)
    , m_checker(checker)
{
    setObjectName(QStringLiteral("TdlgSpellOptions"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2290));
    const SpellOptions options = checker.options();

    auto *dictionaryLabel = new QLabel(GetText(2648) + QLatin1Char(':'), this);
    m_dictionary = new QComboBox(this);
    m_dictionary->setObjectName(QStringLiteral("cmbDictionary"));
    dictionaryLabel->setBuddy(m_dictionary);
    // The first entry holds empty data, which stands for no named dictionary; it is chosen when
    // the options name none.
    m_dictionary->addItem(GetText(2649), QString());
    for (const SpellDictionaryFile &d : checker.dictionaries())
        m_dictionary->addItem(dictionaryCaption(d.name), d.name);
    // findData gives -1 when the saved name is not among the found dictionaries.
    int current = options.dictionary.isEmpty() ? 0 : m_dictionary->findData(options.dictionary);
    if (current < 0) {
        // A chosen dictionary that is gone stays chosen until another is.
        m_dictionary->addItem(options.dictionary, options.dictionary);
        // The extra entry shows the bare name, since its data is used as the chosen name on OK.
        current = m_dictionary->count() - 1;
    }
    m_dictionary->setCurrentIndex(current);
    m_inUse = new QLabel(this);
    m_inUse->setObjectName(QStringLiteral("lblDictionaryInUse"));
    // Set once here from the checker's loaded dictionary.
    showDictionaryInUse();

    m_upperCase = new QCheckBox(GetText(2650), this);
    m_upperCase->setObjectName(QStringLiteral("cbIgnoreUpperCase"));
    m_upperCase->setChecked(options.ignoreUpperCase);
    m_numbers = new QCheckBox(GetText(2651), this);
    m_numbers->setObjectName(QStringLiteral("cbIgnoreWordsWithNumbers"));
    m_numbers->setChecked(options.ignoreWordsWithNumbers);
    m_addresses = new QCheckBox(GetText(2652), this);
    m_addresses->setObjectName(QStringLiteral("cbIgnoreInternetAddresses"));
    m_addresses->setChecked(options.ignoreInternetAddresses);

    QWidget *userBox = wordList(this, GetText(2653), m_userWords, "lbUserWords", "pbDeleteUserWord");
    // The lists start as copies of the checker's words, so accept() can only remove words, never
    // add any.
    m_userWords->addItems(checker.userWords());
    QWidget *ignoredBox
        = wordList(this, GetText(2654), m_ignoredWords, "lbIgnoredWords", "pbDeleteIgnoredWord");
    m_ignoredWords->addItems(checker.ignoredWords());

    auto *ok = new QPushButton(GetText(1003), this);
    ok->setObjectName(QStringLiteral("pbOK"));
    // OK is the default and shown bold; Cancel has auto-default off so focusing it does not take
    // Enter from OK.
    ok->setDefault(true);
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    auto *cancel = new QPushButton(GetText(1004), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QGridLayout;
    top->addWidget(dictionaryLabel, 0, 0);
    top->addWidget(m_dictionary, 0, 1);
    top->addWidget(m_inUse, 1, 1);
    top->setColumnStretch(1, 1);

    auto *lists = new QHBoxLayout;
    lists->addWidget(userBox);
    lists->addWidget(ignoredBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_upperCase);
    layout->addWidget(m_numbers);
    layout->addWidget(m_addresses);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

TdlgSpellOptions::~TdlgSpellOptions() = default;

void TdlgSpellOptions::showDictionaryInUse()
{
    const QString name = m_checker.dictionaryName();
    // No dictionary name, or a checker that is not available, both give the same "none in use"
    // text.
    if (name.isEmpty() || !m_checker.isAvailable())
        m_inUse->setText(GetText(2655));
    else
        m_inUse->setText(GetText(2656) + QStringLiteral(": ") + dictionaryCaption(name));
}

void TdlgSpellOptions::accept()
{
    // Example: the checker holds a, b and c and the list kept a and c, so only b is removed from
    // the user dictionary.
    const QStringList keptUser = itemTexts(m_userWords);
    for (const QString &w : m_checker.userWords()) {
        if (!keptUser.contains(w))
            m_checker.removeFromUserDictionary(w);
    }
    // The ignore list is reconciled with the checker the same way.
    const QStringList keptIgnored = itemTexts(m_ignoredWords);
    for (const QString &w : m_checker.ignoredWords()) {
        if (!keptIgnored.contains(w))
            m_checker.removeFromIgnoreList(w);
    }
    SpellOptions options;
    // The empty data of the first entry saves an empty dictionary name.
    options.dictionary = m_dictionary->currentData().toString();
    options.ignoreUpperCase = m_upperCase->isChecked();
    options.ignoreWordsWithNumbers = m_numbers->isChecked();
    options.ignoreInternetAddresses = m_addresses->isChecked();
    // An unchanged set of options leaves the checker alone.
    if (!(options == m_checker.options()))
        m_checker.setOptions(options);
    // The base accept closes the dialog with Accepted once the checker is updated.
    QDialog::accept();
}

bool RunSpellOptionsDialog(SpellChecker &checker, QWidget *parent)
{
    TdlgSpellOptions dialog(checker, parent);
    // True only when the dialog was closed with OK.
    return dialog.exec() == QDialog::Accepted;
}

bool RunSpellOptionsDialog(QWidget *parent)
{
    return RunSpellOptionsDialog(Spelling(), parent);
}

} // namespace ov
