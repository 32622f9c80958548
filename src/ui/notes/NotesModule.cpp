#include "ui/notes/NotesModule.h"

#include "ui/notes/NoteLocationPanel.h"
#include "utilities/translation/Translation.h"

#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

QWidget *newSheet(QWidget *parent, const QString &name)
{
    auto *sheet = new QWidget(parent);
    sheet->setObjectName(name);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    return sheet;
}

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

NotesModule::NotesModule(QObject *parent)
    : MainModule(parent)
{ }

NotesModule::~NotesModule() = default;

void NotesModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_pages = new QTabWidget(leftPage);
    m_pages->setObjectName(QStringLiteral("OvPageControlLeft"));
    m_pages->setDocumentMode(true);
    m_treePage = newSheet(m_pages, QStringLiteral("TabSheetNotes"));
    m_searchPage = newSheet(m_pages, QStringLiteral("TabSheetSearch"));
    m_groupsPage = newSheet(m_pages, QStringLiteral("TabSheetGroups"));
    m_clipsPage = newSheet(m_pages, QStringLiteral("TabSheetClips"));
    m_locationPanel = new NoteLocationPanel(m_treePage);
    pageLayout(m_treePage)->addWidget(m_locationPanel);
    // Four pages share the narrow pane: each tab shows an icon (its caption
    // is the tab's tool tip), all four fit without scrolling.
    // The pane's width is the user's choice ("splitter1"), not the tabs'.
    m_pages->setUsesScrollButtons(false);
    m_pages->setMinimumWidth(1);
    QStyle *style = m_pages->style();
    m_pages->addTab(m_treePage, style->standardIcon(QStyle::SP_DirOpenIcon), QString());
    m_pages->addTab(m_searchPage, style->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    m_pages->addTab(m_groupsPage, style->standardIcon(QStyle::SP_FileDialogListView), QString());
    m_pages->addTab(m_clipsPage, style->standardIcon(QStyle::SP_DialogSaveButton), QString());
    pageLayout(leftPage)->addWidget(m_pages);

    m_tabsPage = new QWidget(rightPage);
    m_tabsPage->setObjectName(QStringLiteral("PanelNoteTabs"));
    pageLayout(rightPage)->addWidget(m_tabsPage);
    applyTexts();
}

void NotesModule::applyTexts()
{
    if (!m_pages)
        return;
    m_pages->setTabToolTip(m_pages->indexOf(m_treePage), GetText(2173));
    m_pages->setTabToolTip(m_pages->indexOf(m_searchPage), GetText(2302));
    m_pages->setTabToolTip(m_pages->indexOf(m_groupsPage), GetText(2590));
    m_pages->setTabToolTip(m_pages->indexOf(m_clipsPage), GetText(2309));
}

void NotesModule::showNoteTreePage()
{
    if (m_pages)
        m_pages->setCurrentWidget(m_treePage);
}

} // namespace ov
