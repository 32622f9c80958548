/*
 * Owns the four organiser stores through unique_ptr and drives them through create, load, save and
 * free in fixed orders, telling an optional observer after each step. Each store has a read flag,
 * set by load whatever load returns and cleared by free, and only that flag lets save and the
 * purges touch the store. The calendar's store is wired to a PlannerSource owned here, which is
 * created before it and released right after it.
 */
#include "organiser/stores/OrganiserStores.h"

#include "organiser/alarms/TAlarmList.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"

namespace ov {

OrganiserStores::OrganiserStores() = default;

OrganiserStores::~OrganiserStores()
{
    // A derived object has its own free; only what this one created is freed.
    OrganiserStores::free();
}

void OrganiserStores::notify(Step step, StoreKind store) const
{
    if (m_observer)
        m_observer(step, store);
}

// One switch serves both load, which sets the flag, and wasRead; Calendar, and any value outside
// the enum, lands on m_plannerRead.
bool &OrganiserStores::readFlag(StoreKind store)
{
    switch (store) {
    case StoreKind::Alarms:
        return m_alarmsRead;
    case StoreKind::Todo:
        return m_todosRead;
    case StoreKind::Contacts:
        return m_contactsRead;
    case StoreKind::Calendar:
        break;
    }
    return m_plannerRead;
}

bool OrganiserStores::wasRead(StoreKind store) const
{
    return const_cast<OrganiserStores *>(this)->readFlag(store);
}

void OrganiserStores::create()
{
    m_alarms = std::make_unique<TAlarmList>();
    notify(Step::Create, StoreKind::Alarms);
    m_todos = std::make_unique<TTodoList>();
    notify(Step::Create, StoreKind::Todo);
    m_contacts = std::make_unique<TAdrList>();
    notify(Step::Create, StoreKind::Contacts);
    m_plannerSource = std::make_unique<PlannerSource>();
    m_planner = std::make_unique<TPlanner>();
    // The planner gets a plain pointer; the source stays owned by m_plannerSource, so the two must
    // be freed together.
    m_planner->SetSource(m_plannerSource.get());
    notify(Step::Create, StoreKind::Calendar);
}

bool OrganiserStores::load(StoreKind store)
{
    bool loaded = false;
    switch (store) {
    case StoreKind::Alarms:
        // A store not yet created gives false without setting its read flag or telling the
        // observer.
        if (!m_alarms)
            return false;
        loaded = m_alarms->LoadFromFile();
        break;
    case StoreKind::Todo:
        if (!m_todos)
            return false;
        loaded = m_todos->LoadFromFile();
        break;
    case StoreKind::Contacts:
        if (!m_contacts)
            return false;
        loaded = m_contacts->LoadFromFile();
        break;
    case StoreKind::Calendar:
        if (!m_planner)
            return false;
        loaded = m_planner->LoadFromFile();
        break;
    }
    // Read, even when it did not load: the store has looked at its file
    // (and kept a damaged one aside) and now holds what the user sees.
    readFlag(store) = true;
    notify(Step::Load, store);
    return loaded;
}

void OrganiserStores::purgeFinishedTodos(int keepDays)
{
    if (m_todos && m_todosRead)
        m_todos->PurgeFinished(keepDays);
}

// The days argument is not used.
void OrganiserStores::purgeOldAppointments(int)
{
    // The calendar store reads the keep period from the settings itself.
    if (m_planner && m_plannerRead)
        m_planner->PurgePast();
}

void OrganiserStores::save()
{
    // The result of SaveToFile is not looked at; the Save step is reported whether or not the
    // write worked.
    if (m_todos && m_todosRead) {
        m_todos->SaveToFile();
        notify(Step::Save, StoreKind::Todo);
    }
    if (m_contacts && m_contactsRead) {
        m_contacts->SaveToFile();
        notify(Step::Save, StoreKind::Contacts);
    }
    if (m_planner && m_plannerRead) {
        m_planner->SaveToFile();
        notify(Step::Save, StoreKind::Calendar);
    }
    if (m_alarms && m_alarmsRead) {
        m_alarms->SaveToFile();
        notify(Step::Save, StoreKind::Alarms);
    }
}

void OrganiserStores::free()
{
    if (m_todos) {
        m_todos.reset();
        notify(Step::Free, StoreKind::Todo);
    }
    if (m_contacts) {
        m_contacts.reset();
        notify(Step::Free, StoreKind::Contacts);
    }
    if (m_planner) {
        // The planner goes before its source, so it never holds a pointer to a freed source.
        m_planner.reset();
        m_plannerSource.reset();
        notify(Step::Free, StoreKind::Calendar);
    }
    if (m_alarms) {
        m_alarms.reset();
        notify(Step::Free, StoreKind::Alarms);
    }
    // Cleared even for stores that were not there, so after a later create nothing is saved until
    // it has been loaded again.
    m_alarmsRead = m_todosRead = m_contactsRead = m_plannerRead = false;
}

} // namespace ov
