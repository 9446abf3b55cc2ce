#pragma once

namespace UnixSignals {
// Routes SIGTERM and SIGINT into QCoreApplication::quit() through a self-pipe, so the event loop
// ends normally and every shut-down step runs. Call once, after the application object exists.
void quitOnTermination();
} // namespace UnixSignals
