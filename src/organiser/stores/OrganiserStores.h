#pragma once

#include <functional>
#include <memory>

namespace ov {

class PlannerSource;
class TAdrList;
class TAlarmList;
class TPlanner;
class TTodoList;

enum class StoreKind { Alarms, Todo, Contacts, Calendar };

// The four organiser stores for the whole run of the program, in their fixed
// orders: created alarms, to-do, contacts, calendar; saved to-do, contacts,
// calendar, alarms; freed to-do, contacts, calendar, alarms. A store is
// written back only after its file was read: saving a store that was never
// loaded (closing during start-up) would replace the user's file with an
// empty one. The main window replaces this object in tests to record the
// order of its calls.
class OrganiserStores
{
public:
    enum class Step { Create, Load, Save, Free };
    // Told of every step after it was done on the store.
    using Observer = std::function<void(Step step, StoreKind store)>;

    OrganiserStores();
    // Frees the stores that are still there, in the freeing order.
    virtual ~OrganiserStores();
    OrganiserStores(const OrganiserStores &) = delete;
    OrganiserStores &operator=(const OrganiserStores &) = delete;

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // Creates the stores and connects the calendar store to the calendar's
    // data source.
    virtual void create();
    // Reads the store's file in the config folder; true when it loaded.
    virtual bool load(StoreKind store);
    // Drops to-dos finished longer ago than `keepDays` days.
    virtual void purgeFinishedTodos(int keepDays);
    // Deletes appointments that ended more than `days` days ago.
    virtual void purgeOldAppointments(int days);
    // Writes the stores whose files were read.
    virtual void save();
    virtual void free();

    bool wasRead(StoreKind store) const;

    // Null before create and after free.
    TAlarmList *alarms() const { return m_alarms.get(); }
    TTodoList *todos() const { return m_todos.get(); }
    TAdrList *contacts() const { return m_contacts.get(); }
    TPlanner *planner() const { return m_planner.get(); }

private:
    void notify(Step step, StoreKind store) const;
    bool &readFlag(StoreKind store);

    Observer m_observer;
    std::unique_ptr<TAlarmList> m_alarms;
    std::unique_ptr<TTodoList> m_todos;
    std::unique_ptr<TAdrList> m_contacts;
    std::unique_ptr<PlannerSource> m_plannerSource;
    std::unique_ptr<TPlanner> m_planner;
    bool m_alarmsRead = false;
    bool m_todosRead = false;
    bool m_contactsRead = false;
    bool m_plannerRead = false;
};

} // namespace ov
