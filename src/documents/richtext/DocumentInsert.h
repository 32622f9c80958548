#pragma once

// Inserting content built elsewhere into a note at the caret: a pasted
// format, an inserted file, a clip, a picture. The content is first built
// in a document of its own; its pictures travel along as image resources.

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextDocument>

class QTextCursor;

namespace ov {

// A document that never loads a resource by itself. QTextDocument reads a
// picture or style sheet that it does not hold from the local file its name
// points to (or from a "data:" address); imported HTML and damaged notes
// name anything they like, so content built from outside input is built in
// here: it shows exactly the pictures that were put into it.
class ClosedTextDocument : public QTextDocument
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClosedTextDocument)

public:
    explicit ClosedTextDocument(QObject *parent = nullptr);
    ~ClosedTextDocument() override;

    // What a resource that the document does not hold resolves to: an
    // empty value (a broken picture), never a file's contents.
    static QVariant NoResource();

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The picture names the document uses, in document order, each once.
QStringList DocumentPictureNames(const QTextDocument &document);

// The picture of an image resource, whichever form it is held in (an image,
// a pixmap or encoded bytes); null when the document holds none by that
// name.
QImage DocumentPicture(const QTextDocument &document, const QString &name);

// The name a picture is kept under in a note: derived from its pixels, so
// that equal pictures share one name and different ones never meet.
QString PictureResourceName(const QImage &image);

// Gives each picture of the document the image that `pictures` holds for
// its name, as a resource of the document under PictureResourceName; a
// picture whose name has no (or a null) image is removed from the text.
void ResolveDocumentPictures(QTextDocument &document, const QHash<QString, QImage> &pictures);

// Inserts the whole of `source` at the cursor (replacing its selection) as
// one undo step. Its pictures come along: each is renamed to
// PictureResourceName and added to the cursor's document; a picture the
// source does not hold stays a broken picture. `source` is changed (the
// renamed pictures).
void InsertDocument(QTextCursor &cursor, QTextDocument &source);

// The selected part of a document as a document of its own, with the
// pictures it shows (for the clipboard).
void CopySelection(const QTextCursor &selection, QTextDocument &out);

// Inserts a picture at the cursor (replacing its selection), kept in the
// cursor's document as an image resource (saved with the note as PNG).
// False for a null image.
bool InsertPicture(QTextCursor &cursor, const QImage &image);

} // namespace ov
