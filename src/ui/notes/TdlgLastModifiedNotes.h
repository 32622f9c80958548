#pragma once

#include "notes/NotesByDate.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ov {

// The notes of the current location by modification time, newest first,
// with a find field that narrows the list while typing. The list is read
// from the disk when the dialog is first shown. OK opens every selected
// note: the dialog reports their paths with notesChosen() and closes.
class TdlgLastModifiedNotes : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgLastModifiedNotes)

public:
    explicit TdlgLastModifiedNotes(const QString &notesFolder, QWidget *parent = nullptr);

    // Reads the location again and fills the list (done at the first show).
    void collect();
    // The paths of the selected rows, in list order.
    QStringList selectedPaths() const;
    // The notes the list shows now.
    const QList<NoteByDate> &shownNotes() const { return m_shown; }

signals:
    void notesChosen(const QStringList &paths);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void openSelected();

    QString m_notesFolder;
    QList<NoteByDate> m_all;
    QList<NoteByDate> m_shown;
    bool m_collected = false;
    QLineEdit *m_find = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace ov
