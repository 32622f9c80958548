#pragma once

#include <QPlainTextEdit>

namespace ov {

// A plain memo editor that underlines web and mail addresses in its text.
class TodoMemoEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoMemoEdit)

public:
    explicit TodoMemoEdit(QWidget *parent = nullptr);
    ~TodoMemoEdit() override;
};

} // namespace ov
