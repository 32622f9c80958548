/*
 * Shows the contacts store as a sortable, searchable grid with a column of buttons and a
 * right-click menu, and runs new, edit, delete and vCard import and export on it. Each grid row
 * stores the address of its TAdrItem as a number. rowOf() and selectedContact() use that number to
 * get from a contact to its row and back, so rows must be rebuilt or removed whenever the list
 * changes. buildPages() creates every widget and must run before the search, button, key and menu
 * handlers, which use those widgets without checking. Column widths, order, visibility and the
 * sort column go to and from an ini file through the GridLayout adapter.
 */
#include "ui/contacts/ContactsModule.h"

#include "core/Layout.h"
#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/RegularFile.h"
#include "core/Settings.h"
#include "organiser/contacts/ContactRules.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/stores/OrganiserStores.h"
#include "ui/commands/MainMenus.h"
#include "ui/contacts/TdlgAdrEdit.h"
#include "ui/module/ModuleHost.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ov {

namespace {

// Object names of the columns, in the order of the ContactsModule column numbers. columnName()
// reads them to name column-menu entries and layout-file keys, so each entry must sit at its
// column's index.
constexpr const char *kColumnNames[ContactsModule::ColumnCount] = { "colAdrImage", "colAdrMemo", "colAdrName",
    "colAdrCompany", "colAdrPostAddress", "colAdrPhone1", "colAdrPhone2", "colAdrNickname", "colAdrStreet",
    "colAdrCountry", "colAdrEMail", "colAdrHomepage", "colAdrBirthday1", "colAdrBirthday2", "colAdrBirthday3",
    "colAdrBirthday4", "colAdrBirthday5", "colAdrInfo" };
// The header text of each column (0: none); the birthday columns add their number.
constexpr int kColumnTexts[ContactsModule::ColumnCount] = { 2909, 2173, 2388, 2175, 2165, 2166, 2167, 2174,
    2164, 2176, 2168, 2169, 2387, 2387, 2387, 2387, 2387, 2038 };
// Every column from the nickname on (indices 7 to 17 in kColumnNames) starts hidden in
// buildPages().
constexpr int kFirstHidden = ContactsModule::colAdrNickname;
// The width a column gets when it is shown from the column menu.
constexpr int kHiddenColumnWidth = 130;
// A vCard file larger than this is not an address book.
constexpr qint64 kMaxVCardBytes = 64LL * 1024 * 1024;

// The birthday columns share one text and add their slot number: colAdrBirthday3 gets that text
// plus " 3", since 3 = Birthday3 - Birthday1 + 1.
QString columnCaption(int column)
{
    QString text = GetText(kColumnTexts[column]);
    if (column >= ContactsModule::colAdrBirthday1 && column <= ContactsModule::colAdrBirthday5)
        text += u' ' + QString::number(column - ContactsModule::colAdrBirthday1 + 1);
    return text;
}

// Sorting compares text case-blind, as names are looked up.
class ContactRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The memo column has no text, so it sorts on the has-memo flag that fillRow() stores in
    // UserRole + 1, with false before true. A row not yet in a tree compares on column 0.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == ContactsModule::colAdrMemo)
            return data(column, Qt::UserRole + 1).toBool() < other.data(column, Qt::UserRole + 1).toBool();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Gives LoadGridColumns and SaveGridColumns a view of the grid's header. It holds a reference, so
// it is built on the stack for one load or save and must not outlive the grid.
class GridLayout : public GridColumnLayout
{
public:
    explicit GridLayout(QTreeWidget &grid)
        : m_grid(grid)
    { }
    int columnCount() const override { return m_grid.columnCount(); }
    // A hidden section reports no width; the file keeps a usable one.
    int columnWidth(int column) const override
    {
        const QHeaderView *h = m_grid.header();
        // A hidden section reports a size of 0, so 130 is saved in its place. This way a column
        // shown later does not come back zero wide.
        return h->isSectionHidden(column) ? kHiddenColumnWidth : h->sectionSize(column);
    }
    void setColumnWidth(int column, int width) override
    {
        // A width of 0 or less from the file leaves the current width as it is.
        if (width > 0)
            m_grid.header()->resizeSection(column, width);
    }
    QString columnName(int column) const override { return ContactsModule::columnName(column); }
    bool columnVisible(int column) const override { return !m_grid.header()->isSectionHidden(column); }
    // The position is the visual index, which changes when the user drags a header.
    int columnPosition(int column) const override { return m_grid.header()->visualIndex(column); }
    // Sort kinds are neither saved nor restored: reads give 0 and writes are ignored.
    int columnSortKind(int) const override { return 0; }
    // Only the sort column is recorded, not its direction.
    bool columnSorted(int column) const override { return m_grid.header()->sortIndicatorSection() == column; }
    void setColumnVisible(int column, bool visible) override
    {
        m_grid.header()->setSectionHidden(column, !visible);
    }
    void setColumnPosition(int column, int position) override
    {
        QHeaderView *h = m_grid.header();
        // moveSection() works on visual indices, so the column's logical index is converted first.
        h->moveSection(h->visualIndex(column), position);
    }
    void setColumnSortKind(int, int) override { }
    void setColumnSorted(int column, bool sorted) override
    {
        // A restored sort is always ascending; sorted == false changes nothing.
        if (sorted)
            m_grid.sortByColumn(column, Qt::AscendingOrder);
    }

private:
    QTreeWidget &m_grid;
};

// A left-aligned button with a standard style icon. Its caption is set later by applyTexts().
QPushButton *button(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
    return b;
}

} // namespace

