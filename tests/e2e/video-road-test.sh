#!/usr/bin/env bash
# Drives the application headless along the video road in a fresh home against the local content
# server: an anime episode and a game video play, turn with the device and go back. The player
# stays silent (the driver opens no audio output).
#   video-road-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
source "$(dirname "$0")/content-server.sh"
make_temp_dir home video
mkdir -p "$out"
rm -f "$out"/video-*.png

start_content_server "$server"

"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/video-road.uidriver"
