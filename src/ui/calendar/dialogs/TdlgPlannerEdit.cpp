/*
 * Builds the appointment dialog's task and repeat pages in code, loads them from an
 * AppointmentFields value and reads them back. setFields fills the widgets with the start-date,
 * all-day and repeat signals blocked, so loading does not shift the end day, overwrite the times
 * or reset the repeat end date. fields() starts from the copy kept by setFields, so members
 * without a widget pass through unchanged. setEditing, setSeries and setReadOnly only set flags
 * and re-run updateEnabled, which turns every flag and checkbox into enabled states. accept runs
 * ValidateAppointment on fields() and, on a refusal, shows the message and moves the focus with
 * focusField.
 */
#include "ui/calendar/dialogs/TdlgPlannerEdit.h"

#include "core/MessageBox.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/widgets/LinkHighlighter.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

// The units in the order of the unit list.
const QString kUnits[3] = { kLeadMinutes, kLeadHours, kLeadDays };

// The time fields of an all-day appointment.
const QTime kAllDayStartTime(0, 0, 0, 1);
// Both all-day times are shown in the disabled time edits while all-day is ticked. fields() reads
// the time edits whatever the all-day state, so an all-day appointment is returned with these two
// times.
const QTime kAllDayEndTime(23, 59, 59, 1);

// Each page passes one `used` string by reference to every label it titles. With automatic
// accelerators off, the text is returned unchanged.
QString withAccelerator(const QString &text, QString &used)
{
    return AutoAcceleratorsEnabled() ? AssignAccelerator(text, used) : text;
}

// The range reaches back to year 1, so dates before QDateEdit's default minimum are shown rather
// than clamped.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    return edit;
}

// A 24-hour hours-and-minutes display with no seconds section.
QTimeEdit *timeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