// A column outside 0 to ColumnCount - 1 gives an empty string.
QString ContactsModule::columnName(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumnNames[column]) : QString();
}

ContactsModule::ContactsModule(ModuleHost &host, OrganiserStores &stores, QObject *parent)
    : MainModule(parent)
    , m_host(host)
    , m_stores(stores)
{ }

ContactsModule::~ContactsModule() = default;

// May be null. Callers either check it or reach it only through selectedContact(), which returns
// null when the list is null.
TAdrList *ContactsModule::list() const
{
    return m_stores.contacts();
}

// If the left page already has a box layout, the buttons go just below the heading; if not, the
// page gets a new layout. applyTexts() and updateButtons() run last because they touch every
// button and the context menu by index.
void ContactsModule::buildPages(QWidget *leftPage, QWidget *rightPage)
{
    m_left = leftPage;
    m_leftHeading = addHeading(leftPage, QStringLiteral("lblAdrLeft"));
    auto *leftLayout = qobject_cast<QVBoxLayout *>(leftPage->layout());
    QWidget *buttons = new QWidget(leftPage);
    auto *buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(4, 4, 4, 4);
    m_new = button(buttons, "pbAdrNew", QStyle::SP_FileIcon);
    m_edit = button(buttons, "pbAdrEdit", QStyle::SP_FileDialogDetailedView);
    m_delete = button(buttons, "pbAdrDelete", QStyle::SP_TrashIcon);
    m_import = button(buttons, "pbAdrImportVCard", QStyle::SP_DialogOpenButton);
    m_export = button(buttons, "pbAdrExportVCard", QStyle::SP_DialogSaveButton);
    for (QPushButton *b : { m_new, m_edit, m_delete })
        buttonLayout->addWidget(b);
    buttonLayout->addSpacing(8);
    buttonLayout->addWidget(m_import);
    buttonLayout->addWidget(m_export);
    if (leftLayout) {
        // Under the heading, above the stretch that follows it.
        leftLayout->insertWidget(leftLayout->indexOf(m_leftHeading) + 1, buttons);
    } else {
        auto *layout = new QVBoxLayout(leftPage);
        layout->addWidget(buttons);
        layout->addStretch(1);
    }

    // A page that already has a box layout gets the grid's layout nested with stretch 1; otherwise
    // it becomes the page's layout.
    auto *rightLayout = new QVBoxLayout;
    if (auto *existing = qobject_cast<QVBoxLayout *>(rightPage->layout()))
        existing->addLayout(rightLayout, 1);
    else
        rightPage->setLayout(rightLayout);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    m_find = new QLineEdit(rightPage);
    m_find->setObjectName(QStringLiteral("dfAdrFind"));
    m_find->setClearButtonEnabled(true);
    // The filter catches Escape in the search field; on the grid it catches Return, Enter and
    // Delete (see eventFilter()).
    m_find->installEventFilter(this);
    rightLayout->addWidget(m_find);
    m_grid = new QTreeWidget(rightPage);
    m_grid->setObjectName(QStringLiteral("NextGridAdr1"));
    m_grid->setColumnCount(ColumnCount);
    m_grid->setRootIsDecorated(false);
    m_grid->setUniformRowHeights(true);
    m_grid->setAllColumnsShowFocus(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->header()->setSectionsMovable(true);
    m_grid->header()->setStretchLastSection(false);
    m_grid->setSortingEnabled(true);
    m_grid->sortByColumn(colAdrName, Qt::AscendingOrder);
    m_grid->installEventFilter(this);
    // The image and memo columns are 26-pixel icon columns, the name column is 180 and the rest
    // are 130.
    for (int c = 0; c < ColumnCount; ++c) {
        m_grid->header()->setSectionHidden(c, c >= kFirstHidden);
        m_grid->header()->resizeSection(c, c <= colAdrMemo ? 26 : (c == colAdrName ? 180 : 130));
    }
    rightLayout->addWidget(m_grid, 1);

    // Keep the item order: applyTexts() and updateButtons() address the items by position (0 new,
    // 1 edit, 2 delete, 3 separator, 4 import, 5 export).
    m_contextMenu = new QMenu(m_grid);
    m_contextMenu->setObjectName(QStringLiteral("mnuRightAdr"));
    auto addItem = [this](const char *name, auto handler) {
        QAction *a = m_contextMenu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    addItem("mnuRightAdrNew", [this] { newContact(); });
    addItem("mnuRightAdrEdit", [this] { editContact(); });
    addItem("mnuRightAdrDelete", [this] { deleteContact(); });
    m_contextMenu->addSeparator();
    addItem("mnuRightAdrImportVCard", [this] { importVCardFile(); });
    addItem("mnuRightAdrExportVCard", [this] { exportVCardFile(); });

    connect(m_find, &QLineEdit::textChanged, this, &ContactsModule::searchChanged);
    connect(m_grid, &QTreeWidget::itemSelectionChanged, this, &ContactsModule::updateButtons);
    // A double-click on the memo column opens the editor on its notes page.
    connect(m_grid, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *, int column) { editContact(column == colAdrMemo); });
    connect(m_grid, &QTreeWidget::customContextMenuRequested, this, &ContactsModule::showContextMenu);
    connect(m_new, &QPushButton::clicked, this, [this] { newContact(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { editContact(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteContact(); });
    connect(m_import, &QPushButton::clicked, this, &ContactsModule::importVCardFile);
    connect(m_export, &QPushButton::clicked, this, &ContactsModule::exportVCardFile);
    applyTexts();
    updateButtons();
}

// Fills the main menu's column submenu. If the menu bar has no such menu, the module adds no
// column entries.
void ContactsModule::wireCommands()
{
    QMenu *columns = m_host.mainMenus().menu(u"mnuAdrColumns");
    if (!columns)
        return;
    fillColumnMenu(columns);
}

void ContactsModule::fillColumnMenu(QMenu *menu)
{
    // One checkable entry per column, with the column index as its data. Valid data is how the
    // handlers below tell these entries apart from any other entry in the menu.
    for (int c = 0; c < ColumnCount; ++c) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QStringLiteral("mnuAdrColumn_") + columnName(c));
        a->setCheckable(true);
        a->setData(c);
        // Any entry applies all of them, as ticked.
        connect(a, &QAction::triggered, this, [this, menu] {
            for (QAction *entry : menu->actions())
                if (entry->data().isValid()) {
                    const int column = entry->data().toInt();
                    m_grid->header()->setSectionHidden(column, !entry->isChecked());
                    if (entry->isChecked() && m_grid->header()->sectionSize(column) < 8)
                        m_grid->header()->resizeSection(column, kHiddenColumnWidth);
                }
        });
    }
    // Before the menu opens, the ticks are synced from the header and the captions are re-read.
    // Columns hidden by a loaded layout or a language change therefore show correctly.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *entry : menu->actions())
            if (entry->data().isValid()) {
                entry->setChecked(!m_grid->header()->isSectionHidden(entry->data().toInt()));
                entry->setText(columnCaption(entry->data().toInt()));
            }
    });
}

