/*
 * Builds the Today page from the organiser stores and shows it in a TdlgToday window for as long
 * as that window is open. showToday allows one window at a time: m_dialog points at the dialog on
 * the stack while it runs, and isOpen reports exactly that. The signals bracket the window's life:
 * todayOpened and todayShown before it runs, todayClosed after it has returned.
 */
#include "ui/today/TodayCommands.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/today/TodayPage.h"
#include "ui/commands/MainMenus.h"
#include "ui/today/OrganiserPrinting.h"
#include "ui/today/TdlgToday.h"
#include "utilities/translation/Translation.h"

#include <QDir>

namespace ov {

TodayCommands::TodayCommands(OrganiserStores &stores, Context context, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_context(std::move(context))
{ }

TodayCommands::~TodayCommands() = default;

void TodayCommands::wireCommands(MainMenus &menus)
{
    menus.wire(u"mnuShowToday", this, [this] { showToday(); });
    // Enabled once at wiring and never disabled here, whatever module is shown.
    menus.setCommandEnabled(u"mnuShowToday", true);
}

QString TodayCommands::buildPage() const
{
    TodayPageInput input;
    input.pageTemplate = m_context.pageTemplate ? m_context.pageTemplate() : QString();
    // A store whose file was not read yet is left out rather than shown empty.
    input.todos = m_stores.wasRead(StoreKind::Todo) ? m_stores.todos() : nullptr;
    input.planner = m_stores.wasRead(StoreKind::Calendar) ? m_stores.planner() : nullptr;
    input.contacts = m_stores.wasRead(StoreKind::Contacts) ? m_stores.contacts() : nullptr;
    input.now = clock().now();
    input.locale = QLocale();
    input.texts = { GetText(2405), GetText(2488), GetText(2489) };
    // Without a startupComplete callback, the start counts as complete.
    input.startupComplete = !m_context.startupComplete || m_context.startupComplete();
    return BuildTodayPage(input);
}

bool TodayCommands::showToday()
{
    // A second call while the window runs only brings it to the front and reports false.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return false;
    }
    if (m_context.busy && m_context.busy())
        return false;
    const QString page = buildPage();
    // The copy goes under a fixed name, so each opening overwrites the previous one.
    WritePageCopy(QStringLiteral("today.html"), page);
    // The templates folder becomes the base for the page's relative links; with no program data
    // folder, the base stays empty and links are not rebased.
    const QString base = m_context.programDataFolder ? m_context.programDataFolder() : QString();
    // No parent: the window stands apart from the main window (it stays up
    // when the main window goes to the tray).
    TdlgToday dialog(page, QDir(Settings().configFolder).filePath(QStringLiteral("velinpad2.ini")),
        base.isEmpty() ? QString() : base + QStringLiteral("/templates"));
    // Set before the signals are emitted, so their handlers already see isOpen as true.
    m_dialog = &dialog;
    emit todayOpened();
    emit todayShown(clock().now());
    if (m_runner) {
        // A set runner replaces show and exec, as tests do; it must return only when the dialog is
        // finished with, because the dialog lives on this stack frame.
        m_runner(dialog);
    } else {
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        dialog.exec();
    }
    // Cleared once the dialog has returned and before todayClosed, so handlers see isOpen as
    // false.
    m_dialog = nullptr;
    emit todayClosed();
    return true;
}

} // namespace ov
