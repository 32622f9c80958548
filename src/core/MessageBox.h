#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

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
    // Plays the platform's error beep (a failed command beeps); the headless
    // default does nothing.
    virtual void beep() {}

    // --- task dialogs -------------------------------------------------------
    // Header and text may hold the light mark-up (<b>, <i>, <u>, <h1>,
    // <highlight>, <p>, <br>).
    enum class TextSize { Normal, Large };
    virtual void taskShowText(const QString &header, const QString &text, TextSize size = TextSize::Normal,
                              bool topMost = false);
    // 1-based number of the pressed button, -1 when closed without one.
    virtual int taskChooseButton(const QString &header, const QString &text, const QStringList &buttons);
    // 1-based number of the chosen option when accepted, else -1.
    virtual int taskChooseOption(const QString &header, const QString &text, const QStringList &options,
                                 int selectedIndex);
    // True with the edited text when accepted; false leaves text unchanged.
    virtual bool taskAskText(const QString &header, const QString &prompt, QString &text,
                             std::optional<QPoint> screenPos = std::nullopt);
    // A confirmation box of the given kind with a check box; the box state
    // is written back.
    virtual MessageResult confirmWithCheckBox(MessageKind kind, const QString &text, const QString &checkText,
                                              bool &checked);
};

// Without a user interface (command-line tools, early start-up) messages go
// to standard error and questions take their safe answer (No / Cancel).
class StderrPrompter : public Prompter
{
public:
    MessageResult showMessage(MessageKind kind, const QString &text) override;
};

// The standard captions of the task dialogs (accepting, cancelling, third),
// set when the language is loaded.
struct TaskDialogCaptions
{
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancel");
    QString third;
};
TaskDialogCaptions &taskDialogCaptions();

Prompter &prompter();
// nullptr restores the standard-error prompter. The caller keeps ownership.
void setPrompter(Prompter *p);

// Shorthand for prompter().showMessage(...).
MessageResult ShowMessage(MessageKind kind, const QString &text);

// The most characters of one value read from a file (a setting, a path, a
// line of a language file) that a message quotes. A message box lays out all
// of its text: a 5 MB value kept the first window away for half a minute.
inline constexpr qsizetype kMessageValueLimit = 300;
// A value as a message quotes it: unchanged up to `limit` characters; a
// longer one keeps its beginning and its end, with the number of characters
// left out between them. Never splits a surrogate pair.
QString ElideForMessage(const QString &value, qsizetype limit = kMessageValueLimit);

} // namespace ov
