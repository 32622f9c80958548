#pragma once

#include "documents/paste/PasteFormats.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace ov {

// Fetches the pictures of pasted or inserted HTML by the source rules of
// HtmlPictures.h: local pictures are read from their files; web pictures
// are downloaded one after the other (busy cursor; a progress dialog with a
// cancel button shows when it takes longer than half a second), each
// written to the temporary folder under a name of ours ("~" and the time),
// read back as a picture and the file removed. Whatever fails is left out.
class HtmlPictureLoader
{
public:
    // The progress dialog belongs to `parent`; the temporary files go to
    // the settings' temp folder, or the system's when it is not set.
    explicit HtmlPictureLoader(QWidget *parent = nullptr);

    // The limit for each download (15 s unless changed).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setTempFolder(const QString &folder) { m_tempFolder = folder; }

    // The pictures by source text; sources left out are missing.
    QHash<QString, QImage> fetch(const QStringList &sources);
    // The same, for the importers.
    HtmlPictureFetcher fetcher();

    // Milliseconds before the progress dialog shows.
    static constexpr int kProgressDelayMs = 500;

private:
    QString tempFolder() const;

    QPointer<QWidget> m_parent;
    QString m_tempFolder;
    int m_timeoutMs = 15000;
};

} // namespace ov
