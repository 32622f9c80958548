#pragma once

#include "notes/NoteFileOps.h"

#include "documents/crypto/EncryptedNote.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QTabWidget;
class QTextEdit;

namespace ov {

class TMyNote;

// Restoring one of the backup generations of the active note: one page per
// generation that exists ("BAK  (4-Mar-2026)", ...), each showing the
// generation read-only and carrying its restore button (`pbRestoreBak`,
// `pbRestoreBak2`, `pbRestoreBak3`, texts 2500 to 2502). What a restore
// does is the caller's; when it reports success the dialog closes.
class TdlgRestoreBakFile : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgRestoreBakFile)

public:
    using Restorer = std::function<bool(const BackupGeneration &generation)>;

    TdlgRestoreBakFile(const TMyNote &note, const QList<BackupGeneration> &generations, Restorer restorer,
        QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    // The restore button of a page.
    void restore(int page);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPage(const TMyNote &note, const BackupGeneration &generation);
    // Decrypts the encrypted generations off the interface thread once the
    // dialog shows; each view is filled when its copy is read.
    void startPreviews();

    struct PendingPreview
    {
        QPointer<QTextEdit> view;
        QString path;
        std::function<EncryptedNoteReadResult()> read;
    };
    QList<PendingPreview> m_pending;

    QList<BackupGeneration> m_generations;
    Restorer m_restorer;
    QTabWidget *m_pages = nullptr;
};

} // namespace ov
