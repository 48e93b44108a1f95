/*
 * Diverts Qt's message handler into the living object's list; the handler is a plain function, so
 * it finds that object through a file-wide pointer.
 */
#include "LogCapture.h"

#include <algorithm>

namespace {

LogCapture* s_current = nullptr;

} // namespace

LogCapture::LogCapture()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    // Qt gets the earlier handler back before the pointer is cleared.
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

qsizetype LogCapture::count(const QString& text) const
{
    return std::count_if(
        m_messages.begin(), m_messages.end(), [&text](const QString& message) { return message.contains(text); });
}

void LogCapture::handle(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (s_current)
        s_current->m_messages.append(message);
}
