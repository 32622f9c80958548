/*
 * Fetches pictures for HTML sources by source text. Local files are read directly; downloads run
 * one after the other through platform::PictureDownload, each body written to a freshly created
 * temporary file, decoded by ReadPictureFile and removed when its TempPictureFile goes out of
 * scope. While downloading, UserInputBlocker lets input reach only the progress dialog, and a
 * single-shot timer shows that dialog after kProgressDelayMs unless it was cancelled. Sources that
 * fail are simply absent from the result.
 */
#include "ui/richtext/HtmlPictureLoader.h"

#include "core/BusyCursor.h"
#include "core/Clock.h"
#include "core/RegularFile.h"
#include "core/Settings.h"
#include "documents/richtext/HtmlPictures.h"
#include "platform/PictureDownload.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <limits>

namespace ov {

namespace {

// The downloaded bytes go through a temporary file of ours, which is gone
// again on every way out.
class TempPictureFile
{
public:
    TempPictureFile(const QString &folder, const QString &extension, const QByteArray &bytes)
    {
        // One base timestamp; names are tried at that time plus 0 to 999 milliseconds.
        const QDateTime now = clock().now();
        // Two pictures within one millisecond (or a file left by another
        // run) take the next free millisecond.
        for (int step = 0; step < 1000 && m_path.isEmpty(); ++step) {
            const QString path = PictureTempFilePath(folder, now.addMSecs(step), extension);
            // Only a file made here and now: never a link or an older file.
            const RegularFile created = RegularFile::openOrCreate(path);
            QFile file;
            if (!created.isOpen() || !created.created()
                || !file.open(created.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
                continue;
            m_path = path;
            // True only when all bytes were written and flushed; otherwise read() returns a null
            // image, and the file is still removed.
            m_written = file.write(bytes) == bytes.size() && file.flush();
        }
    }
    ~TempPictureFile()
    {
        // An empty path means no file was created in 1000 tries, so there is nothing to remove.
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    Q_DISABLE_COPY_MOVE(TempPictureFile)

    QImage read() const { return m_written ? ReadPictureFile(m_path) : QImage(); }

private:
    QString m_path;
    bool m_written = false;
};

// While pictures download, the user interface keeps running in a local
// event loop; the user's input goes only to the progress dialog, so that
// nothing (a closed tab, another paste, closing the program) happens to the
// note that waits for its pictures.
class UserInputBlocker : public QObject
{
public:
    explicit UserInputBlocker(const QWidget *allowed)
        : m_allowed(allowed)
    {
        qApp->installEventFilter(this);
    }
    ~UserInputBlocker() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(UserInputBlocker)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only user input and close events are filtered; all other events pass, so the dialog
        // still paints and timers still fire.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        const auto *widget = qobject_cast<const QWidget *>(watched);
        // The allowed target is the progress dialog or one of its children; once the dialog is
        // gone the QPointer is null and every listed event is blocked.
        const bool allowed = widget && m_allowed && (widget == m_allowed || m_allowed->isAncestorOf(widget));
        if (!allowed)
            event->ignore();
        // Returning true swallows the event; ignore() additionally marks a Close event as refused,
        // so the window stays open.
        return !allowed;
    }

private:
    QPointer<const QWidget> m_allowed;
};

} // namespace

HtmlPictureLoader::HtmlPictureLoader(QWidget *parent)
    : m_parent(parent)
{ }

QString HtmlPictureLoader::tempFolder() const
{
    // Order: a folder set by setTempFolder, then the settings' folder if it exists, then the
    // system temp path.
    if (!m_tempFolder.isEmpty())
        return m_tempFolder;
    if (!Settings().tempFolder.isEmpty() && QDir(Settings().tempFolder).exists())
        return Settings().tempFolder;
    return QDir::tempPath();
}

QHash<QString, QImage> HtmlPictureLoader::fetch(const QStringList &sources)
{
    QHash<QString, QImage> pictures;
    QList<std::pair<QString, PictureSource>> downloads;
    for (const QString &source : sources) {
        // A source already read from a file is not read again.
        if (pictures.contains(source))
            continue;
        const PictureSource s = ClassifyPictureSource(source);
        if (s.kind == PictureSource::Kind::LocalFile) {
            const QImage image = ReadPictureFile(s.path);
            if (!image.isNull())
                pictures.insert(source, image);
        } else if (s.kind == PictureSource::Kind::Download) {
            downloads.append({ source, s });
        }
    }
    if (downloads.isEmpty())
        return pictures;

    const BusyCursorGuard busy;
    platform::PictureDownload download;
    download.setTimeout(m_timeoutMs);
    download.setMaxBytes(kMaxPictureBytes);
    QProgressDialog progress(GetText(2711), GetText(1004), 0, int(downloads.size()), m_parent);
    progress.setObjectName(QStringLiteral("dlgPictureProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Shown by the timer below only, not by QProgressDialog's estimate.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    progress.setValue(0);
    // The cancel button forwards to the download, so a fetch in progress can stop.
    QObject::connect(&progress, &QProgressDialog::canceled, &download, &platform::PictureDownload::cancel);
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &progress, [&progress] {
        if (!progress.wasCanceled())
            progress.show();
    });
    showLater.start(kProgressDelayMs);
    const UserInputBlocker blocker(&progress);

    const QString folder = tempFolder();
    // The value is the number of downloads started before this one; the loop also ends once
    // cancelled.
    for (qsizetype i = 0; i < downloads.size() && !progress.wasCanceled(); ++i) {
        progress.setValue(int(i));
        const platform::DownloadResult result = download.fetch(downloads[i].second.url);
        // A cancelled download ends the whole loop; any other failure skips only this source.
        if (result.status == platform::DownloadResult::Status::Cancelled)
            break;
        if (!result.ok())
            continue;
        const TempPictureFile file(folder, downloads[i].second.extension, result.bytes);
        const QImage image = file.read();
        if (!image.isNull())
            pictures.insert(downloads[i].first, image);
    }
    // Stopping the timer keeps the dialog from appearing after return; the blocker is removed by
    // its destructor as the function exits.
    showLater.stop();
    progress.hide();
    return pictures;
}

HtmlPictureFetcher HtmlPictureLoader::fetcher()
{
    return [this](const QStringList &sources) { return fetch(sources); };
}

} // namespace ov
