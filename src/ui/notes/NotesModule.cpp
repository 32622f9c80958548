/*
 * Builds the Notes module's pages inside the frame that ModuleHost supplies and connects them to
 * the main menus. buildPages creates the left page control with four icon-only sheets and the
 * right-hand tab area. It must run before most other methods here, because they use its widgets
 * directly; only applyTexts and showNoteTreePage check for them. wireCommands wires a few commands
 * itself and hands the rest to the per-area wire functions. Opening a note goes through NoteTabs
 * first, then the tree selection follows through NoteTreeModel lookups. Closing saves every tab
 * before asking about whatever stayed unsaved.
 */
#include "ui/notes/NotesModule.h"

#include "core/MessageBox.h"
#include "core/MessageGathering.h"
#include "core/Settings.h"
#include "notes/FolderIndex.h"
#include "notes/NoteRecovery.h"
#include "notes/NoteTabRules.h"
#include "notes/NoteTree.h"
#include "notes/NoteTreeModel.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/notes/NoteFileCommands.h"
#include "ui/notes/NoteLocationPanel.h"
#include "ui/notes/NoteTabs.h"
#include "ui/notes/NoteTreeMenu.h"
#include "ui/notes/NoteTreeView.h"
#include "ui/notes/TabGroupsPanel.h"
#include "ui/notes/TdlgLastModifiedNotes.h"
#include "ui/search/GlobalSearchPanel.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

// Creates a named page with no margins and installs its vertical layout at once, so pageLayout
// later finds that layout instead of making one.
QWidget *newSheet(QWidget *parent, const QString &name)
{
    auto *sheet = new QWidget(parent);
    sheet->setObjectName(name);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    return sheet;
}

// Returns the page's vertical layout, or gives a page that has none a new one with no margins.
// Callers can then add widgets to leftPage and rightPage whether or not the frame already laid
// them out.
QVBoxLayout *pageLayout(QWidget *page)
{
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return layout;
}

} // namespace

// Only stores the host. Every widget pointer stays null until buildPages runs.
NotesModule::NotesModule(ModuleHost &host, QObject *parent)
    : MainModule(parent)
    , m_host(host)
{ }

NotesModule::~NotesModule() = default;

// Commands are shared with the other modules through the main menus, so most handlers check this
// before they act.
bool NotesModule::inNotes() const
{
    return m_host.currentModule() == Module::Notes;
}

void NotesModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_pages = new QTabWidget(leftPage);
    m_pages->setObjectName(QStringLiteral("OvPageControlLeft"));
    m_pages->setDocumentMode(true);
    m_treePage = newSheet(m_pages, QStringLiteral("TabSheetNotes"));
    m_searchPage = newSheet(m_pages, QStringLiteral("TabSheetSearch"));
    m_groupsPage = newSheet(m_pages, QStringLiteral("TabSheetGroups"));
    m_clipsPage = newSheet(m_pages, QStringLiteral("TabSheetClips"));
    // The location panel is added before the tree view, so it sits above the tree on the same
    // page.
    m_locationPanel = new NoteLocationPanel(m_treePage);
    pageLayout(m_treePage)->addWidget(m_locationPanel);
    m_searchPanel = new GlobalSearchPanel(m_searchPage);
    pageLayout(m_searchPage)->addWidget(m_searchPanel);
    // Four pages share the narrow pane: each tab shows an icon (its caption
    // is the tab's tool tip), all four fit without scrolling.
    // The pane's width is the user's choice ("splitter1"), not the tabs'.
    m_pages->setUsesScrollButtons(false);
    m_pages->setMinimumWidth(1);
    QStyle *style = m_pages->style();
    // Tabs go in as tree, search, groups, clips, with empty captions. applyTexts finds them by
    // widget through indexOf, so changing this order keeps each tool tip on its own page.
    m_pages->addTab(m_treePage, style->standardIcon(QStyle::SP_DirOpenIcon), QString());
    m_pages->addTab(m_searchPage, style->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    m_pages->addTab(m_groupsPage, style->standardIcon(QStyle::SP_FileDialogListView), QString());
    m_pages->addTab(m_clipsPage, style->standardIcon(QStyle::SP_DialogSaveButton), QString());
    pageLayout(leftPage)->addWidget(m_pages);

    m_tabsPage = new QWidget(rightPage);
    m_tabsPage->setObjectName(QStringLiteral("PanelNoteTabs"));
    pageLayout(rightPage)->addWidget(m_tabsPage);

    // The tree model is created here but filled later, through fillNoteTree.
    m_noteTabs = new NoteTabs(m_tabsPage, this);
    m_noteTreeModel = new NoteTreeModel(this);
    m_noteTree = new NoteTreeView(m_treePage);
    m_noteTree->setModel(m_noteTreeModel);
    pageLayout(m_treePage)->addWidget(m_noteTree);
    // Runs last because it needs every sheet and the search panel to exist.
    applyTexts();
}

void NotesModule::wireCommands()
{
    MainMenus &m = m_host.mainMenus();
    // From another module this key does nothing. It never switches to Notes.
    m.wire(u"ActionSelectFolderPanel", this, [this] {
        if (inNotes())
            showNoteTreePage();
    });
    // The by-date dialog works from any module, because its handler switches to Notes itself.
    m.wire(u"mnuNotesByDate", this, [this] { showNotesByDate(); });
    wireNoteCommands();
    wireFileCommands();
    wireSearchCommands();
}

