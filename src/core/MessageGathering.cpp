/*
 * Collects informational message texts for one thread while a MessageGathering lives, and shows
 * them as one Information message when the outermost one is destroyed. Only the first gathering of
 * a thread registers in t_gathering; nested ones keep it as m_outer and defer to it. Gatherings
 * must end in reverse order of creation.
 */
#include "core/MessageGathering.h"

#include "core/MessageBox.h"

namespace ov {

namespace {

// The outermost gathering of this thread, which collects for all.
thread_local MessageGathering *t_gathering = nullptr;

} // namespace

MessageGathering::MessageGathering(const QString &heading)
    : m_outer(t_gathering)
    , m_heading(heading)
{
    // Only the outermost registers, so a nested gathering's heading is never shown.
    if (!m_outer)
        t_gathering = this;
}

MessageGathering::~MessageGathering()
{
    if (m_outer)
        return; // the outermost one shows everything
    t_gathering = nullptr;
    if (m_messages.isEmpty())
        return;
    // Heading "Save failed" with "A" and "B" gives "Save failed\n\nA\n\nB"; an empty heading gives
    // "A\n\nB".
    QString text = m_heading;
    for (const QString &message : std::as_const(m_messages)) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += message;
    }
    prompter().showMessage(MessageKind::Information, text);
}

QStringList MessageGathering::messages() const
{
    return m_outer ? m_outer->messages() : m_messages;
}

bool MessageGathering::gatherIfActive(const QString &text)
{
    MessageGathering *gathering = t_gathering;
    if (!gathering)
        return false;
    if (!gathering->m_messages.contains(text))
        gathering->m_messages.append(text);
    return true;
}

} // namespace ov
