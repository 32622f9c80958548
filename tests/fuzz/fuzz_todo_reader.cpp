// Any bytes as "todo.xml": the reader must survive them without running the
// damaged-file recovery, keep the list's rules, and what it writes must read
// back and write again byte for byte.
#include "FuzzCheck.h"
#include "organiser/todo/TTodoList.h"

#include <QCollator>
#include <QSet>
#include <cstdint>

using namespace ov;

namespace {

bool startsWithByteOrderMark(const TTodoListItem &item)
{
    // A value that begins with U+FEFF loses it when read again (a leading
    // mark is taken for the text's byte-order mark): not stable by design.
    // The same holds when it leads only after the unstorable U+0000 went.
    const auto leads = [](QString s) { return s.remove(QChar(0)).startsWith(QChar(0xFEFF)); };
    return leads(item.Subject) || leads(item.Group) || leads(item.Memo);
}

void checkList(const TTodoList &list)
{
    QSet<QString> carried;
    for (const auto &item : list.Items()) {
        FUZZ_CHECK(!item->Done || item->Completion == 100);
        FUZZ_CHECK(item->Priority >= PriorityUrgent && item->Priority <= PriorityLow);
        FUZZ_CHECK(!item->InTrash);
        carried.insert(item->Group);
    }
    // Groups: non-blank names that items carry exactly, no two equal
    // case-blind, in case-blind order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QSet<QString> folded;
    const QStringList &groups = list.Groups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        FUZZ_CHECK(!groups[i].trimmed().isEmpty());
        FUZZ_CHECK(carried.contains(groups[i]));
        FUZZ_CHECK(!folded.contains(groups[i].toCaseFolded()));
        folded.insert(groups[i].toCaseFolded());
        if (i > 0)
            FUZZ_CHECK(collator.compare(groups[i - 1], groups[i]) <= 0);
        FUZZ_CHECK(list.MatchGroupName(groups[i]) == groups[i]);
    }
    // Subjects in case-blind order.
    for (int i = 1; i < list.Count(); ++i)
        FUZZ_CHECK(collator.compare(list.Item(i - 1)->Subject, list.Item(i)->Subject) <= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TTodoList list;
    if (!list.LoadFromBytes(bytes)) {
        FUZZ_CHECK(list.Count() == 0);
        return 0;
    }
    checkList(list);

    bool stable = true;
    for (const auto &item : list.Items())
        stable = stable && !startsWithByteOrderMark(*item);

    const QByteArray once = list.SaveToBytes();
    TTodoList again;
    FUZZ_CHECK(again.LoadFromBytes(once));
    FUZZ_CHECK(again.Count() == list.Count());
    if (stable)
        FUZZ_CHECK(again.SaveToBytes() == once);

    // The operations the program runs on a loaded list.
    for (const auto &item : list.Items())
        list.GroupColorOf(item.get(), item->Group);
    if (list.Count() > 0)
        list.ApplyGroupColor(list.Item(0));
    list.UpdateGroups();
    list.PurgeFinished(30);
    return 0;
}
