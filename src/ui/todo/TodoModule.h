#pragma once

#include "ui/module/MainModule.h"

namespace ov {

// The To-do module's pages. The to-do list, its groups and the item details
// move in with the to-do module's views; until then the pages show the
// module's name.
class TodoModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoModule)

public:
    explicit TodoModule(QObject *parent = nullptr);
    ~TodoModule() override;

    Module module() const override { return Module::Todo; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void enter() override;
    void applyTexts() override;

private:
    QWidget *m_right = nullptr;
    QLabel *m_leftHeading = nullptr;
    QLabel *m_rightHeading = nullptr;
};

} // namespace ov
