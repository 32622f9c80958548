#include "ui/reminders/ClockTimer.h"

#include "core/Settings.h"
#include "organiser/stores/OrganiserStores.h"
#include "platform/DesktopNotification.h"
#include "ui/reminders/SmartAlertWindow.h"
#include "ui/reminders/TdlgReminder.h"
#include "utilities/translation/Translation.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace ov {

ClockTimer::ClockTimer(OrganiserStores &stores, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_window(std::make_unique<TdlgReminder>(m_clock))
    , m_alert(std::make_unique<SmartAlertWindow>())
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerClock"));
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { TimerClockTimer(); });
    connect(m_alert.get(), &SmartAlertWindow::clicked, this, &ClockTimer::todayRequested);
    // A snooze changed the stores, so they are saved too; an edit of a source only needs a redraw.
    connect(m_window.get(), &TdlgReminder::storesChanged, this, [this](const std::vector<ReminderRow> &rows) {
        notifyChanged(rows);
        if (m_hooks.saveAll)
            m_hooks.saveAll();
    });
    connect(m_window.get(), &TdlgReminder::sourceEdited, this, [this](const ReminderRow &row) {
        notifyChanged({ row });
    });
    m_window->setObjectName(QStringLiteral("dlgReminder"));
}

ClockTimer::~ClockTimer() = default;

void ClockTimer::start()
{
    // stop is final: after it, start never restarts the timer.
    if (m_stopped)
        return;
    m_started = true;
    // Starting while paused only marks start-up as complete; resume then starts the timer.
    if (!m_paused)
        m_timer->start();
}

void ClockTimer::stop()
{
    m_stopped = true;
    m_timer->stop();
    m_alert->hide();
}

void ClockTimer::pause()
{
    m_paused = true;
    m_timer->stop();
}

void ClockTimer::resume()
{
    m_paused = false;
    // Resuming before start or after stop leaves the timer off.
    if (m_started && !m_stopped)
        m_timer->start();
}

bool ClockTimer::isRunning() const
{
    // This reports false while paused, even after start.
    return m_timer->isActive();
}

ReminderStores ClockTimer::currentStores() const
{
    return { m_stores.alarms(), m_stores.todos(), m_stores.planner(), m_stores.contacts() };
}

bool ClockTimer::TimerClockTimer()
{
    // Every skip returns before the guard is set, so a skipped tick never leaves m_tickUnderWay
    // stuck.
    if (!m_started || m_stopped || m_paused || m_tickUnderWay)
        return false;
    m_tickUnderWay = true;
    // The settings are read once and used for the whole tick.
    const AAA_STRUCT &s = Settings();

    if (m_hooks.backupCheck)
        m_hooks.backupCheck();

    // The stores are handed to the clock again on each tick, so it sees the stores' current
    // contents.
    m_clock.setStores(currentStores());
    m_clock.setSmartAlert(s.smartAlert, s.smartAlertMinutes);
    ReminderTickResult result = m_clock.tick();

    if (!result.rows.empty()) {
        // The rows are reported before they are moved into the window, because the move leaves
        // this vector unusable.
        notifyChanged(result.rows);
        m_window->addRows(std::move(result.rows));
        m_window->MyShow();
        playSound(s.reminderWav);
        if (m_hooks.saveAll)
            m_hooks.saveAll();
    }

    if (result.smartAlert) {
        const QString caption = QStringLiteral("Ostravelina ") + GetText(2357);
        m_alert->popup(caption, GetText(2490) + QStringLiteral("..."), result.smartAlertText);
        // The desktop notification gets the same text without surrounding whitespace.
        platform::ShowDesktopNotification(caption, result.smartAlertText.trimmed());
        if (!s.smartAlertSound.isEmpty())
            playSound(s.smartAlertSound);
    }

    // Housekeeping runs on every tick that gets past the guard, whether or not anything rang.
    if (m_hooks.housekeeping)
        m_hooks.housekeeping();
    // The guard is cleared last, so a timer event handled inside a dialog or a hook above finds it
    // set and skips.
    m_tickUnderWay = false;
    return true;
}

void ClockTimer::showReminderWindow()
{
    m_window->MyShow();
}

void ClockTimer::playSound(const QString &path)
{
    // A missing sound is skipped silently; there is no fallback sound.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // An injected player takes precedence, and no QSoundEffect is ever made while one is set.
    if (m_play) {
        m_play(path);
        return;
    }
    if (!m_sound)
        m_sound = std::make_unique<QSoundEffect>();
    // Stopping first lets a new sound replace one still playing.
    m_sound->stop();
    m_sound->setSource(QUrl::fromLocalFile(path));
    m_sound->play();
}

void ClockTimer::notifyChanged(const std::vector<ReminderRow> &rows)
{
    bool contacts = false;
    const ReminderStores stores = currentStores();
    for (const ReminderRow &row : rows) {
        // A row may outlive its source; a deleted item is nobody's to redraw.
        if (!ReminderSourceHeld(row, stores))
            continue;
        if (row.kind == ReminderKind::Todo)
            emit todoChanged(row.todo);
        contacts = contacts || row.kind == ReminderKind::Contact;
    }
    if (contacts)
        emit contactsChanged();
}

} // namespace ov
