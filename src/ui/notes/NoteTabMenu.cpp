/*
 * Builds the tab row's context menu from the kItems table; each action is found again later by its
 * object name. The language hook reapplies the texts when the language changes. prepare() stores
 * the clicked note as a QPointer rather than its index, so each action works out the index when it
 * is triggered; if that tab has closed by then, clickedIndex() gives -1. Close and Lock act on
 * NoteTabs directly, while the other items emit signals for the owner.
 */
#include "ui/notes/NoteTabMenu.h"

#include "ui/notes/NoteTabs.h"
#include "ui/notes/TMyNote.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace ov {

namespace {

// name is the object name and the lookup key; a text of 0 marks a separator.
struct Item
{
    const char *name;
    int text;
    const char *shortcut; // shown only: the main window's commands answer the keys
};

// The table order is the menu order; each "-" row becomes a separator.
constexpr Item kItems[] = {
    { "mnuRightTabNew", TextNo(2113), "Ctrl+N" },
    { "mnuRightTabClose", TextNo(2114), "Ctrl+W" },
    { "mnuRightTabCloseAll", TextNo(2115), "Ctrl+Shift+W" },
    { "mnuRightTabCloseWithoutSaving", TextNo(2116), "" },
    { "-", 0, "" },
    { "mnuRightTabSelectNoteInFolderPane", TextNo(2592), "" },
    { "-", 0, "" },
    { "mnuLockTab", TextNo(2591), "" },
};

} // namespace

NoteTabMenu::NoteTabMenu(NoteTabs &tabs, QWidget *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_menu(new QMenu(parent))
{
    m_menu->setObjectName(QStringLiteral("mnuRightTab"));
    for (const Item &item : kItems) {
        if (item.text == 0) {
            m_menu->addSeparator();
            continue;
        }
        QAction *a = m_menu->addAction(QString());
        a->setObjectName(QLatin1String(item.name));
        if (*item.shortcut) {
            // PortableText parses the fixed strings the same way in every locale; with
            // WidgetShortcut the key only acts on the menu widget itself, so it does not compete
            // with the window's commands for the same keys.
            a->setShortcut(
                QKeySequence::fromString(QLatin1String(item.shortcut), QKeySequence::PortableText));
            a->setShortcutContext(Qt::WidgetShortcut);
        }
    }
    // Only the lock item is checkable; prepare() sets its check to the tab's lock state.
    action("mnuLockTab")->setCheckable(true);
    applyTexts();
    m_textsHook = std::make_unique<LanguageTextsHook>([this] { applyTexts(); });

    connect(action("mnuRightTabNew"), &QAction::triggered, this, &NoteTabMenu::newTabRequested);
    // The index is taken when the action is triggered; closeTab refuses -1 and locked tabs.
    connect(
        action("mnuRightTabClose"), &QAction::triggered, this, [this] { m_tabs.closeTab(clickedIndex()); });
    connect(action("mnuRightTabCloseAll"), &QAction::triggered, this, &NoteTabMenu::closeAllRequested);
    connect(action("mnuRightTabCloseWithoutSaving"), &QAction::triggered, this,
        &NoteTabMenu::closeWithoutSavingRequested);
    connect(action("mnuRightTabSelectNoteInFolderPane"), &QAction::triggered, this,
        &NoteTabMenu::selectInFolderPaneRequested);
    connect(action("mnuLockTab"), &QAction::triggered, this, [this] {
        // Without a clicked tab nothing is toggled.
        if (const int index = clickedIndex(); index >= 0)
            m_tabs.setTabLocked(index, !m_tabs.isTabLocked(index));
    });
}

NoteTabMenu::~NoteTabMenu() = default;

QAction *NoteTabMenu::action(const char *objectName) const
{
    return m_menu->findChild<QAction *>(QLatin1String(objectName));
}

void NoteTabMenu::applyTexts()
{
    for (const Item &item : kItems) {
        if (item.text != 0)
            action(item.name)->setText(GetText(item.text));
    }
    // Accelerators are assigned after the texts because they are chosen from them.
    if (AutoAcceleratorsEnabled())
        AssignAccelerators(m_menu);
}

int NoteTabMenu::clickedIndex() const
{
    // The note's index is looked up again each time, so it follows tabs that have moved; a deleted
    // note leaves the QPointer null and gives -1.
    return m_clicked ? m_tabs.indexOfNote(m_clicked) : -1;
}

void NoteTabMenu::prepare(int index)
{
    m_clicked = index >= 0 ? m_tabs.noteAt(index) : nullptr;
    const int clicked = clickedIndex();
    const bool overTab = clicked >= 0;
    const bool several = m_tabs.count() >= 2;
    const bool locked = overTab && m_tabs.isTabLocked(clicked);
    // m_clicked is non-null here whenever overTab holds. Example: with three tabs and unlocked tab
    // 1 active and holding a file, every item is enabled and Lock is unchecked.
    const bool activeWithFile
        = overTab && clicked == m_tabs.activeIndex() && !m_clicked->fileName().isEmpty();
    action("mnuRightTabNew")->setEnabled(true);
    action("mnuRightTabClose")->setEnabled(several && overTab && !locked);
    action("mnuRightTabCloseAll")->setEnabled(several);
    action("mnuRightTabCloseWithoutSaving")->setEnabled(activeWithFile && !locked);
    action("mnuRightTabSelectNoteInFolderPane")->setEnabled(activeWithFile);
    action("mnuLockTab")->setEnabled(overTab);
    action("mnuLockTab")->setChecked(locked);
}

void NoteTabMenu::popup(int index, const QPoint &globalPos)
{
    // The states are set before showing, so they match the tab under the mouse.
    prepare(index);
    m_menu->popup(globalPos);
}

} // namespace ov
