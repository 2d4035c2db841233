#pragma once
// running_meter.h on Windows. mingw-w64 emulates thread_local with a call at
// every read; a slot of the thread's environment block, which gs points at,
// is one read, as TlsGetValue makes it inside its call. Where no such slot
// was left at start-up, the emulated variable serves.

#include <intrin.h>

#include <cstdint>

namespace tarnwick {

struct WorkMeter;

// Where the slot lies in the thread's block; 0 when there is none.
extern const std::uintptr_t runningMeterSlotOffset;
WorkMeter* runningMeterWithoutSlot();

inline WorkMeter* runningMeter() {
    if (runningMeterSlotOffset != 0) [[likely]] {
        return reinterpret_cast<WorkMeter*>(__readgsqword(static_cast<unsigned long>(runningMeterSlotOffset)));
    }
    return runningMeterWithoutSlot();
}
void setRunningMeter(WorkMeter* meter);

}  // namespace tarnwick