// The parent owns the widget, and the object name lets findChild and name-based lookups reach it.
template<class W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TdlgPlannerEdit::TdlgPlannerEdit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgPlannerEdit"));
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
        [] { OpenHelpTopic(kHelpTopicCalendar); });

    m_pages = named<QTabWidget>(this, "PageControl1");

    // --- task page ---
    m_taskPage = named<QWidget>(m_pages, "tsTask");
    // Grid columns: 0 labels, 1 dates and single fields, 2 times, and 3, which is stretched below
    // so it absorbs spare width.
    auto *task = new QGridLayout(m_taskPage);
    int row = 0;
    m_subjectLabel = named<QLabel>(m_taskPage, "lblSubject");
    m_subject = named<QLineEdit>(m_taskPage, "TitleEdit");
    m_subjectLabel->setBuddy(m_subject);
    task->addWidget(m_subjectLabel, row, 0);
    // row is advanced only with the last widget of a row, so each label and its fields share one
    // grid row.
    task->addWidget(m_subject, row++, 1, 1, 3);

    m_startLabel = named<QLabel>(m_taskPage, "lblStart");
    m_startDate = dateEdit(m_taskPage, "StartDateEdit");
    m_startTime = timeEdit(m_taskPage, "StartTimeEdit");
    // The buddy is the date, so the label's accelerator focuses the start day, not the time.
    m_startLabel->setBuddy(m_startDate);
    task->addWidget(m_startLabel, row, 0);
    task->addWidget(m_startDate, row, 1);
    task->addWidget(m_startTime, row++, 2);

    m_endLabel = named<QLabel>(m_taskPage, "lblEnd");
    m_endDate = dateEdit(m_taskPage, "EndDateEdit");
    m_endTime = timeEdit(m_taskPage, "EndTimeEdit");
    m_endLabel->setBuddy(m_endDate);
    task->addWidget(m_endLabel, row, 0);
    task->addWidget(m_endDate, row, 1);
    task->addWidget(m_endTime, row++, 2);

    m_allDay = named<QCheckBox>(m_taskPage, "cbAllDayEvent");
    task->addWidget(m_allDay, row++, 1, 1, 3);

    m_colorLabel = named<QLabel>(m_taskPage, "lblColor");
    m_color = named<ColorPicker>(m_taskPage, "rzColor1");
    m_color->setDefaultColor(kDefaultAppointmentColor);
    m_colorLabel->setBuddy(m_color);
    task->addWidget(m_colorLabel, row, 0);
    task->addWidget(m_color, row++, 1);

    m_remindAtStart = named<QCheckBox>(m_taskPage, "cbRemindAtEventStart");
    task->addWidget(m_remindAtStart, row++, 1, 1, 3);
    m_remindBefore = named<QCheckBox>(m_taskPage, "cbRemindBefore");
    m_leadValue = named<QSpinBox>(m_taskPage, "dfReminderBefore");
    m_leadValue->setRange(0, kMaxLeadValue);
    m_leadUnit = named<QComboBox>(m_taskPage, "cmbReminderBeforeEH");
    // Three placeholder items whose texts applyTexts sets; item i stands for kUnits[i] in both
    // setFields and fields().
    for (int i = 0; i < 3; ++i)
        m_leadUnit->addItem(QString());
    auto *leadRow = new QHBoxLayout;
    leadRow->addWidget(m_remindBefore);
    leadRow->addWidget(m_leadValue);
    leadRow->addWidget(m_leadUnit);
    leadRow->addStretch(1);
    task->addLayout(leadRow, row++, 1, 1, 3);

    m_seriesNote = named<QLabel>(m_taskPage, "lblSeriesNote");
    m_seriesNote->setWordWrap(true);
    // Stays hidden until setSeries fills and shows it.
    m_seriesNote->setVisible(false);
    task->addWidget(m_seriesNote, row++, 0, 1, 4);

    m_memoLabel = named<QLabel>(m_taskPage, "lblNote");
    m_memo = named<QPlainTextEdit>(m_taskPage, "PlusMemoNote");
    // Tab moves to the next widget instead of typing a tab character into the note.
    m_memo->setTabChangesFocus(true);
    new LinkHighlighter(m_memo->document());
    m_memoLabel->setBuddy(m_memo);
    task->addWidget(m_memoLabel, row++, 0, 1, 4);
    // The note gets the only stretched row, so it takes all extra height when the dialog grows.
    task->addWidget(m_memo, row, 0, 1, 4);
    task->setRowStretch(row, 1);
    task->setColumnStretch(3, 1);
    // Tab titles are empty until applyTexts sets them.
    m_pages->addTab(m_taskPage, QString());

    // --- repeat page ---
    m_repeatPage = named<QWidget>(m_pages, "tsRepeat");
    auto *repeat = new QVBoxLayout(m_repeatPage);
    m_repeat = named<QCheckBox>(m_repeatPage, "cbRepeatTask");
    repeat->addWidget(m_repeat);

    m_pattern = named<QGroupBox>(m_repeatPage, "gbPattern");
    auto *pattern = new QVBoxLayout(m_pattern);
    m_daily = named<QRadioButton>(m_pattern, "rbRepeatDaily");
    m_weekly = named<QRadioButton>(m_pattern, "rbRepeatWeekly");
    m_monthly = named<QRadioButton>(m_pattern, "rbRepeatMonthly");
    m_yearly = named<QRadioButton>(m_pattern, "rbRepeatYearly");
    for (QRadioButton *b : { m_daily, m_weekly, m_monthly, m_yearly })
        pattern->addWidget(b);
    m_daily->setChecked(true);
    repeat->addWidget(m_pattern);

    m_range = named<QGroupBox>(m_repeatPage, "gbRange");
    auto *range = new QGridLayout(m_range);
    m_endByDate = named<QRadioButton>(m_range, "rbEndDate");
    m_repeatEndDate = dateEdit(m_range, "dfRepeatEndDate");
    range->addWidget(m_endByDate, 0, 0);
    range->addWidget(m_repeatEndDate, 0, 1);
    m_endAfter = named<QRadioButton>(m_range, "rbEndAfter");
    m_repeatCount = named<QSpinBox>(m_range, "dfRepeatEndAfter");
    // Count limits are 1 to kMaxRepeatCount, and "end after" is the default range choice set just
    // below.
    m_repeatCount->setRange(1, kMaxRepeatCount);
    m_repeatCount->setValue(kDefaultRepeatCount);
    m_repeatCountLabel = named<QLabel>(m_range, "lblRepeatEndAfter");
    range->addWidget(m_endAfter, 1, 0);
    range->addWidget(m_repeatCount, 1, 1);
    range->addWidget(m_repeatCountLabel, 1, 2);
    range->setColumnStretch(3, 1);
    m_endAfter->setChecked(true);
    repeat->addWidget(m_range);
    repeat->addStretch(1);
    m_pages->addTab(m_repeatPage, QString());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(OkCancelRow(this));
    // The OK button is looked up by object name after OkCancelRow creates it. It can be null, so
    // updateEnabled checks it first.
    m_ok = findChild<QPushButton *>(QStringLiteral("pbOK"));

    // Moving the start day moves the end day with it, so the appointment
    // keeps its length instead of ending before it starts.
    connect(m_startDate, &QDateEdit::dateChanged, this, [this](QDate date) {
        // m_shownStartDate is invalid until setFields or the first change records a day, so that
        // first change moves nothing. For example, start moved from 3 to 5 March: daysTo is 2, and
        // an end of 4 March becomes 6 March.
        if (m_shownStartDate.isValid() && date.isValid())
            m_endDate->setDate(m_endDate->date().addDays(m_shownStartDate.daysTo(date)));
        m_shownStartDate = date;
    });
    connect(m_allDay, &QCheckBox::toggled, this, &TdlgPlannerEdit::allDayToggled);
    connect(m_remindBefore, &QCheckBox::toggled, this, &TdlgPlannerEdit::updateEnabled);
    connect(m_repeat, &QCheckBox::toggled, this, &TdlgPlannerEdit::repeatToggled);

    // Texts first, then enabled states from the unticked defaults; setFields re-runs updateEnabled
    // later.
    applyTexts();
    updateEnabled();
    resize(480, 460);
    m_subject->setFocus();
}

