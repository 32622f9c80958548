/*
 * Builds the contact dialog's three tab pages and fills them from the given contact, or leaves
 * them blank with today's date in every birthday slot when there is none. On OK it checks the
 * input and writes it into the contact, creating one in the list first when none was given. Label
 * and check-box texts are not set while building: each such widget carries a text number in a
 * property and sits in m_labelled, so applyTexts can put every text in again. updateEnabled ties
 * the dates and the day count to their names and check box, and updateNotesCaption counts the
 * notes on the third tab.
 */
#include "ui/contacts/TdlgAdrEdit.h"

#include "core/MessageBox.h"
#include "organiser/contacts/TAdrList.h"
#include "platform/OpenExternal.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/widgets/LinkHighlighter.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ov {

namespace {

// The label text of a field: its number and whether a colon follows.
const char *const kLabelProperty = "ovTextNumber";

// Creates an empty label and stores its text number in the property, negated when a colon is to
// follow, so applyTexts can tell the two by the sign; e.g. number 5 with a colon is stored as -5
// and later shown as text 5 plus ":". Appending to `labelled` is what makes the label get its text
// at all.
QLabel *label(QWidget *parent, QList<QWidget *> &labelled, int number, bool colon = false)
{
    auto *l = new QLabel(parent);
    l->setProperty(kLabelProperty, colon ? -number : number);
    labelled.append(l);
    return l;
}

// A line edit with the given object name; the birthday slots pass an empty name and set a numbered
// one afterwards.
QLineEdit *field(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TdlgAdrEdit::TdlgAdrEdit(TAdrList &list, TAdrItem *contact, QDate today, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_contact(contact)
{
    setObjectName(QStringLiteral("TdlgAdrEdit"));
    // The platform's help key opens the contacts help topic from anywhere in the dialog.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
        [] { OpenHelpTopic(kHelpTopicContacts); });
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControlAdr"));
    layout->addWidget(m_pages, 1);
    layout->addLayout(OkCancelRow(this));

    // Page 1: the contact's details.
    auto *details = new QWidget(m_pages);
    details->setObjectName(QStringLiteral("tsAdrDetails"));
    auto *form = new QFormLayout(details);
    m_firstName = field(details, "dfFirstName");
    m_lastName = field(details, "dfLastName");
    m_company = field(details, "dfFirma");
    m_nickName = field(details, "dfNickName");
    m_street = field(details, "dfStrasse");
    m_address = field(details, "dfAnschrift");
    m_country = field(details, "dfLand");
    m_phone = field(details, "dfTelefon");
    m_phone2 = field(details, "dfTelefon2");
    m_email = field(details, "dfEmail");
    m_homepage = field(details, "dfHomepage");
    m_info = field(details, "dfInfo");
    m_sendMail = new QToolButton(details);
    m_sendMail->setObjectName(QStringLiteral("pbSendMail"));
    // Both tool buttons show the style's right-arrow icon and act on the field beside them through
    // sendMail and openHomepage.
    m_sendMail->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_openHomepage = new QToolButton(details);
    m_openHomepage->setObjectName(QStringLiteral("pbOpenHomepage"));
    m_openHomepage->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    auto withButton = [](QLineEdit *edit, QToolButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    // Each label is created empty here and gets its text in applyTexts; of these rows, only the
    // info field's label is given a trailing colon.
    form->addRow(label(details, m_labelled, 2582), m_firstName);
    form->addRow(label(details, m_labelled, 2583), m_lastName);
    form->addRow(label(details, m_labelled, 2175), m_company);
    form->addRow(label(details, m_labelled, 2174), m_nickName);
    form->addRow(label(details, m_labelled, 2164), m_street);
    form->addRow(label(details, m_labelled, 2165), m_address);
    form->addRow(label(details, m_labelled, 2176), m_country);
    form->addRow(label(details, m_labelled, 2166), m_phone);
    form->addRow(label(details, m_labelled, 2167), m_phone2);
    form->addRow(label(details, m_labelled, 2168), withButton(m_email, m_sendMail));
    form->addRow(label(details, m_labelled, 2169), withButton(m_homepage, m_openHomepage));
    form->addRow(label(details, m_labelled, 2038, true), m_info);
    // The tab texts are left empty and set later by page index, so the tabs must be added in the
    // order of the Page enum.
    m_pages->addTab(details, QString());

    // Page 2: up to five birthdays or anniversaries and their reminders.
    auto *birthdays = new QWidget(m_pages);
    birthdays->setObjectName(QStringLiteral("tsAdrBirthdays"));
    auto *grid = new QGridLayout(birthdays);
    grid->addWidget(label(birthdays, m_labelled, 2388), 0, 0);
    grid->addWidget(label(birthdays, m_labelled, 2387), 0, 1);
    for (int i = 0; i < kBirthdaySlots; ++i) {
        // Slot widgets are kept by index; each name field is renamed at once so its object name
        // carries the slot number, 1 to kBirthdaySlots.
        m_slotNames[size_t(i)] = field(birthdays, "");
        m_slotNames[size_t(i)]->setObjectName(QStringLiteral("dfBirthdayName%1").arg(i + 1));
        auto *date = new QDateEdit(birthdays);
        date->setObjectName(QStringLiteral("dfBirthday%1").arg(i + 1));
        date->setCalendarPopup(true);
        // Widened from QDateEdit's default range, so any date stored in a slot can be shown and
        // picked.
        date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
        m_slotDates[size_t(i)] = date;
        grid->addWidget(m_slotNames[size_t(i)], i + 1, 0);
        grid->addWidget(date, i + 1, 1);
        // Typing or clearing a slot's name enables or disables its date through updateEnabled.
        connect(m_slotNames[size_t(i)], &QLineEdit::textChanged, this, &TdlgAdrEdit::updateEnabled);
    }
    m_remindAtBirthday = new QCheckBox(birthdays);
    m_remindAtBirthday->setObjectName(QStringLiteral("cbRemindAtBirthday"));
    // The reminder check boxes use the same text-number scheme as the labels; the negative number
    // gives the remind-before text a colon.
    m_remindAtBirthday->setProperty(kLabelProperty, 2389);
    m_labelled.append(m_remindAtBirthday);
    m_remindBefore = new QCheckBox(birthdays);
    m_remindBefore->setObjectName(QStringLiteral("cbRemindBefore"));
    m_remindBefore->setProperty(kLabelProperty, -2390);
    m_labelled.append(m_remindBefore);
    m_daysBefore = new QSpinBox(birthdays);
    m_daysBefore->setObjectName(QStringLiteral("dfRemindDaysBefore"));
    // Zero is allowed here; when remind-before is ticked with no days, accept reports NoDaysBefore
    // and brings the user back to this box.
    m_daysBefore->setRange(0, 365);
    // The reminder rows sit below the heading row and the slot rows and span both columns; the row
    // after them takes the spare height.
    grid->addWidget(m_remindAtBirthday, kBirthdaySlots + 1, 0, 1, 2);
    auto *before = new QHBoxLayout;
    before->addWidget(m_remindBefore);
    before->addWidget(m_daysBefore);
    before->addWidget(label(birthdays, m_labelled, 2132));
    before->addStretch(1);
    grid->addLayout(before, kBirthdaySlots + 2, 0, 1, 2);
    grid->setRowStretch(kBirthdaySlots + 3, 1);
    connect(m_remindBefore, &QCheckBox::toggled, this, &TdlgAdrEdit::updateEnabled);
    m_pages->addTab(birthdays, QString());

    // Page 3: free notes.
    m_memo = new QPlainTextEdit(m_pages);
    m_memo->setObjectName(QStringLiteral("PlusMemo1"));
    new LinkHighlighter(m_memo->document());
    // Every edit of the notes recounts them for the Notes tab caption.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TdlgAdrEdit::updateNotesCaption);
    m_pages->addTab(m_memo, QString());

    connect(m_sendMail, &QToolButton::clicked, this, &TdlgAdrEdit::sendMail);
    connect(m_openHomepage, &QToolButton::clicked, this, &TdlgAdrEdit::openHomepage);

    // Only an existing contact fills the fields; a new one leaves them empty and both reminder
    // boxes unchecked.
    if (m_contact) {
        const TAdrItem &c = *m_contact;
        m_firstName->setText(c.FirstName);
        m_lastName->setText(c.Name);
        m_company->setText(c.Company);
        m_nickName->setText(c.NickName);
        m_street->setText(c.Street);
        m_address->setText(c.Address);
        m_country->setText(c.Country);
        m_phone->setText(c.Phone);
        m_phone2->setText(c.Phone2);
        m_email->setText(c.EMail);
        m_homepage->setText(c.Homepage);
        m_info->setText(c.Info);
        m_memo->setPlainText(c.Memo);
        m_remindAtBirthday->setChecked(c.BirthdayReminder);
        // Remind-before is derived from the stored days: 3 ticks the box and shows 3, while 0
        // leaves it unticked with 0.
        m_remindBefore->setChecked(c.BirthdayReminderDaysBefore != 0);
        m_daysBefore->setValue(c.BirthdayReminderDaysBefore);
    }
    // Every slot gets a date: the stored one when the slot has a name, else today, so empty slots
    // and every slot of a new contact start on today.
    for (size_t i = 0; i < size_t(kBirthdaySlots); ++i) {
        const TAdrBirthday *slot = m_contact ? &m_contact->Birthdays[i] : nullptr;
        if (slot)
            m_slotNames[i]->setText(slot->Name);
        m_slotDates[i]->setDate(slot && !slot->Name.isEmpty() ? OrgToDate(slot->Date) : today);
    }
    // Texts and enabled states are applied last, because the notes caption and the enabled dates
    // depend on the values just filled in.
    applyTexts();
    updateEnabled();
    resize(460, sizeHint().height());
    m_firstName->setFocus();
}

TdlgAdrEdit::~TdlgAdrEdit() = default;

// Sets the title, the first two tab texts, the notes caption and every recorded widget's text; a
// negative stored number yields the text of its absolute value followed by a colon, e.g. -7 gives
// text 7 plus ":".
void TdlgAdrEdit::applyTexts()
{
    setWindowTitle(GetText(2386));
    m_pages->setTabText(DetailsPage, GetText(2172));
    m_pages->setTabText(BirthdaysPage, GetText(2387));
    updateNotesCaption();
    for (QWidget *w : m_labelled) {
        const int number = w->property(kLabelProperty).toInt();
        const QString text = GetText(qAbs(number)) + (number < 0 ? QStringLiteral(":") : QString());
        // m_labelled holds only labels and check boxes; a widget of any other type would be passed
        // over.
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            box->setText(text);
    }
}

// A slot's date is editable only while its name has something besides spaces, so a name of only
// blanks disables it; the day count follows the remind-before box.
void TdlgAdrEdit::updateEnabled()
{
    for (size_t i = 0; i < size_t(kBirthdaySlots); ++i)
        m_slotDates[i]->setEnabled(!m_slotNames[i]->text().trimmed().isEmpty());
    m_daysBefore->setEnabled(m_remindBefore->isChecked());
}

// The block count is added in parentheses only when the notes are not empty, because an empty
// document still counts one block; e.g. three lines of notes give the caption followed by " (3) ".
void TdlgAdrEdit::updateNotesCaption()
{
    const QString text = m_memo->toPlainText();
    QString caption = GetText(2173);
    if (!text.isEmpty())
        caption += QStringLiteral(" (") + QString::number(m_memo->document()->blockCount())
            + QStringLiteral(") ");
    m_pages->setTabText(NotesPage, caption);
}

// Switching to the notes page also gives the memo the focus, so editing can start at once.
void TdlgAdrEdit::showPage(Page page)
{
    m_pages->setCurrentIndex(page);
    if (page == NotesPage)
        m_memo->setFocus();
}

// A valid URL from the field is opened by the system; an invalid one beeps only when the field
// holds text, so an empty field does nothing.
void TdlgAdrEdit::sendMail()
{
    const QUrl url = ContactMailUrl(m_email->text());
    if (url.isValid())
        platform::OpenUrl(url);
    else if (!m_email->text().trimmed().isEmpty())
        prompter().beep();
}

// Follows the same rule as sendMail, for the homepage field.
void TdlgAdrEdit::openHomepage()
{
    const QUrl url = ContactWebUrl(m_homepage->text());
    if (url.isValid())
        platform::OpenUrl(url);
    else if (!m_homepage->text().trimmed().isEmpty())
        prompter().beep();
}

// Texts are taken exactly as typed, and the slot dates are read even from disabled date edits;
// accept passes all of it to CheckContactInput and ApplyContactInput.
ContactInput TdlgAdrEdit::input() const
{
    ContactInput in;
    in.firstName = m_firstName->text();
    in.lastName = m_lastName->text();
    in.company = m_company->text();
    in.nickName = m_nickName->text();
    in.street = m_street->text();
    in.address = m_address->text();
    in.country = m_country->text();
    in.phone = m_phone->text();
    in.phone2 = m_phone2->text();
    in.eMail = m_email->text();
    in.homepage = m_homepage->text();
    in.info = m_info->text();
    in.memo = m_memo->toPlainText();
    in.remindAtBirthday = m_remindAtBirthday->isChecked();
    in.remindBefore = m_remindBefore->isChecked();
    in.daysBefore = m_daysBefore->value();
    for (size_t i = 0; i < size_t(kBirthdaySlots); ++i) {
        in.slotNames[i] = m_slotNames[i]->text();
        in.slotDates[i] = m_slotDates[i]->date();
    }
    return in;
}

// The dialog closes only when the check finds no problem: a blank last name returns to the details
// page with the focus there and a beep, and a missing day count returns to the birthdays page with
// a message.
void TdlgAdrEdit::accept()
{
    const ContactInput in = input();
    switch (CheckContactInput(in)) {
    case ContactInputProblem::LastNameBlank:
        showPage(DetailsPage);
        m_lastName->setFocus();
        prompter().beep();
        return;
    case ContactInputProblem::NoDaysBefore:
        showPage(BirthdaysPage);
        m_daysBefore->setFocus();
        ShowMessage(MessageKind::Information, GetText(2391));
        return;
    case ContactInputProblem::None:
        break;
    }
    // A new contact is created in the list only after the check, so Cancel or a refused OK adds
    // nothing.
    if (!m_contact)
        m_contact = m_list.AddItem();
    // The input is written into the new or existing contact before QDialog::accept ends the
    // dialog.
    ApplyContactInput(*m_contact, in);
    QDialog::accept();
}

} // namespace ov
