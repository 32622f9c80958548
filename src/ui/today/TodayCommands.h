#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ov {

class MainMenus;
class OrganiserStores;
class TdlgToday;

// The Today window's command (main menu and tray menu): builds the day's
// page from the stores and shows it. Others learn that the user has seen
// the day's summary from todayShown; the frame keeps its restore commands
// still while the window is open (todayOpened / todayClosed).
class TodayCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodayCommands)

public:
    struct Context
    {
        std::function<QString()> pageTemplate; // the template read at start
        std::function<QString()> programDataFolder; // holds "templates"
        std::function<bool()> startupComplete;
        // Another organiser window of this kind (the alarm list) is open.
        std::function<bool()> busy;
    };
    // Shows the dialog until it closes; tests replace it.
    using DialogRunner = std::function<int(TdlgToday &dialog)>;

    TodayCommands(OrganiserStores &stores, Context context, QObject *parent = nullptr);
    ~TodayCommands() override;

    void wireCommands(MainMenus &menus);

    // The page as it would show now.
    QString buildPage() const;
    // Opens the window (false while busy, or when it is open already: then
    // it only comes to the front).
    bool showToday();
    bool isOpen() const { return !m_dialog.isNull(); }

    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

signals:
    // The Today window was opened at `when` (the clock's now).
    void todayShown(const QDateTime &when);
    void todayOpened();
    void todayClosed();

private:
    OrganiserStores &m_stores;
    Context m_context;
    DialogRunner m_runner;
    QPointer<TdlgToday> m_dialog;
};

} // namespace ov
