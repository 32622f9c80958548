/*
 * Builds the note tree's right-click menu from a fixed table and keeps its captions and enabled
 * flags current. The constructor adds one action per named row and one separator per null row,
 * then fills the captions once with applyTexts. It also hands applyTexts to a texts hook as its
 * callback. Actions are never stored: action(), applyState and applyTexts all find them again by
 * object name. So a name in the table, in applyState and in any caller's action() call must match
 * exactly. A name with no action is skipped without notice.
 */
#include "ui/notes/NoteTreeMenu.h"

#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QMenu>

namespace ov {

namespace {

struct Item
{
    const char *name; // nullptr: a separator
    int text;
    bool dialog; // the caption ends in "..."
};

// The rows appear in the menu in this order. The two separators fall after the new-folder item and
// after the restore-backup item.
constexpr Item kItems[] = {
    { "mnuRightNewNote", 2068, true },
    { "mnuRightNewTable", 2232, true },
    { "mnuRightNewGraph", 2540, true },
    { "mnuRightNewFolder", 2083, true },
    { nullptr, 0, false },
    { "mnuRightOpenInNewTab", 2304, false },
    { "mnuRightFileRename", 2059, true },
    { "mnuRightFileDelete", 1009, false },
    { "mnuRightRestoreBAK", 2103, true },
    { nullptr, 0, false },
    { "mnuEncrypt", 2117, true },
    { "mnuDecrypt", 2118, false },
};

} // namespace

NoteTreeMenu::NoteTreeMenu(QWidget *parent)
    : QObject(parent)
{
    m_menu = new QMenu(parent);
    m_menu->setObjectName(QStringLiteral("mnuRightFile"));
    for (const Item &item : kItems) {
        if (!item.name) {
            m_menu->addSeparator();
            continue;
        }
        // The caption stays empty here; applyTexts, run right after the loop, is the one place
        // that builds captions.
        QAction *a = m_menu->addAction(QString());
        a->setObjectName(QLatin1String(item.name));
    }
    applyTexts();
    m_textsHook = std::make_unique<LanguageTextsHook>([this] { applyTexts(); });
}

NoteTreeMenu::~NoteTreeMenu() = default;

QAction *NoteTreeMenu::action(QStringView name) const
{
    // Actions made by QMenu::addAction have the menu as their parent, so a search of direct
    // children finds them. Matching is by exact object name.
    return m_menu->findChild<QAction *>(name.toString(), Qt::FindDirectChildrenOnly);
}

void NoteTreeMenu::applyState(const State &state)
{
    const std::pair<const char16_t *, bool> enabled[] = {
        { u"mnuRightNewNote", state.newNote },
        { u"mnuRightNewTable", state.newTable },
        { u"mnuRightNewGraph", state.newGraph },
        { u"mnuRightNewFolder", state.newFolder },
        { u"mnuRightOpenInNewTab", state.openInNewTab },
        { u"mnuRightFileRename", state.rename },
        { u"mnuRightFileDelete", state.remove },
        { u"mnuRightRestoreBAK", state.restoreBackup },
        { u"mnuEncrypt", state.encrypt },
        { u"mnuDecrypt", state.decrypt },
    };
    // A name with no matching action is skipped, so an unknown name in this list changes nothing.
    for (const auto &[name, on] : enabled) {
        if (QAction *a = action(QStringView(name)))
            a->setEnabled(on);
    }
}

void NoteTreeMenu::applyTexts()
{
    for (const Item &item : kItems) {
        if (!item.name)
            continue;
        if (QAction *a = action(QString::fromLatin1(item.name)))
            a->setText(GetText(item.text) + (item.dialog ? QStringLiteral("...") : QString()));
    }
    // Accelerators are assigned again after every caption change, since they are derived from the
    // captions just set.
    if (AutoAcceleratorsEnabled())
        AssignAccelerators(m_menu);
}

} // namespace ov