// The column submenu is enabled only while the contacts module is the current one.
void ContactsModule::updateCommands()
{
    if (QMenu *columns = m_host.mainMenus().menu(u"mnuAdrColumns"))
        columns->menuAction()->setEnabled(m_host.currentModule() == Module::Contacts);
}

// Selects the first row when nothing is selected, so edit and delete have a target, then puts
// focus in the search field.
void ContactsModule::enter()
{
    if (m_grid && !selectedContact() && m_grid->topLevelItemCount() > 0)
        selectRow(m_grid->topLevelItem(0));
    if (m_find)
        m_find->setFocus();
}

// Safe to call before buildPages(): without the grid it sets at most the heading.
void ContactsModule::applyTexts()
{
    if (m_leftHeading)
        m_leftHeading->setText(GetText(2407));
    if (!m_grid)
        return;
    QStringList headers;
    for (int c = 0; c < ColumnCount; ++c)
        headers.append(c <= colAdrMemo ? QString() : columnCaption(c));
    m_grid->setHeaderLabels(headers);
    m_new->setText(GetText(1002));
    m_edit->setText(GetText(1008));
    m_delete->setText(GetText(1009));
    m_import->setText(GetText(2900));
    m_export->setText(GetText(2901));
    const QList<QAction *> items = m_contextMenu->actions();
    // A text number of 0 marks the separator, which is skipped. The new, edit, import and export
    // items (0, 1, 4, 5) get "..." appended; delete does not.
    const int texts[] = { 1002, 1008, 1009, 0, 2900, 2901 };
    for (int i = 0; i < items.size() && i < int(std::size(texts)); ++i)
        if (texts[i])
            items[i]->setText(
                GetText(texts[i]) + (i == 0 || i == 1 || i >= 4 ? QStringLiteral("...") : QString()));
    m_find->setPlaceholderText(GetText(2910));
}

