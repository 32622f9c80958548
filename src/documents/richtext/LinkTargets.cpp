/*
 * Finds addresses in text, turns ranges into links and back again, and decides what a link target
 * opens. SetLink and ClearLink go through rewriteFormats, which first records one edit per format
 * run clipped to the range, then applies all of them in one edit block with each run's changed
 * format. DetectAddressBefore handles the word just typed; HighlightAllAddresses rescans every
 * paragraph. Both trim with AddressSpanOf and mark their links with kDetectedLinkProperty, so
 * links the user made are never altered. DecodeFileAddress, LinkTargetToPath and
 * PlanOpenLinkTarget turn a target into a note, a file or an address to open.
 */
#include "documents/richtext/LinkTargets.h"

#include "core/TextCodec.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

namespace ov {

namespace {

constexpr std::array<QStringView, 11> kAddressPrefixes { u"http://", u"https://", u"ftp://", u"file://",
    u"gopher://", u"mailto:", u"news:", u"telnet:", u"wais:", u"www.", u"ftp." };

bool isEmailForm(QStringView word)
{
    const qsizetype at = word.indexOf(u'@');
    return at >= 0 && word.indexOf(u'.', at + 1) > at;
}

bool hasAddressPrefix(QStringView word)
{
    for (QStringView prefix : kAddressPrefixes) {
        if (word.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Word boundaries of the address rule: blanks, tabs, line separators and
// pictures (an object in the middle of a word ends it).
bool isWordBreak(QChar c)
{
    return c.isSpace() || c == QChar::ObjectReplacementCharacter;
}

bool isDetected(const QTextCharFormat &format)
{
    return format.boolProperty(kDetectedLinkProperty);
}

// One run of equal format inside a paragraph, positions relative to the
// paragraph.
struct Run
{
    int from = 0;
    int to = 0;
    QTextCharFormat format;
};

// Fragment positions are absolute in the document, so each run is shifted to be relative to its
// paragraph. The runs come back in text order.
QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const int from = fragment.position() - block.position();
        runs.append({ from, from + fragment.length(), fragment.charFormat() });
    }
    return runs;
}

// Rewrites the formats of [from, to) run by run; `change` gets each run's
// format and returns its new one.
template<class Change> void rewriteFormats(QTextDocument &document, int from, int to, Change change)
{
    struct Edit
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    // Edits are collected first, because setting formats while iterating would split and merge the
    // very fragments being walked.
    QList<Edit> edits;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (const Run &run : runsOf(block)) {
            // Each run is clipped to [from, to): a run at 5..12 with a range of 8..20 gives an
            // edit at 8..12.
            const int a = std::max(from, block.position() + run.from);
            const int b = std::min(to, block.position() + run.to);
            if (a < b)
                edits.append({ a, b, change(run.format) });
        }
    }
    // With nothing to change, no edit block is opened at all.
    if (edits.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Edit &edit : std::as_const(edits)) {
        cursor.setPosition(edit.from);
        cursor.setPosition(edit.to, QTextCursor::KeepAnchor);
        // setCharFormat replaces the whole format, which is why `change` receives the run's full
        // format and must return a full one.
        cursor.setCharFormat(edit.format);
    }
    cursor.endEditBlock();
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString percentDecoded(const QString &text)
{
    // Escapes are bytes; the text around them counts as its UTF-8.
    QByteArray bytes;
    QString fallback;
    QString literal;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both hex digits must lie inside the text, so a trailing "%4" stays literal.
        if (c == u'%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            const int value = text.mid(i + 1, 2).toInt(nullptr, 16);
            // Pending literal text is flushed as UTF-8 before each escaped byte, which keeps the
            // order intact.
            bytes += literal.toUtf8();
            literal.clear();
            bytes.append(char(value));
            // The fallback reads each escape as the character of its byte value. It is used when
            // the bytes together are not valid UTF-8.
            fallback += QChar(value);
            escaped = true;
            i += 2;
            continue;
        }
        literal += c;
        fallback += c;
    }
    // Text with no escape is returned unchanged.
    if (!escaped)
        return text;
    bytes += literal.toUtf8();
    // "caf%C3%A9" makes valid UTF-8 and gives "café"; a lone "%E9" is not valid UTF-8, so the
    // fallback is used.
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : fallback;
}

bool hasNoteExtension(const QString &target)
{
    const qsizetype dot = target.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = QStringView(target).mid(dot);
    if (extension.contains(u'/') || extension.contains(u'\\') || extension.contains(u':'))
        return false;
    for (QStringView known : { u".rvf", u".rvfenc", u".tbl", u".tblenc", u".dgr" }) {
        if (extension.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A colon anywhere counts, so "C:/a.rvf" and even "x:y.rvf" are taken as they stand.
bool isAbsoluteOrDrive(const QString &path)
{
    return path.startsWith(u'/') || path.contains(u':');
}

QString inNotesFolder(const QString &path, const QString &notesFolder)
{
    // The folder is matched anywhere in the path, ignoring case, so a path that already contains
    // it is not prefixed a second time.
    if (notesFolder.isEmpty() || path.contains(notesFolder, Qt::CaseInsensitive))
        return path;
    return notesFolder + u'/' + path;
}

} // namespace

bool IsAddress(QStringView word)
{
    return !word.isEmpty() && (hasAddressPrefix(word) || isEmailForm(word));
}

AddressSpan AddressSpanOf(QStringView word)
{
    // Sentence punctuation and the brackets or quotes around an address in
    // running text are not part of it: "(see www.example.com)." links only
    // "www.example.com". A closing bracket whose opening one lies inside the
    // address stays ("https://host/Foo_(bar)").
    static const QStringView openers = u"<([{\"'\u201C\u2018\u00AB";
    static const QStringView closers = u">)]}\"'\u201D\u2019\u00BB";
    static const QStringView trailing = u".,;:!?";
    qsizetype from = 0;
    qsizetype to = word.size();
    // Leading openers are stripped without checking whether they are matched.
    while (from < to && openers.contains(word[from]))
        ++from;
    // The loop repeats until a pass strips nothing: "example.com)." loses "." first, then ")".
    for (bool trimmed = true; trimmed && to > from;) {
        trimmed = false;
        const QChar last = word[to - 1];
        if (trailing.contains(last)) {
            --to;
            trimmed = true;
            continue;
        }
        const qsizetype pair = closers.indexOf(last);
        if (pair >= 0) {
            const QChar opener = openers[pair];
            const QStringView inside = word.mid(from, to - 1 - from);
            if (opener == last || inside.count(opener) <= inside.count(last)) {
                --to;
                trimmed = true;
            }
        }
    }
    const QStringView core = word.mid(from, to - from);
    if (!IsAddress(core))
        return {};
    // The offset is counted from the start of `word`.
    return {int(from), int(to - from)};
}

QString AddressTarget(const QString &address)
{
    if (!hasAddressPrefix(address) && isEmailForm(address))
        return QStringLiteral("mailto:") + address;
    return address;
}

bool IsLinkFormat(const QTextCharFormat &format)
{
    // The anchor flag alone is not a link: a bookmark sets it with no href.
    return format.isAnchor() && !format.anchorHref().isEmpty();
}

QTextCharFormat LinkFormat(QTextCharFormat format, const QString &target, bool detected)
{
    format.setAnchor(true);
    format.setAnchorHref(target);
    format.setFontUnderline(true);
    format.setForeground(QColor(0, 0, 255));
    // A link set by hand clears the detected flag, so automatic rescans leave it alone from then
    // on.
    if (detected)
        format.setProperty(kDetectedLinkProperty, true);
    else
        format.clearProperty(kDetectedLinkProperty);
    return format;
}

QTextCharFormat UnlinkedFormat(QTextCharFormat format)
{
    format.clearProperty(QTextFormat::AnchorHref);
    format.clearProperty(kDetectedLinkProperty);
    // A bookmark is an anchor too; it keeps the anchor flag for its names.
    if (format.anchorNames().isEmpty())
        format.clearProperty(QTextFormat::IsAnchor);
    format.setFontUnderline(false);
    format.clearForeground();
    return format;
}

void SetLink(QTextDocument &document, int from, int to, const QString &target, bool detected)
{
    rewriteFormats(document, from, to,
        [&](const QTextCharFormat &format) { return LinkFormat(format, target, detected); });
}

void ClearLink(QTextDocument &document, int from, int to)
{
    rewriteFormats(document, from, to,
        [](const QTextCharFormat &format) { return IsLinkFormat(format) ? UnlinkedFormat(format) : format; });
}

LinkRun LinkRunAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return {};
    const QList<Run> runs = runsOf(block);
    const int local = position - block.position();
    qsizetype index = -1;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        // The first pass looks for a link run that contains the position.
        if (local >= runs[i].from && local < runs[i].to && IsLinkFormat(runs[i].format)) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        // The second pass accepts a run that ends exactly at the position. A link at 3..8 is found
        // from position 8, the caret just after it.
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (runs[i].to == local && IsLinkFormat(runs[i].format)) {
                index = i;
                break;
            }
        }
    }
    if (index < 0)
        return {};
    const QString target = runs[index].format.anchorHref();
    qsizetype first = index;
    qsizetype last = index;
    // Neighbouring link runs with the same target join into one, such as a link whose middle is
    // bold.
    while (first > 0 && IsLinkFormat(runs[first - 1].format) && runs[first - 1].format.anchorHref() == target)
        --first;
    while (last + 1 < runs.size() && IsLinkFormat(runs[last + 1].format)
        && runs[last + 1].format.anchorHref() == target)
        ++last;
    return { block.position() + runs[first].from, block.position() + runs[last].to, target };
}

bool DetectAddressBefore(QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return false;
    const QString text = block.text();
    const int end = position - block.position();
    // Position 0 of a paragraph has no word before it.
    if (end <= 0 || end > text.size())
        return false;
    int start = end;
    // The word runs back to the previous break; `end` is the position itself.
    while (start > 0 && !isWordBreak(text[start - 1]))
        --start;
    const AddressSpan span = AddressSpanOf(QStringView(text).mid(start, end - start));
    if (!span.isValid())
        return false;
    const int from = start + span.offset;
    const int to = from + span.length;
    for (const Run &run : runsOf(block)) {
        // Any overlap with a link, whether detected or made by hand, leaves the text alone.
        if (run.to > from && run.from < to && IsLinkFormat(run.format))
            return false; // already a link, perhaps one the user made
    }
    SetLink(document, block.position() + from, block.position() + to, AddressTarget(text.mid(from, to - from)),
        true);
    return true;
}

bool HighlightAllAddresses(QTextDocument &document)
{
    struct Change
    {
        int from;
        int to;
        QString target; // empty: take the link away
    };
    QList<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.isEmpty())
            continue;
        const QList<Run> runs = runsOf(block);
        // Per character: its link target and whether detection made it.
        QList<QString> targets(text.size());
        QList<bool> detected(text.size(), false);
        for (const Run &run : runs) {
            if (!IsLinkFormat(run.format))
                continue;
            for (int i = run.from; i < run.to && i < text.size(); ++i) {
                targets[i] = run.format.anchorHref();
                detected[i] = isDetected(run.format);
            }
        }
        const int base = block.position();
        // Removes each maximal stretch of detected link inside [from, to) and never touches links
        // the user made.
        auto clearDetected = [&](int from, int to) {
            int i = from;
            while (i < to) {
                if (!detected[i]) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < to && detected[j])
                    ++j;
                changes.append({ base + i, base + j, QString() });
                i = j;
            }
        };
        int i = 0;
        while (i < text.size()) {
            if (isWordBreak(text[i])) {
                // A break character that carries a detected link, for example a space the link has
                // spilled onto, is cleared.
                clearDetected(i, i + 1);
                ++i;
                continue;
            }
            int end = i;
            while (end < text.size() && !isWordBreak(text[end]))
                ++end;
            const AddressSpan span = AddressSpanOf(QStringView(text).mid(i, end - i));
            if (span.isValid()) {
                // Punctuation around the address is cleared like any non-address text.
                clearDetected(i, i + span.offset);
                clearDetected(i + span.offset + span.length, end);
                const int wordEnd = end;
                i += span.offset;
                end = i + span.length;
                const QString word = text.mid(i, end - i);
                bool userLink = false;
                bool upToDate = true;
                const QString target = AddressTarget(word);
                // userLink means some character carries a link made by hand, and such a word is
                // never relinked. upToDate means every character is already a detected link to
                // this exact target.
                for (int k = i; k < end; ++k) {
                    if (!targets[k].isEmpty() && !detected[k])
                        userLink = true;
                    if (!detected[k] || targets[k] != target)
                        upToDate = false;
                }
                // A detected link reaching into the next word is cut back.
                const bool spills = (i > 0 && detected[i - 1] && targets[i - 1] == target)
                    || (end < text.size() && detected[end] && targets[end] == target);
                if (!userLink && (!upToDate || spills))
                    changes.append({ base + i, base + end, target });
                // `end` goes back to the full word so that scanning resumes after its trailing
                // punctuation.
                end = wordEnd;
            } else {
                clearDetected(i, end);
            }
            i = end;
        }
    }
    if (changes.isEmpty())
        return false;
    // Changes only alter formats, never text, so positions computed before any edit stay valid.
    // The outer block joins the nested blocks of every SetLink and ClearLink into one undo step.
    QTextCursor group(&document);
    group.beginEditBlock();
    for (const Change &change : std::as_const(changes)) {
        // An empty target means the detected link is taken away.
        if (change.target.isEmpty())
            ClearLink(document, change.from, change.to);
        else
            SetLink(document, change.from, change.to, change.target, true);
    }
    group.endEditBlock();
    return true;
}

