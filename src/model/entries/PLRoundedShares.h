#pragma once

#include "model/timephased/PLTimephasedDataWorkingTime.h"

/// Rounds a sequence of shares to whole minutes, carrying each rounding residual into the next share, so
/// that the rounded shares add up to the rounded sum of the exact ones instead of drifting by a minute
/// per period.
class PLRoundedShares
{
public:
    /// The rounded value of the next share.
    double next(double exact)
    {
        const double wanted = finiteOrZero(exact) + m_residual;
        const double rounded = roundWorkMinutes(wanted);
        m_residual = wanted - rounded;
        return rounded;
    }

private:
    double m_residual = 0;
};
