#include "platform/PLBinaryPlistValidator.h"

#include "platform/PLBinaryPlist.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Object = PLBinaryPlist::Object;

class Validator
{
public:
    explicit Validator(const PLBinaryPlist& plist)
        : m_plist(plist)
    { }

    // Depth-first walk from the top object with an explicit stack: rejects cycles, nesting beyond the limit
    // and trees whose expansion (shared subtrees counted each time they are referenced) outgrows the file.
    bool run(uint64_t dataSize, bool countReferences)
    {
        if (runInOrder(dataSize, countReferences))
            return true;
        m_uids.clear();
        m_containers.clear();
        const uint64_t n = m_plist.objectCount();
        m_countReferences = countReferences;
        if (countReferences)
            m_inDegree.assign(n, 0);
        m_state.assign(n, Unseen);
        m_expanded.assign(n, 0);
        m_expansionLimit = dataSize * 2 + 1024;

        if (!enter(m_plist.topObject()))
            return false;
        while (!m_stack.empty()) {
            Frame& frame = m_stack.back();
            if (frame.next == frame.object.referenceCount()) {
                if (!close())
                    return false;
                continue;
            }
            const uint64_t i = frame.next++;
            const bool needsKey = frame.object.type == PLBinaryPlist::Type::Dictionary && i < frame.object.count;
            const uint64_t child = m_plist.reference(frame.object, i);
            if (child >= n)
                return fail("reference outside the object table");
            if (m_countReferences && m_inDegree[child] < 2)
                ++m_inDegree[child];
            if (m_state[child] & Open)
                return fail("reference loop");
            if (!(m_state[child] & Done)) {
                if (!enter(child))
                    return false;
                if (m_state[child] & Open) {
                    if (needsKey)
                        return fail("dictionary key is not a string");
                    continue; // its frame is on top now; its size is added when it closes
                }
            }
            if (needsKey && !(m_state[child] & String))
                return fail("dictionary key is not a string");
            // `frame` may dangle after enter() grew the stack; take the top again.
            if (!addToTop(m_expanded[child]))
                return false;
        }
        return true;
    }

    // The lists our writer makes (and most others that write containers after their items) refer from every
    // container to objects before it only: then one pass in the order of the objects checks all of them, reads
    // the data from its start to its end, and cannot meet a loop; each object's expansion and nesting follow
    // from those of the objects before it. Every object is checked, not only those the top reaches, and the
    // nesting counted is the deepest path: a list this refuses is walked from its top after all, which decides.
    // References are counted from every container, so that the counts are never below the walk's.
    bool runInOrder(uint64_t dataSize, bool countReferences)
    {
        const uint64_t n = m_plist.objectCount();
        const uint64_t limit = dataSize * 2 + 1024;
        if (limit >= UINT32_MAX)
            return false;
        // Per object: its expansion, and its nesting (containers from 1) with the string mark in the high bit.
        std::vector<uint32_t> expanded(n);
        std::vector<uint8_t> nesting(n);
        constexpr uint8_t stringMark = 0x80;
        if (countReferences)
            m_inDegree.assign(n, 0);
        for (uint64_t index = 0; index < n; ++index) {
            const Object object = m_plist.object(index);
            if (!object.isValid())
                return false;
            const uint64_t refs = object.referenceCount();
            if (countReferences) {
                if (object.type == PLBinaryPlist::Type::Uid)
                    m_uids.push_back(index);
                else if (refs > 0)
                    m_containers.push_back(index);
            }
            if (refs == 0) {
                expanded[index] = 1;
                nesting[index] = object.isString() ? stringMark : 0;
                continue;
            }
            uint64_t total = 1;
            unsigned deepest = 0;
            const uint64_t keys = object.type == PLBinaryPlist::Type::Dictionary ? object.count : 0;
            for (uint64_t i = 0; i < refs; ++i) {
                const uint64_t child = m_plist.reference(object, i);
                if (child >= index)
                    return false;
                if (i < keys && !(nesting[child] & stringMark))
                    return false;
                if (countReferences && m_inDegree[child] < 2)
                    ++m_inDegree[child];
                total += expanded[child];
                deepest = std::max(deepest, unsigned(nesting[child] & ~stringMark));
            }
            // The nesting shares its byte with the string mark: deeper lists are left to the walk.
            if (total > limit || deepest + 1 >= stringMark || deepest >= unsigned(PLBinaryPlistValidator::maximumDepth))
                return false;
            expanded[index] = uint32_t(total);
            nesting[index] = uint8_t(deepest + 1);
        }
        return true;
    }

