#pragma once

#include "foundation/PLStoredEnum.h"

#include <cstdint>

/// How the content is scaled onto the pages; the order of the preview's fit menu.
enum class PLPrintContentScaleType : int32_t { Natural = 0, FitBoth = 1, FitWidth = 2, FitHeight = 3, Custom = 4 };

/// Where the legend is printed.
enum class PLLegendPrintType : int32_t { None = 0, OwnPage = 1, EveryPage = 2 };

/// The border drawn on the pages: none, a frame around each printable area, or a frame around the whole
/// printout with dashed page edges inside it.
enum class PLPrintBorderType : int32_t { None = 0, Frame = 1, OuterBorders = 2 };

/// Where an image of the header, footer or legend sits in its area.
enum class PLPrintImagePosition : int32_t { None = 0, Left = 1, Right = 2 };

/// Which entries are printed: all, those in a date range, those in an ID range.
enum class PLPrintEntryRangeType : int32_t { AllEntries = 0, DateRange = 1, IdRange = 2 };

/// The preview's page choice.
enum class PLPrintRange : int32_t { CurrentPage = 0, AllPages = 1 };

template <> struct PLStoredRange<PLPrintContentScaleType>
{
    static constexpr int64_t min = 0, max = 4;
};
template <> struct PLStoredRange<PLLegendPrintType>
{
    static constexpr int64_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLPrintBorderType>
{
    static constexpr int64_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLPrintImagePosition>
{
    static constexpr int64_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLPrintEntryRangeType>
{
    static constexpr int64_t min = 0, max = 2;
};
template <> struct PLStoredRange<PLPrintRange>
{
    static constexpr int64_t min = 0, max = 1;
};
