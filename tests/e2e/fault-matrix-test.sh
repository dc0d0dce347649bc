#!/usr/bin/env bash
# The comic road against a hostile server: for each endpoint of the road (home, list, detail,
# chapter, pictures) and each way of answering it badly, and for game videos whose URLs are not web
# URLs, the app is launched in a home past the guide, driven to that endpoint and must show the
# screen its failure path leads to, and go on working. The HTTP limits are short, so that stalled
# and slow answers fail within a second.
# The article road takes hostile pages (deep nesting, thousands of pictures, huge pictures, megabytes
# of text); its peak resident set, and the video road's, must also stay within BUDGET_MB (not
# measured in a sanitizer build).
#   fault-matrix-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER BUDGET_MB [sanitized]
set -euo pipefail
driver=$1 server=$2 scripts=$3/fault-matrix out=$4/fault-matrix budget_mb=$5 build=${6:-plain}
source "$(dirname "$0")/content-server.sh"
source "$(dirname "$0")/peak-memory.sh"
make_temp_dir template template
make_temp_dir home home
mkdir -p "$out"
rm -f "$out"/*.png

limits=(--httpConnectTimeout=1 --httpTotalTimeout=1 --httpLowSpeedTime=1)

run_driver() {
    run_with_peak "$driver" --out="$case_out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
        "${limits[@]}" "$@"
}

start_content_server "$server"
case_out=$out
home=$template run_driver "$scripts/prepare.uidriver"
stop_content_server
rm -rf "$template/Library/Caches"

# The paths each road's screen asks for ("更多" opens whichever section's list is on top).
declare -A paths=(
    [home]=/api/mh/getCartoonHomePage.php
    [list]="/api/mh/getBoutique.php /api/mh/getCartoonRankingMore.php /api/mh/getCartoonNew.php"
    [detail]=/api/mh/getCartoonInfo.php
    [chapter]=/api/mh/getCartoonChapter.php
    [images]="/img/*"
    [article]="/index.php/Index/zxdetail1/id/*"
    [video]="/api/mh/getGameVideoRanking.php /api/mh/getGameVideoInfo.php"
)
cases=()
for fault in stall nested:100000 huge-json:16 slow-body:100 status:500 truncated drop; do
    for road in home list detail chapter; do cases+=("$road $fault"); done
done
for fault in huge-image bomb-image garbage-image stall slow-body:2000; do cases+=("images $fault"); done
for url in file:///dev/zero av://lavfi:testsrc /dev/zero; do cases+=("video url:$url"); done
for fault in nested-tables:20 nested-divs:5000 many-pictures:10000 huge-pictures:60 huge-text:3; do
    cases+=("article $fault")
done

# An article or video case whose peak resident set passed the budget.
over_budget() {
    [[ ($road == article || $road == video) && $build != sanitized ]] || return 1
    echo "$road with $fault: peak resident set $((peak_kb / 1024)) MB (budget $budget_mb MB)"
    ((peak_kb > budget_mb * 1024))
}

failed=0
for entry in "${cases[@]}"; do
    road=${entry%% *} fault=${entry#* }
    rm -rf "$home"
    cp -a "$template" "$home"
    case_out=$out/$road-${fault%%:*}
    if [[ $road == video ]]; then case_out=$out/video-$(tr -c 'a-z0-9' - <<<"${fault#url:}"); fi
    mkdir -p "$case_out"
    fault_args=()
    read -ra road_paths <<<"${paths[$road]}"
    for path in "${road_paths[@]}"; do fault_args+=(--fault "$path=$fault"); done
    start_content_server "$server" "${fault_args[@]}"
    # Ten thousand pictures take longer to fetch than a wait for idle allows elsewhere.
    idle=()
    [[ $road == article ]] && idle=(--idle-timeout=60)
    run_case "$road with $fault" run_driver "${idle[@]}" "$scripts/$road.uidriver"
    if over_budget; then
        echo "FAILED: $road with $fault: over the memory budget" >&2
        failed=1
    fi
    stop_content_server
done
exit $failed
