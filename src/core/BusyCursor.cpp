/*
 * Sets and restores the application's override cursor, keeping at most one override pushed at a
 * time. BusyCursor empties the override stack before pushing its shape; the guard records the
 * shape on top before calling it, then on destruction empties the stack again and pushes the
 * recorded shape back.
 */
#include "core/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace ov {

namespace {

bool cursorAvailable()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

void clearOverrides()
{
    // Overrides form a stack, so popping until none remains leaves the default cursor.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

std::optional<int> currentShape()
{
    if (const QCursor *c = QGuiApplication::overrideCursor())
        return static_cast<int>(c->shape());
    return std::nullopt;
}

} // namespace

void BusyCursor(int code)
{
    if (!cursorAvailable())
        return;
    clearOverrides();
    if (code == 1)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (code == 2)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

BusyCursorGuard::BusyCursorGuard(int code)
{
    if (!cursorAvailable())
        return;
    m_active = true;
    m_previousShape = currentShape();
    BusyCursor(code);
}

BusyCursorGuard::~BusyCursorGuard()
{
    // Not active means the constructor found no usable cursor and recorded nothing to restore.
    if (!m_active || !cursorAvailable())
        return;
    clearOverrides();
    if (m_previousShape)
        QGuiApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(*m_previousShape)));
}

} // namespace ov
