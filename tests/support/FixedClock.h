#pragma once

#include "foundation/PLDateTime.h"

/// While it lives, the program's "now" stands still at the reading it was given, and moves only when the test
/// moves it: what a check compares cannot depend on when it runs (a minute or a day ending in between).
class FixedClock
{
public:
    explicit FixedClock(PLDateTime now = currentDateTime())
        : m_now(now)
    {
        setFixedCurrentDateTime(m_now);
    }
    ~FixedClock() { setFixedCurrentDateTime(PLNoDate); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void advance(PLDuration minutes)
    {
        m_now += minutes;
        setFixedCurrentDateTime(m_now);
    }
    PLDateTime now() const { return m_now; }

private:
    PLDateTime m_now;
};
