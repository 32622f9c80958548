#include "core/BusyCursor.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Library code may show the busy cursor in tools and tests that run without
// a GUI application; there it must be a harmless no-op.
TEST(BusyCursorCore, isHarmlessWithoutAGuiApplication)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    ov::BusyCursor(1);
    {
        ov::BusyCursorGuard guard(2);
    }
    ov::BusyCursor(0);
    SUCCEED();
}
