#include "ui/TfrmMain.h"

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
    return QStringLiteral("Ostravelina  6.5.4");
}

} // namespace ov
