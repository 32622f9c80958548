/*
 * Checks that the main window, once shown, carries the expected title text and object name.
 */
#include "ui/shell/TfrmMain.h"

#include <gtest/gtest.h>

TEST(MainWindow, showsTheApplicationTitle)
{
    ov::TfrmMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ostravelina  6.5.4"));
    EXPECT_EQ(w.objectName(), QStringLiteral("frmMain"));
}
