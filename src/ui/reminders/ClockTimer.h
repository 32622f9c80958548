#pragma once

#include "organiser/reminders/ReminderClock.h"

#include <QObject>
#include <functional>
#include <memory>

class QSoundEffect;
class QTimer;

namespace ov {

class OrganiserStores;
class SmartAlertWindow;
class TdlgReminder;

// The main window's clock timer: every ten seconds, once start-up is
// complete, one tick rings alarms and raises reminders into the reminder
// window, saves the stores when it marked them, shows the smart alert and
// lets the frame run its once-a-day work. A tick never starts while another
// one is under way (a message box or a dialog inside it runs the event loop).
class ClockTimer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClockTimer)

public:
    static constexpr int kIntervalMs = 10000;

    // What the tick asks of the frame; an empty one is skipped.
    struct Hooks
    {
        std::function<void()> backupCheck; // the daily automatic backup
        std::function<void()> saveAll; // every store, after marks were set
        std::function<void()> housekeeping; // the once-a-day clean-up
    };
    // Plays a sound file without waiting; tests record instead.
    using SoundPlayer = std::function<void(const QString &path)>;

    ClockTimer(OrganiserStores &stores, QObject *parent = nullptr);
    ~ClockTimer() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setSoundPlayer(SoundPlayer player) { m_play = std::move(player); }

    // Start-up is complete: ticks may run and the timer starts.
    void start();
    // The program closes: no tick runs any more.
    void stop();
    // The alarm list is open (it edits the alarms a tick would ring): the
    // timer waits until it closes.
    void pause();
    void resume();
    bool isRunning() const;
    QTimer *timer() const { return m_timer; }

    // One tick; false when it did not run (before start-up was complete,
    // after stop, or while a tick is under way).
    bool TimerClockTimer();
    bool tickUnderWay() const { return m_tickUnderWay; }

    // The Today window was opened: today's summary has been seen.
    void todaySeen() { m_clock.todaySeen(); }

    // mnuShowReminder: the reminder window with whatever rows it holds.
    void showReminderWindow();

    ReminderClock &rules() { return m_clock; }
    TdlgReminder *reminderWindow() const { return m_window.get(); }
    SmartAlertWindow *smartAlertWindow() const { return m_alert.get(); }

signals:
    // The smart alert was clicked.
    void todayRequested();
    // A tick, a snooze or an edit in the reminder window changed these.
    void todoChanged(ov::TTodoListItem *item);
    void contactsChanged();

private:
    ReminderStores currentStores() const;
    void playSound(const QString &path);
    void notifyChanged(const std::vector<ReminderRow> &rows);

    OrganiserStores &m_stores;
    ReminderClock m_clock;
    Hooks m_hooks;
    SoundPlayer m_play;
    QTimer *m_timer = nullptr;
    // No owner: the reminder window stays on top of every window, the main
    // window hidden in the tray included.
    std::unique_ptr<TdlgReminder> m_window;
    std::unique_ptr<SmartAlertWindow> m_alert;
    std::unique_ptr<QSoundEffect> m_sound;
    bool m_started = false;
    bool m_stopped = false;
    bool m_paused = false;
    bool m_tickUnderWay = false;
};

} // namespace ov
