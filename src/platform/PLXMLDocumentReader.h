#pragma once

#include "platform/PLError.h"
#include "platform/PLXMLEventParserDelegate.h"

/// The delegate that reads a whole document. The objects it hands elements to give the delegate role back
/// to it at their own end tag and report the errors they receive through setLastError.
class PLXMLDocumentReader : public PLXMLEventParserDelegate
{
public:
    /// Keeps a copy of the error as the reader's last error.
    virtual void setLastError(const PLError& error) { m_lastError = error; }
    const PLError& lastError() const { return m_lastError; }

private:
    PLError m_lastError;
};
