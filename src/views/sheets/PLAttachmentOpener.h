#pragma once

#include <QString>

/// Opens attached files with the desktop's application for them. An attachment may come embedded in a
/// document from anyone, so programs are never started: files with the executable permission, desktop
/// entries and scripts with a "#!" line are refused with a message. Only files the project wrote into its
/// private folder, or linked files that exist, reach the opener.
class PLAttachmentOpener
{
public:
    /// Why the file may not be opened; empty when it may.
    static QString refusalForFile(const QString& path);
    /// Opens the file unless it is refused; the refusal is kept for `takeLastRefusal`.
    static bool openFile(const QString& path);
    /// The message of the last refusal, once.
    static QString takeLastRefusal();
    /// Makes `openFile` the project's way of opening attachments (once per process).
    static void install();
};
