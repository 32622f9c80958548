#pragma once

// Links inside text notes: the address rule, the link style, the targets
// written for notes, and what opening a target does. A link is a text run
// whose character format is an anchor with the target as its href.

#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QUrl>
#include <functional>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace ov {

// --- the address rule --------------------------------------------------------

// Whether a word is an address: it begins (ignoring case) with "http://",
// "https://", "ftp://", "file://", "gopher://", "mailto:", "news:",
// "telnet:", "wais:", "www." or "ftp.", or it is an e-mail form (an "@"
// followed later by a ".").
bool IsAddress(QStringView word);
// Where the address lies inside a word of running text: without the
// sentence punctuation after it and the brackets or quotes around it
// ("<www.example.com>," gives "www.example.com"). Invalid when what is left
// is no address.
struct AddressSpan
{
    int offset = 0;
    int length = 0;
    bool isValid() const { return length > 0; }
};
AddressSpan AddressSpanOf(QStringView word);
// The target a recognised address gets: "mailto:" + the address for an
// e-mail form without a scheme, else the address itself.
QString AddressTarget(const QString &address);

// --- the link style ----------------------------------------------------------

// Marks links made by address detection, so a later scan may take the style
// away again when their text stopped being an address. Links the user made
// (the link dialog, note references, pasted links) never carry it and are
// never undone by a scan.
inline constexpr int kDetectedLinkProperty = QTextFormat::UserProperty + 0x3301;

bool IsLinkFormat(const QTextCharFormat &format);
// The link style on top of a format: anchor with the target, underline on,
// colour blue (0, 0, 255).
QTextCharFormat LinkFormat(QTextCharFormat format, const QString &target, bool detected = false);
// A format that stops being a link: no target, underline off, the default
// text colour. Bookmark names on the format stay.
QTextCharFormat UnlinkedFormat(QTextCharFormat format);

// Makes every character of [from, to) a link to target, keeping each run's
// other properties (its font, its bookmarks).
void SetLink(QTextDocument &document, int from, int to, const QString &target, bool detected = false);
// Takes the link style away from [from, to).
void ClearLink(QTextDocument &document, int from, int to);

struct LinkRun
{
    int from = -1;
    int to = -1; // exclusive
    QString target;
    bool isValid() const { return from >= 0 && to > from; }
};
// The link run at a cursor position: the character after it, or the one
// before it at the end of a run. Neighbouring characters with the same
// target belong to the run. Invalid when neither is a link.
LinkRun LinkRunAt(const QTextDocument &document, int position);

// Automatic detection: when the word that ends at `position` (back to the
// previous blank, tab or start of its paragraph) is an address and not yet a
// link, it becomes one. True when a link was made.
bool DetectAddressBefore(QTextDocument &document, int position);

// The address scan over the whole document: every address word that is not
// yet a link to its target becomes one, and every detected link whose text
// is no longer an address loses the style. True when anything changed.
bool HighlightAllAddresses(QTextDocument &document);

// --- targets of notes and files ------------------------------------------------

// The target written for a note: "file://" + its path relative to the notes
// folder (the folder's prefix removed ignoring case), with backslashes
// turned into slashes. A note outside the folder keeps its whole path.
QString NoteLinkTarget(const QString &notePath, const QString &notesFolder);

// The first steps of reading a "file://" address, shared by link targets
// and picture sources: a part from the last "#" is dropped unless it holds
// "/", "\" or "!" or the whole text holds "?", "&", ";" or "="; a part from
// the first "?" is dropped; every "%" with two hexadecimal digits becomes
// that byte, and the result is read as UTF-8 when its bytes are valid UTF-8.
QString DecodeFileAddress(const QString &target);

// Turns a "file://" target (or a path with a drive) into a path:
//  - a part from the last "#" is dropped unless it holds "/", "\" or "!" or
//    the whole target holds "?", "&", ";" or "=";
//  - a part from the first "?" is dropped;
//  - every "%" with two hexadecimal digits becomes that byte; the result is
//    read as UTF-8 when its bytes are valid UTF-8;
//  - "file://" (any case) is removed.
// Then, for this system's paths: backslashes become slashes and runs of
// slashes one slash. "file:///home/a.rvf" gives "/home/a.rvf" (absolute);
// "file://sub/a.rvf" gives "sub/a.rvf", relative to the notes folder. A
// target that neither begins with "file://" nor has ":\" as its second and
// third characters is returned unchanged.
QString LinkTargetToPath(const QString &target);

// What opening a link target does, decided before anything happens.
struct LinkOpenPlan
{
    enum class Action {
        Nothing, // empty target
        OpenNote, // a note file that exists: open it in a new tab (ask first)
        NoteMissing, // a note link whose file is missing
        OpenAddress, // hand the address to the desktop (ask first)
        OpenFile, // a local file or folder that exists (ask first)
        FileMissing, // a local file that does not exist (ask first)
    };
    Action action = Action::Nothing;
    QString path; // OpenNote, NoteMissing, OpenFile, FileMissing
    QString address; // OpenAddress: the target as written
};

// Decides how a target opens (the notes folder without trailing separator;
// `exists` tells whether a file or folder of a path exists):
//  1. an empty target: nothing;
//  2. a target whose extension is one of ".rvf", ".rvfenc", ".tbl",
//     ".tblenc", ".dgr" (any case) is a note: converted to a path, which
//     unless absolute (or holding ":") lies in the notes folder;
//  3. a target that neither begins with "file://" (any case) nor is a path
//     ("/" first, or ":" second) is an address;
//  4. anything else is a local file: converted to a path; a relative path is
//     tried at the file system's root first, then in the notes folder.
LinkOpenPlan PlanOpenLinkTarget(
    const QString &target, const QString &notesFolder, const std::function<bool(const QString &)> &exists);

// The URL the desktop gets for an address: "www." gets "http://", "ftp."
// gets "ftp://", an e-mail form without scheme gets "mailto:". Nothing for
// text that forms no absolute URL.
std::optional<QUrl> AddressUrl(const QString &address);
// Schemes that are opened without further question: http, https, ftp and
// mailto. Any other scheme may start whatever program claims it.
bool IsPlainWebScheme(const QUrl &url);

} // namespace ov
