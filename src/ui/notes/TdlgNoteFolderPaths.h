#pragma once

#include "notes/NoteLocations.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ov {

class TdlgNoteFolderPathEdit;

// The list of note locations: the default notes folder read-only in
// `dfDefault`, the other locations in the two-column list `vtNotePaths`
// (name, folder), and `pbNew`, `pbEdit`, `pbDelete`. There is no cancel:
// however the dialog closes (its close button, Esc, the title bar), the list
// is saved to "velinpad.paths".
class TdlgNoteFolderPaths : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgNoteFolderPaths)

public:
    // Runs the location editor modally; returns its exec() result. Tests
    // replace it to fill in and close the editor.
    using EditorRunner = std::function<int(TdlgNoteFolderPathEdit &editor)>;

    TdlgNoteFolderPaths(
        const NoteLocationsSource &source, const QString &defaultFolder, QWidget *parent = nullptr);

    // The lines of the file as the dialog holds them (blank lines dropped).
    const QStringList &lines() const { return m_lines; }
    // The position of the selected line in lines(), or -1.
    int selectedLine() const;
    void selectLine(int line);

    void setEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }

    // The buttons' commands.
    void newLocation();
    void editLocation();
    void deleteLocation();

    // Every way of closing ends here: the list is saved, then the dialog
    // closes with the given result.
    void done(int result) override;

    // ShowLocationsDialog: the dialog modally, for the process-wide settings.
    // A list file that exists but cannot be read is reported instead.
    static void showModal(const NoteLocationsSource &source, const QString &defaultFolder, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillList(int selectLine);
    void updateButtons();

    NoteLocationsSource m_source;
    QStringList m_lines;
    EditorRunner m_runEditor;
    QLineEdit *m_default = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
};

// Opens the locations dialog modally for the current settings (the config
// folder's "velinpad.paths", the default notes folder of the run).
void ShowLocationsDialog(QWidget *parent = nullptr);

} // namespace ov
