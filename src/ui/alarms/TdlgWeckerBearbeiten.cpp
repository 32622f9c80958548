/*
 * An editor for a single alarm, which is new when alarm is null. It keeps three views of the
 * alarm's time in step: the date and time fields, a minutes-from-now field, and nine repeat check
 * boxes (weekdays, monthly, yearly). m_reference is taken once from the time passed in, so minutes
 * always count from when the dialog opened. Changing the date or time recomputes the minutes, and
 * editing the minutes moves the date and time; m_updating stops each from re-entering the other.
 * Ticking any repeat box disables and clears the minutes. Nothing reaches the list until accept,
 * which creates the item if needed and writes the info, time and flags.
 */
#include "ui/alarms/TdlgWeckerBearbeiten.h"

#include "organiser/alarms/TAlarmList.h"
#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/HelpTopic.h"
#include "utilities/translation/Translation.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ov {

namespace {

// Check box names and texts: Monday .. Sunday, monthly, yearly.
constexpr const char *kFlagNames[9]
    = { "cbMo", "cbDi", "cbMi", "cbDo", "cbFr", "cbSa", "cbSo", "cbMonth", "cbYear" };
// Index i lines up across kFlagNames, kFlagTexts, m_flags and AlarmFlags, so box i shows text
// kFlagTexts[i] and stands for flag i.
constexpr int kFlagTexts[9] = { 2045, 2046, 2047, 2048, 2049, 2050, 2051, 2138, 2139 };

} // namespace

TdlgWeckerBearbeiten::TdlgWeckerBearbeiten(
    TAlarmList &list, TAlarmItem *alarm, const QDateTime &now, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_alarm(alarm)
    , m_reference(AlarmReference(now))
    , m_presetTime(m_reference.time)
{
    setObjectName(QStringLiteral("TdlgWeckerBearbeiten"));
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
        [] { OpenHelpTopic(kHelpTopicAlarms); });
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("cmbDatum"));
    m_date->setCalendarPopup(true);
    // The date field allows every year from 1 to 9999.
    m_date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("dfZeit"));
    // Only hours and minutes are shown, so the alarm is set to the minute.
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *when = new QHBoxLayout;
    when->addWidget(m_date, 1);
    when->addWidget(m_time);
    grid->addLayout(when, 0, 0, 1, 2);

    m_minutesBefore = new QLabel(this);
    m_minutesBefore->setObjectName(QStringLiteral("lblMinutesBefore"));
    m_minutes = new QLineEdit(this);
    m_minutes->setObjectName(QStringLiteral("dfMinuten"));
    m_minutes->setMaximumWidth(90);
    m_minutesAfter = new QLabel(this);
    m_minutesAfter->setObjectName(QStringLiteral("lblMinutesAfter"));
    auto *minutesRow = new QHBoxLayout;
    minutesRow->addWidget(m_minutesBefore);
    minutesRow->addWidget(m_minutes);
    minutesRow->addWidget(m_minutesAfter);
    minutesRow->addStretch(1);
    grid->addLayout(minutesRow, 1, 0, 1, 2);

    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("lblInfo"));
    m_info = new QLineEdit(this);
    m_info->setObjectName(QStringLiteral("dfInfo"));
    m_infoLabel->setBuddy(m_info);
    grid->addWidget(m_infoLabel, 2, 0);
    grid->addWidget(m_info, 2, 1);

    m_repeatLabel = new QLabel(this);
    m_repeatLabel->setObjectName(QStringLiteral("lblRepeat"));
    layout->addWidget(m_repeatLabel);
    auto *flagsGrid = new QGridLayout;
    for (int i = 0; i < 9; ++i) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(kFlagNames[i]));
        m_flags[size_t(i)] = box;
        // Weekdays in two columns, then monthly and yearly in a third.
        if (i < 7)
            flagsGrid->addWidget(box, i % 4, i / 4);
        else
            flagsGrid->addWidget(box, i - 7, 2);
        // i is captured by value, so each box reports its own index.
        connect(box, &QCheckBox::toggled, this, [this, i](bool checked) { flagToggled(i, checked); });
    }
    layout->addLayout(flagsGrid);
    layout->addStretch(1);
    layout->addLayout(OkCancelRow(this));

    // Fill the fields before connecting their signals: opening sets no loop.
    if (m_alarm) {
        m_date->setDate(OrgToDate(m_alarm->RemindTime));
        m_time->setTime(OrgToTime(m_alarm->RemindTime));
        m_info->setText(m_alarm->Info);
        const AlarmFlags f = AlarmFlagsOf(*m_alarm);
        for (int i = 0; i < 9; ++i) {
            // Signals are blocked, so loading the stored flags does not run flagToggled and its
            // tick rules.
            const QSignalBlocker block(m_flags[size_t(i)]);
            m_flags[size_t(i)]->setChecked(f[size_t(i)]);
        }
        // For an existing alarm, the minutes come from its stored time; recomputeMinutes leaves
        // them alone if the alarm repeats.
        recomputeMinutes();
    } else {
        m_date->setDate(m_reference.date);
        m_time->setTime(m_presetTime);
        // A new alarm starts at the reference moment, so the minutes start at 0.
        m_minutes->setText(QStringLiteral("0"));
    }
    // A loaded repeating alarm starts with the minutes field disabled and cleared.
    updateMinutesEnabled();
    connect(m_date, &QDateEdit::dateChanged, this, [this] { dateOrTimeChanged(); });
    connect(m_time, &QTimeEdit::timeChanged, this, [this] { dateOrTimeChanged(); });
    connect(m_minutes, &QLineEdit::textEdited, this, &TdlgWeckerBearbeiten::minutesEdited);

    applyTexts();
    // Focus and selection sit on the minutes field, so typing a number replaces it at once.
    m_minutes->setFocus();
    m_minutes->selectAll();
}

