#pragma once

#include "core/MessageBox.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace ov::test {

// Records every message and answers questions from a script (or a callback),
// installed for its lifetime. An unscripted question answers No / Cancel.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    MessageResult showMessage(MessageKind kind, const QString &text) override;
    void beep() override { ++m_beeps; }

    void queueAnswer(MessageResult r) { m_answers.append(r); }
    void setResponder(std::function<MessageResult(MessageKind, const QString &)> f)
    {
        m_responder = std::move(f);
    }

    // --- task dialogs --------------------------------------------------------
    // Every task operation is recorded as a TaskCall. taskChooseButton and
    // taskChooseOption answer from the choice queue (-1 when empty);
    // taskAskText from the text queue (a text accepts, nullopt or an empty
    // queue cancels and leaves the caller's text); confirmWithCheckBox takes
    // its button from the message answers above, like showMessage, and its
    // check state from the check queue (left as it is when empty).
    // taskShowText still reports its text through showMessage as well.
    enum class TaskOp { ShowText, ChooseButton, ChooseOption, AskText, ConfirmCheck };
    struct TaskCall
    {
        TaskOp op = TaskOp::ShowText;
        QString header;
        QString text;
        QStringList buttons;
        QStringList options;
        int selectedIndex = -1;
        QString input; // askText: the text passed in
        TextSize size = TextSize::Normal;
        bool topMost = false;
        std::optional<QPoint> screenPos;
        MessageKind kind = MessageKind::Information; // confirmWithCheckBox
        QString checkText;
        bool checked = false; // confirmWithCheckBox: the state passed in
    };

    void taskShowText(const QString &header, const QString &text, TextSize size = TextSize::Normal,
        bool topMost = false) override;
    int taskChooseButton(const QString &header, const QString &text, const QStringList &buttons) override;
    int taskChooseOption(
        const QString &header, const QString &text, const QStringList &options, int selectedIndex) override;
    bool taskAskText(const QString &header, const QString &prompt, QString &text,
        std::optional<QPoint> screenPos = std::nullopt) override;
    MessageResult confirmWithCheckBox(
        MessageKind kind, const QString &text, const QString &checkText, bool &checked) override;

    void queueChoice(int number) { m_choices.append(number); }
    void queueTextAnswer(std::optional<QString> text) { m_textAnswers.append(std::move(text)); }
    void queueCheckState(bool checked) { m_checkStates.append(checked); }
    const QList<TaskCall> &taskCalls() const { return m_taskCalls; }

    const QStringList &texts() const { return m_texts; }
    const QList<MessageKind> &kinds() const { return m_kinds; }
    int beeps() const { return m_beeps; }
    void clear()
    {
        m_texts.clear();
        m_kinds.clear();
        m_taskCalls.clear();
    }

private:
    QStringList m_texts;
    QList<MessageKind> m_kinds;
    QList<MessageResult> m_answers;
    std::function<MessageResult(MessageKind, const QString &)> m_responder;
    int m_beeps = 0;
    QList<TaskCall> m_taskCalls;
    QList<int> m_choices;
    QList<std::optional<QString>> m_textAnswers;
    QList<bool> m_checkStates;
};

} // namespace ov::test
