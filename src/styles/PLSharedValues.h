#pragma once

#include <functional>
#include <memory>
#include <utility>

/// Values that copies of a style part share until one of them changes a value: a copy costs a pointer
/// instead of its colours, fonts and text attributes. Reading never unshares them; `edit()` does, once.
template <class T> class PLSharedValues
{
public:
    PLSharedValues()
        : m_values(std::make_shared<T>())
    { }

    const T& operator*() const { return *m_values; }
    const T* operator->() const { return m_values.get(); }

    /// The values to change: this owner's own from now on.
    T& edit()
    {
        if (m_values.use_count() > 1)
            m_values = std::make_shared<T>(*m_values);
        return *m_values;
    }

    /// Stores a value unless the slot holds an equal one already, so that storing what is there keeps
    /// the values shared. The slot is a member pointer or a function from the values to a member.
    template <class Slot, class V> void set(Slot slot, V&& value)
    {
        if (!(std::invoke(slot, *m_values) == value))
            std::invoke(slot, edit()) = std::forward<V>(value);
    }

    /// Whether both hold the same values object (for tests of sharing).
    bool isSharedWith(const PLSharedValues& other) const { return m_values == other.m_values; }

private:
    std::shared_ptr<T> m_values;
};
