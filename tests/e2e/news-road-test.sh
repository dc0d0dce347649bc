#!/usr/bin/env bash
# Drives the application headless along the news road in a fresh home against the local
# content server: the news tab, a headline's article with its pictures, back.
#   news-road-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
source "$(dirname "$0")/content-server.sh"
make_temp_dir home news
mkdir -p "$out"
rm -f "$out"/news-*.png

start_content_server "$server"

"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/news-road.uidriver"
