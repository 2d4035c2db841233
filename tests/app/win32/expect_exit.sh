# Sourced by the Wine tests, which define fail(): waits up to 10 s for the
# program PID to end, as Escape ends it, and checks its status, always 1.
# Usage: expect_exit_status_1 PID WHAT
expect_exit_status_1() {
    local pid=$1 what=$2 status
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "Escape did not end $what"
        kill "$pid"
    else
        wait "$pid"
        status=$?
        [ "$status" = 1 ] || fail "exit status of $what after Escape: $status, not 1"
    fi
}
