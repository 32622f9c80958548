#pragma once

// Pictures in documents, for tests of pasting and inserting. Tests that use
// it link the documents library.

#include "documents/richtext/DocumentInsert.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace ov::test {

inline QImage solidPicture(QColor color, int width = 6, int height = 4)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The same pixels, whatever format each is held in; false for a null `a`.
inline bool samePicture(const QImage &a, const QImage &b)
{
    return !a.isNull()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The picture of every picture character in document order (null for a
// broken picture).
inline QList<QImage> picturesOf(const QTextDocument &document)
{
    QList<QImage> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                found << DocumentPicture(document, format.toImageFormat().name());
        }
    }
    return found;
}

// Inserts a picture character named `name` at the cursor; with a non-null
// image the document holds that picture under the name.
inline void insertNamedPicture(QTextCursor &cursor, const QString &name, const QImage &image = QImage())
{
    if (!image.isNull())
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    cursor.insertImage(format);
}

} // namespace ov::test
