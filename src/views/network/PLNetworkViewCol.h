#pragma once

class PLBox;

/// One cell of a network diagram row: a box or nothing. Cells are values kept in their row's order; the box
/// knows its own row and column.
class PLNetworkViewCol
{
public:
    PLBox* box() const { return m_box; }
    void setBox(PLBox* box) { m_box = box; }
    bool isEmpty() const { return m_box == nullptr; }

private:
    PLBox* m_box = nullptr;
};
