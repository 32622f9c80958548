/*
 * Splits a query into words, decides per note kind whether a file matches, walks the start folder
 * for candidate notes and runs the matching over a pool of threads. GlobalSearch keeps one
 * NoteKindSearch per kind. Text notes are read through their RVF text section and a
 * Utf8TextMatcher, while sheets and diagrams match by file name only. run lists every candidate
 * first, then hands the candidates to workers that report matches to the sink and the result list
 * in walk order. SearchHistory keeps recent query texts, and the caption helpers map between full
 * paths and shown captions.
 */
#include "notes/search/GlobalSearch.h"

#include "documents/rvf/Rvf.h"

#include "core/RegularFile.h"
#include "notes/search/Utf8TextMatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace ov {

namespace {

bool isSeparator(QChar c)
{
    // Every control character counts as a separator, as do Unicode spaces.
    return c.unicode() <= ' ' || c.isSpace();
}

bool isWordChar(QChar c)
{
    // Letters, digits and underscore form words; any other character is a boundary for whole-word
    // matching.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// --- search words --------------------------------------------------------------

QStringList SplitSearchWords(const QString &text)
{
    QStringList words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isSeparator(text[i]))
            ++i;
        if (i >= n)
            break;
        QString word;
        // Inside a quoted part, each run of blanks becomes one space: `foo "big  cat" x` gives
        // foo, big cat and x. A missing closing quote runs to the end of the text.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            bool blank = false;
            while (i < n) {
                const QChar c = text[i];
                if (isSeparator(c)) {
                    blank = true;
                    ++i;
                    continue;
                }
                if (c == QLatin1Char('"')) {
                    if (i + 1 >= n || text[i + 1] != QLatin1Char('"')) {
                        ++i;
                        break;
                    }
                    ++i; // a doubled quote stands for one
                }
                // Leading blanks are dropped and trailing ones add nothing, since a space is only
                // added before the next character.
                if (blank && !word.isEmpty())
                    word += QLatin1Char(' ');
                blank = false;
                word += c;
                ++i;
            }
        }
        // Whatever follows up to the next separator belongs to the word.
        while (i < n && !isSeparator(text[i]))
            word += text[i++];
        // Empty quotes add no word; `"a b"c` gives the single word "a bc".
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// --- history -------------------------------------------------------------------

bool SearchHistory::add(const QString &text)
{
    // Only exact duplicates are refused, and a text already listed keeps its place rather than
    // moving to the front.
    if (text.trimmed().isEmpty() || m_items.contains(text))
        return false;
    // Newest first; the oldest items fall off beyond kMaxItems.
    m_items.prepend(text);
    while (m_items.size() > kMaxItems)
        m_items.removeLast();
    return true;
}

// --- matching ------------------------------------------------------------------

SearchNoteKind SearchKindOfFileName(const QString &fileName)
{
    // Only the last four characters are compared, lowercased, so "X.RVF" is a text note.
    const QString ext = fileName.right(4).toLower();
    if (ext == QLatin1String(".rvf"))
        return SearchNoteKind::Text;
    if (ext == QLatin1String(".tbl"))
        return SearchNoteKind::Sheet;
    if (ext == QLatin1String(".dgr"))
        return SearchNoteKind::Diagram;
    return SearchNoteKind::None;
}

int EntryTypeOfSearchKind(SearchNoteKind kind)
{
    // None, and any value outside the listed kinds, gives 0.
    switch (kind) {
    case SearchNoteKind::Text:
        return 2;
    case SearchNoteKind::Sheet:
        return 4;
    case SearchNoteKind::Diagram:
        return 6;
    case SearchNoteKind::None:
        break;
    }
    return 0;
}

bool WordInFileName(const QString &word, const QString &fileName)
{
    // Name matching is always a case-blind substring test; matchCase and wholeWords do not apply
    // to names.
    return fileName.contains(word, Qt::CaseInsensitive);
}

bool NameMatches(const QString &fileName, const SearchOptions &options)
{
    if (options.words.isEmpty())
        return false;
    for (const QString &word : options.words) {
        const bool found = WordInFileName(word, fileName);
        if (options.allWords && !found)
            return false;
        if (!options.allWords && found)
            return true;
    }
    // Reached only when no early return fired: with allWords that means every word was found,
    // otherwise none was.
    return options.allWords;
}

bool FindWordFrom(const QString &text, const QString &word, qsizetype &from, bool matchCase, bool wholeWords)
{
    if (word.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search starts at `from`, and on success `from` moves past the match so the caller can
    // continue after it.
    qsizetype at = from;
    while (true) {
        at = text.indexOf(word, at, cs);
        if (at < 0)
            return false;
        const qsizetype end = at + word.size();
        const bool whole = !wholeWords
            || ((at == 0 || !isWordChar(text[at - 1])) && (end >= text.size() || !isWordChar(text[end])));
        if (whole) {
            from = end;
            return true;
        }
        ++at;
    }
}

bool TextMatches(const QString &text, const SearchOptions &options)
{
    if (options.words.isEmpty())
        return false;
    // The position carries over from word to word, so with allWords the words must occur in the
    // order given, each after the previous match: the words "b a" do not match the text "a b".
    qsizetype position = 0;
    for (const QString &word : options.words) {
        const bool found = FindWordFrom(text, word, position, options.matchCase, options.wholeWords);
        if (options.allWords && !found)
            return false;
        if (!options.allWords && found)
            return true;
    }
    return options.allWords;
}

bool TextNoteSearch::matches(const QString &path, const QString &fileName, const SearchOptions &options) const
{
    // One buffer per thread for every note it reads; a huge note's is not
    // kept after it.
    static constexpr qsizetype kKeptBuffer = 1024 * 1024;
    // Because the buffers and matcher are thread_local, the workers of one run each get their own,
    // and concurrent calls on this shared object share no state.
    thread_local QByteArray buffer;
    thread_local QByteArray folded;
    // The words are prepared once per thread and search.
    thread_local std::optional<Utf8TextMatcher> matcher;
    // Rebuilt whenever the options differ from the last ones this thread used.
    if (!matcher || matcher->options() != options)
        matcher.emplace(options);
    // found holds the text match only. The name is tested as well afterwards, so a name match
    // alone is enough.
    bool found = false;
    {
        const RegularFile file = RegularFile::openListedForReading(QFile::encodeName(path));
        if (file.isOpen()) {
            // An empty optional means no text section could be read, which counts as no text
            // match.
            const std::optional<QByteArrayView> text = ReadRvfTextSection(file.fd(), file.status().st_size, buffer);
            found = text && matcher->matches(*text, folded);
        }
    }
    // A buffer grown past 1 MiB is dropped; smaller ones stay for the thread's next note.
    if (buffer.capacity() > kKeptBuffer)
        buffer = QByteArray();
    if (folded.capacity() > kKeptBuffer)
        folded = QByteArray();
    // A note whose text cannot be read is tested by its name alone.
    return found || NameMatches(fileName, options);
}

bool NameOnlySearch::matches(const QString &, const QString &fileName, const SearchOptions &options) const
{
    // Sheets and diagrams use this by default, so their contents are never read.
    return NameMatches(fileName, options);
}

// --- scope and results ---------------------------------------------------------

QString ResultCaption(const QString &notesFolder, const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString shown = name.left(name.size() - 4) + name.right(4).toLower();
    QString folder = QDir::cleanPath(info.path());
    const QString root = QDir::cleanPath(notesFolder);
    if (folder == root)
        return shown;
    // Inside the notes folder the caption is the sub-path with a leading separator: folder /n and
    // file /n/a/x.rvf give /a/x.rvf. A folder outside it keeps its full path. The "/" in the test
    // keeps /n2 from passing as inside /n.
    QString relative = folder.startsWith(root + QLatin1Char('/')) ? folder.mid(root.size()) : folder;
    if (!relative.startsWith(QLatin1Char('/')))
        relative.prepend(QLatin1Char('/'));
    return QDir::toNativeSeparators(relative + QLatin1Char('/') + shown);
}

QString ResultPath(const QString &notesFolder, const QString &caption)
{
    // Doubled slashes from the join are collapsed, so "/n/" and "/a/x.rvf" give "/n/a/x.rvf", and
    // a root caption "x.rvf" gives "/n/x.rvf".
    QString path = QDir::fromNativeSeparators(notesFolder) + QLatin1Char('/') + QDir::fromNativeSeparators(caption);
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

namespace {

// The folder is listed with readdir: the entry types it gives spare a stat
// per note, and its order is the order the file system lists the entries.
void collectCandidates(const QString &folder, bool subfolders, QList<SearchCandidate> &out)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    // The directory handle is closed on every return, including after the recursion.
    const std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, ::closedir);
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // Names are trimmed for this test only.
        if (name.trimmed() == QLatin1String(".") || name.trimmed() == QLatin1String(".."))
            continue;
        unsigned char type = entry->d_type;
        bool link = type == DT_LNK;
        // Links, and entries whose type the file system did not report, are examined with fstatat
        // relative to the open directory.
        if (type == DT_UNKNOWN || link) {
            struct stat st
            {
            };
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            link = S_ISLNK(st.st_mode);
            // A link counts as what it leads to; one that leads nowhere is skipped.
            if (link && ::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            // A link to a folder is never descended into. Subfolders are walked depth-first at the
            // point readdir lists them, so their notes sit between their neighbours.
            if (subfolders && !link)
                collectCandidates(prefix + name, subfolders, out);
            continue;
        }
        const SearchNoteKind kind = SearchKindOfFileName(name);
        // Only regular files are read: a named pipe would block the search.
        if (kind == SearchNoteKind::None || type != DT_REG)
            continue;
        // A link to a regular note file is kept, under the link's own path.
        out.append({ prefix + name, name, kind });
    }
}

} // namespace

QList<SearchCandidate> SearchCandidates(const QString &startFolder, bool subfolders)
{
    QList<SearchCandidate> out;
    // An empty start folder gives an empty list.
    if (!startFolder.isEmpty())
        collectCandidates(startFolder, subfolders, out);
    return out;
}

GlobalSearch::GlobalSearch()
{
    // Slots are indexed by the kind's value. The None slot stays empty, so a candidate of that
    // kind never matches.
    m_kinds[int(SearchNoteKind::Text)] = std::make_shared<TextNoteSearch>();
    const auto byName = std::make_shared<NameOnlySearch>();
    // Sheets and diagrams share one name-only searcher.
    m_kinds[int(SearchNoteKind::Sheet)] = byName;
    m_kinds[int(SearchNoteKind::Diagram)] = byName;
}

GlobalSearch::~GlobalSearch() = default;

void GlobalSearch::setKindSearch(SearchNoteKind kind, std::shared_ptr<const NoteKindSearch> search)
{
    // None is ignored; a null search makes its kind match nothing.
    if (kind != SearchNoteKind::None)
        m_kinds[int(kind)] = std::move(search);
}

bool GlobalSearch::matches(const SearchCandidate &candidate, const SearchOptions &options) const
{
    const NoteKindSearch *search = m_kinds[int(candidate.kind)].get();
    return search && search->matches(candidate.path, candidate.fileName, options);
}

QList<SearchResult> GlobalSearch::run(
    const SearchRequest &request, int threads, const ResultSink &sink, const std::atomic_bool *cancel) const
{
    QList<SearchResult> results;
    if (request.options.words.isEmpty())
        return results;
    // Only CurrentFolder stays in the start folder; every other scope descends into subfolders.
    const bool subfolders = request.scope != SearchScope::CurrentFolder;
    const QList<SearchCandidate> candidates = SearchCandidates(request.startFolder, subfolders);
    // Cancellation is checked only before a note is taken, so a note already being read is
    // finished.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const auto resultOf = [&request](const SearchCandidate &c) {
        return SearchResult { c.path, ResultCaption(request.notesFolder, c.path), EntryTypeOfSearchKind(c.kind) };
    };

