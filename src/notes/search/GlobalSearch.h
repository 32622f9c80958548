#pragma once

// The search of note files without opening them in tabs: the words of a
// search text, how a note is tested against them, the folders a search
// walks, the captions of its results and the history of search texts.
//
// No widget and no document layout is involved: text notes are read through
// the plain-text extractor of the native format, so thousands of notes are
// searched at about the speed the disk delivers them.

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace ov {

// --- search words --------------------------------------------------------------

// The words of a search text. White space and control characters separate
// words, runs of them count once, leading ones are skipped. A part in double
// quotes is one word; inside it a run of blanks stands as one blank, so
// "\"red apple\" pie" searches for "red apple" and "pie". A doubled quote
// inside quotes is a quote character; a missing closing quote takes the rest
// of the text. Empty words are dropped.
QStringList SplitSearchWords(const QString &text);

// --- history -------------------------------------------------------------------

// The search texts of this run, newest first, at most 15. A text already
// held keeps its place; a new one goes first and the oldest falls off.
class SearchHistory
{
public:
    static constexpr int kMaxItems = 15;

    // False when the text is blank (after trimming) or already held.
    bool add(const QString &text);
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
};

// --- matching ------------------------------------------------------------------

struct SearchOptions
{
    QStringList words;
    bool allWords = true; // every word must match; otherwise one is enough
    bool matchCase = false;
    bool wholeWords = false;
    bool operator==(const SearchOptions &) const = default;
};

// The kinds of note a search looks at, by the last four characters of the
// file name, lower-cased: ".rvf", ".tbl", ".dgr". Every other file (the
// encrypted ".rvfenc", backup generations, lock files) is never searched.
enum class SearchNoteKind { None, Text, Sheet, Diagram };
SearchNoteKind SearchKindOfFileName(const QString &fileName);
// The note tree's entry type of a kind: 2 text, 4 spreadsheet, 6 diagram.
int EntryTypeOfSearchKind(SearchNoteKind kind);

// A word is in the name when it is contained in the full file name,
// extension included, ignoring case whatever the options say.
bool WordInFileName(const QString &word, const QString &fileName);
// Combines the words over the file name alone (all words or one word).
bool NameMatches(const QString &fileName, const SearchOptions &options);

// Looks for the word in the text from position `from` forwards. On a hit,
// `from` moves to the end of the found text, where the next search goes on.
// Whole words: the hit is neither preceded nor followed by a letter, digit
// or underscore.
bool FindWordFrom(const QString &text, const QString &word, qsizetype &from, bool matchCase, bool wholeWords);

// Whether a text note's text matches: the words are looked for in turn, each
// from where the previous hit ended (never from the start again), so with
// all words "alpha beta" needs a beta after the first alpha.
bool TextMatches(const QString &text, const SearchOptions &options);

// One kind of note's test. A text note matches when its text matches, or
// else when its name does; a note whose content cannot be read is tested
// by its name alone. Implementations are called from worker threads and
// must be reentrant. `path` is a regular file the walk has just listed (see
// RegularFile::openListedForReading).
class NoteKindSearch
{
public:
    virtual ~NoteKindSearch() = default;
    virtual bool matches(const QString &path, const QString &fileName, const SearchOptions &options) const = 0;
};

// Text notes, through the plain-text extractor.
class TextNoteSearch : public NoteKindSearch
{
public:
    bool matches(const QString &path, const QString &fileName, const SearchOptions &options) const override;
};

// Kinds whose content this build cannot read yet (spreadsheets and
// diagrams until their editors exist): the file name alone.
class NameOnlySearch : public NoteKindSearch
{
public:
    bool matches(const QString &path, const QString &fileName, const SearchOptions &options) const override;
};

// --- scope and results ---------------------------------------------------------

enum class SearchScope {
    AllFolders, // the notes folder and every subfolder
    CurrentFolder, // the focused folder alone
    CurrentFolderAndSubfolders,
};

struct SearchResult
{
    QString path; // the note file
    QString caption; // see ResultCaption
    int entryType = 0; // 2, 4 or 6
    bool operator==(const SearchResult &) const = default;
};

// The note's path below the notes folder: the bare file name for a note in
// the notes folder itself, otherwise "/sub/folder/" before it. The file
// name ends with its extension in lower case.
QString ResultCaption(const QString &notesFolder, const QString &path);
// The file a caption names below the notes folder (doubled separators
// count once).
QString ResultPath(const QString &notesFolder, const QString &caption);

struct SearchRequest
{
    QString notesFolder; // for the result captions
    QString startFolder; // where the walk begins
    SearchScope scope = SearchScope::AllFolders;
    SearchOptions options;
};

// A note file met by the walk.
struct SearchCandidate
{
    QString path;
    QString fileName;
    SearchNoteKind kind = SearchNoteKind::None;
};

// The note files a search looks at, in the order the walk meets them: the
// entries of a folder in the order the file system lists them (hidden ones
// included), a subfolder's notes where the subfolder was met. Subfolders
// are entered only when the scope asks for them, and a linked folder is
// never entered (a link to a parent would never end).
QList<SearchCandidate> SearchCandidates(const QString &startFolder, bool subfolders);

// Runs searches. The kinds are looked up in a table, so spreadsheets and
// diagrams take part by content as soon as their test is registered.
class GlobalSearch
{
public:
    GlobalSearch();
    ~GlobalSearch();
    GlobalSearch(const GlobalSearch &) = delete;
    GlobalSearch &operator=(const GlobalSearch &) = delete;

    void setKindSearch(SearchNoteKind kind, std::shared_ptr<const NoteKindSearch> search);

    // Called for each result in the final order, as soon as it and every
    // note before it are decided; from a worker thread when threads > 1.
    using ResultSink = std::function<void(const SearchResult &)>;

    // The matching notes in walk order. With threads > 1 the notes are
    // tested in parallel; the list and its order stay the same. A set
    // `cancel` ends the search early with the results so far. No words: no
    // results.
    QList<SearchResult> run(const SearchRequest &request, int threads = 1, const ResultSink &sink = {},
        const std::atomic_bool *cancel = nullptr) const;

private:
    bool matches(const SearchCandidate &candidate, const SearchOptions &options) const;

    std::shared_ptr<const NoteKindSearch> m_kinds[4];
};

} // namespace ov
