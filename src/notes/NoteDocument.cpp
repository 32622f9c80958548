#include "notes/NoteDocument.h"

#include "core/FileOps.h"
#include "documents/rtf/Rtf.h"
#include "documents/rvf/Rvf.h"

#include <QTextDocument>

namespace ov {

bool LoadTextNoteData(const QByteArray &data, QTextDocument &document)
{
    if (LooksLikeRtf(data))
        return LoadRtf(data, document).ok;
    return LoadRvf(data, document).loaded();
}

void TextNoteDocument::clear()
{
    m_document->clear();
}

bool TextNoteDocument::loadFile(const QString &path, QString &error)
{
    m_damage.clear();
    QByteArray bytes;
    FileOpenError why = FileOpenError::None;
    if (!ReadFileBytes(path, bytes, &why)) {
        // A pipe or a device under the note's name is said as such.
        error = FileOpenErrorText(why == FileOpenError::None ? FileOpenError::Failed : why, path);
        return false;
    }
    // A file made empty elsewhere (or just created) is an empty note.
    if (bytes.isEmpty()) {
        const bool undo = m_document->isUndoRedoEnabled();
        m_document->setUndoRedoEnabled(false);
        m_document->clear();
        m_document->setUndoRedoEnabled(undo);
        m_document->setModified(false);
        return true;
    }
    // An RTF document given a note's name is read as what it is; saving
    // stores it in our format.
    if (LooksLikeRtf(bytes)) {
        const bool ok = LoadRtf(bytes, *m_document).ok;
        if (!ok)
            error = QStringLiteral("the RTF document cannot be read");
        return ok;
    }
    const RvfLoadResult r = LoadRvf(bytes, *m_document);
    error = r.reason;
    if (r.status == RvfLoadResult::Recovered)
        m_damage = r.reason.isEmpty() ? QStringLiteral("the file is damaged") : r.reason;
    return r.loaded();
}

QByteArray TextNoteDocument::saveToBytes() const
{
    // Our native format stores every picture as PNG.
    QByteArray bytes;
    if (!SaveRvf(*m_document, bytes))
        return {};
    return bytes;
}

bool TextNoteDocument::saveFile(const QString &path)
{
    const QByteArray bytes = saveToBytes();
    return !bytes.isEmpty() && WriteFileBytesOnce(path, bytes);
}

bool TextNoteDocument::loadData(const QByteArray &data)
{
    return LoadTextNoteData(data, *m_document);
}

bool TextNoteDocument::isModified() const
{
    return m_document->isModified();
}

void TextNoteDocument::setModified(bool modified)
{
    m_document->setModified(modified);
}

void TextNoteDocument::clearUndo()
{
    // Switching undo off and on drops both histories.
    m_document->setUndoRedoEnabled(false);
    m_document->setUndoRedoEnabled(true);
}

} // namespace ov
