#pragma once

#include "ui/module/MainModule.h"

namespace ov {

// The Contacts module's pages. The contact list and its search field move in
// with the contacts module; until then the pages show the module's name.
class ContactsModule : public MainModule
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactsModule)

public:
    explicit ContactsModule(QObject *parent = nullptr);
    ~ContactsModule() override;

    Module module() const override { return Module::Contacts; }
    void buildPages(QWidget *leftPage, QWidget *rightPage) override;
    void enter() override;
    void applyTexts() override;

private:
    QWidget *m_right = nullptr;
    QLabel *m_leftHeading = nullptr;
    QLabel *m_rightHeading = nullptr;
};

} // namespace ov
