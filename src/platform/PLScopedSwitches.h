#pragma once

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
