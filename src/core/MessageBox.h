#pragma once

#include <QString>

namespace ov {

// The plain message boxes every subsystem may show. Libraries below the user
// interface never open a window themselves: they go through the installed
// Prompter, which the application replaces with real dialogs and tests
// replace with scripted answers.
enum class MessageKind {
    Information,
    SystemInformation, // system-modal
    QuestionYesNoCancel,
    QuestionYesNo,
    SystemQuestionYesNo, // system-modal
};

enum class MessageResult { Ok, Yes, No, Cancel };

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual MessageResult showMessage(MessageKind kind, const QString &text) = 0;
    // Plays the platform's error beep (a failed command beeps, Overview of
    // conventions); the headless default does nothing.
    virtual void beep() {}
};

// Without a user interface (command-line tools, early start-up) messages go
// to standard error and questions take their safe answer (No / Cancel).
class StderrPrompter : public Prompter
{
public:
    MessageResult showMessage(MessageKind kind, const QString &text) override;
};

Prompter &prompter();
// nullptr restores the standard-error prompter. The caller keeps ownership.
void setPrompter(Prompter *p);

// Shorthand for prompter().showMessage(...).
MessageResult ShowMessage(MessageKind kind, const QString &text);

} // namespace ov
