#pragma once

#include <QString>

// What the program needs to know of the machine and the process it runs in: who runs it, on which host,
// whether another process still runs, and where per-user state lives. Linux answers all of it; another
// system would answer it here.
namespace PLLocalHost {

/// The login name of the user running the program.
QString userName();
/// The machine's host name.
QString hostName();
/// This process's id.
qint64 processId();
/// Whether a process with the id runs on this machine (one of another user counts).
bool isProcessRunning(qint64 pid);
/// A mark of one run of a process: the boot and the moment the process started. A process id is used again
/// after the process ended or the machine restarted; the mark tells a later process of that id apart. Empty
/// when the system does not tell.
QString processMark(qint64 pid);
/// Where the program keeps state of the user's that is no setting and no document: $XDG_STATE_HOME, or
/// ~/.local/state when it is unset or not an absolute path.
QString stateFolder();

} // namespace PLLocalHost