bool ContactsModule::newItem()
{
    return newContact();
}

// Writes every column of one row from the contact.
void ContactsModule::fillRow(QTreeWidgetItem *row, const TAdrItem &c) const
{
    QStyle *st = m_grid->style();
    row->setIcon(colAdrImage, st->standardIcon(QStyle::SP_DirHomeIcon));
    const bool memo = !c.Memo.isEmpty();
    row->setIcon(colAdrMemo, memo ? st->standardIcon(QStyle::SP_FileDialogDetailedView) : QIcon());
    row->setData(colAdrMemo, Qt::UserRole + 1, memo);
    row->setToolTip(colAdrMemo, c.Memo);
    row->setText(colAdrName, c.FullName());
    row->setText(colAdrCompany, c.Company);
    row->setText(colAdrPostAddress, c.Address);
    row->setText(colAdrPhone1, c.Phone);
    row->setText(colAdrPhone2, c.Phone2);
    row->setText(colAdrNickname, c.NickName);
    row->setText(colAdrStreet, c.Street);
    row->setText(colAdrCountry, c.Country);
    row->setText(colAdrEMail, c.EMail);
    row->setText(colAdrHomepage, c.Homepage);
    for (int i = 0; i < kBirthdaySlots; ++i)
        row->setText(colAdrBirthday1 + i, BirthdayColumnText(c.Birthdays[size_t(i)]));
    row->setText(colAdrInfo, c.Info);
    // The row's link back to its contact. rowOf() and selectedContact() match on this number, so
    // it stays meaningful only while the contact lives.
    row->setData(colAdrImage, Qt::UserRole, QVariant::fromValue(quintptr(&c)));
}

