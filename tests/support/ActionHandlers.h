#pragma once

// Whether a command of a built window does anything when triggered: the
// handlers connected to an action's triggered signal, without the
// connections Qt makes itself for every menu, menu bar and tool button that
// shows the action and for its action group. A handler whose context object
// is gone no longer counts (Qt dropped the connection with it).

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

namespace ov::test {

namespace detail {

// QObject::receivers is protected; a member pointer taken through a
// derived class reaches it for any object.
struct ReceiverCount : QObject
{
    static int of(const QAction *action)
    {
        return (action->*(&ReceiverCount::receivers))(SIGNAL(triggered(bool)));
    }
};

// The connections to triggered that showing an action in `show`'s object
// adds, measured on this Qt rather than assumed.
inline int addedConnections(const std::function<std::unique_ptr<QObject>(QAction *)> &show)
{
    QAction probe;
    const int before = ReceiverCount::of(&probe);
    const std::unique_ptr<QObject> owner = show(&probe);
    return ReceiverCount::of(&probe) - before;
}

template<typename Shower> int addedBy()
{
    return addedConnections([](QAction *a) {
        auto shower = std::make_unique<Shower>();
        shower->addAction(a);
        return std::unique_ptr<QObject>(std::move(shower));
    });
}

struct QtConnections
{
    int menu = addedBy<QMenu>();
    int menuBar = addedBy<QMenuBar>();
    int toolButton = addedConnections([](QAction *a) {
        auto button = std::make_unique<QToolButton>();
        button->setDefaultAction(a);
        return std::unique_ptr<QObject>(std::move(button));
    });
    // A toolbar shows the action through a tool button of its own, which
    // the action lists as well.
    int toolBar = addedBy<QToolBar>() - toolButton;
    int widget = addedBy<QWidget>();
    int group = addedConnections([](QAction *a) {
        auto group = std::make_unique<QActionGroup>(nullptr);
        group->addAction(a);
        return std::unique_ptr<QObject>(std::move(group));
    });
};

} // namespace detail

inline int TriggeredHandlerCount(const QAction *action)
{
    static const detail::QtConnections qt;
    int own = detail::ReceiverCount::of(action);
    for (const QObject *o : action->associatedObjects()) {
        if (qobject_cast<const QMenu *>(o))
            own -= qt.menu;
        else if (qobject_cast<const QMenuBar *>(o))
            own -= qt.menuBar;
        else if (qobject_cast<const QToolButton *>(o))
            own -= qt.toolButton;
        else if (qobject_cast<const QToolBar *>(o))
            own -= qt.toolBar;
        else if (o->isWidgetType())
            own -= qt.widget;
    }
    if (action->actionGroup())
        own -= qt.group;
    return own;
}

} // namespace ov::test