TdlgPlannerEdit::~TdlgPlannerEdit() = default;

void TdlgPlannerEdit::applyTexts()
{
    // Appends a colon to the translated text.
    const auto colon = [](int textNo) { return GetText(textNo) + u':'; };
    setWindowTitle(GetText(2423));
    m_pages->setTabText(0, GetText(2423));
    m_pages->setTabText(1, GetText(2428));

    // One `used` string for the task page and another for the repeat page, so accelerators are
    // assigned per tab.
    QString used;
    m_subjectLabel->setText(withAccelerator(colon(2424), used));
    m_startLabel->setText(withAccelerator(colon(2425), used));
    m_endLabel->setText(withAccelerator(colon(2426), used));
    m_allDay->setText(withAccelerator(GetText(2427), used));
    m_colorLabel->setText(withAccelerator(colon(2227), used));
    m_remindAtStart->setText(withAccelerator(GetText(2438), used));
    m_remindBefore->setText(withAccelerator(GetText(2439), used));
    m_memoLabel->setText(withAccelerator(colon(2143), used));
    // The unit texts follow the kUnits order.
    m_leadUnit->setItemText(0, GetText(2041));
    m_leadUnit->setItemText(1, GetText(2440));
    m_leadUnit->setItemText(2, GetText(2132));

    QString usedRepeat;
    m_repeat->setText(withAccelerator(GetText(2428), usedRepeat));
    m_pattern->setTitle(GetText(2429));
    m_range->setTitle(GetText(2430));
    m_daily->setText(withAccelerator(GetText(2431), usedRepeat));
    m_weekly->setText(withAccelerator(GetText(2432), usedRepeat));
    m_monthly->setText(withAccelerator(GetText(2433), usedRepeat));
    m_yearly->setText(withAccelerator(GetText(2434), usedRepeat));
    m_endByDate->setText(withAccelerator(colon(2435), usedRepeat));
    m_endAfter->setText(withAccelerator(colon(2436), usedRepeat));
    m_repeatCountLabel->setText(GetText(2437) + QStringLiteral("  (1-999)"));
}

