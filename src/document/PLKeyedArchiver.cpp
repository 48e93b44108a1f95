#include "document/PLKeyedArchiver.h"

PLKeyedArchiver::~PLKeyedArchiver()
{
    // The references are not owned; clear them so that nothing reaches them through a stale archiver.
    m_document = nullptr;
    m_project = nullptr;
    m_styleParent = nullptr;
}
