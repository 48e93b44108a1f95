#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class PLBinaryPlist;

/// Checks the structure of a binary property list (`bplist00`) before a reader walks it: the trailer,
/// the offset table, every reachable object's extent, counts and references, and the nesting depth and
/// expanded size of the object tree. Readers recurse and may copy shared subtrees, so without this a small
/// hostile file could overflow the stack or expand into an allocation far larger than the file.
class PLBinaryPlistValidator
{
public:
    /// Deepest nesting of arrays and dictionaries accepted.
    static constexpr int maximumDepth = 128;

    /// True when `data` is a well-formed binary property list within the limits; otherwise false with a
    /// short reason for the developer log.
    static bool validate(const QByteArray& data, QString* reason = nullptr);
    /// The same for a property list already opened.
    static bool validate(const PLBinaryPlist& plist, QString* reason = nullptr);

    /// How often the reachable tree refers to each UID value, for readers that let go of an object once
    /// its only reference has been read.
    struct UidReferences
    {
        /// Per UID value below the size given: 0, 1, or 2 for two or more references.
        std::vector<uint8_t> counts;
        /// A container is referenced from two places, so a reference inside it may be read more than once
        /// and the counts say nothing.
        bool sharedContainers = false;
    };
    /// Validates and counts the references to the UID values below `uidLimit`.
    static bool validate(
        const PLBinaryPlist& plist, uint64_t uidLimit, UidReferences* references, QString* reason = nullptr);
};
