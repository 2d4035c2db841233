#pragma once
// The meter of the match running on this thread, read at every counted step
// of the engine: one read of the thread's own storage on each platform.

#if defined(_WIN32)
#include "match/running_meter_windows.h"
#else
#include "match/running_meter_posix.h"
#endif
