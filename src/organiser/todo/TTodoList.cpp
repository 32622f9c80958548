#include "organiser/todo/TTodoList.h"

#include "core/Settings.h"
#include "organiser/store/OrgXmlFields.h"
#include "organiser/store/Organiser.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace ov {

namespace {

const QString kPriorityWords[]
    = { QStringLiteral("urgent"), QStringLiteral("high"), QStringLiteral("normal"), QStringLiteral("low") };

bool validPriority(int p)
{
    // Relies on the four priorities being the consecutive values 0..3.
    return p >= PriorityUrgent && p <= PriorityLow;
}

QCollator caseBlindCollator()
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString lowerLocale(const QString &s)
{
    return QLocale().toLower(s);
}

} // namespace

QString PriorityWord(int priority)
{
    // An out-of-range value such as 7 falls back to index 1, "high", which matches GetPriority and
    // keeps the array index in bounds.
    return kPriorityWords[validPriority(priority) ? priority : PriorityHigh];
}

// --- TTodoListItem -------------------------------------------------------------

int TTodoListItem::GetPriority()
{
    // The stored value is repaired as a side effect, so a later direct read of Priority also sees
    // 1.
    if (!validPriority(Priority))
        Priority = PriorityHigh;
    return Priority;
}

void TTodoListItem::SetPriority(int priority)
{
    Priority = validPriority(priority) ? priority : PriorityHigh;
}

void TTodoListItem::SetPriorityFromWord(const QString &word)
{
    // Lower-cased before comparing, so "URGENT" gives 0. An empty or unknown word, as from a
    // missing element, gives normal rather than the high default of a new item.
    const QString w = word.toLower();
    for (int i = PriorityUrgent; i <= PriorityLow; ++i) {
        if (w == kPriorityWords[i]) {
            Priority = i;
            return;
        }
    }
    Priority = PriorityNormal;
}

// --- TTodoList: items ----------------------------------------------------------

TTodoList::TTodoList()
    : OrganiserStore(organiser::kTodoFile, nullptr, kTodoStoreSentence)
{ }

TTodoListItem *TTodoList::AddItem()
{
    // m_items owns the item. The returned pointer stays valid until the item is erased by
    // PurgeFinished or Clear, because growing the vector moves only the unique_ptr, not the item.
    m_items.push_back(std::make_unique<TTodoListItem>());
    return m_items.back().get();
}

void TTodoList::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
}

void TTodoList::PurgeFinished()
{
    PurgeFinished(Settings().deleteTodosAfterDays);
}

