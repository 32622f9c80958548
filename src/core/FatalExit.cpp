#include "core/FatalExit.h"

#include <QMutex>
#include <cstdio>
#include <cstdlib>

namespace ov {

namespace {

QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

FatalExitHandler &installedHandler()
{
    static FatalExitHandler handler;
    return handler;
}

[[noreturn]] void defaultFatalExit(int exitCode)
{
    // The main window, the stores and the application object are still alive
    // on main()'s stack; running static destructors under them is what an
    // abrupt end must avoid.
    std::fflush(nullptr);
    std::quick_exit(exitCode);
}

} // namespace

void FatalExit(int exitCode)
{
    FatalExitHandler handler;
    {
        const QMutexLocker locker(&handlerMutex());
        handler = installedHandler();
    }
    if (!handler)
        defaultFatalExit(exitCode);
    handler(exitCode);
}

FatalExitHandler SetFatalExitHandler(FatalExitHandler handler)
{
    const QMutexLocker locker(&handlerMutex());
    FatalExitHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

FatalExitRecorder::FatalExitRecorder()
{
    m_previous = SetFatalExitHandler([this](int code) {
        ++m_calls;
        m_lastCode = code;
    });
}

FatalExitRecorder::~FatalExitRecorder()
{
    SetFatalExitHandler(std::move(m_previous));
}

} // namespace ov
