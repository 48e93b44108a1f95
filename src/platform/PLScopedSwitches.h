#pragma once

#include <cstdint>

/// Sets an owner's undo registration and notification switches for a scope (off by default) and puts back
/// the values it found when the scope ends, also when it is left early or by an exception. The owner is
/// anything with registerUndo()/setRegisterUndo() and notify()/setNotify(): the project, its entries, view
/// configurations and styles. For a plain flag member, QScopedValueRollback does the same.
/// Tag of a decoder's scope: the switches are off while it reads and on afterwards, however it returns.
struct PLSwitchesOnAtEnd
{
};

template <class Owner> class PLQuietScope
{
public:
    explicit PLQuietScope(Owner& owner, bool registerUndo = false, bool notify = false)
        : m_owner(owner)
        , m_registerUndo(owner.registerUndo())
        , m_notify(owner.notify())
    {
        owner.setRegisterUndo(registerUndo);
        owner.setNotify(notify);
    }
    PLQuietScope(Owner& owner, PLSwitchesOnAtEnd)
        : PLQuietScope(owner)
    {
        m_registerUndo = true;
        m_notify = true;
    }
    ~PLQuietScope() { restore(); }
    PLQuietScope(const PLQuietScope&) = delete;
    PLQuietScope& operator=(const PLQuietScope&) = delete;

    /// Puts the values back before the scope ends; the end of the scope then changes nothing.
    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        m_owner.setRegisterUndo(m_registerUndo);
        m_owner.setNotify(m_notify);
    }

private:
    Owner& m_owner;
    bool m_registerUndo;
    bool m_notify;
    bool m_restored = false;
};

/// Sets one boolean setting of an owner through its getter and setter for a scope and puts back the value it
/// found, also when the scope is left early or by an exception.
template <class Owner> class PLScopedSetting
{
public:
    PLScopedSetting(Owner& owner, bool (Owner::*getter)() const, void (Owner::*setter)(bool), bool value)
        : m_owner(owner)
        , m_setter(setter)
        , m_found((owner.*getter)())
    {
        (owner.*setter)(value);
    }
    ~PLScopedSetting() { (m_owner.*m_setter)(m_found); }
    PLScopedSetting(const PLScopedSetting&) = delete;
    PLScopedSetting& operator=(const PLScopedSetting&) = delete;

private:
    Owner& m_owner;
    void (Owner::*m_setter)(bool);
    bool m_found;
};

/// The kinds of entries a project changes many of at once (`PLMultipleEntriesScope`).
enum class PLMultipleEntries : uint8_t {
    Tasks = 1,
    Resources = 2,
    Assignments = 4,
    Links = 8,
    TasksResourcesAssignments = Tasks | Resources | Assignments,
    All = Tasks | Resources | Assignments | Links,
};

/// Marks a project as changing many entries of the given kinds at once for a scope (so that it recalculates
/// and announces once, at the end) and puts back the marks it found when the scope ends, also when it is left
/// early or by an exception. The project is anything with isMultipleTasks()/setMultipleTasks() and the same
/// pairs for resources, assignments and links; a null project makes the scope do nothing.
template <class Project> class PLMultipleEntriesScope
{
public:
    PLMultipleEntriesScope(Project* project, PLMultipleEntries kinds, bool multiple = true)
        : m_project(project)
        , m_kinds(uint8_t(kinds))
    {
        if (!m_project)
            return;
        m_tasks = m_project->isMultipleTasks();
        m_resources = m_project->isMultipleResources();
        m_assignments = m_project->isMultipleAssignments();
        m_links = m_project->isMultipleLinks();
        set(multiple, multiple, multiple, multiple);
    }
    PLMultipleEntriesScope(Project& project, PLMultipleEntries kinds, bool multiple = true)
        : PLMultipleEntriesScope(&project, kinds, multiple)
    { }
    ~PLMultipleEntriesScope() { restore(); }
    PLMultipleEntriesScope(const PLMultipleEntriesScope&) = delete;
    PLMultipleEntriesScope& operator=(const PLMultipleEntriesScope&) = delete;

    /// Puts the marks back before the scope ends; the end of the scope then changes nothing.
    void restore()
    {
        if (!m_project)
            return;
        set(m_tasks, m_resources, m_assignments, m_links);
        m_project = nullptr;
    }

private:
    void set(bool tasks, bool resources, bool assignments, bool links)
    {
        if (m_kinds & uint8_t(PLMultipleEntries::Tasks))
            m_project->setMultipleTasks(tasks);
        if (m_kinds & uint8_t(PLMultipleEntries::Resources))
            m_project->setMultipleResources(resources);
        if (m_kinds & uint8_t(PLMultipleEntries::Assignments))
            m_project->setMultipleAssignments(assignments);
        if (m_kinds & uint8_t(PLMultipleEntries::Links))
            m_project->setMultipleLinks(links);
    }

    Project* m_project;
    uint8_t m_kinds;
    bool m_tasks = false;
    bool m_resources = false;
    bool m_assignments = false;
    bool m_links = false;
};

/// Turns an undo manager's registration off for a scope (its disable/enable calls nest) and on again when the
/// scope ends, however it is left; a null manager makes the scope do nothing.
template <class Manager> class PLUndoRegistrationPause
{
public:
    explicit PLUndoRegistrationPause(Manager* manager)
        : m_manager(manager)
    {
        if (m_manager)
            m_manager->disableUndoRegistration();
    }
    ~PLUndoRegistrationPause() { resume(); }
    PLUndoRegistrationPause(const PLUndoRegistrationPause&) = delete;
    PLUndoRegistrationPause& operator=(const PLUndoRegistrationPause&) = delete;

    /// Turns registration on again before the scope ends.
    void resume()
    {
        if (m_manager)
            m_manager->enableUndoRegistration();
        m_manager = nullptr;
    }

private:
    Manager* m_manager;
};
