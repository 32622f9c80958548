/*
 * Implements the scripted prompter declared alongside it. Construction installs the object through
 * setPrompter and destruction installs nullptr, so prompts from the code under test reach it only
 * while it lives. Every override first records what it was asked: messages go into the text and
 * kind lists, and task dialogs go in as TaskCall entries. It then answers from its script. A
 * message is answered by the responder if one is set, else by the front of the answer queue, else
 * by a default for its kind. Choices, text answers and check states each come from their own
 * queue, front first.
 */
#include "support/ScriptedPrompter.h"

namespace ov::test {

ScriptedPrompter::ScriptedPrompter()
{
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Installs nullptr rather than any prompter that was active before this one, so after an inner
    // instance ends no prompter is installed.
    setPrompter(nullptr);
}

MessageResult ScriptedPrompter::showMessage(MessageKind kind, const QString &text)
{
    // Recording happens before answering, so texts() and kinds() hold every message, including
    // those a responder answers.
    m_texts.append(text);
    m_kinds.append(kind);
    // A set responder takes precedence and leaves the answer queue untouched until it is cleared.
    if (m_responder)
        return m_responder(kind, text);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Unscripted defaults: an information message gets Ok, a yes/no/cancel question gets Cancel,
    // and any other kind gets No.
    switch (kind) {
    case MessageKind::Information:
    case MessageKind::SystemInformation:
        return MessageResult::Ok;
    case MessageKind::QuestionYesNoCancel:
        return MessageResult::Cancel;
    default:
        return MessageResult::No;
    }
}

void ScriptedPrompter::taskShowText(const QString &header, const QString &text, TextSize size, bool topMost)
{
    TaskCall call;
    call.op = TaskOp::ShowText;
    call.header = header;
    call.text = text;
    call.size = size;
    call.topMost = topMost;
    m_taskCalls.append(call);
    Prompter::taskShowText(header, text, size, topMost);
}

int ScriptedPrompter::taskChooseButton(const QString &header, const QString &text, const QStringList &buttons)
{
    TaskCall call;
    call.op = TaskOp::ChooseButton;
    call.header = header;
    call.text = text;
    call.buttons = buttons;
    m_taskCalls.append(call);
    // The choice queue is shared with taskChooseOption, so queued numbers are used in call order
    // across both. A number is returned as queued and is not checked against the button count.
    return m_choices.isEmpty() ? -1 : m_choices.takeFirst();
}

int ScriptedPrompter::taskChooseOption(
    const QString &header, const QString &text, const QStringList &options, int selectedIndex)
{
    TaskCall call;
    call.op = TaskOp::ChooseOption;
    call.header = header;
    call.text = text;
    call.options = options;
    call.selectedIndex = selectedIndex;
    m_taskCalls.append(call);
    return m_choices.isEmpty() ? -1 : m_choices.takeFirst();
}

bool ScriptedPrompter::taskAskText(
    const QString &header, const QString &prompt, QString &text, std::optional<QPoint> screenPos)
{
    TaskCall call;
    call.op = TaskOp::AskText;
    call.header = header;
    call.text = prompt;
    // Holds the caller's text before it may be overwritten below.
    call.input = text;
    call.screenPos = screenPos;
    m_taskCalls.append(call);
    // A queued nullopt and an empty queue both give false and leave the caller's text unchanged.
    const std::optional<QString> answer = m_textAnswers.isEmpty() ? std::nullopt : m_textAnswers.takeFirst();
    if (!answer)
        return false;
    text = *answer;
    return true;
}

MessageResult ScriptedPrompter::confirmWithCheckBox(
    MessageKind kind, const QString &text, const QString &checkText, bool &checked)
{
    TaskCall call;
    call.op = TaskOp::ConfirmCheck;
    call.kind = kind;
    call.text = text;
    call.checkText = checkText;
    call.checked = checked;
    m_taskCalls.append(call);
    // Goes through showMessage, so the question also lands in texts() and kinds() and uses up one
    // responder or queued answer.
    const MessageResult result = showMessage(kind, text);
    if (!m_checkStates.isEmpty())
        checked = m_checkStates.takeFirst();
    return result;
}

} // namespace ov::test
