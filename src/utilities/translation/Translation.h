#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Interface texts by number, from the language files "lang/<name>.lng".
//
// How code names a text number: either `GetText(2025)` with the literal
// four-digit number, or, where a number is kept in a table or handed on
// before it is looked up, `TextNo(2025)`. A test scans every source file
// under src/ for exactly these two forms and fails when english.lng lacks a
// number, so no other form (a bare constant, arithmetic on numbers) may be
// used to name a text.

namespace ov {

// Marks a text number for the coverage test; the value is the number itself.
constexpr int TextNo(int number)
{
    return number;
}

inline constexpr char kTextNotFound[] = "TextNotFound";

// One entry of the text table, in file order.
struct TransTextStruct
{
    int number = 0;
    QString text;
    bool operator==(const TransTextStruct &) const = default;
};

// The chosen language file, or english.lng completing another language.
enum class LanguageFileRole { Chosen, EnglishCompletion };

struct LanguageParseResult
{
    enum class Outcome {
        Complete, // every line read
        EndOfTable, // a "[" line ended the table (chosen file only)
        BadLine, // a line that is neither skipped nor an entry
    };
    Outcome outcome = Outcome::Complete;
    QString badLine; // the whole offending line
    // False when the text holds "rethinkhotkeys=0" anywhere (case-blind);
    // only the chosen file decides.
    bool autoAccelerators = true;
};

// The bytes of a language file as text: UTF-8 (a leading byte-order mark
// dropped) when they are valid UTF-8 with at least one multi-byte sequence,
// else Windows-1252.
QString DecodeLanguageText(QByteArrayView bytes);

// Parses one language file's bytes and appends its entries to `entries`.
// Lines split at CR LF, CR or LF; in this order a line is skipped when empty,
// a comment (first character ";" or "/"), or 5 characters or shorter; a line
// starting with "[" ends the table of the chosen file and is a bad line in
// the English completion; else it must be an entry: four decimal digits
// giving the number, then anything up to the first ",", the text after it
// trimmed of blanks (a line ending in "..." loses those three dots first).
// In the chosen file "&&" becomes "&" and then every "&" becomes "&&", so
// ampersands show literally; the completion keeps its ampersands and adds an
// entry only when its number is not yet in `entries`. Never fails on any
// bytes; the entries read before a bad line stay appended.
LanguageParseResult ParseLanguageFile(
    QByteArrayView bytes, LanguageFileRole role, QList<TransTextStruct> &entries);

// The folder of the language files: "lang" of the program data.
QString LanguageFolder();

// Replaces the text table with the texts of `fileName` in the language
// folder, completed from "english.lng" when another language is chosen.
// File names are matched case-blind. A missing file falls back to English
// with the message "language-file not found: "; with English missing too the
// message "Error: open language file: " is followed by FatalExit. False,
// after its message, on a bad line or when 10 entries or fewer were loaded;
// the previous table then stays. A "[" line in the chosen file returns true
// at once, without completion and without the count check. On success the
// task dialogs' standard captions become texts 1003, 1004 and 2572.
bool LoadLanguage(const QString &fileName, const QString &languageFolder);
bool LoadLanguage(const QString &fileName);

// The text of the first entry with the number, else "TextNotFound". Safe to
// call from any thread.
QString GetText(int number);

// The name of the loaded language file ("english.lng" after a fallback);
// empty before the first successful load.
QString CurrentLanguageFile();
// Whether menus get automatic accelerator letters (see LanguageUi.h).
bool AutoAcceleratorsEnabled();
// The number of entries in the table (repeated numbers counted).
int TextCount();

// The German text when the loaded language file is exactly "german.lng"
// (case-sensitive), else the English one.
QString ChooseByLanguage(const QString &englishText, const QString &germanText);

// "german.lng" -> "german": the file name without its ".lng" (any case).
QString LanguageName(const QString &languageFile);
// The languages offered for choice: the lower-cased base names of the
// folder's files whose extension is ".lng" in any case, sorted.
QStringList AvailableLanguages(const QString &languageFolder);

// Automatic accelerators for one list of menu items (see LanguageUi.h for
// the menus). The caption is split at its first TAB; in the text before it
// every single "&" is dropped ("&&", a literal ampersand, stays); then "&" is
// put before the first character that is an ASCII letter or digit whose
// lower-case form is not yet in `usedLetters`, and that form is added. A
// caption without such a character gets no accelerator. The TAB and the
// shortcut text follow unchanged.
QString AssignAccelerator(const QString &caption, QString &usedLetters);

// The HTML help start page. The default help lives in "help/index.html" of
// the program data; a language may bring its own in "help_<language>/"
// (for german.lng "help_german/index.html"), the folder name matched
// case-blind, used when it holds an "index.html".
QString HelpFile(const QString &programDataFolder, const QString &languageFile);
// The program data that holds "help" and the loaded language.
QString HelpFile();

// After a language change every part of the main window that shows texts
// puts them in again. The main window registers one callback (or a few, one
// per module) and ApplyMainWindowTexts runs them in registration order.
int AddLanguageTextsCallback(std::function<void()> apply);
void RemoveLanguageTextsCallback(int id);
void ApplyMainWindowTexts();

// Registers a callback for its lifetime.
class LanguageTextsHook
{
public:
    explicit LanguageTextsHook(std::function<void()> apply)
        : m_id(AddLanguageTextsCallback(std::move(apply)))
    { }
    ~LanguageTextsHook() { RemoveLanguageTextsCallback(m_id); }
    LanguageTextsHook(const LanguageTextsHook &) = delete;
    LanguageTextsHook &operator=(const LanguageTextsHook &) = delete;

private:
    int m_id;
};

// After the language dialog, however it closed: loads the language of the
// setting; when that fails the setting becomes "english.lng" and English is
// loaded; when that fails too, FatalExit. Then ApplyMainWindowTexts. Returns
// false only when the FatalExit handler returned. The caller saves the
// settings and refreshes what is not registered as a callback.
bool ReloadLanguage(QString &languageSetting, const QString &languageFolder);
bool ReloadLanguage(QString &languageSetting);

} // namespace ov
