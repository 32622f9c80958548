#pragma once

#include "core/MessageBox.h"

#include <QList>
#include <QStringList>

#include <functional>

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
    void setResponder(std::function<MessageResult(MessageKind, const QString &)> f) { m_responder = std::move(f); }

    const QStringList &texts() const { return m_texts; }
    const QList<MessageKind> &kinds() const { return m_kinds; }
    int beeps() const { return m_beeps; }
    void clear()
    {
        m_texts.clear();
        m_kinds.clear();
    }

private:
    QStringList m_texts;
    QList<MessageKind> m_kinds;
    QList<MessageResult> m_answers;
    std::function<MessageResult(MessageKind, const QString &)> m_responder;
    int m_beeps = 0;
};

} // namespace ov::test
