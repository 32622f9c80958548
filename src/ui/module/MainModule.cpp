/*
 * Maps the stored start-up settings to the module shown first, and builds the bold heading label
 * that modules put at the top of a page.
 */
#include "ui/module/MainModule.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ov {

// An explicit StartWithModule of 1 to 4 wins; otherwise LastModule is read on the Module enum's
// own scale, so (0, 2) yields Calendar and (0, 7) yields Notes.
Module StartModule(int startWithModule, int lastModule)
{
    switch (startWithModule) {
    case 1:
        return Module::Notes;
    case 2:
        return Module::Todo;
    case 3:
        return Module::Calendar;
    case 4:
        return Module::Contacts;
    default:
        break;
    }
    switch (lastModule) {
    case 1:
        return Module::Todo;
    case 2:
        return Module::Calendar;
    case 3:
        return Module::Contacts;
    default:
        return Module::Notes;
    }
}

// Reuses the page's vertical layout or creates one with 6-pixel margins; the heading is bold at
// 1.3 times the label's point size, and the stretch added after it keeps it at the top.
QLabel *MainModule::addHeading(QWidget *page, const QString &objectName)
{
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(6, 6, 6, 6);
    }
    auto *label = new QLabel(page);
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    label->setFont(f);
    layout->addWidget(label);
    layout->addStretch(1);
    return label;
}

} // namespace ov
