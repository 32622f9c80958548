#include "support/ScriptedPrompter.h"

namespace ov::test {

ScriptedPrompter::ScriptedPrompter()
{
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(nullptr);
}

MessageResult ScriptedPrompter::showMessage(MessageKind kind, const QString &text)
{
    m_texts.append(text);
    m_kinds.append(kind);
    if (m_responder)
        return m_responder(kind, text);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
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

} // namespace ov::test
