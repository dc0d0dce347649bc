#!/usr/bin/env bash
# Drives the application headless along the comic road in one fresh home: first online against
# the local content server (seed 1, so the catalogue shows the same names every run), then, with
# the server stopped and the device offline, a later launch that must fill from the caches.
#   comic-road-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
home=$(mktemp -d -t lumeko-e2e-home.XXXXXX)
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}
trap 'stop_server; rm -rf "$home"' EXIT
mkdir -p "$out"
# Only its own pictures: other roads keep theirs in the same folder.
rm -f "$out"/[0-9][0-9]-*.png

# Free ports picked by the server itself; it prints its two addresses once it listens.
coproc SERVER { exec "$server" --port 0 --article-port 0 --seed 1; }
server_pid=$SERVER_PID
read -r -t 30 base_line <&"${SERVER[0]}"
read -r -t 30 article_line <&"${SERVER[0]}"
base_url=${base_line##* }
article_host=${article_line##* }
[[ $base_url == http://127.0.0.1:* && $article_host == http://127.0.0.1:* ]] || {
    echo "content server did not start: '$base_line' '$article_line'" >&2
    exit 1
}

"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/comic-road-online.uidriver"

# Nothing answers any more: whatever the second launch shows comes from the caches.
stop_server
"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    "$scripts/comic-road-offline.uidriver"
