/*
 * Turns a text document's picture resource into an image or into PNG bytes. PngOfResource first
 * decodes the resource through ImageOfResource, which rejects anything that holds no picture and
 * gives the size, then returns byte data that already is PNG untouched and encodes every other
 * picture anew into an in-memory buffer.
 */
#include "documents/richtext/PictureResource.h"

#include <QBuffer>
#include <QPixmap>

namespace ov {

QImage ImageOfResource(const QVariant &resource)
{
    switch (resource.metaType().id()) {
    case QMetaType::QImage:
        return resource.value<QImage>();
    case QMetaType::QPixmap:
        return resource.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(resource.toByteArray());
    default:
        return QImage();
    }
}

QByteArray PngOfResource(const QVariant &resource, QSize *size, bool *encodeFailed)
{
    const QImage image = ImageOfResource(resource);
    if (image.isNull())
        return QByteArray();
    if (size)
        *size = image.size();
    // Only the byte form can already be PNG; keeping it avoids a second encoding and keeps its
    // bytes as they were.
    if (resource.metaType().id() == QMetaType::QByteArray) {
        const QByteArray data = resource.toByteArray();
        if (data.startsWith("\x89PNG\r\n\x1a\n"))
            return data;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (encodeFailed)
            *encodeFailed = true;
        return QByteArray();
    }
    return png;
}

} // namespace ov
