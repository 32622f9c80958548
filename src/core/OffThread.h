#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <memory>
#include <optional>
#include <utility>

namespace ov {

// Runs long work (deriving a key from a password: seconds at the highest
// cost a file may ask for) on a thread of its own, while the calling
// interface thread keeps handling its events: the window paints and the
// system does not call it frozen. Keyboard and mouse input wait until the
// work is done, so no command starts in between. Off the interface thread,
// or without an application object, the work simply runs here.
//
// `work` must not touch objects of the interface thread; its result is
// handed back.
template <typename Work>
auto RunOffInterfaceThread(Work &&work) -> decltype(work())
{
    using Result = decltype(work());
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work();
    std::optional<Result> result;
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&result, &work] { result.emplace(work()); }));
    // Queued: a thread that ends before the loop runs still ends it.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    return std::move(*result);
}

} // namespace ov
