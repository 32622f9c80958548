#pragma once

#include "organiser/contacts/ContactRules.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace ov {

class TAdrList;
struct TAdrItem;

// The contact dialog: a new contact (`contact` null; created in the list on
// OK) or an existing one, on three pages: details, birthdays, notes.
class TdlgAdrEdit : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgAdrEdit)

public:
    enum Page { DetailsPage = 0, BirthdaysPage = 1, NotesPage = 2 };
    TdlgAdrEdit(TAdrList &list, TAdrItem *contact, QDate today, QWidget *parent = nullptr);
    ~TdlgAdrEdit() override;

    TAdrItem *contact() const { return m_contact; }
    void showPage(Page page);
    // What the fields hold now.
    ContactInput input() const;

    void accept() override;

private:
    void applyTexts();
    void updateEnabled();
    void updateNotesCaption();
    void sendMail();
    void openHomepage();

    TAdrList &m_list;
    TAdrItem *m_contact = nullptr;
    QTabWidget *m_pages = nullptr;
    QLineEdit *m_firstName = nullptr, *m_lastName = nullptr, *m_company = nullptr, *m_nickName = nullptr,
              *m_street = nullptr, *m_address = nullptr, *m_country = nullptr, *m_phone = nullptr,
              *m_phone2 = nullptr, *m_email = nullptr, *m_homepage = nullptr, *m_info = nullptr;
    QToolButton *m_sendMail = nullptr;
    QToolButton *m_openHomepage = nullptr;
    std::array<QLineEdit *, kBirthdaySlots> m_slotNames {};
    std::array<QDateEdit *, kBirthdaySlots> m_slotDates {};
    QCheckBox *m_remindAtBirthday = nullptr;
    QCheckBox *m_remindBefore = nullptr;
    QSpinBox *m_daysBefore = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QList<QWidget *> m_labelled; // widgets whose label texts come from the language
};

} // namespace ov
