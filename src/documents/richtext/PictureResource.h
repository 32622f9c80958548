#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QVariant>

namespace ov {

// A picture resource of a QTextDocument (encoded bytes, a QImage or a
// QPixmap) as an image; null when it holds no picture.
QImage ImageOfResource(const QVariant &resource);

// The PNG bytes of a picture resource: encoded PNG data is kept as it is,
// every other picture is encoded anew. Empty when the resource holds no
// picture, or when encoding failed (then *encodeFailed is set). *size gets
// the picture's size in pixels.
QByteArray PngOfResource(const QVariant &resource, QSize *size = nullptr, bool *encodeFailed = nullptr);

} // namespace ov
