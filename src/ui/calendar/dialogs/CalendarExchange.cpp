/*
 * Moves appointments and yearly events between a planner and iCalendar files. The import and
 * export commands get a path from chooseFile, which uses an installed chooser in place of the file
 * dialogs when one is set. They then pass the path to ImportICalendarFile or ExportICalendarFile.
 * Import reads the whole file and parses it behind a progress dialog, then reports how many events
 * were added, skipped or failed. Export writes the planner and reports the counts it wrote.
 */
#include "ui/calendar/dialogs/CalendarExchange.h"

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/RegularFile.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/ical/ICalendar.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace ov {

namespace {

// A calendar file larger than this is not one to import.
constexpr qint64 kMaxICalBytes = 64LL * 1024 * 1024;
// From this size on the progress dialog shows at once: libical parses the
// whole file before the first event is added.
constexpr qint64 kShowProgressBytes = 1024 * 1024;

// A function-local static, so a chooser set through SetICalendarFileChooser stays for every later
// call; it is empty until one is set.
ICalendarFileChooser &fileChooser()
{
    static ICalendarFileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget *parent, bool save)
{
    // An installed chooser replaces both dialogs; an empty path from it is treated like a
    // cancelled dialog.
    if (fileChooser())
        return fileChooser()(save);
    const QString filter = GetText(2982) + QStringLiteral(" (*.ics *.ical *.ifb)");
    if (!save) {
        return QFileDialog::getOpenFileName(parent, GetText(2980), QDir::homePath(),
            filter + QStringLiteral(";;") + GetText(2911) + QStringLiteral(" (*)"));
    }
    QString path = QFileDialog::getSaveFileName(parent, GetText(2981),
        QDir::home().filePath(QStringLiteral("calendar.ics")), GetText(2982) + QStringLiteral(" (*.ics)"));
    // A name typed without a suffix gets .ics: "work" becomes "work.ics", while "work.txt" is kept
    // as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ics");
    return path;
}

} // namespace

void SetICalendarFileChooser(ICalendarFileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

bool CanExportICalendar(const TPlanner &planner)
{
    return HasICalendarContent(planner);
}

void ImportICalendar(QWidget *parent, TPlanner &planner)
{
    const QString path = chooseFile(parent, false);
    if (!path.isEmpty())
        ImportICalendarFile(parent, planner, path);
}

void ExportICalendar(QWidget *parent, const TPlanner &planner)
{
    // When there is nothing to export, only a note is shown and no save dialog opens.
    if (!CanExportICalendar(planner)) {
        ShowMessage(MessageKind::Information, GetText(2989));
        return;
    }
    const QString path = chooseFile(parent, true);
    if (!path.isEmpty())
        ExportICalendarFile(planner, path);
}

bool ImportICalendarFile(QWidget *parent, TPlanner &planner, const QString &path)
{
    // Only a regular file is read (the file layer checks): a pipe or device
    // named .ics never blocks.
    QByteArray bytes;
    FileOpenError error = FileOpenError::None;
    // The size is checked before reading, so an oversized file is refused without being loaded. A
    // missing file reports size 0, so the check passes and the outcome is left to ReadFileBytes.
    const qint64 size = QFileInfo(path).size();
    if (size > kMaxICalBytes || !ReadFileBytes(path, bytes, &error)) {
        // Uses the file layer's error text when it set one; an oversized file sets none, so only
        // the path is shown.
        ShowMessage(MessageKind::Information,
            GetText(2904) + QStringLiteral("\n")
                + (error != FileOpenError::None ? FileOpenErrorText(error, path) : path));
        return false;
    }

    // A range of 0..0 shows a busy indicator until the first progress callback sets the real
    // maximum; a null cancel text means no cancel button.
    QProgressDialog progress(GetText(2988), QString(), 0, 0, parent);
    progress.setObjectName(QStringLiteral("dlgICalendarProgress"));
    progress.setWindowTitle(GetText(2980));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Without auto-reset, reaching the maximum does not reset the dialog before close is called.
    progress.setAutoReset(false);
    if (bytes.size() >= kShowProgressBytes) {
        progress.show();
        // Lets the dialog paint before the blocking parse, while keeping clicks and keys from
        // reaching the window.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Only a change in the number of yearly events is detected, compared against this count taken
    // before the import.
    const size_t yearlyBefore = planner.Yearly().size();
    const ICalImportResult result = ImportICalendar(planner, bytes, [&progress](int done, int total) {
        if (progress.maximum() != total)
            progress.setMaximum(total);
        progress.setValue(done);
    });
    progress.close();

    if (result.notCalendar) {
        ShowMessage(MessageKind::Information, GetText(2986) + QStringLiteral("\n") + path);
        return false;
    }
    // The views show yearly events through generated occurrences.
    if (planner.Yearly().size() != yearlyBefore)
        planner.RemoveGeneratedOccurrences();

    QString message = GetText(2983).arg(result.added).arg(result.skipped);
    if (result.failed > 0) {
        QStringList names = result.failedEvents;
        // Events without a name are left out; if none has a name, the failure count is shown
        // instead.
        names.removeAll(QString());
        message += QStringLiteral("\n")
            + GetText(2984).arg(names.isEmpty() ? QString::number(result.failed)
                                                : ElideForMessage(names.join(QStringLiteral(", "))));
    }
    if (!result.openSeries.isEmpty())
        message += QStringLiteral("\n")
            + GetText(2985).arg(ElideForMessage(result.openSeries.join(QStringLiteral(", "))));
    ShowMessage(MessageKind::Information, message);
    return true;
}

bool ExportICalendarFile(const TPlanner &planner, const QString &path)
{
    const ICalExport file = WriteICalendar(planner);
    // Written atomically: a failed export leaves the file that was there.
    if (!WriteFileBytes(path, file.bytes)) {
        ShowMessage(MessageKind::Information, GetText(2905) + QStringLiteral("\n") + path);
        return false;
    }
    ShowMessage(MessageKind::Information, GetText(2987).arg(file.appointments).arg(file.yearly));
    return true;
}

} // namespace ov
