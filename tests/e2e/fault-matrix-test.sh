#!/usr/bin/env bash
# The comic road against a hostile server: for each endpoint of the road (home, list, detail,
# chapter, pictures) and each way of answering it badly, the app is launched in a home past the
# guide, driven to that endpoint and must show the screen its failure path leads to, and go on
# working. The HTTP limits are short, so that stalled and slow answers fail within a second.
#   fault-matrix-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3/fault-matrix out=$4/fault-matrix
source "$(dirname "$0")/content-server.sh"
make_temp_dir template template
make_temp_dir home home
mkdir -p "$out"
rm -f "$out"/*.png

limits=(--httpConnectTimeout=1 --httpTotalTimeout=1 --httpLowSpeedTime=1)

run_driver() {
    "$driver" --out="$case_out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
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
)
cases=()
for fault in stall nested:100000 huge-json:16 slow-body:100 status:500 truncated drop; do
    for road in home list detail chapter; do cases+=("$road $fault"); done
done
for fault in huge-image bomb-image garbage-image stall slow-body:2000; do cases+=("images $fault"); done

failed=0
for entry in "${cases[@]}"; do
    road=${entry%% *} fault=${entry#* }
    rm -rf "$home"
    cp -a "$template" "$home"
    case_out=$out/$road-${fault%%:*}
    mkdir -p "$case_out"
    fault_args=()
    read -ra road_paths <<<"${paths[$road]}"
    for path in "${road_paths[@]}"; do fault_args+=(--fault "$path=$fault"); done
    start_content_server "$server" "${fault_args[@]}"
    run_case "$road with $fault" run_driver "$scripts/$road.uidriver"
    stop_content_server
done
exit $failed