TdlgWeckerBearbeiten::~TdlgWeckerBearbeiten() = default;

void TdlgWeckerBearbeiten::applyTexts()
{
    setWindowTitle(GetText(2036));
    m_minutesBefore->setText(GetText(2040));
    m_minutesAfter->setText(GetText(2041));
    m_infoLabel->setText(GetText(2038) + u':');
    m_repeatLabel->setText(GetText(2044));
    for (int i = 0; i < 9; ++i)
        m_flags[size_t(i)]->setText(GetText(kFlagTexts[i]));
}

AlarmFlags TdlgWeckerBearbeiten::flags() const
{
    AlarmFlags f {};
    for (int i = 0; i < 9; ++i)
        f[size_t(i)] = m_flags[size_t(i)]->isChecked();
    return f;
}

AlarmMoment TdlgWeckerBearbeiten::moment() const
{
    return { m_date->date(), m_time->time() };
}

void TdlgWeckerBearbeiten::recomputeMinutes()
{
    const AlarmFlags f = flags();
    // Any ticked flag makes the alarm repeating, and then minutes from now do not apply.
    if (std::find(f.begin(), f.end(), true) != f.end())
        return;
    const QSignalBlocker block(m_minutes);
    // The minutes field shows the count from the reference moment to the date and time fields.
    m_minutes->setText(QString::number(AlarmMinutesUntil(m_reference, moment())));
}

void TdlgWeckerBearbeiten::dateOrTimeChanged()
{
    // minutesEdited sets the date and then the time, and each fires this slot; without the guard,
    // the recomputed minutes would overwrite the text being typed.
    if (m_updating)
        return;
    m_updating = true;
    recomputeMinutes();
    m_updating = false;
}

void TdlgWeckerBearbeiten::minutesEdited(const QString &text)
{
    if (m_updating)
        return;
    m_updating = true;
    const AlarmMinutesInput input = AlarmMomentFromMinutes(text, m_reference, m_presetTime);
    // The parser can rewrite what was typed; that text replaces the field's content, and
    // textEdited does not fire for it.
    if (input.replacement)
        m_minutes->setText(*input.replacement);
    // Without a moment, the date and time fields keep their values.
    if (input.moment) {
        m_date->setDate(input.moment->date);
        m_time->setTime(input.moment->time);
    }
    m_updating = false;
}

void TdlgWeckerBearbeiten::flagToggled(int index, bool checked)
{
    // ApplyAlarmFlagTick decides the full resulting set of flags. Every box is rewritten with its
    // signals blocked, so the rewrite does not call this slot again.
    const AlarmFlags wanted = ApplyAlarmFlagTick(flags(), index, checked);
    for (int i = 0; i < 9; ++i) {
        const QSignalBlocker block(m_flags[size_t(i)]);
        m_flags[size_t(i)]->setChecked(wanted[size_t(i)]);
    }
    updateMinutesEnabled();
}

void TdlgWeckerBearbeiten::updateMinutesEnabled()
{
    const AlarmFlags f = flags();
    const bool repeating = std::find(f.begin(), f.end(), true) != f.end();
    m_minutes->setEnabled(!repeating);
    m_minutesBefore->setEnabled(!repeating);
    m_minutesAfter->setEnabled(!repeating);
    // While any flag is ticked, the minutes field is cleared and disabled together with its
    // labels.
    if (repeating) {
        const QSignalBlocker block(m_minutes);
        m_minutes->clear();
    } else {
        // When the last flag is unticked, the minutes are restored from the date and time fields.
        recomputeMinutes();
    }
}

void TdlgWeckerBearbeiten::accept()
{
    recomputeMinutes();
    if (!m_alarm)
        m_alarm = m_list.AddItem();
    m_alarm->Info = m_info->text();
    // The stored remind time combines the two fields, not the minutes text.
    m_alarm->RemindTime = OrgEncode(m_date->date(), m_time->time());
    SetAlarmFlags(*m_alarm, flags());
    // An edited repeating alarm may ring again today.
    m_alarm->LastAlarm = 0;
    QDialog::accept();
}

} // namespace ov
