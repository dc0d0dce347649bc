# Sourced by the end-to-end scripts (bash, with set -euo pipefail).
#
#   run_with_peak PROGRAM [ARG ...]    runs the program in the background and reads its highest
#                                       resident set size (VmHWM, from /proc while it runs) into
#                                       peak_kb; returns the program's status

run_with_peak() {
    "$@" &
    local app=$! status=0 hwm
    peak_kb=0
    while kill -0 "$app" 2>/dev/null; do
        if hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app/status" 2>/dev/null) && [[ -n $hwm ]]; then
            ((hwm > peak_kb)) && peak_kb=$hwm
        fi
        sleep 0.05
    done
    wait "$app" || status=$?
    return $status
}
