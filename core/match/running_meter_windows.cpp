/*
 * Reserves one TLS slot at start-up. When the slot lies in the environment block's inline array,
 * its offset lets runningMeter read it with a single gs load. Otherwise setRunningMeter stores
 * into the thread_local instead.
 */
#include "match/running_meter.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>

namespace tarnwick {
namespace {

const DWORD slot = TlsAlloc();
// Only the first 64 slots lie in the block itself.
constexpr DWORD slotsInBlock = sizeof(TEB::TlsSlots) / sizeof(PVOID);

thread_local WorkMeter* meterWithoutSlot = nullptr;

}  // namespace

const std::uintptr_t runningMeterSlotOffset = slot < slotsInBlock ? offsetof(TEB, TlsSlots) + slot * sizeof(PVOID) : 0;

WorkMeter* runningMeterWithoutSlot() { return meterWithoutSlot; }

void setRunningMeter(WorkMeter* meter) {
    if (runningMeterSlotOffset != 0) TlsSetValue(slot, meter);
    else meterWithoutSlot = meter;
}

}  // namespace tarnwick