// Rebuilds all rows from the list, keeping only contacts that match the search text. Sorting is
// off while rows are added so they are not reordered one insert at a time; afterwards the grid is
// re-sorted once by the current header column and direction. A null list leaves the grid empty.
void ContactsModule::FillContactList()
{
    if (!m_grid)
        return;
    m_grid->setSortingEnabled(false);
    m_grid->clear();
    if (TAdrList *contacts = list()) {
        const QString search = m_find->text();
        for (const auto &c : contacts->Items())
            if (ContactMatchesSearch(*c, search))
                fillRow(new ContactRow(m_grid), *c);
    }
    m_grid->setSortingEnabled(true);
    m_grid->sortByColumn(m_grid->header()->sortIndicatorSection(), m_grid->header()->sortIndicatorOrder());
    updateButtons();
}

// A linear scan over the rows. It returns null for a contact that has no row, for example one
// hidden by the search; exportVCard() relies on this for shownOnly.
QTreeWidgetItem *ContactsModule::rowOf(const TAdrItem *contact) const
{
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i)
        if (m_grid->topLevelItem(i)->data(colAdrImage, Qt::UserRole).value<quintptr>() == quintptr(contact))
            return m_grid->topLevelItem(i);
    return nullptr;
}

// The name column is made current so that typing in the grid searches names.
void ContactsModule::selectRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    // The name column is current so typing in the grid finds names.
    m_grid->setCurrentItem(row, colAdrName);
    m_grid->scrollToItem(row);
}

// The stored number is never cast back to a pointer. Instead the list is searched for a live item
// at that address, so a row whose contact has left the list yields null.
TAdrItem *ContactsModule::selectedContact() const
{
    TAdrList *contacts = list();
    if (!m_grid || !contacts)
        return nullptr;
    const QList<QTreeWidgetItem *> rows = m_grid->selectedItems();
    if (rows.isEmpty())
        return nullptr;
    const auto wanted = rows.first()->data(colAdrImage, Qt::UserRole).value<quintptr>();
    for (const auto &c : contacts->Items())
        if (quintptr(c.get()) == wanted)
            return c.get();
    return nullptr;
}

// A non-empty search turns the field yellow, refills the grid and selects the first match.
void ContactsModule::searchChanged()
{
    const bool searching = !m_find->text().isEmpty();
    m_find->setStyleSheet(
        searching ? QStringLiteral("QLineEdit { background: yellow; color: black; }") : QString());
    FillContactList();
    if (m_grid->topLevelItemCount() > 0)
        selectRow(m_grid->topLevelItem(0));
}

// Edit and delete, as buttons and as context items 1 and 2, need a selected contact. Export
// (button and item 5) needs a non-empty list. New and import stay enabled.
void ContactsModule::updateButtons()
{
    const bool selected = selectedContact() != nullptr;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
    const QList<QAction *> items = m_contextMenu->actions();
    items[1]->setEnabled(selected);
    items[2]->setEnabled(selected);
    const bool any = list() && list()->Count() > 0;
    m_export->setEnabled(any);
    items[5]->setEnabled(any);
}

// A right-click on a row selects that row first, so the menu acts on it. A click on empty space
// keeps the current selection.
void ContactsModule::showContextMenu(const QPoint &pos)
{
    if (QTreeWidgetItem *row = m_grid->itemAt(pos))
        selectRow(row);
    updateButtons();
    m_contextMenu->popup(m_grid->viewport()->mapToGlobal(pos));
}