void TdlgPlannerEdit::setFields(const AppointmentFields &fields)
{
    // The whole copy is kept so fields() returns members the dialog shows no widget for, and the
    // original memo for the line-end check.
    m_fields = fields;
    m_subject->setText(fields.subject);
    m_memo->setPlainText(fields.memo);
    {
        // Blocked so the start-day handler does not shift the end day by the gap between the old
        // and new start. m_shownStartDate is then set by hand, so later edits shift from the
        // loaded day.
        const QSignalBlocker block(m_startDate);
        m_startDate->setDate(fields.startDay);
    }
    m_shownStartDate = m_startDate->date();
    // The end day is set after the start, so it stays exactly as given.
    m_endDate->setDate(fields.endDay);
    // These are the times restored when all-day is unticked. The time edits themselves may show
    // the all-day times.
    m_openStartTime = fields.startTime;
    m_openEndTime = fields.endTime;
    {
        // The times are set directly on the next lines, so allDayToggled is kept out.
        const QSignalBlocker block(m_allDay);
        m_allDay->setChecked(fields.allDay);
    }
    m_startTime->setTime(fields.allDay ? kAllDayStartTime : fields.startTime);
    m_endTime->setTime(fields.allDay ? kAllDayEndTime : fields.endTime);
    m_color->setColor(fields.color);
    m_remindAtStart->setChecked(fields.remindAtStart);
    m_remindBefore->setChecked(fields.remindBefore);
    m_leadValue->setValue(fields.lead.value);
    // std::find yields the end when the unit is not among kUnits, giving index 3, and the next
    // line falls back to item 0. For example, an unknown unit shows the first unit.
    const int unit
        = int(std::find(std::begin(kUnits), std::end(kUnits), fields.lead.unit) - std::begin(kUnits));
    m_leadUnit->setCurrentIndex(unit < 3 ? unit : 0);
    {
        // Blocked so repeatToggled does not replace the repeat end date with today; the date is
        // set below.
        const QSignalBlocker block(m_repeat);
        m_repeat->setChecked(fields.repeat);
    }
    // Without a valid rule end date, the appointment's end day is offered instead.
    m_repeatEndDate->setDate(fields.rule.endDate.isValid() ? fields.rule.endDate : fields.endDay);
    m_repeatCount->setValue(fields.rule.count);
    switch (fields.rule.kind) {
    case RepeatKind::Daily:
        m_daily->setChecked(true);
        break;
    case RepeatKind::Weekly:
        m_weekly->setChecked(true);
        break;
    case RepeatKind::Monthly:
        m_monthly->setChecked(true);
        break;
    case RepeatKind::Yearly:
        m_yearly->setChecked(true);
        break;
    }
    (fields.rule.endByDate ? m_endByDate : m_endAfter)->setChecked(true);
    // Needed because the blocked toggles did not trigger their handlers.
    updateEnabled();
}

AppointmentFields TdlgPlannerEdit::fields() const
{
    AppointmentFields f = m_fields;
    f.subject = m_subject->text();
    // The field shows line breaks as LF; a memo it did not change keeps its
    // own line ends.
    const QString memo = m_memo->toPlainText();
    // The edit shows "a\r\nb" as "a\nb". When the normalised stored memo equals the text, f.memo
    // keeps the stored "a\r\nb"; any edit replaces it with the LF text.
    if (QString(m_fields.memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) != memo)
        f.memo = memo;
    f.startDay = m_startDate->date();
    f.startTime = m_startTime->time();
    f.endDay = m_endDate->date();
    f.endTime = m_endTime->time();
    f.allDay = m_allDay->isChecked();
    f.color = m_color->color();
    f.remindAtStart = m_remindAtStart->isChecked();
    f.remindBefore = m_remindBefore->isChecked();
    // clamp turns index -1 (no current item) into 0, so kUnits is never indexed out of range.
    f.lead = { m_leadValue->value(), kUnits[std::clamp(m_leadUnit->currentIndex(), 0, 2)] };
    // When editing, repeat is false whatever the hidden checkbox says.
    f.repeat = !m_editing && m_repeat->isChecked();
    // Daily is the fallback when no other pattern button is checked.
    f.rule.kind = m_weekly->isChecked() ? RepeatKind::Weekly
        : m_monthly->isChecked()        ? RepeatKind::Monthly
        : m_yearly->isChecked()         ? RepeatKind::Yearly
                                        : RepeatKind::Daily;
    f.rule.endByDate = m_endByDate->isChecked();
    f.rule.endDate = m_repeatEndDate->date();
    f.rule.count = m_repeatCount->value();
    return f;
}

void TdlgPlannerEdit::setEditing()
{
    m_editing = true;
    // The tab is only hidden; its widgets still exist, and fields() still reads the rule from
    // them.
    m_pages->setTabVisible(m_pages->indexOf(m_repeatPage), false);
    updateEnabled();
}

void TdlgPlannerEdit::setSeries(int count)
{
    m_series = true;
    // Replaces "%1" in a copy of the translated text with the series length.
    m_seriesNote->setText(GetText(2422).replace(QStringLiteral("%1"), QString::number(count)));
    m_seriesNote->setVisible(true);
    updateEnabled();
}

