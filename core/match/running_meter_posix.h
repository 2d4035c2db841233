#pragma once
// running_meter.h on POSIX: a thread_local variable, one read through the
// thread pointer.

namespace tarnwick {

struct WorkMeter;

inline thread_local WorkMeter* runningMeterOfThread = nullptr;

inline WorkMeter* runningMeter() { return runningMeterOfThread; }
inline void setRunningMeter(WorkMeter* meter) { runningMeterOfThread = meter; }

}  // namespace tarnwick
