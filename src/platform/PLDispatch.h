#pragma once

#include <functional>

/// Runs work on the main thread: later, from the event loop, whichever thread calls.
void dispatchAsyncMain(std::function<void()> work);

/// Runs work on the main thread and waits for it; runs it at once when called on the main thread.
void dispatchSyncMain(const std::function<void()>& work);

/// True when the caller is on the thread of the application object (or when there is none yet).
bool isMainThread();
