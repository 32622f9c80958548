#pragma once

#include "core/ColorValue.h"
#include "core/OrgDateTime.h"
#include "core/XmlDocument.h"
#include "organiser/store/OrganiserStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ov {

// The sentence the damaged-file recovery shows for "todo.xml".
inline const QString kTodoStoreSentence = QStringLiteral("<b>This file contains all entered TODO items.</b>");

// Priorities, by index.
enum TodoPriority : int { PriorityUrgent = 0, PriorityHigh = 1, PriorityNormal = 2, PriorityLow = 3 };

// "urgent", "high", "normal", "low"; a value outside 0..3 gives "high", the
// way GetPriority reads it.
QString PriorityWord(int priority);

// One task of the to-do list. The fields are edited in place by the to-do
// module; the list keeps ownership.
class TTodoListItem
{
public:
    int Priority = PriorityHigh; // 0 urgent .. 3 low
    QString Subject;
    QString Group; // empty: no group
    bool Done = false; // set exactly when Completion is 100
    int Completion = 0; // per cent
    OrgDateTime DueDate = 0; // whole day, 0 when none
    OrgDateTime ReminderDate = 0; // day and time, 0 when none
    OrgDateTime FinishDate = 0; // whole day, 0 while not done
    QString Memo;
    ColorValue GroupColor = kColorWindowText;
    bool InTrash = false; // deleted in this run; never written to the file

    // A Priority outside 0..3 is first set to 1.
    int GetPriority();
    // A value outside 0..3 is stored as 1.
    void SetPriority(int priority);
    // Case-blind "urgent" 0, "high" 1, "normal" 2, "low" 3; anything else 2.
    void SetPriorityFromWord(const QString &word);
};

// For code that names the item by its short name.
using TTodoItem = TTodoListItem;

// The to-do list and the sorted list of the group names its items use, kept
// in "todo.xml" in the data folder (loading, saving and the data folder as
// every organiser store does them).
class TTodoList final : public OrganiserStore
{
public:
    TTodoList();
    ~TTodoList() { Clear(); }
    TTodoList(const TTodoList &) = delete;
    TTodoList &operator=(const TTodoList &) = delete;

    using ItemList = std::vector<std::unique_ptr<TTodoListItem>>;
    // Load order (sorted by subject), then the items appended since.
    const ItemList &Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    TTodoListItem *Item(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }

    // Sorted case-blind in locale order; after UpdateGroups only the
    // non-blank names that an item (trashed ones included) carries exactly.
    const QStringList &Groups() const { return m_groups; }

    // A new item with the defaults, appended; the list keeps it.
    TTodoListItem *AddItem();
    // Frees every item, last to first. Groups stay as they are.
    void Clear();

    // Writes every item that is not in the trash, with three backup
    // generations, when that differs from what the file holds. A failed
    // write has told the user; the items stay.
    bool SaveToFile() const;
    // Clear, then read the file: false when it does not exist, true when it
    // was read. A damaged file runs the damaged-file recovery, which never
    // returns.
    bool LoadFromFile();

    // The document SaveToFile writes, and its bytes.
    XmlDocument ToDocument() const;
    QByteArray SaveToBytes() const;
    // Clear, then read the bytes of a file; false for damaged bytes (the list
    // is then empty). Runs no recovery: for tools and fuzzing.
    bool LoadFromBytes(const QByteArray &bytes);

    // Removes, last to first, every item with a FinishDate for which
    // FinishDate + keepDays lies before now. keepDays is held to 1..9999;
    // without it, "DeleteTodosAfterDays" of the settings.
    void PurgeFinished();
    void PurgeFinished(int keepDays);

    // The form Groups holds of the name (case-blind), else the name itself.
    QString MatchGroupName(const QString &name) const;
    // Adds a non-blank name that Groups does not hold (case-blind), drops
    // every name no item carries in exactly that form, sorts.
    void UpdateGroups(const QString &name = {});
    // The GroupColor of the last item other than except whose group equals
    // the name case-blind; the window-text colour when there is none.
    ColorValue GroupColorOf(const TTodoListItem *except, const QString &name) const;
    // Gives every other item of the item's group (case-blind) its colour.
    void ApplyGroupColor(const TTodoListItem *item);

private:
    void clearContent() override { Clear(); }
    void writeContent(XmlDocument &document) const override;
    void readContent(const XmlDocument &document) override;
    void addGroupUnsorted(const QString &name);
    void rebuildGroupIndex();
    void sortGroups();

    ItemList m_items;
    QStringList m_groups;
    QHash<QString, int> m_groupIndex; // case-folded name -> index in m_groups
};

} // namespace ov
