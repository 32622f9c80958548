/*
 * Supplies the headless prompter and the task-dialog defaults that any Prompter inherits. It also
 * holds the process-wide current prompter and shortens long values for quoting. The current
 * prompter is an atomic pointer that starts at a static StderrPrompter, so prompter() has a target
 * before any user interface installs one and again after setPrompter(nullptr). ShowMessage first
 * offers information messages to MessageGathering, which takes them instead of the prompter while
 * gathering is active.
 */
#include "core/MessageBox.h"

#include "core/MessageGathering.h"

#include <atomic>
#include <cstdio>

namespace ov {

MessageResult StderrPrompter::showMessage(MessageKind kind, const QString &text)
{
    // The text is converted to the local 8-bit encoding for the terminal.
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
    // Reached only for a value outside the enumerators.
    return MessageResult::No;
}

void Prompter::taskShowText(const QString &header, const QString &text, TextSize, bool)
{
    // Size and top-most are ignored; header and text are separated by a blank line.
    showMessage(MessageKind::Information, header.isEmpty() ? text : header + QStringLiteral("\n\n") + text);
}

int Prompter::taskChooseButton(const QString &, const QString &, const QStringList &)
{
    return -1;
}

int Prompter::taskChooseOption(const QString &, const QString &, const QStringList &, int)
{
    return -1;
}

bool Prompter::taskAskText(const QString &, const QString &, QString &, std::optional<QPoint>)
{
    return false;
}

MessageResult Prompter::confirmWithCheckBox(MessageKind kind, const QString &text, const QString &, bool &)
{
    // The check box is not shown, and checked keeps its value.
    return showMessage(kind, text);
}

TaskDialogCaptions &taskDialogCaptions()
{
    static TaskDialogCaptions captions;
    return captions;
}

namespace {
StderrPrompter g_stderrPrompter;
std::atomic<Prompter *> g_prompter { &g_stderrPrompter };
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
    // Only Information messages can be gathered; questions always reach the prompter.
    if (kind == MessageKind::Information && MessageGathering::gatherIfActive(text))
        return MessageResult::Ok;
    return prompter().showMessage(kind, text);
}

QString ElideForMessage(const QString &value, qsizetype limit)
{
    if (value.size() <= limit)
        return value;
    // Two thirds from the beginning, one third from the end (where a path
    // keeps its file name).
    qsizetype head = qMax<qsizetype>(1, limit * 2 / 3);
    qsizetype tail = qMax<qsizetype>(1, limit - head);
    // Dropping half of a split surrogate pair shortens that side by one, and the count of omitted
    // characters grows by the same amount.
    if (value.at(head - 1).isHighSurrogate())
        --head;
    if (value.at(value.size() - tail).isLowSurrogate())
        --tail;
    const qsizetype omitted = value.size() - head - tail;
    return value.left(head) + QStringLiteral(" \u2026(") + QString::number(omitted)
        + QStringLiteral(" characters left out)\u2026 ") + value.right(tail);
}

} // namespace ov
