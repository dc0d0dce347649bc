#!/usr/bin/env bash
# Drives the application headless along the wallpaper road in a fresh home against the local
# content server, with the pictures folder in a temporary folder: a wallpaper opens full screen
# and is saved twice after access is allowed. Both saves must be image files in the album folder
# "漫画壁纸" that the app's own decoder reads as pictures, each the very bytes the server sent, and
# nothing else may be written there.
#   wallpaper-road-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER IMAGE_CHECK
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4 image_check=$5
source "$(dirname "$0")/content-server.sh"
make_temp_dir home wallpaper
make_temp_dir pictures pictures
mkdir -p "$out"
rm -f "$out"/wallpaper-*.png

start_content_server "$server"

"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    --picturesDirectory="$pictures" "$scripts/wallpaper-road.uidriver"

album="$pictures/漫画壁纸"
mapfile -t everything < <(find "$pictures" -mindepth 1 | sort)
mapfile -t saved < <(find "$album" -maxdepth 1 -type f -name 'IMG_*' | sort)
if [[ ${#saved[@]} != 2 || ${#everything[@]} != 3 ]]; then
    echo "expected the album folder with two saved wallpapers, found:" >&2
    printf '  %s\n' "${everything[@]}" >&2
    exit 1
fi
"$image_check" "${saved[@]}"
# Each is a wallpaper as the app downloaded it, byte for byte, not a copy made from what it shows.
for file in "${saved[@]}"; do
    match=$(find "$home/Library/Caches/WebImageCache" -type f -exec cmp -s "$file" {} \; -print -quit)
    if [[ -z $match ]]; then
        echo "$file is not a wallpaper as it was downloaded" >&2
        exit 1
    fi
done