// Escape is consumed only when the search field has text, which it clears; with an empty field the
// key passes on. On the grid, Return or Enter edits and Delete deletes, but only with no modifier
// held.
bool ContactsModule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_find && key->key() == Qt::Key_Escape && !m_find->text().isEmpty()) {
            m_find->clear();
            return true;
        }
        if (watched == m_grid && key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                editContact();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                deleteContact();
                return true;
            }
        }
    }
    return MainModule::eventFilter(watched, event);
}

// The dialog gets no contact and today's date. After it is accepted, only the new contact's row is
// added, with no full refill. Returns false when the dialog is cancelled or yields no contact.
bool ContactsModule::newContact()
{
    TAdrList *contacts = list();
    if (!contacts || !m_grid)
        return false;
    TdlgAdrEdit dialog(*contacts, nullptr, OrgToDate(OrgToday()), m_host.dialogParent());
    if (dialog.exec() != QDialog::Accepted || !dialog.contact())
        return false;
    m_grid->setSortingEnabled(false);
    auto *row = new ContactRow(m_grid);
    fillRow(row, *dialog.contact());
    m_grid->setSortingEnabled(true);
    selectRow(row);
    updateButtons();
    return true;
}

// After the dialog is accepted, the existing row is refilled in place and selected again.
bool ContactsModule::editContact(bool notesPage)
{
    TAdrItem *contact = selectedContact();
    if (!contact)
        return false;
    TdlgAdrEdit dialog(*list(), contact, OrgToDate(OrgToday()), m_host.dialogParent());
    if (notesPage)
        dialog.showPage(TdlgAdrEdit::NotesPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (QTreeWidgetItem *row = rowOf(contact)) {
        fillRow(row, *contact);
        selectRow(row);
    }
    return true;
}

// Asks for confirmation, showing the contact's name. The row's index is taken first so the row now
// at that position is selected next, or the last row if the deleted one was last: deleting index 4
// of 5 rows selects index 3. The row is removed before the list item, so no row keeps the number
// of a deleted contact.
bool ContactsModule::deleteContact()
{
    TAdrItem *contact = selectedContact();
    if (!contact)
        return false;
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(2177) + QStringLiteral("\n\n") + contact->FullName())
        != MessageResult::Yes)
        return false;
    const int index = m_grid->indexOfTopLevelItem(rowOf(contact));
    delete rowOf(contact);
    list()->DeleteItem(contact);
    if (m_grid->topLevelItemCount() > 0)
        selectRow(m_grid->topLevelItem(qMin(index, m_grid->topLevelItemCount() - 1)));
    updateButtons();
    return true;
}

// When m_chooseFile is set, it replaces both file dialogs. When saving, the chosen filter picks
// the vCard version and a name with no suffix gets ".vcf". When opening, the filter stays v3, so
// the version reported is V30.
QString ContactsModule::chooseFile(bool save, VCardVersion *version)
{
    if (m_chooseFile)
        return m_chooseFile(save, version);
    const QString v3 = GetText(2907) + QStringLiteral(" (*.vcf *.vcard)");
    const QString v4 = GetText(2908) + QStringLiteral(" (*.vcf *.vcard)");
    QString filter = v3;
    QString path;
    if (save) {
        path = QFileDialog::getSaveFileName(m_host.dialogParent(), GetText(2901),
            QStringLiteral("contacts.vcf"), v3 + QStringLiteral(";;") + v4, &filter);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".vcf");
    } else {
        path = QFileDialog::getOpenFileName(m_host.dialogParent(), GetText(2900), QString(),
            GetText(2912) + QStringLiteral(" (*.vcf *.vcard);;") + GetText(2911) + QStringLiteral(" (*)"));
    }
    if (version)
        *version = filter == v4 ? VCardVersion::V40 : VCardVersion::V30;
    return path;
}

