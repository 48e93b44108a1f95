#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

/// Collects the messages logged while it lives (in place of printing them), so that a test can check that
/// a soft assertion fired or that nothing was logged. One at a time, on the main thread.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& messages() const { return m_messages; }
    /// How many messages contain the text.
    qsizetype count(const QString& text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
