/*
 * Implements the application's prompter with widgets. Each request takes its owner from
 * ActiveOwner and goes either to a QMessageBox or to the task and check-box dialogs. For a plain
 * message, the kind decides the buttons, the icon and whether the box stays on top.
 * ConfigureMessageBox applies these, and ResultForButton maps the value exec() returns back to a
 * MessageResult.
 */
#include "ui/widgets/WidgetPrompter.h"

#include "core/AppInfo.h"
#include "core/BusyCursor.h"
#include "ui/widgets/TMyTaskDialog.h"
#include "ui/widgets/TdlgCheckConfirm.h"

#include <QApplication>

namespace ov {

QWidget *ActiveOwner()
{
    // A modal dialog comes first, so a new box stacks above it and not above the main window
    // behind it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButtons ButtonsForKind(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
    case MessageKind::SystemInformation:
        return QMessageBox::Ok;
    case MessageKind::QuestionYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageKind::QuestionYesNo:
    case MessageKind::SystemQuestionYesNo:
        // The yes/no kinds fall through to the shared return below, which also covers any kind
        // value not listed here.
        break;
    }
    return QMessageBox::Yes | QMessageBox::No;
}

QMessageBox::Icon IconForKind(MessageKind kind)
{
    return (kind == MessageKind::Information || kind == MessageKind::SystemInformation)
        ? QMessageBox::Information
        : QMessageBox::Question;
}

bool IsSystemModal(MessageKind kind)
{
    return kind == MessageKind::SystemInformation || kind == MessageKind::SystemQuestionYesNo;
}

MessageResult ResultForButton(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Ok:
        return MessageResult::Ok;
    // Every other button value, Cancel included, maps to Cancel.
    default:
        return MessageResult::Cancel;
    }
}

void ConfigureMessageBox(QMessageBox &box, MessageKind kind, const QString &text)
{
    box.setWindowTitle(ApplicationTitle());
    box.setIcon(IconForKind(kind));
    // Messages carry file names and other caller data: never rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(ButtonsForKind(kind));
    // Every kind is application-modal; the system-modal kinds only add the stay-on-top flag below.
    box.setWindowModality(Qt::ApplicationModal);
    // A system-modal box must not hide behind any window.
    if (IsSystemModal(kind))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

MessageResult WidgetPrompter::showMessage(MessageKind kind, const QString &text)
{
    BusyCursor(0);
    QMessageBox box(ActiveOwner());
    ConfigureMessageBox(box, kind, text);
    // exec() blocks in a local event loop until a button is pressed and returns that standard
    // button's value, e.g. QMessageBox::No gives MessageResult::No.
    return ResultForButton(box.exec());
}

void WidgetPrompter::beep()
{
    QApplication::beep();
}

// Each task operation only forwards its arguments to TMyTaskDialog, together with the current
// owner.
void WidgetPrompter::taskShowText(const QString &header, const QString &text, TextSize size, bool topMost)
{
    TMyTaskDialog::showText(ActiveOwner(), header, text, size, topMost);
}

int WidgetPrompter::taskChooseButton(const QString &header, const QString &text, const QStringList &buttons)
{
    return TMyTaskDialog::chooseButton(ActiveOwner(), header, text, buttons);
}

int WidgetPrompter::taskChooseOption(
    const QString &header, const QString &text, const QStringList &options, int selectedIndex)
{
    return TMyTaskDialog::chooseOption(ActiveOwner(), header, text, options, selectedIndex);
}

bool WidgetPrompter::taskAskText(
    const QString &header, const QString &prompt, QString &text, std::optional<QPoint> screenPos)
{
    return TMyTaskDialog::askText(ActiveOwner(), header, prompt, text, screenPos);
}

MessageResult WidgetPrompter::confirmWithCheckBox(
    MessageKind kind, const QString &text, const QString &checkText, bool &checked)
{
    return TdlgCheckConfirm::ask(ActiveOwner(), kind, text, checkText, checked);
}

} // namespace ov
