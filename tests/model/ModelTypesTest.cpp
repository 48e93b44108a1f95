#include "model/entries/PLModelTypes.h"

#include <gtest/gtest.h>

// Stored numbers become enumerators only inside each enumeration's own range.
TEST(ModelTypes, StoredNumbersConvertOnlyInsideTheirEnumeration)
{
    EXPECT_EQ(enumFromStored<PLResourceType>(0), PLResourceType::Material);
    EXPECT_EQ(enumFromStored<PLResourceType>(2), PLResourceType::Cost);
    EXPECT_FALSE(enumFromStored<PLResourceType>(3));
    EXPECT_FALSE(enumFromStored<PLResourceType>(-1));
    // Cost accrual starts at 1.
    EXPECT_FALSE(enumFromStored<PLCostAccrual>(0));
    EXPECT_EQ(enumFromStored<PLCostAccrual>(3), PLCostAccrual::End);
    EXPECT_EQ(enumFromStored<PLWorkContour>(8), PLWorkContour::Custom);
    // Numbers beyond 32 bits must not wrap into the range.
    EXPECT_FALSE(enumFromStored<PLWorkContour>(int64_t(1) << 32));
    EXPECT_EQ(enumFromStored(9, PLWorkContour::Flat), PLWorkContour::Flat);
    EXPECT_EQ(enumFromStored(1, PLTaskMode::Manual), PLTaskMode::Automatic);
    EXPECT_EQ(storedValue(PLConstraintType::FinishNoLaterThan), 7);
}
