#pragma once

#include <QObject>
#include <QStringView>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace ov {

class LanguageTextsHook;

// The note tree's right-click menu `mnuRightFile`: new note, spreadsheet,
// diagram and folder, rename, delete, restore a backup copy, open in a new
// tab, encrypt and decrypt. The menu only offers; the main window connects
// the items and sets which are enabled before the menu shows.
class NoteTreeMenu : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTreeMenu)

public:
    // Which items apply to the entry the menu was opened on.
    struct State
    {
        bool newNote = false;
        bool newTable = false;
        bool newGraph = false;
        bool newFolder = false;
        bool rename = false;
        bool remove = false;
        bool restoreBackup = false;
        bool openInNewTab = false;
        bool encrypt = false;
        bool decrypt = false;
    };

    explicit NoteTreeMenu(QWidget *parent);
    ~NoteTreeMenu() override;

    QMenu *menu() const { return m_menu; }
    // An item by its name ("mnuRightNewNote", "mnuEncrypt", ...).
    QAction *action(QStringView name) const;
    void applyState(const State &state);
    // Captions from the loaded language, accelerators when it wants them.
    void applyTexts();

private:
    QMenu *m_menu = nullptr;
    std::unique_ptr<LanguageTextsHook> m_textsHook;
};

} // namespace ov
