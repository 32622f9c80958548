#include "ui/TfrmMain.h"
#include "ui/WidgetPrompter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostravelina"));
    QApplication::setOrganizationName(QStringLiteral("tarvix"));

    ov::WidgetPrompter prompter;
    ov::setPrompter(&prompter);

    int rc = 0;
    {
        ov::TfrmMain window;
        window.show();
        rc = QApplication::exec();
    }
    ov::setPrompter(nullptr);
    return rc;
}
