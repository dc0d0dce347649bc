#!/usr/bin/env bash
# Network changes after a screen was filled: for each case the app is launched in a home past the
# guide, driven to a screen, and the network goes and comes back; no screen may open by itself and
# no list may show a page a second time.
#   network-changes-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4/network-changes
source "$(dirname "$0")/content-server.sh"
make_temp_dir template template
make_temp_dir home home
mkdir -p "$out"
rm -rf "${out:?}"/*

run_driver() {
    "$driver" --out="$case_out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" "$@"
}

start_content_server "$server"
case_out=$out
home=$template run_driver "$scripts/fault-matrix/prepare.uidriver" >"$out/prepare.log" 2>&1

# Each case: a script of network-changes/ in a copy of the prepared home.
cases=(after-player load-more)
failed=0
for name in "${cases[@]}"; do
    rm -rf "$home"
    cp -a "$template" "$home"
    case_out=$out/$name
    mkdir -p "$case_out"
    run_case "$name" run_driver "$scripts/network-changes/$name.uidriver"
done
exit $failed
