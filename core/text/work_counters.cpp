/*
 * One function-local static, created on first call, holds every counter that the note functions
 * increment.
 */
#include "text/work_counters.h"

namespace tarnwick::counters {

WorkCounters& work() {
    static WorkCounters counters;
    return counters;
}

}  // namespace tarnwick::counters