QString NoteLinkTarget(const QString &notePath, const QString &notesFolder)
{
    // Backslashes too: a Windows path names its folders with them.
    QString path = notePath;
    path.replace(u'\\', u'/');
    QString folder = notesFolder;
    folder.replace(u'\\', u'/');
    // Trailing separators are dropped, except that a lone "/" stays, so "notes/" still matches
    // "notes/a.rvf".
    while (folder.endsWith(u'/') && folder.size() > 1)
        folder.chop(1);
    if (!folder.isEmpty() && path.startsWith(folder + u'/', Qt::CaseInsensitive))
        path = path.mid(folder.size() + 1);
    return QStringLiteral("file://") + path;
}

QString DecodeFileAddress(const QString &target)
{
    QString s = target;
    const qsizetype hash = s.lastIndexOf(u'#');
    if (hash >= 0) {
        const QStringView fragment = QStringView(s).mid(hash);
        const bool fragmentKept
            = fragment.contains(u'/') || fragment.contains(u'\\') || fragment.contains(u'!');
        const bool queryLike = s.contains(u'?') || s.contains(u'&') || s.contains(u';') || s.contains(u'=');
        if (!fragmentKept && !queryLike)
            s.truncate(hash);
    }
    // Everything from the first "?" onwards is dropped, even when the "#" part was kept.
    const qsizetype query = s.indexOf(u'?');
    if (query >= 0)
        s.truncate(query);
    return percentDecoded(s);
}

