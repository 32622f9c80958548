#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace ov {

class NoteTabs;
class LanguageTextsHook;
class TMyNote;

// The right-click menu of the tab row (`mnuRightTab`). It remembers the tab
// that was under the mouse; its items act on that tab or on the active one,
// enabled by the rules of the tab row:
//   Close                   two tabs or more, the clicked tab not locked
//   Close all               two tabs or more
//   Close without saving    the clicked tab is the active one, holds a file
//                           and is not locked
//   Select in folder pane   the clicked tab is the active one and holds a file
//   Lock tab                over a tab; checked while that tab is locked
class NoteTabMenu : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTabMenu)

public:
    NoteTabMenu(NoteTabs &tabs, QWidget *parent);
    ~NoteTabMenu() override;

    QMenu *menu() const { return m_menu; }
    QAction *action(const char *objectName) const;

    // Remembers the tab (-1: none) and sets the items' states; popup() then
    // shows the menu there.
    void prepare(int index);
    void popup(int index, const QPoint &globalPos);
    // The remembered tab's index now; -1 when there is none (any more).
    int clickedIndex() const;
    void applyTexts();

signals:
    void newTabRequested();
    void closeAllRequested();
    void closeWithoutSavingRequested();
    void selectInFolderPaneRequested();

private:
    NoteTabs &m_tabs;
    QMenu *m_menu;
    QPointer<TMyNote> m_clicked;
    std::unique_ptr<LanguageTextsHook> m_textsHook;
};

} // namespace ov