// Note commands are always updated. The file commands and the tree menu are updated only once
// wireFileCommands has created them, and the tree menu takes its state from the file commands.
void NotesModule::updateCommands()
{
    updateNoteCommands();
    if (m_fileCommands) {
        m_fileCommands->updateCommands();
        m_noteTreeMenu->applyState(m_fileCommands->treeMenuState());
    }
}

void NotesModule::enter()
{
    m_host.focusEditor();
}

void NotesModule::applyTexts()
{
    // Before buildPages there are no pages yet, so a change of language at that point does nothing
    // here. Tool tips are the only text the icon tabs carry.
    if (!m_pages)
        return;
    m_pages->setTabToolTip(m_pages->indexOf(m_treePage), GetText(2173));
    m_pages->setTabToolTip(m_pages->indexOf(m_searchPage), GetText(2302));
    m_pages->setTabToolTip(m_pages->indexOf(m_groupsPage), GetText(2590));
    m_pages->setTabToolTip(m_pages->indexOf(m_clipsPage), GetText(2309));
    m_searchPanel->applyTexts();
}

void NotesModule::showNoteTreePage()
{
    if (m_pages)
        m_pages->setCurrentWidget(m_treePage);
}

bool NotesModule::confirmClose()
{
    {
        // The braces end this MessageGathering right after saveAll, so it covers the save attempts
        // and not the question asked below.
        const MessageGathering failures(GetText(2873));
        m_noteTabs->saveAll();
    }
    const QStringList unsaved = m_noteTabs->unsavedNotes();
    if (unsaved.isEmpty())
        return true;
    // Each failed save has said why already; this is the last chance to
    // keep the text (copy it elsewhere, free the disk, fix the rights).
    QString text = GetText(2790);
    // Example: with two unsaved notes the text is the lead line, one native-separator path per
    // line, a blank line, then the closing question. Only Yes lets the close go on.
    for (const QString &path : unsaved)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
    text += QStringLiteral("\n\n") + GetText(2791);
    return ShowMessage(MessageKind::QuestionYesNo, text) == MessageResult::Yes;
}

void NotesModule::startupCompleted()
{
    // Both the module and its tabs are marked as started before the recovery report. An empty list
    // from TakeUnreportedRecoveryFiles shows no message.
    m_startupComplete = true;
    m_noteTabs->setStartupCompleted(true);
    // Notes that could not be saved when the program last ended: say where
    // their text is.
    const QString folder = RecoveryFolder(Settings().configFolder);
    if (const QStringList files = TakeUnreportedRecoveryFiles(folder); !files.isEmpty())
        ShowMessage(MessageKind::Information, RecoveryMessage(folder, files));
}

void NotesModule::showNotesByDate()
{
    // The dialog is modal and lives on the stack. notesChosen fires during exec: Notes is switched
    // in, each chosen path opens in a new tab, then the editor gets focus.
    TdlgLastModifiedNotes dialog(Settings().notesFolder, m_host.dialogParent());
    connect(&dialog, &TdlgLastModifiedNotes::notesChosen, this, [this](const QStringList &paths) {
        m_host.switchModule(Module::Notes);
        for (const QString &path : paths)
            openNoteFile(path, true);
        m_host.focusEditor();
    });
    dialog.exec();
}

// --- what the frame's life cycle asks ------------------------------------------

bool NotesModule::openNoteFile(const QString &path, bool inNewTab)
{
    // The tree is only touched after the tab opened the note. The result of selectEntryOfPath is
    // ignored, so a note the tree does not show still counts as opened.
    if (!m_noteTabs->openNote(path, inNewTab))
        return false;
    selectEntryOfPath(path);
    return true;
}

bool NotesModule::selectEntryOfPath(const QString &path)
{
    // An invalid index means the tree lacks the path. The method then returns false and leaves the
    // selection as it was.
    const QModelIndex entry = EntryOfPath(*m_noteTreeModel, path);
    if (!entry.isValid())
        return false;
    m_noteTree->selectEntry(entry);
    return true;
}

void NotesModule::selectFirstExistingNote()
{
    m_noteTree->selectEntry(FirstExistingNote(*m_noteTreeModel));
}

void NotesModule::openFirstNote()
{
    selectFirstExistingNote();
    // The note to open is read back from the view's selection, so opening follows whatever
    // selectEntry accepted. With no valid selection nothing opens.
    const QModelIndex first = m_noteTree->selectedEntry();
    if (first.isValid())
        openNoteFile(FilePathOf(*m_noteTreeModel, first), false);
}

void NotesModule::fillNoteTree(const QString &notesFolder)
{
    // The fill options are read from the current settings on every call.
    FillNoteTree(*m_noteTreeModel, notesFolder, NoteTreeFillOptionsFromSettings());
}

void NotesModule::saveFolderIndex()
{
    SaveFolderIndex(*m_noteTreeModel, FolderIndexOptionsFromSettings());
}

void NotesModule::fillTabGroups()
{
    // Before the tab-groups panel exists this does nothing.
    if (m_tabGroups)
        m_tabGroups->refresh();
}

void NotesModule::focusEditor()
{
    m_noteTabs->focusEditor();
}

} // namespace ov
