#pragma once

#include <QObject>
#include <QPointer>

class QTextEdit;
class QWidget;

namespace ov {

// The editing dialogs and table commands of text notes, carried out on the
// editor of the current text note. The main window sets the editor when the
// current note changes (null when it is no text note) and calls one
// function per command; each returns whether it changed the note. Commands
// that change the note do nothing on a read-only editor; selecting the
// table also works there.
class EditDialogCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditDialogCommands)

public:
    // Dialogs are owned by `dialogParent` (the main window).
    explicit EditDialogCommands(QWidget *dialogParent = nullptr, QObject *parent = nullptr);
    ~EditDialogCommands() override;

    void setEditor(QTextEdit *editor);
    QTextEdit *editor() const { return m_editor; }

    // What the caret stands in, for enabling the commands.
    struct State
    {
        bool editor = false; // a text note's editor is set
        bool writable = false;
        bool inTable = false;
        bool canMerge = false; // several cells selected
        bool canSplit = false; // a merged cell among the caret's cells
        bool onPicture = false;
    };
    State state() const;

    // --- dialogs ------------------------------------------------------------------
    bool font(); // ActionFont
    bool paragraph(); // mnuParagraphDlg
    bool bulletsAndNumbering(); // ActionBulletsAndNumbering
    bool paragraphBackground(); // mnuParagraphBorderAndBackground
    bool insertSymbol(); // mnuInsertSymbol
    bool itemProperties(); // mnuEditItemProperties
    bool textColor(); // mnuTextColor
    bool textBackground(); // mnuTextBackground

    // --- commands -----------------------------------------------------------------
    bool insertHorizontalLine(); // mnuInsertHorizontalLine
    bool insertPageBreak(); // mnuInsertPageBreak
    bool toggleList(bool numbered); // ActionList, mnuNumberedList
    bool changeIndent(int delta); // ActionIncLeftIndent (+1), ActionDecLeftIndent (-1)

    // --- tables -------------------------------------------------------------------
    bool tableInsert(); // mnuTableInsert
    bool tableProperties(); // mnuTableProperties
    bool tableDelete(); // mnuTableDeleteTable
    bool tableSelect(); // mnuTableSelectTable
    bool tableMergeCells(); // mnuTableMergeCells
    bool tableSplitCells(); // mnuTableSplitCells
    bool tableInsertRow(bool below); // ActionTableInsertRow, mnuTableInsertRowBelow
    bool tableInsertColumn(bool right); // mnuTableInsertCol, mnuTableInsertColRight
    bool tableDeleteRows(); // ActionTableDelRow
    bool tableDeleteColumns(); // mnuTableDeleteCol
    // mnuTableBorderLeft ... mnuTableBorderBorder (CellBorderCommand)
    bool tableCellBorders(int command);

signals:
    // The caret moved or the selection changed: the enabling may differ.
    void stateChanged();

private:
    bool writable() const;
    // Runs an edit on a copy of the editor's cursor and gives the result
    // back to the editor.
    template<typename Edit> bool edit(Edit &&run);

    QWidget *m_dialogParent = nullptr;
    QPointer<QTextEdit> m_editor;
};

} // namespace ov
