#!/usr/bin/env bash
# Peak memory of the app along two roads against a hostile server: the highest resident set size
# of the app's process (VmHWM, read from /proc while it runs) must stay within the stated budget
# on each. The comic road when every picture is huge (a 7000 x 7000 JPEG) and the section lists
# answer with huge JSON texts: with a healthy server it peaks near 170 MB; without the decode
# limits and the shared budget of decoded images it went past 1.2 GB. The wallpaper road when
# every wallpaper is a 2800 x 2800 PNG photo, thirty browsed full screen: near 270 MB; with the C
# library left to keep freed pictures in its per-thread heaps it went past 400 MB. A sanitizer
# build measures mostly the sanitizer: it skips.
#   memory-budget-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER BUDGET_MB [sanitized]
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4/memory-budget budget_mb=$5
if [[ ${6:-} == sanitized ]]; then
    echo "skipped: the sanitizers' own memory makes the peak meaningless"
    exit 77
fi
source "$(dirname "$0")/content-server.sh"
source "$(dirname "$0")/peak-memory.sh"
make_temp_dir home home
mkdir -p "$out"

lists=(/api/mh/getBoutique.php /api/mh/getCartoonRankingMore.php /api/mh/getCartoonNew.php)
comic_faults=(--fault "/img/*=huge-image")
for path in "${lists[@]}"; do comic_faults+=(--fault "$path=huge-json:24"); done

# Past the guide with a healthy server first, so that each measured launch goes straight to work.
start_content_server "$server"
"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/fault-matrix/prepare.uidriver" >"$out/prepare.log" 2>&1
stop_content_server

failed=0
# measure_road NAME SCRIPT FAULT_OPTION ...: one road from empty caches against a server with
# those faults, its peak held to the budget.
measure_road() {
    local name=$1 road=$2 status=0
    shift 2
    rm -rf "$home/Library/Caches"
    start_content_server "$server" "$@"
    run_with_peak "$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
        --idle-timeout=60 "$scripts/memory-budget/$road" >"$out/$name.log" 2>&1 || status=$?
    stop_content_server
    echo "$name: peak resident set $((peak_kb / 1024)) MB (budget $budget_mb MB)"
    if ((status != 0)); then
        tail -n 20 "$out/$name.log" >&2
        failed=1
    elif ((peak_kb > budget_mb * 1024)); then
        echo "$name: the app's peak resident set is over its budget" >&2
        failed=1
    fi
}

measure_road comics road.uidriver "${comic_faults[@]}"
measure_road wallpapers wallpapers.uidriver --fault "/img/wallpaper/*=photo-png"
exit "$failed"
