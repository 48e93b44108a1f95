#pragma once

#include "grid/ui/PLTextFinder.h"

class PLNetworkView;

/// The text finder's client over a network diagram: the search text is every box's text in row order, each box
/// a piece of its own that no match runs out of; ranges show and draw where their box stands.
class PLNetworkFindClient : public PLTextFinderClient
{
public:
    explicit PLNetworkFindClient(PLNetworkView& view)
        : m_view(view)
    { }

    uint64_t stringLength() const override;
    QString stringAtIndex(uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const override;
    std::vector<PLTextRange> visibleCharacterRanges() const override;
    std::vector<QRectF> rectsForCharacterRange(const PLTextRange& range) const override;
    void drawCharactersInRange(const PLTextRange& range, QPainter& painter) override;
    void scrollRangeToVisible(const PLTextRange& range) override;
    QWidget* finderContentView() override;

private:
    PLNetworkView& m_view;
};
