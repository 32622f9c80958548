/*
 * The main window's constructor gives the frame its object name, the application title and a
 * starting size of 700 by 570.
 */
#include "ui/TfrmMain.h"

#include "core/AppInfo.h"

namespace ov {

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(applicationTitle());
    resize(700, 570);
}

TfrmMain::~TfrmMain() = default;

QString TfrmMain::applicationTitle()
{
    return ApplicationTitle();
}

} // namespace ov
