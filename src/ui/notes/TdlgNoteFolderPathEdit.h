#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ov {

// The editor of one note location: name `dfName`, folder `dfDirectory` with
// its browse button `pbProgram`, and `cbCloseNotesOnMinimize` in the group
// box `GroupBoxNetworkOptions`. OK refuses a blank name or folder with text
// 2102 and stays open; the folder need not exist yet and names need not be
// unique.
class TdlgNoteFolderPathEdit : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgNoteFolderPathEdit)

public:
    // Asks for a folder: the chosen one, or an empty text when cancelled.
    using FolderChooser
        = std::function<QString(QWidget *parent, const QString &title, const QString &startFolder)>;

    explicit TdlgNoteFolderPathEdit(QWidget *parent = nullptr);

    // The folder with its drive letter restored.
    void setFields(const QString &name, const QString &folder, bool closeOnMinimize);
    QString name() const;
    QString folder() const;
    bool closeOnMinimize() const;
    // The location's line for "velinpad.paths".
    QString line(const QString &programPath) const;

    // Replaces the platform's folder dialog (tests script it).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // The browse button: the chosen folder goes into the folder field.
    void browse();

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FolderChooser m_chooseFolder;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_browse = nullptr;
    QGroupBox *m_network = nullptr;
    QCheckBox *m_closeOnMinimize = nullptr;
};

} // namespace ov
