/*
 * Tests AssignAccelerators and ApplyInterfaceFont on small hand-built widget trees. The helper
 * texts flattens a menu's actions to their captions, with '-' for separators, so a whole menu
 * compares as one list. The accelerator tests show that each menu picks its own letters and that a
 * menu bar reaches its menus but not their submenus. They also show that a second call leaves the
 * captions as they were. The font test shows which widgets set to Courier keep their own font.
 */
#include "ui/widgets/LanguageUi.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <gtest/gtest.h>

using namespace ov;

namespace {

QStringList texts(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(LanguageUi, assignAccelerators_menuBarTopLevelThenOneLevelDeep)
{
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("File"));
    QMenu *format = bar.addMenu(QStringLiteral("Format"));
    file->addAction(QStringLiteral("Open"));
    file->addAction(QStringLiteral("Options"));
    file->addSeparator();
    file->addAction(QStringLiteral("Save\tCtrl+S"));
    QMenu *recent = file->addMenu(QStringLiteral("Recent"));
    recent->addAction(QStringLiteral("Old note"));
    auto *widgetAction = new QWidgetAction(file);
    widgetAction->setText(QStringLiteral("Widget"));
    file->addAction(widgetAction);
    format->addAction(QStringLiteral("Fonts && colours"));
    format->addAction(QStringLiteral("\u0416\u0438\u0440\u043D\u044B\u0439"));

    AssignAccelerators(&bar);

    // Format takes o because F already went to File on the same bar.
    EXPECT_EQ(texts(bar.actions()), QStringList({ "&File", "F&ormat" }));
    // Letters are taken in order within one menu: Options cannot reuse O from Open and takes p.
    // The text after the tab is left alone, and the QWidgetAction gets no mark.
    EXPECT_EQ(texts(file->actions()),
        QStringList({ "&Open", "O&ptions", "-", "&Save\tCtrl+S", "&Recent", "Widget" }));
    // Each menu is its own list: "F" is free again.
    EXPECT_EQ(texts(format->actions()),
        QStringList({ "&Fonts && colours", "\u0416\u0438\u0440\u043D\u044B\u0439" }));
    EXPECT_EQ(texts(recent->actions()), QStringList({ "Old note" })); // deeper than one level
}

TEST(LanguageUi, assignAccelerators_popupMenuIsRepeatable)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Copy\tCtrl+C"));
    menu.addAction(QStringLiteral("Cut\tCtrl+X"));
    QMenu *sub = menu.addMenu(QStringLiteral("Colour"));
    sub->addAction(QStringLiteral("Red"));
    AssignAccelerators(&menu);
    AssignAccelerators(&menu); // after a language change the texts may be set again, or not
    // Cut takes u and Colour o because C went to Copy; the second call left these marks as they
    // were and added none.
    EXPECT_EQ(texts(menu.actions()), QStringList({ "&Copy\tCtrl+C", "C&ut\tCtrl+X", "C&olour" }));
    // A popup menu's own submenu is reached, unlike a submenu under a menu of a menu bar.
    EXPECT_EQ(texts(sub->actions()), QStringList({ "&Red" }));
}

TEST(LanguageUi, applyInterfaceFont_keepsCourierExceptWhereAlwaysApplied)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *plain = new QLabel(QStringLiteral("Plain"));
    auto *courier = new QLabel(QStringLiteral("Code"));
    courier->setFont(QFont(QStringLiteral("Courier New"), 12));
    auto *button = new QPushButton(QStringLiteral("Button"));
    button->setFont(QFont(QStringLiteral("Serif"), 14));
    auto *toolbar = new QToolBar;
    toolbar->setFont(QFont(QStringLiteral("Courier"), 12));
    auto *tabs = new QTabWidget;
    tabs->setFont(QFont(QStringLiteral("Courier New"), 12));
    for (QWidget *w : { static_cast<QWidget *>(plain), static_cast<QWidget *>(courier),
             static_cast<QWidget *>(button), static_cast<QWidget *>(toolbar), static_cast<QWidget *>(tabs) })
        layout->addWidget(w);

    const InterfaceFont font { QStringLiteral("DejaVu Sans"), 11 };
    // Expected outcome: the label set to Courier New keeps its family and size. The tool bar and
    // tab widget take the interface font although they were set to Courier too.
    ApplyInterfaceFont(&dialog, font);

    EXPECT_EQ(dialog.font().family(), font.name);
    EXPECT_EQ(dialog.font().pointSize(), 11);
    EXPECT_EQ(plain->font().family(), font.name);
    EXPECT_EQ(button->font().family(), font.name);
    EXPECT_EQ(button->font().pointSize(), 11);
    EXPECT_EQ(courier->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(courier->font().pointSize(), 12);
    EXPECT_EQ(toolbar->font().family(), font.name);
    EXPECT_EQ(tabs->font().family(), font.name);
    EXPECT_GE(plain->minimumHeight(), 13);
}

} // namespace
