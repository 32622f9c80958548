#pragma once

#include "ui/NoteView.h"

#include <QTextEdit>

namespace ov {

// The rich-text editor of a text note.
class NoteTextEdit : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTextEdit)

public:
    explicit NoteTextEdit(QWidget *parent = nullptr);
    ~NoteTextEdit() override;

    // The formatting, colour, alignment, clipboard and undo commands; false
    // when a clipboard command failed and nothing changed.
    bool runCommand(NoteCommand command);

    static QColor commandColor(NoteCommand command);
};

} // namespace ov
