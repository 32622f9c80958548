/*
 * Keeps pictures as image resources named from their pixels while content moves between documents.
 * pictureRuns lists every image fragment in document order, and renamePictures rewrites or deletes
 * those fragments from the last one back. ResolveDocumentPictures and InsertDocument first add
 * each picture to the receiving document under PictureResourceName, then rename the fragments to
 * match, so the inserted text finds its resources. CopySelection works the other way round: it
 * keeps the names and copies the resources the copied text uses. ClosedTextDocument answers every
 * resource it does not hold with an empty value, so content built in it can never pull in an
 * outside file.
 */
#include "documents/richtext/DocumentInsert.h"

#include "documents/richtext/PictureResource.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

namespace ov {

namespace {

// One image fragment: its absolute document position, its length, and its format as it was when
// the document was scanned.
struct PictureRun
{
    int position = 0;
    int length = 0;
    QTextImageFormat format;
};

// Walks every paragraph, then every fragment within it, and keeps only image fragments. An empty
// document gives an empty list.
QList<PictureRun> pictureRuns(const QTextDocument &document)
{
    QList<PictureRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                runs.append({ fragment.position(), fragment.length(), format.toImageFormat() });
        }
    }
    return runs;
}

// Renames every picture for which `rename` gives a new name; removes those
// it gives an empty name. Works from the end, so positions stay valid.
void renamePictures(
    QTextDocument &document, const std::function<std::optional<QString>(const QString &)> &rename)
{
    const QList<PictureRun> runs = pictureRuns(document);
    QTextCursor cursor(&document);
    // All renames and removals form one edit block, so they undo as one step.
    cursor.beginEditBlock();
    // Going backwards matters because removing a picture shifts every later position; earlier runs
    // keep the positions they were scanned at.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        const std::optional<QString> name = rename(it->format.name());
        // std::nullopt from `rename` leaves this picture exactly as it was.
        if (!name)
            continue;
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        if (name->isEmpty()) {
            cursor.removeSelectedText();
            continue;
        }
        // Starts from the scanned format, so the picture's other image properties (size, for
        // example) survive; only the name changes, since setCharFormat replaces the whole format.
        QTextImageFormat format = it->format;
        format.setName(*name);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace

ClosedTextDocument::ClosedTextDocument(QObject *parent)
    : QTextDocument(parent)
{ }

ClosedTextDocument::~ClosedTextDocument() = default;

QVariant ClosedTextDocument::NoResource()
{
    // Not a null QVariant: a null one would send QTextDocument on to the
    // file system.
    return QVariant(QByteArray());
}

// Both the type and the name are ignored, so any resource that was not added with addResource
// resolves to NoResource.
QVariant ClosedTextDocument::loadResource(int, const QUrl &)
{
    return NoResource();
}

QStringList DocumentPictureNames(const QTextDocument &document)
{
    QStringList names;
    for (const PictureRun &run : pictureRuns(document)) {
        // The linear contains check keeps only the first occurrence of each name, which preserves
        // document order.
        if (!names.contains(run.format.name()))
            names.append(run.format.name());
    }
    return names;
}

QImage DocumentPicture(const QTextDocument &document, const QString &name)
{
    return ImageOfResource(document.resource(QTextDocument::ImageResource, QUrl(name)));
}

QString PictureResourceName(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Width, height and pixel format are hashed before the pixel bytes. Two images with the same
    // bytes but different geometry, such as 2x4 and 4x2, therefore get different names. The result
    // is "picture-" followed by 40 hex digits.
    const QByteArray header = QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height())
        + ':' + QByteArray::number(int(image.format())) + ':';
    hash.addData(header);
    hash.addData(QByteArrayView(image.constBits(), image.sizeInBytes()));
    return QStringLiteral("picture-") + QString::fromLatin1(hash.result().toHex());
}

void ResolveDocumentPictures(QTextDocument &document, const QHash<QString, QImage> &pictures)
{
    QHash<QString, QString> newNames;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        // A null image gets no resource and no entry in newNames, so its pictures are removed
        // below.
        if (it.value().isNull())
            continue;
        const QString name = PictureResourceName(it.value());
        document.addResource(QTextDocument::ImageResource, QUrl(name), it.value());
        newNames.insert(it.key(), name);
    }
    renamePictures(document, [&](const QString &name) -> std::optional<QString> {
        // QHash::value returns an empty QString for an unknown name, so this lambda never returns
        // std::nullopt: every picture is either renamed or removed.
        return newNames.value(name); // empty: no picture, removed
    });
}

void InsertDocument(QTextCursor &cursor, QTextDocument &source)
{
    QTextDocument *target = cursor.document();
    if (!target)
        return;
    QHash<QString, QString> newNames;
    for (const QString &name : DocumentPictureNames(source)) {
        const QImage image = DocumentPicture(source, name);
        if (image.isNull())
            continue;
        const QString newName = PictureResourceName(image);
        target->addResource(QTextDocument::ImageResource, QUrl(newName), image);
        newNames.insert(name, newName);
    }
    // The source is renamed before the fragment is taken, so the inserted text carries the names
    // just added to the target.
    renamePictures(source, [&](const QString &name) -> std::optional<QString> {
        const auto it = newNames.constFind(name);
        if (it == newNames.cend())
            return std::nullopt; // a broken picture stays one
        return *it;
    });
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&source));
    cursor.endEditBlock();
}

void CopySelection(const QTextCursor &selection, QTextDocument &out)
{
    out.clear();
    // The inserted fragment copies text and formats but not resources, so the loop below fetches
    // each named picture from the selection's document under the same name.
    QTextCursor(&out).insertFragment(selection.selection());
    if (!selection.document())
        return;
    for (const QString &name : DocumentPictureNames(out)) {
        const QImage image = DocumentPicture(*selection.document(), name);
        if (!image.isNull())
            out.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
}

bool InsertPicture(QTextCursor &cursor, const QImage &image)
{
    QTextDocument *target = cursor.document();
    if (image.isNull() || !target)
        return false;
    const QString name = PictureResourceName(image);
    // Equal images give equal names, so inserting the same picture twice adds the same resource
    // again under one name.
    target->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    cursor.beginEditBlock();
    cursor.insertImage(format);
    cursor.endEditBlock();
    return true;
}

} // namespace ov