    /// The references counted by a run, per UID value below `uidLimit`.
    void countUids(uint64_t uidLimit, PLBinaryPlistValidator::UidReferences& references) const
    {
        references.counts.assign(uidLimit, 0);
        references.sharedContainers = false;
        for (const uint64_t index : m_uids) {
            const uint64_t value = m_plist.uidValue(m_plist.object(index));
            if (value < uidLimit)
                references.counts[value] = uint8_t(std::min(2, references.counts[value] + m_inDegree[index]));
        }
        for (const uint64_t index : m_containers)
            if (m_inDegree[index] > 1)
                references.sharedContainers = true;
    }

    QString reason;

private:
    enum : uint8_t { Unseen = 0, Open = 1, Done = 2, String = 4 };

    struct Frame
    {
        uint64_t index;
        Object object;
        uint64_t next = 0;
        uint64_t total = 1;
    };

    bool fail(const char* why)
    {
        reason = QString::fromLatin1(why);
        return false;
    }

    bool enter(uint64_t index)
    {
        const char* why = nullptr;
        const Object object = m_plist.object(index, &why);
        if (!object.isValid())
            return fail(why);
        if (m_countReferences) {
            if (object.type == PLBinaryPlist::Type::Uid)
                m_uids.push_back(index);
            else if (object.referenceCount() > 0)
                m_containers.push_back(index); // an empty one may be shared: nothing is read through it
        }
        if (object.referenceCount() == 0) {
            m_state[index] = Done | (object.isString() ? String : 0);
            m_expanded[index] = 1;
            return true;
        }
        if (m_stack.size() >= size_t(PLBinaryPlistValidator::maximumDepth))
            return fail("nested too deeply");
        m_state[index] = Open;
        m_stack.push_back(Frame { index, object });
        return true;
    }

    bool close()
    {
        const Frame frame = m_stack.back();
        m_stack.pop_back();
        m_state[frame.index] = Done;
        m_expanded[frame.index] = frame.total;
        return m_stack.empty() || addToTop(frame.total);
    }

    bool addToTop(uint64_t size)
    {
        Frame& top = m_stack.back();
        top.total += size;
        if (top.total > m_expansionLimit)
            return fail("shared subtrees expand beyond the size of the data");
        return true;
    }

    const PLBinaryPlist& m_plist;
    std::vector<uint8_t> m_state;
    std::vector<uint64_t> m_expanded;
    std::vector<Frame> m_stack;
    uint64_t m_expansionLimit = 0;
    // Reference counting: how often each object is referenced (0, 1, 2 for more), and the UIDs and
    // containers met.
    bool m_countReferences = false;
    std::vector<uint8_t> m_inDegree;
    std::vector<uint64_t> m_uids;
    std::vector<uint64_t> m_containers;
};

} // namespace

bool PLBinaryPlistValidator::validate(const QByteArray& data, QString* reason)
{
    PLBinaryPlist plist;
    const char* why = nullptr;
    if (!plist.open(data, &why)) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    }
    return validate(plist, reason);
}

bool PLBinaryPlistValidator::validate(const PLBinaryPlist& plist, QString* reason)
{
    Validator validator(plist);
    if (validator.run(plist.dataSize(), false))
        return true;
    if (reason)
        *reason = validator.reason;
    return false;
}

bool PLBinaryPlistValidator::validate(
    const PLBinaryPlist& plist, uint64_t uidLimit, UidReferences* references, QString* reason)
{
    Validator validator(plist);
    if (!validator.run(plist.dataSize(), references != nullptr)) {
        if (reason)
            *reason = validator.reason;
        return false;
    }
    if (references)
        validator.countUids(uidLimit, *references);
    return true;
}
