/*
 * Tests the notes search from its parts up to whole runs. The parts are splitting the search text
 * into words, the search history, matching note text and file names, and turning paths into result
 * captions. Whole runs of GlobalSearch go over temporary notes folders. NotesFolder writes the
 * notes, options() builds SearchOptions from a search text through SplitSearchWords, and search()
 * wraps both into a SearchRequest whose start folder is the root unless another is given. The run
 * tests cover which files count as notes, how text and name hits combine, scopes, walk order,
 * identical results from several threads, cancelling, a replaced kind test, and links and pipes
 * inside the folder.
 */
#include "documents/rvf/Rvf.h"
#include "notes/search/GlobalSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ov;

namespace {

// A notes folder with text notes written in the native format.
class NotesFolder
{
public:
    QString root() const { return m_dir.path(); }
    // Saves the plain text through SaveRvf, so the file holds real note bytes that the search
    // reads as text and not only by name; returns the full path, as write() does.
    QString text(const QString &relative, const QString &content)
    {
        QTextDocument doc;
        doc.setPlainText(content);
        return write(relative, SaveRvf(doc));
    }
    QString write(const QString &relative, const QByteArray &bytes)
    {
        // The relative path may name subfolders, as in "Projects/two.rvf"; they are created first
        // so that the open can succeed.
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed open marks the test failed but goes on; the write then has no effect.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

private:
    // Removed with its contents when the NotesFolder goes out of scope, so each test starts from
    // an empty folder.
    QTemporaryDir m_dir;
};

// The defaults are all words, case ignored and substrings allowed, so most tests only give the
// search text.
SearchOptions options(const QString &text, bool allWords = true, bool matchCase = false, bool wholeWords = false)
{
    return { SplitSearchWords(text), allWords, matchCase, wholeWords };
}

QStringList captions(const QList<SearchResult> &results)
{
    QStringList out;
    for (const SearchResult &r : results)
        out << r.caption;
    return out;
}

QList<SearchResult> search(const NotesFolder &f, const SearchOptions &o,
    SearchScope scope = SearchScope::AllFolders, const QString &start = {}, int threads = 1)
{
    // An empty start means the notes root, which is the start every AllFolders run uses.
    SearchRequest request { f.root(), start.isEmpty() ? f.root() : start, scope, o };
    return GlobalSearch().run(request, threads);
}

} // namespace

// The cases show the rules. Any run of white space separates words. A quoted phrase is one word
// with its inner spaces collapsed to one. A doubled quote inside a phrase is a literal quote. An
// unclosed quote runs to the end. A quote inside a word stays. An empty phrase is dropped. Blank
// text gives no words at all.
TEST(SearchWords, splitsAtWhiteSpaceAndKeepsQuotedPhrases)
{
    const struct {
        const char *text;
        QStringList words;
    } cases[] = {
        { "alpha beta", { "alpha", "beta" } },
        { "  alpha \t\n  beta  ", { "alpha", "beta" } },
        { "\"red   apple\" pie", { "red apple", "pie" } },
        { "say \"a \"\"b\"\"\"", { "say", "a \"b\"" } },
        { "\"open ended", { "open ended" } },
        { "mid\"quote x", { "mid\"quote", "x" } },
        { "\"\" x", { "x" } },
        { "   ", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitSearchWords(QString::fromUtf8(c.text)), c.words) << c.text;
}

// A blank entry is refused. A repeat returns false and is not moved to the front: "text 3" went in
// third of fifteen, so with the newest first it sits at 15 - 3 = 12. A sixteenth entry pushes out
// the oldest, "text 1", and the count stays at 15.
TEST(SearchHistory, keepsFifteenNewestFirstWithoutDuplicates)
{
    SearchHistory h;
    EXPECT_FALSE(h.add(QStringLiteral("   ")));
    for (int i = 1; i <= 15; ++i)
        EXPECT_TRUE(h.add(QStringLiteral("text %1").arg(i)));
    EXPECT_FALSE(h.add(QStringLiteral("text 3")));
    EXPECT_EQ(h.items().size(), 15);
    EXPECT_EQ(h.items().first(), QStringLiteral("text 15"));
    EXPECT_EQ(h.items().indexOf(QStringLiteral("text 3")), 12); // stayed where it was
    EXPECT_TRUE(h.add(QStringLiteral("text 16")));
    EXPECT_EQ(h.items().size(), 15);
    EXPECT_EQ(h.items().first(), QStringLiteral("text 16"));
    EXPECT_FALSE(h.items().contains(QStringLiteral("text 1")));
}

// Each word is searched from just after the previous word's hit. That is why "alpha alpha" fails
// on "alpha only" but finds "alpha, alpha". With whole words, an underscore next to the word
// blocks the match and punctuation does not. A later whole occurrence still counts, as in
// "alphabet and alpha". A quoted phrase matches as one word.
TEST(SearchMatching, textWordsCarryThePositionForward)
{
    const struct {
        const char *text;
        const char *search;
        bool allWords, matchCase, wholeWords;
        bool expected;
    } cases[] = {
        { "alpha then beta", "alpha beta", true, false, false, true },
        { "beta then alpha", "alpha beta", true, false, false, false }, // beta only before alpha
        { "beta then alpha", "beta alpha", true, false, false, true },
        { "alpha only", "alpha alpha", true, false, false, false }, // the second starts after the first hit
        { "alpha, alpha", "alpha alpha", true, false, false, true },
        { "only beta here", "alpha beta", false, false, false, true }, // one word is enough
        { "nothing", "alpha beta", false, false, false, false },
        { "ALPHA", "alpha", true, false, false, true },
        { "ALPHA", "alpha", true, true, false, false },
        { "alphabet", "alpha", true, false, true, false },
        { "an alpha_x", "alpha", true, false, true, false },
        { "(alpha).", "alpha", true, false, true, true },
        { "alphabet and alpha", "alpha", true, false, true, true },
        { "red apple pie", "\"red apple\"", true, false, false, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextMatches(QString::fromUtf8(c.text),
                      options(QString::fromUtf8(c.search), c.allWords, c.matchCase, c.wholeWords)),
            c.expected)
            << c.text << " / " << c.search;
}

// The kind comes from the extension, with case ignored. Encrypted, backup and lock files, and
// other files, are None, and None maps to entry type 0.
TEST(SearchMatching, fileKindsAndNames)
{
    const struct {
        const char *name;
        SearchNoteKind kind;
        int entryType;
    } kinds[] = {
        { "a.rvf", SearchNoteKind::Text, 2 },
        { "A.RVF", SearchNoteKind::Text, 2 },
        { "b.tbl", SearchNoteKind::Sheet, 4 },
        { "c.Dgr", SearchNoteKind::Diagram, 6 },
        { "secret.rvfenc", SearchNoteKind::None, 0 },
        { "a.rvf.bak1", SearchNoteKind::None, 0 },
        { "a.rvf.lock", SearchNoteKind::None, 0 },
        { "readme.txt", SearchNoteKind::None, 0 },
    };
    for (const auto &k : kinds) {
        EXPECT_EQ(SearchKindOfFileName(QString::fromUtf8(k.name)), k.kind) << k.name;
        EXPECT_EQ(EntryTypeOfSearchKind(SearchKindOfFileName(QString::fromUtf8(k.name))), k.entryType);
    }
    // The name test ignores case in any mode and includes the extension.
    EXPECT_TRUE(NameMatches(QStringLiteral("Plan.RVF"), options(QStringLiteral("rvf plan"), true, true)));
    // With all words, "x" is in neither part of the name, so the whole test fails.
    EXPECT_FALSE(NameMatches(QStringLiteral("Plan.rvf"), options(QStringLiteral("plan x"))));
    // With any word allowed, "plan" alone is enough.
    EXPECT_TRUE(NameMatches(QStringLiteral("Plan.rvf"), options(QStringLiteral("x plan"), false)));
}

TEST(SearchResults, captionsAndPathsBelowTheNotesFolder)
{
    const QString root = QStringLiteral("/n/notes");
    EXPECT_EQ(ResultCaption(root, QStringLiteral("/n/notes/Todo.RVF")), QStringLiteral("Todo.rvf"));
    EXPECT_EQ(ResultCaption(root + QLatin1Char('/'), QStringLiteral("/n/notes/Projects/Plan.Tbl")),
        QStringLiteral("/Projects/Plan.tbl"));
    EXPECT_EQ(ResultCaption(root, QStringLiteral("/n/notes/a/b/x.rvf")), QStringLiteral("/a/b/x.rvf"));
    EXPECT_EQ(ResultPath(root, QStringLiteral("/Projects/Plan.tbl")), QStringLiteral("/n/notes/Projects/Plan.tbl"));
    EXPECT_EQ(ResultPath(root + QLatin1Char('/'), QStringLiteral("Todo.rvf")), QStringLiteral("/n/notes/Todo.rvf"));
}

// Searching "rvf" matches names through their extension. The backup, the encrypted note and the
// sheet have no ".rvf" name, and the encrypted one is left out even though "rvf" is in its name.
TEST(GlobalSearchRun, namesTextAndEncryptedNotes)
{
    NotesFolder f;
    f.text(QStringLiteral("one.rvf"), QStringLiteral("alpha and gamma"));
    f.text(QStringLiteral("beta note.rvf"), QStringLiteral("alpha only"));
    f.text(QStringLiteral("Projects/two.rvf"), QStringLiteral("beta then alpha"));
    f.write(QStringLiteral("secret alpha.rvfenc"), "alpha beta encrypted bytes");
    f.write(QStringLiteral("one.rvf.bak1"), "alpha");
    f.write(QStringLiteral("damaged alpha.rvf"), "OVRVF 1\nnot a section\n");
    f.write(QStringLiteral("sheet alpha.tbl"), "anything");

    QStringList all = captions(search(f, options(QStringLiteral("rvf"))));
    all.sort();
    // Every text note (the damaged one by its name), never the encrypted one.
    EXPECT_EQ(all,
        (QStringList { QStringLiteral("/Projects/two.rvf"), QStringLiteral("beta note.rvf"),
            QStringLiteral("damaged alpha.rvf"), QStringLiteral("one.rvf") }));

    // The three readable text notes match through their text. The damaged note and the sheet match
    // only through "alpha" in their names. "secret alpha.rvfenc" stays out although its name holds
    // the word.
    QStringList alpha = captions(search(f, options(QStringLiteral("alpha"))));
    alpha.sort();
    EXPECT_EQ(alpha,
        (QStringList { QStringLiteral("/Projects/two.rvf"), QStringLiteral("beta note.rvf"),
            QStringLiteral("damaged alpha.rvf"), QStringLiteral("one.rvf"), QStringLiteral("sheet alpha.tbl") }));

    // Text and name do not combine: "alpha" in the text, "beta" in the name.
    EXPECT_EQ(captions(search(f, options(QStringLiteral("alpha beta")))), QStringList {});
    // "beta then alpha" keeps the word order, so only Projects/two.rvf matches.
    EXPECT_EQ(captions(search(f, options(QStringLiteral("beta alpha")))),
        QStringList { QStringLiteral("/Projects/two.rvf") });
    // Match case: the text must match exactly, the name never cares.
    QStringList upper = captions(search(f, options(QStringLiteral("ALPHA"), true, true)));
    upper.sort();
    EXPECT_EQ(upper, (QStringList { QStringLiteral("damaged alpha.rvf"), QStringLiteral("sheet alpha.tbl") }));
    // No words: no search.
    EXPECT_TRUE(search(f, options(QStringLiteral("   "))).isEmpty());
}

// The tree has four notes in the root, two in Sub and one in Sub/Deep, and every note holds
// "word".
TEST(GlobalSearchRun, scopesAndWalkOrder)
{
    NotesFolder f;
    for (const char *name : { "a.rvf", "b.rvf", "c.rvf", "Sub/d.rvf", "Sub/e.rvf", "Sub/Deep/f.rvf", "g.rvf" })
        f.text(QString::fromUtf8(name), QStringLiteral("word"));
    const SearchOptions o = options(QStringLiteral("word"));
    const QString sub = f.root() + QStringLiteral("/Sub");

    const QList<SearchResult> all = search(f, o);
    ASSERT_EQ(all.size(), 7);
    // A subfolder's results stand together where the subfolder was met.
    const QStringList c = captions(all);
    const qsizetype d = c.indexOf(QStringLiteral("/Sub/d.rvf"));
    const qsizetype e = c.indexOf(QStringLiteral("/Sub/e.rvf"));
    const qsizetype deep = c.indexOf(QStringLiteral("/Sub/Deep/f.rvf"));
    const qsizetype first = qMin(qMin(d, e), deep);
    // Three captions sit in adjacent places exactly when the largest index minus the smallest is
    // 2.
    EXPECT_EQ(qMax(qMax(d, e), deep) - first, 2);
    for (const SearchResult &r : all)
        EXPECT_EQ(r.entryType, 2);

    // CurrentFolder lists Sub's own notes and leaves out Sub/Deep.
    QStringList current = captions(search(f, o, SearchScope::CurrentFolder, sub));
    current.sort();
    EXPECT_EQ(current, (QStringList { QStringLiteral("/Sub/d.rvf"), QStringLiteral("/Sub/e.rvf") }));
    QStringList below = captions(search(f, o, SearchScope::CurrentFolderAndSubfolders, sub));
    below.sort();
    EXPECT_EQ(below,
        (QStringList { QStringLiteral("/Sub/Deep/f.rvf"), QStringLiteral("/Sub/d.rvf"), QStringLiteral("/Sub/e.rvf") }));
    // From the root, CurrentFolder gives a, b, c and g.
    EXPECT_EQ(captions(search(f, o, SearchScope::CurrentFolder, f.root())).size(), 4);

    // Parallel workers give the same list in the same order.
    EXPECT_EQ(search(f, o, SearchScope::AllFolders, {}, 4), all);
}

// Sub/loop links back to the root. The fifo is named like a matching note, but nothing is ever
// written into it. The only result must be x.rvf, reached once: the link is not walked into and
// the pipe is not listed.
TEST(GlobalSearchRun, linksAndPipesDoNotHangTheWalk)
{
    NotesFolder f;
    f.text(QStringLiteral("Sub/x.rvf"), QStringLiteral("word"));
    // A link back to the notes folder would otherwise be walked for ever.
    ASSERT_TRUE(QFile::link(f.root(), f.root() + QStringLiteral("/Sub/loop")));
    // mkfifo returns 0 on success; 0600 gives access to the owner only.
    ASSERT_EQ(mkfifo(QFile::encodeName(f.root() + QStringLiteral("/pipe word.rvf")).constData(), 0600), 0);
    EXPECT_EQ(captions(search(f, options(QStringLiteral("word")))), QStringList { QStringLiteral("/Sub/x.rvf") });
}

// The callback sees each result as it is found and raises the flag at the fifth. With one thread
// the run returns exactly five results, so the flag is checked before any further result is added.
TEST(GlobalSearchRun, cancelAndResultsAsFound)
{
    NotesFolder f;
    for (int i = 0; i < 20; ++i)
        f.text(QStringLiteral("n%1.rvf").arg(i), QStringLiteral("word"));
    SearchRequest request { f.root(), f.root(), SearchScope::AllFolders, options(QStringLiteral("word")) };
    std::atomic_bool cancel { false };
    int seen = 0;
    const QList<SearchResult> results = GlobalSearch().run(request, 1, [&](const SearchResult &) {
        if (++seen == 5)
            cancel = true;
    }, &cancel);
    EXPECT_EQ(results.size(), 5);

    // A kind's test can be replaced: spreadsheets by content once they exist.
    struct Always : NoteKindSearch
    {
        // Accepts every file of its kind, whatever the path, text or options.
        bool matches(const QString &, const QString &, const SearchOptions &) const override { return true; }
    };
    f.write(QStringLiteral("plain.tbl"), "x");
    GlobalSearch g;
    // "zzz" is in no name and no text, so without a replacement nothing matches.
    EXPECT_TRUE(g.run({ f.root(), f.root(), SearchScope::AllFolders, options(QStringLiteral("zzz")) }).isEmpty());
    // Only the Sheet test is replaced: plain.tbl now matches, while the twenty text notes still do
    // not.
    g.setKindSearch(SearchNoteKind::Sheet, std::make_shared<Always>());
    EXPECT_EQ(captions(g.run({ f.root(), f.root(), SearchScope::AllFolders, options(QStringLiteral("zzz")) })),
        QStringList { QStringLiteral("plain.tbl") });
}

TEST(GlobalSearchRun, walkOrderAndThreadedOrderOnAGeneratedTree)
{
    // Nested folders, hidden entries, non-ASCII names, other files between
    // the notes; some notes match by text, some by name.
    NotesFolder f;
    // The fixed seed gives the same tree on every run, so a failure can be repeated.
    QRandomGenerator rng(3031);
    const QStringList folders = { QString(), QStringLiteral("A/"), QStringLiteral("A/Ä b/"), QStringLiteral(".hidden/"),
        QStringLiteral("A/Ä b/deep/"), QStringLiteral("Z/") };
    for (int i = 0; i < 150; ++i) {
        // One note in every 17 has a hidden name that holds "word" and an upper-case extension.
        // About one in three notes holds the matching text. Every tenth step also adds a .txt file
        // that holds "word" but is no note.
        const QString folder = folders[int(rng.bounded(int(folders.size())))];
        const bool hit = rng.bounded(3) == 0;
        const QString name = (i % 17 == 0 ? QStringLiteral(".n%1 word.RVF") : QStringLiteral("n%1 ü.rvf")).arg(i);
        f.text(folder + name, hit ? QStringLiteral("Über das Wort\nword") : QStringLiteral("nothing"));
        if (i % 10 == 0)
            f.write(folder + QStringLiteral("other %1.txt").arg(i), "word");
    }
    // The listing the walk must reproduce: each folder's entries in the
    // order the file system gives them, subfolders where they are met.
    const std::function<void(const QString &, QStringList &)> reference = [&](const QString &folder, QStringList &out) {
        // Hidden and system entries are listed and "." and ".." are not, so the reference sees the
        // same entries as the walk, including the .hidden folder.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            if (it.fileInfo().isDir())
                reference(it.filePath(), out);
            else if (SearchKindOfFileName(it.fileName()) != SearchNoteKind::None)
                out << it.filePath();
        }
    };
    QStringList expected;
    reference(f.root(), expected);
    QStringList walked;
    // The candidate paths must follow the reference entry for entry: same files, same order, each
    // folder's contents placed where that folder is met.
    for (const SearchCandidate &c : SearchCandidates(f.root(), true))
        walked << c.path;
    EXPECT_EQ(walked, expected);

    // With whole words and case ignored, "Über das Wort\nword" holds both "über" and "word".
    const SearchOptions o = options(QStringLiteral("über word"), true, false, true);
    const QList<SearchResult> single = search(f, o);
    // About a third of 150 notes carry the matching text, so the count should land between these
    // bounds.
    EXPECT_GT(single.size(), 40);
    EXPECT_LT(single.size(), 150);
    // Each thread count must give the single-thread list in the same order, not just the same set.
    for (const int threads : { 2, 3, 8 })
        EXPECT_EQ(search(f, o, SearchScope::AllFolders, {}, threads), single) << threads;
}
