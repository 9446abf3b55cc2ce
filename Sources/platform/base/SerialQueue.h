#pragma once

class QThreadPool;

// A background queue that runs its work one item after another, in order. It lives until the
// process ends, so work still running at exit never touches a destroyed pool.
QThreadPool* newSerialQueue(bool keepThread = false);