void TTodoList::PurgeFinished(int keepDays)
{
    // For example, 0 or a negative setting becomes 1, and 20000 becomes 9999.
    keepDays = std::clamp(keepDays, 1, 9999);
    const OrgDateTime now = OrgNow();
    // Counting down means erasing index i never shifts an index that is still to be visited.
    for (size_t i = m_items.size(); i-- > 0;) {
        const OrgDateTime finished = m_items[i]->FinishDate;
        // A FinishDate of 0 means unfinished, and such items are never purged.
        if (finished != 0 && finished + keepDays < now)
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- groups ----------------------------------------------------------------

QString TTodoList::MatchGroupName(const QString &name) const
{
    // With no case-blind match the name comes back unchanged, so a new group keeps the user's
    // spelling.
    const auto it = m_groupIndex.constFind(name.toCaseFolded());
    return it == m_groupIndex.cend() ? name : m_groups.at(*it);
}

void TTodoList::addGroupUnsorted(const QString &name)
{
    // Blank names never enter the list. For a case-blind duplicate, the spelling added first is
    // the one kept.
    if (name.trimmed().isEmpty())
        return;
    const QString key = name.toCaseFolded();
    if (m_groupIndex.contains(key))
        return;
    // The size before the append is exactly the position the new name gets.
    m_groupIndex.insert(key, static_cast<int>(m_groups.size()));
    m_groups.append(name);
}

void TTodoList::rebuildGroupIndex()
{
    m_groupIndex.clear();
    for (int i = 0; i < m_groups.size(); ++i)
        m_groupIndex.insert(m_groups.at(i).toCaseFolded(), i);
}

void TTodoList::sortGroups()
{
    const QCollator collator = caseBlindCollator();
    // The stable sort keeps names that compare equal in their previous order; the index is stale
    // until it is rebuilt.
    std::stable_sort(m_groups.begin(), m_groups.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    rebuildGroupIndex();
}

void TTodoList::UpdateGroups(const QString &name)
{
    addGroupUnsorted(name);
    // Collects the exact group strings of every item, trashed ones included.
    QSet<QString> carried;
    carried.reserve(static_cast<qsizetype>(m_items.size()));
    for (const auto &item : m_items)
        carried.insert(item->Group);
    // The match is exact, not case-blind. A name just added that no item carries yet is dropped
    // here at once.
    m_groups.removeIf([&carried](const QString &g) { return !carried.contains(g); });
    sortGroups();
}

ColorValue TTodoList::GroupColorOf(const TTodoListItem *except, const QString &name) const
{
    const QString wanted = lowerLocale(name);
    ColorValue color = kColorWindowText;
    // The loop does not stop at the first match, so the last matching item's colour wins.
    for (const auto &item : m_items) {
        if (item.get() != except && lowerLocale(item->Group) == wanted)
            color = item->GroupColor;
    }
    return color;
}

void TTodoList::ApplyGroupColor(const TTodoListItem *item)
{
    if (!item)
        return;
    const QString group = lowerLocale(item->Group);
    const ColorValue color = item->GroupColor;
    for (const auto &other : m_items) {
        if (other.get() != item && lowerLocale(other->Group) == group)
            other->GroupColor = color;
    }
}

// --- file --------------------------------------------------------------------

XmlDocument TTodoList::ToDocument() const
{
    return toDocument();
}

void TTodoList::writeContent(XmlDocument &doc) const
{
    XmlNode todo = doc.addContainer(u"todo");
    // Resolved once per save. A group colour that resolves to the same RGB as window text is left
    // out, and reads back as the default.
    const ColorValue windowTextRgb = ResolveColor(kColorWindowText);
    for (const auto &item : m_items) {
        // Trashed items are not written, so a save followed by a load empties the trash.
        if (item->InTrash)
            continue;
        XmlNode node = todo.appendChild(u"item");
        node.writeText(u"subject", item->Subject);
        node.writeText(u"group", item->Group);
        node.writeText(u"priority", PriorityWord(item->Priority));
        node.writeBool(u"done", item->Done);
        node.writeInt(u"completion", item->Completion);
        if (item->FinishDate != 0)
            orgxml::WriteDateTime(node, u"FinishDate", item->FinishDate);
        if (item->DueDate != 0)
            orgxml::WriteDateTime(node, u"DueDate", item->DueDate);
        if (item->ReminderDate != 0)
            orgxml::WriteDateTime(node, u"ReminderDate", item->ReminderDate);
        if (!item->Memo.isEmpty())
            node.writeText(u"memo", item->Memo);
        if (!item->Group.isEmpty() && item->GroupColor != kColorWindowText
            && ResolveColor(item->GroupColor) != windowTextRgb)
            orgxml::WriteColor(node, u"GroupColor", item->GroupColor);
    }
}

QByteArray TTodoList::SaveToBytes() const
{
    return toBytes();
}

bool TTodoList::SaveToFile() const
{
    return saveFile();
}

void TTodoList::readContent(const XmlDocument &document)
{
    const QList<XmlNode> records = document.container(u"todo").records();
    m_items.reserve(m_items.size() + static_cast<size_t>(records.size()));
    bool pruned = false;
    for (const XmlNode &record : records) {
        TTodoListItem *item = AddItem();
        item->Subject = record.readText(u"subject");
        // Matching before adding means names that differ only in case all share the first spelling
        // met.
        item->Group = MatchGroupName(record.readText(u"group"));
        // UpdateGroups(item->Group) for every item, done in a way that keeps
        // a large file fast: only the first call can drop names (those left
        // from before the load); afterwards every name in Groups is carried
        // by a loaded item, so adding and one final sort give the same list.
        if (!pruned) {
            UpdateGroups(item->Group);
            pruned = true;
        } else {
            addGroupUnsorted(item->Group);
        }
        item->SetPriorityFromWord(record.readText(u"priority"));
        item->Done = record.readBool(u"done", false);
        // A done item always reads as 100 % whatever completion the file holds, which keeps Done
        // exactly at 100.
        item->Completion = item->Done ? 100 : record.readInt(u"completion", 0);
        item->FinishDate = orgxml::ReadDateTime(record, u"FinishDate");
        item->DueDate = orgxml::ReadDateTime(record, u"DueDate");
        item->ReminderDate = orgxml::ReadDateTime(record, u"ReminderDate");
        item->Memo = record.readText(u"memo");
        item->GroupColor = orgxml::ReadColor(record, u"GroupColor", kColorWindowText);
    }
    // With no records, nothing is pruned or sorted, and Groups keeps what it held.
    if (pruned)
        sortGroups();

    // Equal subjects keep their file order, so a saved list reads back in
    // the order it was written.
    const QCollator collator = caseBlindCollator();
    std::stable_sort(m_items.begin(), m_items.end(),
        [&collator](const auto &a, const auto &b) { return collator.compare(a->Subject, b->Subject) < 0; });
}

bool TTodoList::LoadFromBytes(const QByteArray &bytes)
{
    return loadBytes(bytes);
}

bool TTodoList::LoadFromFile()
{
    return loadFile();
}

} // namespace ov