    const qsizetype count = candidates.size();
    // There are never more threads than notes: 8 threads for 3 notes become 3, and no notes gives
    // 1.
    threads = int(std::clamp<qsizetype>(qsizetype(threads), 1, qMax<qsizetype>(1, count)));
    // The single-thread path runs on the caller without locking, and the sink is called from this
    // thread only.
    if (threads == 1) {
        for (const SearchCandidate &c : candidates) {
            if (cancelled())
                break;
            if (matches(c, request.options)) {
                results.append(resultOf(c));
                if (sink)
                    sink(results.last());
            }
        }
        return results;
    }

    // Workers take the notes in walk order; a decided note is reported once
    // every note before it is decided, so the order is the walk's.
    enum : char { Pending, NoMatch, Match };
    std::vector<char> state(size_t(count), Pending);
    std::atomic<qsizetype> next { 0 };
    std::mutex mutex;
    qsizetype reported = 0;
    const auto worker = [&] {
        while (!cancelled()) {
            // Each index is handed out exactly once.
            const qsizetype i = next.fetch_add(1);
            if (i >= count)
                break;
            // Reading and matching happen outside the lock; only recording and reporting are
            // serialized.
            const bool hit = matches(candidates[i], request.options);
            std::lock_guard lock(mutex);
            state[size_t(i)] = hit ? Match : NoMatch;
            // Reporting only advances over the decided prefix. With states Match, Pending, Match,
            // note 0 is reported and note 2 waits until note 1 is decided.
            while (reported < count && state[size_t(reported)] != Pending) {
                if (state[size_t(reported)] == Match) {
                    results.append(resultOf(candidates[reported]));
                    // The sink runs under the mutex on whichever worker closed the gap. Its calls
                    // therefore never overlap and come in walk order, and a slow sink holds up
                    // every worker.
                    if (sink)
                        sink(results.last());
                }
                ++reported;
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is one of the workers, so threads - 1 extra threads are started.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread &t : pool)
        t.join();
    // After a cancel, every note already taken is still decided and reported, so the results are
    // the matches of a leading part of the walk.
    return results;
}

} // namespace ov
