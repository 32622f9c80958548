#include "core/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace ov {

MessageResult StderrPrompter::showMessage(MessageKind kind, const QString &text)
{
    std::fprintf(stderr, "Ostravelina: %s\n", text.toLocal8Bit().constData());
    switch (kind) {
    case MessageKind::Information:
    case MessageKind::SystemInformation:
        return MessageResult::Ok;
    case MessageKind::QuestionYesNoCancel:
        return MessageResult::Cancel;
    case MessageKind::QuestionYesNo:
    case MessageKind::SystemQuestionYesNo:
        return MessageResult::No;
    }
    return MessageResult::No;
}

namespace {
StderrPrompter g_stderrPrompter;
std::atomic<Prompter *> g_prompter{&g_stderrPrompter};
} // namespace

Prompter &prompter()
{
    return *g_prompter.load();
}

void setPrompter(Prompter *p)
{
    g_prompter.store(p ? p : &g_stderrPrompter);
}

MessageResult ShowMessage(MessageKind kind, const QString &text)
{
    return prompter().showMessage(kind, text);
}

} // namespace ov
