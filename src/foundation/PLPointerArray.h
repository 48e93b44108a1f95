#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace PLPointerArrayDetail {
[[noreturn]] void throwRange(const char* reason);
[[noreturn]] void throwRangeAtIndex(const char* operation, std::uint64_t index);
[[noreturn]] void throwInvalidArgument(const char* reason);
[[noreturn]] void throwGrowFailed();
} // namespace PLPointerArrayDetail

/// Growable array of plain object pointers for the engine's working lists. It never owns its
/// elements: whoever fills it keeps the objects alive while the array is in use.
/// Misuse throws std::out_of_range or std::invalid_argument and leaves the array unchanged.
template <typename T> class PLPointerArray
{
public:
    static constexpr std::uint64_t NotFound = UINT64_MAX;
    using Compare = int (*)(T* a, T* b, void* context);

    /// An array made without a capacity starts with one slot, so that the first addition has room.
    PLPointerArray()
        : PLPointerArray(0)
    { }

    /// Capacity max(c, 1); the first growth adds c / 2 slots (at least one).
    explicit PLPointerArray(std::uint64_t capacity)
    {
        m_capacity = capacity < 1 ? 1 : capacity;
        m_growFactor = capacity < 2 ? 1 : static_cast<std::int64_t>(capacity / 2);
        m_listRoot = static_cast<T**>(std::calloc(m_capacity, sizeof(T*)));
        if (!m_listRoot)
            throw std::bad_alloc();
    }

    PLPointerArray(const PLPointerArray& other)
        : PLPointerArray(other.m_capacity)
    {
        m_growFactor = other.m_growFactor;
        m_count = other.m_count;
        std::copy(other.m_listRoot, other.m_listRoot + other.m_count, m_listRoot);
    }

    PLPointerArray(PLPointerArray&& other) noexcept { swap(other); }

    PLPointerArray& operator=(PLPointerArray other) noexcept
    {
        swap(other);
        return *this;
    }

    ~PLPointerArray() { std::free(m_listRoot); }

    void swap(PLPointerArray& other) noexcept
    {
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_count, other.m_count);
        std::swap(m_growFactor, other.m_growFactor);
        std::swap(m_listRoot, other.m_listRoot);
    }

    std::uint64_t count() const { return m_count; }
    std::uint64_t hash() const { return m_count; }
    std::uint64_t capacity() const { return m_capacity; }
    /// Slots added at the next growth.
    std::int64_t growFactor() const { return m_growFactor; }

    T* objectAtIndex(std::uint64_t index) const
    {
        if (index >= m_count)
            PLPointerArrayDetail::throwRange("Index out of bounds");
        return m_listRoot[index];
    }

    T* operator[](std::uint64_t index) const { return objectAtIndex(index); }

    T* lastObject() const { return m_count ? m_listRoot[m_count - 1] : nullptr; }

    /// First index whose element x reports equal to (pointee equality when T has one, else identity).
    std::uint64_t indexOfObject(const T* object) const
    {
        if (!object)
            return NotFound;
        for (std::uint64_t i = 0; i < m_count; ++i) {
            if (isEqual(object, m_listRoot[i]))
                return i;
        }
        return NotFound;
    }

    std::uint64_t indexOfObjectIdenticalTo(const T* object) const
    {
        for (std::uint64_t i = 0; i < m_count; ++i) {
            if (m_listRoot[i] == object)
                return i;
        }
        return NotFound;
    }

    void addObject(T* object)
    {
        if (!object)
            PLPointerArrayDetail::throwInvalidArgument("Tried to add nil to array");
        growIfFull();
        m_listRoot[m_count++] = object;
    }

    /// Appends every element of any range of pointers, in order.
    template <typename Range> void addObjectsFromArray(const Range& objects)
    {
        for (auto* object : objects)
            addObject(object);
    }

    void insertObject(T* object, std::uint64_t atIndex)
    {
        if (!object)
            PLPointerArrayDetail::throwInvalidArgument("Tried to insert nil to array");
        if (atIndex > m_count)
            PLPointerArrayDetail::throwRangeAtIndex("insertObject:atIndex:", atIndex);
        growIfFull();
        for (std::uint64_t i = m_count; i > atIndex; --i)
            m_listRoot[i] = m_listRoot[i - 1];
        m_listRoot[atIndex] = object;
        ++m_count;
    }

    void replaceObjectAtIndex(std::uint64_t index, T* withObject)
    {
        if (index >= m_count)
            PLPointerArrayDetail::throwRangeAtIndex("replaceObjectAtIndex:withObject:", index);
        m_listRoot[index] = withObject;
    }

    void removeObjectAtIndex(std::uint64_t index)
    {
        if (index >= m_count)
            PLPointerArrayDetail::throwRangeAtIndex("removeObjectAtIndex:", index);
        for (std::uint64_t i = index + 1; i < m_count; ++i)
            m_listRoot[i - 1] = m_listRoot[i];
        m_listRoot[--m_count] = nullptr;
    }

    void removeLastObject()
    {
        if (m_count == 0)
            PLPointerArrayDetail::throwRange("Trying to remove from an empty array.");
        m_listRoot[--m_count] = nullptr;
    }

    /// Empties the array; the storage stays allocated.
    void removeAllObjects()
    {
        while (m_count > 0)
            m_listRoot[--m_count] = nullptr;
    }

    /// Removes every element that the object reports equal to.
    void removeObject(const T* object)
    {
        if (!object)
            return;
        for (std::uint64_t i = m_count; i > 0; --i) {
            if (isEqual(object, m_listRoot[i - 1]))
                removeObjectAtIndex(i - 1);
        }
    }

    /// Removes every slot holding this very pointer.
    void removeObjectIdenticalTo(const T* object)
    {
        if (!object)
            return;
        for (std::uint64_t i = m_count; i > 0; --i) {
            if (m_listRoot[i - 1] == object)
                removeObjectAtIndex(i - 1);
        }
    }

    /// Calls the member function with the arguments on every element, from the last to the first.
    template <typename R, typename Class, typename... Params, typename... Args>
    void makeObjectsPerformSelector(R (Class::*selector)(Params...), Args&&... args) const
    {
        for (std::uint64_t i = m_count; i > 0; --i)
            (m_listRoot[i - 1]->*selector)(args...);
    }

    /// Calls the function on every element, from the last to the first.
    template <typename F>
    requires std::invocable<F&, T*>
    void makeObjectsPerform(F&& function) const
    {
        for (std::uint64_t i = m_count; i > 0; --i)
            function(m_listRoot[i - 1]);
    }

    /// Sorts in place, ascending by the comparison function (negative, zero or positive). Not stable.
    void sortUsingFunction(Compare function, void* context)
    {
        sortUsing([function, context](T* a, T* b) { return function(a, b, context); });
    }

    /// Sorts in place by the elements' own comparison member function: a before b unless a.compare(b) > 0.
    template <typename R, typename Class> void sortUsingSelector(R (Class::*selector)(T*) const)
    {
        if (!selector)
            PLPointerArrayDetail::throwInvalidArgument("compare null selector given");
        sortUsing([selector](T* a, T* b) { return static_cast<int>((a->*selector)(b)); });
    }

    /// Shell sort with Knuth's gaps (1, 4, 13, 40, ...) by any comparison callable.
    template <typename F> void sortUsing(F&& compare)
    {
        std::uint64_t h = 1;
        while (h <= m_count)
            h = 3 * h + 1;
        for (std::uint64_t gap = h / 3; gap > 0; gap /= 3) {
            for (std::uint64_t i = gap; i < m_count; ++i) {
                for (std::uint64_t j = i; j >= gap && compare(m_listRoot[j], m_listRoot[j - gap]) < 0; j -= gap)
                    std::swap(m_listRoot[j], m_listRoot[j - gap]);
            }
        }
    }

    // Enumeration hands out the storage itself; changing the array meanwhile is not detected.
    T* const* begin() const { return m_listRoot; }
    T* const* end() const { return m_listRoot + m_count; }

private:
    static bool isEqual(const T* object, const T* element)
    {
        if (object == element)
            return true;
        if constexpr (std::equality_comparable<T>) {
            return element && *object == *element;
        } else {
            return false;
        }
    }

    void growIfFull()
    {
        if (m_count < m_capacity)
            return;
        const std::uint64_t grow = m_growFactor > 0 ? static_cast<std::uint64_t>(m_growFactor) : 1;
        const std::uint64_t newCapacity = m_capacity + grow;
        if (newCapacity < m_capacity || newCapacity > SIZE_MAX / sizeof(T*))
            PLPointerArrayDetail::throwGrowFailed();
        auto* grown = static_cast<T**>(std::realloc(m_listRoot, newCapacity * sizeof(T*)));
        if (!grown)
            PLPointerArrayDetail::throwGrowFailed();
        for (std::uint64_t i = m_capacity; i < newCapacity; ++i)
            grown[i] = nullptr;
        m_listRoot = grown;
        m_capacity = newCapacity;
        m_growFactor = static_cast<std::int64_t>(newCapacity / 2);
    }

    std::uint64_t m_capacity = 0;
    std::uint64_t m_count = 0;
    std::int64_t m_growFactor = 0;
    T** m_listRoot = nullptr;
};
