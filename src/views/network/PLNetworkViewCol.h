#pragma once

#include <cstdint>

class PLBox;

/// One occupied cell of a network diagram row: its column and its box. A row keeps only these, in column
/// order, beside its length: rows grow to many thousand cells while holding a few boxes.
class PLNetworkViewCol
{
public:
    PLNetworkViewCol(int64_t column, PLBox* box)
        : m_column(column)
        , m_box(box)
    { }

    int64_t column() const { return m_column; }
    void setColumn(int64_t column) { m_column = column; }
    PLBox* box() const { return m_box; }
    void setBox(PLBox* box) { m_box = box; }
    bool isEmpty() const { return m_box == nullptr; }

private:
    int64_t m_column = 0;
    PLBox* m_box = nullptr;
};
