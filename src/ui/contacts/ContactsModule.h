#pragma once

#include "organiser/vcard/VCard.h"
#include "ui/module/MainModule.h"

#include <QDate>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ov {

class ModuleHost;
class OrganiserStores;
class TAdrList;
struct TAdrItem;

// The Contacts module: the address book in a sortable grid with a search
// field, the contact dialog for new and edited contacts, the column menu,
// and vCard import and export (the grid's context menu and the buttons of
// the left page).
class ContactsModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactsModule)

public:
    // The grid's columns in their default order.
    enum Column {
        colAdrImage,
        colAdrMemo,
        colAdrName,
        colAdrCompany,
        colAdrPostAddress,
        colAdrPhone1,
        colAdrPhone2,
        colAdrNickname,
        colAdrStreet,
        colAdrCountry,
        colAdrEMail,
        colAdrHomepage,
        colAdrBirthday1,
        colAdrBirthday2,
        colAdrBirthday3,
        colAdrBirthday4,
        colAdrBirthday5,
        colAdrInfo,
        ColumnCount
    };
    static QString columnName(int column);

    ContactsModule(ModuleHost &host, OrganiserStores &stores, QObject *parent = nullptr);
    ~ContactsModule() override;

    Module module() const override { return Module::Contacts; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void wireCommands() override;
    void updateCommands() override;
    void enter() override;
    void applyTexts() override;
    bool newItem() override;
    void loadLayouts() override;
    void storeLoaded(OrganiserStores &stores, StoreKind store, bool loaded) override;
    void saveLayouts() override;

    // Refills the grid from the address book through the search field.
    void FillContactList();
    // The grid's layout in the layout file, section "AdrColumns".
    void loadGridColumns(const QString &layoutFile);
    void saveGridColumns(const QString &layoutFile) const;

    // The contact commands; each returns whether the address book changed.
    bool newContact();
    bool editContact(bool notesPage = false);
    bool deleteContact();
    // Asks for a file and imports or exports; the message says what happened.
    void importVCardFile();
    void exportVCardFile();
    // Adds the file's new contacts and tells how many were added and
    // skipped; false when the file could not be read.
    bool importVCard(const QString &path);
    // Writes all contacts (the ones shown when `shownOnly`); false when the
    // file could not be written (said in a message).
    bool exportVCard(const QString &path, VCardVersion version, bool shownOnly = false);

    TAdrItem *selectedContact() const;
    QTreeWidget *grid() const { return m_grid; }
    // Tests pick the file names and the day of new contacts.
    using FileChooser = std::function<QString(bool save, VCardVersion *version)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

private:
    TAdrList *list() const;
    void fillRow(QTreeWidgetItem *row, const TAdrItem &contact) const;
    QTreeWidgetItem *rowOf(const TAdrItem *contact) const;
    void selectRow(QTreeWidgetItem *row);
    void searchChanged();
    void updateButtons();
    void showContextMenu(const QPoint &pos);
    void fillColumnMenu(QMenu *menu);
    QString chooseFile(bool save, VCardVersion *version);
    bool eventFilter(QObject *watched, QEvent *event) override;

    ModuleHost &m_host;
    OrganiserStores &m_stores;
    FileChooser m_chooseFile;
    QWidget *m_left = nullptr;
    QLabel *m_leftHeading = nullptr;
    QLineEdit *m_find = nullptr;
    QTreeWidget *m_grid = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    QMenu *m_contextMenu = nullptr;
};

} // namespace ov
