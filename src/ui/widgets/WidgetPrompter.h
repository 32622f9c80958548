#pragma once

#include "core/MessageBox.h"

#include <QMessageBox>

class QWidget;

namespace ov {

// The prompter of the running application: the plain kinds as the
// platform's message boxes, the task operations as TMyTaskDialog and the
// confirmation with a check box as TdlgCheckConfirm. main() installs it with
// setPrompter().
//
// Every box is captioned with the application title and owned by the active
// window; the plain boxes and the check-box confirmation first reset the
// mouse cursor to the default, the task dialogs leave it alone. Message text
// is shown as plain text, never interpreted as rich text.
class WidgetPrompter : public Prompter
{
public:
    MessageResult showMessage(MessageKind kind, const QString &text) override;
    void beep() override;

    void taskShowText(const QString &header, const QString &text, TextSize size = TextSize::Normal,
        bool topMost = false) override;
    int taskChooseButton(const QString &header, const QString &text, const QStringList &buttons) override;
    int taskChooseOption(
        const QString &header, const QString &text, const QStringList &options, int selectedIndex) override;
    bool taskAskText(const QString &header, const QString &prompt, QString &text,
        std::optional<QPoint> screenPos = std::nullopt) override;
    MessageResult confirmWithCheckBox(
        MessageKind kind, const QString &text, const QString &checkText, bool &checked) override;
};

// The owner of a new box: the active modal dialog, else the active window
// (may be null).
QWidget *ActiveOwner();

// Shared by the message boxes: the buttons and icon of a kind, whether the
// kind is system-modal, and the result of a pressed standard button.
QMessageBox::StandardButtons ButtonsForKind(MessageKind kind);
QMessageBox::Icon IconForKind(MessageKind kind);
bool IsSystemModal(MessageKind kind);
MessageResult ResultForButton(int standardButton);

// A message box of the kind, configured as the application shows it but not
// yet executed.
void ConfigureMessageBox(QMessageBox &box, MessageKind kind, const QString &text);

} // namespace ov
