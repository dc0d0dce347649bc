#!/usr/bin/env bash
# Peak memory of the app along the comic road when every picture is huge (a 7000 x 7000 JPEG)
# and the section lists answer with huge JSON texts: the highest resident set size of the app's
# process (VmHWM, read from /proc while it runs) must stay within the stated budget. The same road
# with a healthy server peaks near 170 MB; without the decode limits and the shared budget of
# decoded images it went past 1.2 GB. A sanitizer build measures mostly the sanitizer: it skips.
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
faults=(--fault "/img/*=huge-image")
for path in "${lists[@]}"; do faults+=(--fault "$path=huge-json:24"); done

# Past the guide with a healthy server first, so that the measured launch goes straight to work.
start_content_server "$server"
"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/fault-matrix/prepare.uidriver" >"$out/prepare.log" 2>&1
stop_content_server
rm -rf "$home/Library/Caches"

start_content_server "$server" "${faults[@]}"
status=0
run_with_peak "$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/memory-budget/road.uidriver" >"$out/driver.log" 2>&1 || status=$?
echo "peak resident set: $((peak_kb / 1024)) MB (budget $budget_mb MB)"
if ((status != 0)); then
    tail -n 20 "$out/driver.log" >&2
    exit 1
fi
if ((peak_kb > budget_mb * 1024)); then
    echo "the app's peak resident set is over its budget" >&2
    exit 1
fi
