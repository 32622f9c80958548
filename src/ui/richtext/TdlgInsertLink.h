#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ov {

// The file-open dialog of note references: the parent, the folder it starts
// in and the filter (Qt's form). Returns the chosen path, empty when
// cancelled. Tests install their own chooser; an empty one restores the
// platform's dialog. Returns the previous chooser.
using NoteFileChooser = std::function<QString(QWidget *parent, const QString &folder, const QString &filter)>;
NoteFileChooser SetNoteFileChooser(NoteFileChooser chooser);
QString ChooseNoteFile(QWidget *parent, const QString &folder, const QString &filter);

// Whether the link dialog may close with OK: a text, an address, and an
// address that is more than "http://" (in any case).
bool InsertLinkAccepted(const QString &text, const QString &address);

// The link dialog: title text 2212, a group (2213) with the link text
// (`dfText`, label 2106) and the address (`dfUrl`, label 2214); buttons
// "Remove link" (`pbRemoveLink`, 2215: clears the address and closes with
// OK), "Note..." (`pbNote`, 2143: picks a note of the notes folder), OK
// (`pbOK`, 1003, bold, default) and Cancel (`pbCancel`, 1004).
//
// Shown with an empty address, the address becomes "http://"; with a text,
// the address field takes the focus. OK with an unacceptable entry shows
// text 2216 and keeps the dialog open.
class TdlgInsertLink : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgInsertLink)

public:
    explicit TdlgInsertLink(QWidget *parent = nullptr);
    ~TdlgInsertLink() override;

    void setLinkText(const QString &text);
    QString linkText() const;
    void setAddress(const QString &address);
    QString address() const;
    // Editing a link keeps its text: the field is disabled.
    void setTextEditable(bool editable);
    // The folder note references are relative to (without trailing
    // separator).
    void setNotesFolder(const QString &folder) { m_notesFolder = folder; }

    // Closed with OK through "Remove link": the address is empty.
    bool linkRemoved() const { return m_removed; }

    void accept() override;
    void removeLink();
    void chooseNote();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_text = nullptr;
    QLineEdit *m_url = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_notesFolder;
    bool m_removed = false;
};

} // namespace ov
