/*
 * Encodes and decodes the private drag format of clips. NewClipDragData writes the process id, the
 * folder and the caption as three lines, and DraggedClipOf reads them back. DraggedClipOf refuses
 * data from another process and any caption that is not a plain file name, so a DraggedClip it
 * returns joins a plain name onto the folder.
 */
#include "utilities/clips/ClipDrag.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>

namespace ov {

QString DraggedClip::filePath() const
{
    return folder + u'/' + caption + QStringLiteral(".rvf");
}

QMimeData *NewClipDragData(const QString &clipFolder, const QString &caption)
{
    auto *data = new QMimeData;
    const QString text
        = QString::number(QCoreApplication::applicationPid()) + u'\n' + clipFolder + u'\n' + caption;
    data->setData(QLatin1String(kClipMimeType), text.toUtf8());
    return data;
}

std::optional<DraggedClip> DraggedClipOf(const QMimeData &data)
{
    if (!data.hasFormat(QLatin1String(kClipMimeType)))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(data.data(QLatin1String(kClipMimeType))).split(u'\n');
    // A folder or caption that holds a line feed splits into more lines and is refused here, e.g.
    // a caption "a\nb" gives four lines.
    if (lines.size() != 3)
        return std::nullopt;
    bool ok = false;
    // toLongLong fails on anything but a number, so a garbled first line is refused like a foreign
    // process id.
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid != QCoreApplication::applicationPid())
        return std::nullopt;
    // A caption is a file name: no separators, not empty.
    const QString &caption = lines[2];
    if (lines[1].isEmpty() || caption.isEmpty() || caption.contains(u'/') || caption.contains(u'\\')
        || caption == QLatin1String("..") || caption == QLatin1String("."))
        return std::nullopt;
    return DraggedClip { lines[1], caption };
}

} // namespace ov
