#pragma once

#include "documents/notefile/NoteKind.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace ov {

// The document of one note kind as the note session sees it: loading,
// saving, the modified flag and the undo history. The editors of a tab
// implement it for their kind; the session decides when each step runs.
class NoteDocument
{
public:
    NoteDocument() = default;
    virtual ~NoteDocument() = default;
    NoteDocument(const NoteDocument &) = delete;
    NoteDocument &operator=(const NoteDocument &) = delete;

    virtual NoteKind kind() const = 0;
    virtual void clear() = 0;
    // Loads the file (the format this kind stores); false with a reason
    // when nothing could be loaded.
    virtual bool loadFile(const QString &path, QString &error) = 0;
    // One attempt at writing the file; the session retries.
    virtual bool saveFile(const QString &path) = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual void clearUndo() = 0;

    // The document's data as an encrypted note seals it; empty when the
    // kind cannot be kept encrypted or the data cannot be made.
    virtual QByteArray saveToBytes() const { return {}; }
    // Loads such data; false when it is not a document of this kind.
    virtual bool loadData(const QByteArray &) { return false; }
    // After a loadFile that succeeded: what was damaged in the file, whose
    // readable rest is what got loaded; empty when the file was whole.
    virtual QString damage() const { return {}; }
};

// Loads an encrypted note's plain data: RTF written by older versions, else
// our native format.
bool LoadTextNoteData(const QByteArray &data, QTextDocument &document);

// The text kind over a rich-text document (not owned): note files hold our
// native format.
class TextNoteDocument : public NoteDocument
{
public:
    explicit TextNoteDocument(QTextDocument *document)
        : m_document(document)
    { }

    NoteKind kind() const override { return nkText; }
    void clear() override;
    bool loadFile(const QString &path, QString &error) override;
    bool saveFile(const QString &path) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void clearUndo() override;
    // Empty when a picture cannot be encoded.
    QByteArray saveToBytes() const override;
    bool loadData(const QByteArray &data) override;
    QString damage() const override { return m_damage; }

    QTextDocument *document() const { return m_document; }

private:
    QTextDocument *m_document;
    QString m_damage;
};

} // namespace ov
