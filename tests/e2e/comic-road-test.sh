#!/usr/bin/env bash
# Drives the application headless along the comic road in one fresh home: first online against
# the local content server (seed 1, so the catalogue shows the same names every run), then, with
# the server stopped and the device offline, a later launch that must fill from the caches.
#   comic-road-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
source "$(dirname "$0")/content-server.sh"
make_temp_dir home home
mkdir -p "$out"
# Only its own pictures: other roads keep theirs in the same folder.
rm -f "$out"/[0-9][0-9]-*.png

start_content_server "$server"

"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/comic-road-online.uidriver"

# Nothing answers any more: whatever the second launch shows comes from the caches.
stop_content_server
"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/comic-road-offline.uidriver"
