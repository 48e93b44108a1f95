// The built-in field layouts of MPP 9, 12 and 14 files, for a file that carries no field map for an
// entity. Each table lists the fixed rows of block 0 by rising offset, then var rows, then (MPP 12 and 14)
// the fixed rows of block 1 by rising offset and a second run of var rows. The rows are the fields the
// readers ask for; a field without a row reads as absent, as for a file map that lacks it.

#include "mpp/PLMppFieldMap.h"

#include <span>

namespace {

struct PLMppLayoutRow
{
    int32_t fieldType;
    int32_t location;
    int32_t blockIndex;
    int32_t offset;
    int32_t key;
};

constexpr int32_t layoutVarOffset = 0xFFFF;

constexpr PLMppLayoutRow f0(int32_t fieldType, int32_t offset)
{
    return { fieldType, PLMppFieldLocationFixedData, 0, offset, 0 };
}

constexpr PLMppLayoutRow f1(int32_t fieldType, int32_t offset)
{
    return { fieldType, PLMppFieldLocationFixedData, 1, offset, 0 };
}

constexpr PLMppLayoutRow v0(int32_t fieldType, int32_t key)
{
    return { fieldType, PLMppFieldLocationVarData, 0, layoutVarOffset, key };
}

constexpr PLMppLayoutRow v1(int32_t fieldType, int32_t key)
{
    return { fieldType, PLMppFieldLocationVarData, 1, layoutVarOffset, key };
}

QList<PLMppFieldItem> buildLayout(std::span<const PLMppLayoutRow> rows, PLMppFieldClass fieldClass)
{
    QList<PLMppFieldItem> items;
    items.reserve(qsizetype(rows.size()));
    const PLMppEntity entity = PLMppField(0, 0, 0, fieldClass).entity();
    for (const PLMppLayoutRow& row : rows) {
        const PLMppField field(PLMppFieldNumbering::indexForFieldType(fieldClass, row.fieldType), row.fieldType,
            PLMppField::dataTypeForField(entity, row.fieldType), fieldClass);
        items.append(PLMppFieldItem(field, row.location, row.blockIndex, row.offset, row.key));
    }
    return items;
}

// Tasks. MPP 9 and 12 share block 0.
#define PLMPP_TASK_BLOCK0_9_12                                                                                         \
    f0(97, 0), f0(37, 4), f0(632, 36), f0(96, 40), f0(43, 60), f0(3, 64), f0(42, 66), f0(31, 80), f0(34, 82),          \
        f0(4, 86), f0(0, 88), f0(968, 92), f0(52, 96), f0(53, 100), f0(32, 112), f0(39, 120), f0(46, 122),             \
        f0(47, 124), f0(125, 126), f0(135, 128), f0(633, 160), f0(248, 164), f0(15, 168), f0(17, 184), f0(23, 208)

constexpr PLMppLayoutRow taskLayout9[] = {
    PLMPP_TASK_BLOCK0_9_12,
    v0(29, 11),
    v0(122, 12),
    v0(30, 10),
    v0(105, 144),
    v0(620, 76),
};

// Start, finish and duration of baselines 1 to 10 (var data of block 1).
#define PLMPP_TASK_BASELINES_1_TO_10                                                                                   \
    v1(266, 482), v1(267, 483), v1(270, 487), v1(271, 493), v1(272, 494), v1(275, 498), v1(276, 504), v1(277, 505),    \
        v1(280, 509), v1(281, 515), v1(282, 516), v1(285, 520), v1(286, 526), v1(287, 527), v1(290, 531),              \
        v1(291, 544), v1(292, 545), v1(295, 549), v1(296, 555), v1(297, 556), v1(300, 560), v1(301, 566),              \
        v1(302, 567), v1(305, 571), v1(306, 577), v1(307, 578), v1(310, 582), v1(311, 588), v1(312, 589), v1(315, 593)

constexpr PLMppLayoutRow taskLayout12[] = {
    PLMPP_TASK_BLOCK0_9_12,
    v0(29, 14),
    v0(122, 112),
    v0(30, 16),
    v0(105, 15),
    v0(620, 203),
    PLMPP_TASK_BASELINES_1_TO_10,
};

#undef PLMPP_TASK_BLOCK0_9_12

constexpr PLMppLayoutRow taskLayout14[] = {
    f0(97, 0),
    f0(37, 4),
    f0(632, 36),
    f0(96, 40),
    f0(598, 42),
    f0(3, 46),
    f0(42, 48),
    f0(31, 56),
    f0(34, 58),
    f0(4, 62),
    f0(600, 64),
    f0(599, 68),
    f0(52, 72),
    f0(53, 76),
    f0(32, 80),
    f0(39, 88),
    f0(46, 90),
    f0(47, 92),
    f0(125, 94),
    f0(135, 96),
    f0(633, 118),
    f0(248, 122),
    f0(15, 126),
    f0(17, 134),
    f0(23, 158),
    v0(29, 14),
    v0(122, 112),
    v0(30, 16),
    v0(105, 15),
    v0(620, 203),
    v0(611, 1285),
    v0(612, 1286),
    v0(613, 1287),
    // Manual start, finish and duration.
    f1(0, 50),
    f1(968, 54),
    f1(615, 58),
    f1(614, 62),
    // Start, finish and duration of baseline 0 and of baselines 1 to 10, where the older files keep them.
    v1(54, 43),
    v1(55, 44),
    v1(41, 27),
    PLMPP_TASK_BASELINES_1_TO_10,
};

#undef PLMPP_TASK_BASELINES_1_TO_10

// Resources: one block 0 for every version, field type 196 becoming 209 in MPP 14.
// The unique ID comes first and the ID after it, as in every file Microsoft Project writes.
#define PLMPP_RESOURCE_BLOCK0(typeIndicator)                                                                           \
    f0(37, 0), f0(11, 4), f0(482, 8), f0(481, 10), f0(30, 12), f0(typeIndicator, 14), f0(17, 28), f0(18, 36),          \
        f0(15, 44), f0(26, 68), f0(29, 84), f0(28, 148)

constexpr PLMppLayoutRow resourceLayout9[] = {
    PLMPP_RESOURCE_BLOCK0(196),
    v0(12, 1),
    v0(13, 3),
    v0(14, 4),
    v0(21, 5),
    v0(45, 6),
    v0(208, 8),
    v0(38, 124),
    v0(474, 135),
    v0(475, 136),
    v0(476, 137),
    v0(477, 138),
    v0(478, 139),
    v0(479, 142),
};

#define PLMPP_RESOURCE_VAR_12_14                                                                                       \
    v0(12, 1), v0(13, 2), v0(14, 3), v0(21, 10), v0(38, 20), v0(45, 35), v0(474, 61), v0(475, 62), v0(476, 63),        \
        v0(477, 64), v0(478, 65), v0(479, 276), v0(208, 299)

constexpr PLMppLayoutRow resourceLayout12[] = {
    PLMPP_RESOURCE_BLOCK0(196),
    PLMPP_RESOURCE_VAR_12_14,
    v0(462, 152),
    v0(480, 341),
};

constexpr PLMppLayoutRow resourceLayout14[] = {
    PLMPP_RESOURCE_BLOCK0(209),
    PLMPP_RESOURCE_VAR_12_14,
    v0(395, 726),
};

#undef PLMPP_RESOURCE_BLOCK0
#undef PLMPP_RESOURCE_VAR_12_14

// Assignments: MPP 9 and 12 share block 0; MPP 14 moves nine fields and holds the delay at 24.
#define PLMPP_ASSIGNMENT_BLOCK0_9_12                                                                                   \
    f0(30, 0), f0(31, 4), f0(32, 8), f0(0, 12), f0(537, 16), f0(14, 24), f0(27, 28), f0(28, 30), f0(82, 34),           \
        f0(15, 52), f0(16, 54), f0(17, 62), f0(12, 70), f0(62, 78), f0(13, 102), f0(11, 110), f0(67, 118)

constexpr PLMppLayoutRow assignmentLayout9[] = {
    PLMPP_ASSIGNMENT_BLOCK0_9_12,
    v0(77, 6),
    v0(33, 7),
    v0(34, 9),
};

constexpr PLMppLayoutRow assignmentLayout12[] = {
    PLMPP_ASSIGNMENT_BLOCK0_9_12,
    v0(33, 49),
    v0(34, 50),
    v0(77, 71),
};

#undef PLMPP_ASSIGNMENT_BLOCK0_9_12

constexpr PLMppLayoutRow assignmentLayout14[] = {
    f0(30, 0),
    f0(31, 4),
    f0(32, 8),
    f0(0, 12),
    f0(537, 16),
    f0(29, 24),
    f0(27, 28),
    f0(28, 30),
    f0(82, 34),
    f0(15, 44),
    f0(16, 46),
    f0(17, 54),
    f0(12, 62),
    f0(62, 70),
    f0(13, 86),
    f0(11, 94),
    f0(67, 102),
    v0(33, 49),
    v0(34, 50),
    v0(77, 71),
    // The currency fields keyed by their own indexes: the default table is not substituted.
    v0(111, 119),
    v0(112, 120),
    v0(113, 121),
    v0(131, 159),
    v0(132, 160),
    v0(133, 161),
    v0(134, 162),
    v0(135, 163),
    v0(136, 164),
    v0(137, 165),
};

} // namespace

