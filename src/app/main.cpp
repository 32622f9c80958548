#include "ui/TfrmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostravelina"));
    QApplication::setOrganizationName(QStringLiteral("tarvix"));

    ov::TfrmMain window;
    window.show();
    return QApplication::exec();
}