QString LinkTargetToPath(const QString &target)
{
    const bool fileScheme = target.startsWith(QLatin1String("file://"), Qt::CaseInsensitive);
    const bool drivePath = target.size() >= 3 && target[1] == u':' && target[2] == u'\\';
    // Any other target comes back verbatim, without percent decoding.
    if (!fileScheme && !drivePath)
        return target;
    QString s = DecodeFileAddress(target);
    if (s.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        s.remove(0, 7);
    s.replace(u'\\', u'/');
    QString path;
    path.reserve(s.size());
    for (const QChar c : std::as_const(s)) {
        if (c == u'/' && path.endsWith(u'/'))
            continue;
        path += c;
    }
    return path;
}

LinkOpenPlan PlanOpenLinkTarget(
    const QString &target, const QString &notesFolder, const std::function<bool(const QString &)> &exists)
{
    LinkOpenPlan plan;
    if (target.isEmpty())
        return plan;
    if (hasNoteExtension(target)) {
        QString path = LinkTargetToPath(target);
        if (!isAbsoluteOrDrive(path))
            path = inNotesFolder(path, notesFolder);
        plan.path = path;
        plan.action = exists(path) ? LinkOpenPlan::Action::OpenNote : LinkOpenPlan::Action::NoteMissing;
        return plan;
    }
    const bool fileScheme = target.startsWith(QLatin1String("file://"), Qt::CaseInsensitive);
    // A colon as the second character counts as a drive, whatever follows it.
    const bool pathLike = target.startsWith(u'/') || (target.size() > 1 && target[1] == u':');
    if (!fileScheme && !pathLike) {
        plan.action = LinkOpenPlan::Action::OpenAddress;
        plan.address = target;
        return plan;
    }
    QString path = LinkTargetToPath(target);
    if (!isAbsoluteOrDrive(path)) {
        // Tried on the root of the file system first, as a path without its
        // leading separator, then inside the notes folder.
        const QString atRoot = u'/' + path;
        // For a relative path, `exists` is called up to twice here and once more below.
        path = exists(atRoot) ? atRoot : inNotesFolder(path, notesFolder);
    }
    plan.path = path;
    plan.action = exists(path) ? LinkOpenPlan::Action::OpenFile : LinkOpenPlan::Action::FileMissing;
    return plan;
}

std::optional<QUrl> AddressUrl(const QString &address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QLatin1String("http://"));
    else if (text.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive))
        text.prepend(QLatin1String("ftp://"));
    else if (!hasAddressPrefix(text) && isEmailForm(text) && !text.contains(u':'))
        text.prepend(QLatin1String("mailto:"));
    const QUrl url(text, QUrl::TolerantMode);
    // A one-letter scheme is a drive letter, never an address.
    if (!url.isValid() || url.isRelative() || url.scheme().size() < 2)
        return std::nullopt;
    return url;
}

bool IsPlainWebScheme(const QUrl &url)
{
    // The scheme is compared ignoring case.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("ftp") || scheme == QLatin1String("mailto");
}

} // namespace ov