QList<PLMppFieldItem> PLMppFieldMap9::defaultTaskData() const
{
    return buildLayout(taskLayout9, PLMppFieldClass::Task);
}

QList<PLMppFieldItem> PLMppFieldMap9::defaultResourceData() const
{
    return buildLayout(resourceLayout9, PLMppFieldClass::Resource);
}

QList<PLMppFieldItem> PLMppFieldMap9::defaultAssignmentData() const
{
    return buildLayout(assignmentLayout9, PLMppFieldClass::Assignment);
}

QList<PLMppFieldItem> PLMppFieldMap12::defaultTaskData() const
{
    return buildLayout(taskLayout12, PLMppFieldClass::Task);
}

QList<PLMppFieldItem> PLMppFieldMap12::defaultResourceData() const
{
    return buildLayout(resourceLayout12, PLMppFieldClass::Resource);
}

QList<PLMppFieldItem> PLMppFieldMap12::defaultAssignmentData() const
{
    return buildLayout(assignmentLayout12, PLMppFieldClass::Assignment);
}

QList<PLMppFieldItem> PLMppFieldMap14::defaultTaskData() const
{
    return buildLayout(taskLayout14, PLMppFieldClass::Task14);
}

QList<PLMppFieldItem> PLMppFieldMap14::defaultResourceData() const
{
    return buildLayout(resourceLayout14, PLMppFieldClass::Resource14);
}

QList<PLMppFieldItem> PLMppFieldMap14::defaultAssignmentData() const
{
    return buildLayout(assignmentLayout14, PLMppFieldClass::Assignment14);
}
