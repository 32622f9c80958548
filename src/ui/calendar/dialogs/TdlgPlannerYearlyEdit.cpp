/*
 * Single-page form for one yearly event: subject, date, colour, a reminder at the start and a
 * reminder a number of days before. The constructor builds and labels the widgets, then loads a
 * default YearlyFields dated today through setFields, so a new event starts on today. Callers
 * editing an existing event call setFields again. fields() builds a new YearlyFields purely from
 * the widgets. OK is enabled only while the subject has non-blank text, and accept checks the same
 * rule.
 */
#include "ui/calendar/dialogs/TdlgPlannerYearlyEdit.h"

#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/HelpTopic.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ov {

namespace {

template<class W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString withAccelerator(const QString &text, QString &used)
{
    return AutoAcceleratorsEnabled() ? AssignAccelerator(text, used) : text;
}

} // namespace

TdlgPlannerYearlyEdit::TdlgPlannerYearlyEdit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgPlannerYearlyEdit"));
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
        [] { OpenHelpTopic(kHelpTopicCalendar); });
    auto *grid = new QGridLayout;
    int row = 0;
    m_subjectLabel = named<QLabel>(this, "lblSubject");
    m_subject = named<QLineEdit>(this, "TitleEdit");
    m_subjectLabel->setBuddy(m_subject);
    grid->addWidget(m_subjectLabel, row, 0);
    grid->addWidget(m_subject, row++, 1, 1, 3);

    m_dateLabel = named<QLabel>(this, "lblDate");
    m_date = named<QDateEdit>(this, "dfDate");
    m_date->setCalendarPopup(true);
    // The range starts at year 1, so early dates are not clamped to QDateEdit's default minimum.
    m_date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_dateLabel->setBuddy(m_date);
    grid->addWidget(m_dateLabel, row, 0);
    grid->addWidget(m_date, row++, 1);

    m_colorLabel = named<QLabel>(this, "lblColor");
    m_color = named<ColorPicker>(this, "rzColor1");
    // The default colour is the one a default-constructed YearlyFields carries.
    m_color->setDefaultColor(YearlyFields().color);
    m_colorLabel->setBuddy(m_color);
    grid->addWidget(m_colorLabel, row, 0);
    grid->addWidget(m_color, row++, 1);

    m_remindAtStart = named<QCheckBox>(this, "cbRemindAtEventStart");
    grid->addWidget(m_remindAtStart, row++, 1, 1, 3);
    m_remindBefore = named<QCheckBox>(this, "cbRemindBefore");
    m_daysBefore = named<QSpinBox>(this, "dfReminderBefore");
    m_daysBefore->setRange(0, kMaxLeadValue);
    m_daysLabel = named<QLabel>(this, "lblDaysBefore");
    auto *before = new QHBoxLayout;
    before->addWidget(m_remindBefore);
    before->addWidget(m_daysBefore);
    before->addWidget(m_daysLabel);
    before->addStretch(1);
    grid->addLayout(before, row++, 1, 1, 3);
    grid->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(OkCancelRow(this));
    // Found by object name after OkCancelRow creates it. It may be null, so updateEnabled checks
    // it.
    m_ok = findChild<QPushButton *>(QStringLiteral("pbOK"));

    setWindowTitle(GetText(2539));
    // One `used` string for all labels of the single page.
    QString used;
    m_subjectLabel->setText(withAccelerator(GetText(2424) + u':', used));
    m_dateLabel->setText(withAccelerator(GetText(2021) + u':', used));
    m_colorLabel->setText(withAccelerator(GetText(2227) + u':', used));
    m_remindAtStart->setText(withAccelerator(GetText(2438), used));
    m_remindBefore->setText(withAccelerator(GetText(2439), used));
    // This label is not a buddy, so it gets no accelerator.
    m_daysLabel->setText(GetText(2132));

    // Every subject edit re-evaluates whether OK is enabled.
    connect(m_subject, &QLineEdit::textChanged, this, &TdlgPlannerYearlyEdit::updateEnabled);
    connect(m_remindBefore, &QCheckBox::toggled, this, &TdlgPlannerYearlyEdit::updateEnabled);

    // A default record dated today goes through setFields, so the constructor sets every widget
    // and the enabled states in one place.
    YearlyFields fresh;
    fresh.date = OrgToDate(OrgToday());
    setFields(fresh);
    resize(400, 220);
    m_subject->setFocus();
}

TdlgPlannerYearlyEdit::~TdlgPlannerYearlyEdit() = default;

void TdlgPlannerYearlyEdit::setFields(const YearlyFields &fields)
{
    m_subject->setText(fields.subject);
    // An invalid date is shown as today.
    m_date->setDate(fields.date.isValid() ? fields.date : OrgToDate(OrgToday()));
    m_color->setColor(fields.color);
    m_remindAtStart->setChecked(fields.remindAtStart);
    m_remindBefore->setChecked(fields.remindBefore);
    m_daysBefore->setValue(fields.daysBefore);
    updateEnabled();
}

YearlyFields TdlgPlannerYearlyEdit::fields() const
{
    // Starts from defaults, not from the record given to setFields, so only the widget values
    // reach the caller.
    YearlyFields f;
    f.subject = m_subject->text();
    f.date = m_date->date();
    f.color = m_color->color();
    f.remindAtStart = m_remindAtStart->isChecked();
    f.remindBefore = m_remindBefore->isChecked();
    f.daysBefore = m_daysBefore->value();
    return f;
}

void TdlgPlannerYearlyEdit::updateEnabled()
{
    m_daysBefore->setEnabled(m_remindBefore->isChecked());
    m_daysLabel->setEnabled(m_remindBefore->isChecked());
    if (m_ok)
        m_ok->setEnabled(!m_subject->text().trimmed().isEmpty());
}

void TdlgPlannerYearlyEdit::accept()
{
    // Repeats the OK rule for an accept that does not come from the button. A blank subject keeps
    // the dialog open with the focus on the subject.
    if (m_subject->text().trimmed().isEmpty()) {
        m_subject->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace ov