void TdlgPlannerEdit::setReadOnly()
{
    m_readOnly = true;
    // The two text fields are made read-only rather than disabled; updateEnabled disables the
    // rest.
    m_subject->setReadOnly(true);
    m_memo->setReadOnly(true);
    updateEnabled();
}

void TdlgPlannerEdit::updateEnabled()
{
    const bool editable = !m_readOnly;
    // With all-day ticked, the times are fixed at the all-day values, so their edits are disabled.
    const bool timed = !m_allDay->isChecked();
    // In a series, the days cannot change; the times still can.
    m_startDate->setEnabled(editable && !m_series);
    m_endDate->setEnabled(editable && !m_series);
    m_startTime->setEnabled(editable && timed);
    m_endTime->setEnabled(editable && timed);
    for (QWidget *w : std::initializer_list<QWidget *> { m_allDay, m_color, m_remindAtStart, m_remindBefore })
        w->setEnabled(editable);
    const bool lead = editable && m_remindBefore->isChecked();
    m_leadValue->setEnabled(lead);
    m_leadUnit->setEnabled(lead);

    m_repeat->setEnabled(editable && !m_series);
    // The whole pattern and range area is usable only when the dialog is editable, repeat is
    // ticked and the entry is not part of a series.
    const bool repeating = editable && m_repeat->isChecked() && !m_series;
    for (QWidget *w : std::initializer_list<QWidget *> { m_pattern, m_range, m_daily, m_weekly, m_monthly,
             m_yearly, m_endByDate, m_repeatEndDate, m_endAfter, m_repeatCount, m_repeatCountLabel })
        w->setEnabled(repeating);
    // OK is disabled only for read-only entries. Validation of other states happens in accept.
    if (m_ok)
        m_ok->setEnabled(editable);
}

void TdlgPlannerEdit::allDayToggled(bool checked)
{
    if (checked) {
        m_startTime->setTime(kAllDayStartTime);
        m_endTime->setTime(kAllDayEndTime);
    } else {
        // Unticking restores the times passed to setFields, not times typed before ticking.
        m_startTime->setTime(m_openStartTime);
        m_endTime->setTime(m_openEndTime);
    }
    updateEnabled();
}

void TdlgPlannerEdit::repeatToggled(bool checked)
{
    // Each tick resets the repeat end date to today; unticking leaves it as it is.
    if (checked)
        m_repeatEndDate->setDate(OrgToDate(OrgToday()));
    updateEnabled();
}

void TdlgPlannerEdit::focusField(AppointmentField field)
{
    // Each case switches to the page holding the field before focusing it; None does nothing.
    switch (field) {
    case AppointmentField::None:
        break;
    case AppointmentField::Subject:
        m_pages->setCurrentWidget(m_taskPage);
        m_subject->setFocus();
        break;
    case AppointmentField::LeadValue:
        m_pages->setCurrentWidget(m_taskPage);
        m_leadValue->setFocus();
        m_leadValue->selectAll();
        break;
    case AppointmentField::End:
        m_pages->setCurrentWidget(m_taskPage);
        // Prefers the end time and falls back to the end date. If both are disabled (all-day in a
        // series), only the page changes.
        if (m_endTime->isEnabled())
            m_endTime->setFocus();
        else if (m_endDate->isEnabled())
            m_endDate->setFocus();
        break;
    case AppointmentField::RepeatEnd:
        m_pages->setCurrentWidget(m_repeatPage);
        m_repeatEndDate->setFocus();
        break;
    }
}

void TdlgPlannerEdit::accept()
{
    // A read-only dialog stays open when OK is triggered.
    if (m_readOnly)
        return;
    const AppointmentFault fault = ValidateAppointment(fields());
    if (!fault.ok()) {
        QString text = GetText(fault.textNo);
        // Only the series-length message carries a "%1", which is filled with kMaxSeriesLength.
        if (fault.textNo == kTextSeriesTooLong)
            text.replace(QStringLiteral("%1"), QString::number(kMaxSeriesLength));
        ShowMessage(MessageKind::Information, text);
        // The dialog stays open with the focus on the refused field.
        focusField(fault.focus);
        return;
    }
    QDialog::accept();
}

} // namespace ov