void ContactsModule::importVCardFile()
{
    const QString path = chooseFile(false, nullptr);
    if (!path.isEmpty())
        importVCard(path);
}

void ContactsModule::exportVCardFile()
{
    VCardVersion version = VCardVersion::V30;
    const QString path = chooseFile(true, &version);
    if (!path.isEmpty())
        exportVCard(path, version);
}

// A file over 64 MiB, or one that cannot be read, gives a message with the path; when the file
// layer names an error, the message shows that error text instead. Read contacts are merged into
// the list, the grid is refilled and the first added contact is selected. The message reports how
// many were added and skipped, plus the nameless count when there are any.
bool ContactsModule::importVCard(const QString &path)
{
    TAdrList *contacts = list();
    if (!contacts)
        return false;
    // Only a regular file is read (the file layer checks): a pipe or device
    // named .vcf never blocks.
    QByteArray bytes;
    FileOpenError error = FileOpenError::None;
    if (QFileInfo(path).size() > kMaxVCardBytes || !ReadFileBytes(path, bytes, &error)) {
        QString message = GetText(2904) + QStringLiteral("\n") + path;
        if (error != FileOpenError::None)
            message = GetText(2904) + QStringLiteral("\n") + FileOpenErrorText(error, path);
        ShowMessage(MessageKind::Information, message);
        return false;
    }
    const VCardReadResult read = ReadVCards(bytes);
    const VCardMergeResult merged = MergeContacts(*contacts, read.contacts);
    FillContactList();
    if (!merged.added.empty())
        selectRow(rowOf(merged.added.front()));
    QString message = GetText(2902).arg(merged.added.size()).arg(merged.skipped);
    if (read.nameless > 0)
        message += QStringLiteral("\n") + GetText(2903).arg(read.nameless);
    ShowMessage(MessageKind::Information, message);
    return true;
}

// With shownOnly, only contacts that have a row are written, meaning those that pass the current
// search. On success the message gives the count written.
bool ContactsModule::exportVCard(const QString &path, VCardVersion version, bool shownOnly)
{
    TAdrList *contacts = list();
    if (!contacts)
        return false;
    std::vector<const TAdrItem *> chosen;
    for (const auto &c : contacts->Items())
        if (!shownOnly || rowOf(c.get()))
            chosen.push_back(c.get());
    // Written atomically: a failed export leaves the file that was there.
    if (!WriteFileBytes(path, WriteVCards(chosen, version))) {
        ShowMessage(MessageKind::Information, GetText(2905) + QStringLiteral("\n") + path);
        return false;
    }
    ShowMessage(MessageKind::Information, GetText(2906).arg(chosen.size()));
    return true;
}

namespace {
// The layout file sits in the configured settings folder.
QString LayoutFile()
{
    return QDir(Settings().configFolder).filePath(QStringLiteral("velinpad2.ini"));
}
} // namespace

void ContactsModule::loadLayouts()
{
    loadGridColumns(LayoutFile());
}

// Refills the grid when the contacts store has loaded. Other stores and failed loads are ignored.
void ContactsModule::storeLoaded(OrganiserStores &, StoreKind store, bool loaded)
{
    if (store == StoreKind::Contacts && loaded)
        FillContactList();
}

void ContactsModule::saveLayouts()
{
    saveGridColumns(LayoutFile());
}

// Column layouts are read from the "Adr" entries of the layout file.
void ContactsModule::loadGridColumns(const QString &layoutFile)
{
    if (!m_grid)
        return;
    GridLayout layout(*m_grid);
    LoadGridColumns(layout, layoutFile, QStringLiteral("Adr"));
}

void ContactsModule::saveGridColumns(const QString &layoutFile) const
{
    if (!m_grid)
        return;
    GridLayout layout(*m_grid);
    SaveGridColumns(layout, layoutFile, QStringLiteral("Adr"));
}

} // namespace ov
