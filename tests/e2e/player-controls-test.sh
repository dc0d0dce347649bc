#!/usr/bin/env bash
# Each control of both video players used through the driver as a person does, with the player's
# clock read after it: pause stops the clock, play after the end starts the clip again, a drag of
# the slider seeks where the finger lifts, the full-screen button turns the picture to fill the
# screen and the clock runs on, and the landscape back control turns it back.
#   player-controls-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4/player-controls
source "$(dirname "$0")/content-server.sh"
make_temp_dir template template
make_temp_dir home home
mkdir -p "$out"

run_driver() {
    "$driver" --out="$case_out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" "$@"
}

start_content_server "$server"
case_out=$out
home=$template run_driver "$scripts/fault-matrix/prepare.uidriver"

# In portrait the player spans 0,64 375x211; its bar's centre line is y 255: play at x 20, the
# slider from x 93 (its start) to 282 (its end), 187 halfway; full screen at x 355. In landscape
# the bar's centre line is y 355 and the back control sits at 20,20.
declare -A opening=(
    [game]='tap "游戏视频"
wait-idle
tap 100 160'
    [anime]='tap "动漫视频"
wait-idle
tap "共16部"'
)
# Each player's clip on the clock: its length (5 s and 7 s) and halfway through it.
declare -A length=([game]=00:05 [anime]=00:07)
declare -A halfway=([game]=00:02 [anime]=00:03)
declare -A steps=(
    [pause]='wait-for "00:01"
tap 20 255
expect-still "00:01" 1.5'
    [play-after-end]='drag 100 255 300 255
wait-idle
expect-still "@LENGTH@" 1
tap 20 255
wait-for "00:01"
expect-picture 0 70 375 150'
    [slider]='tap 20 255
drag 100 255 187 255
wait-idle
expect-still "@HALFWAY@" 1'
    [full-screen]='tap 355 255
wait-idle
expect-picture 40 40 587 270
wait-for "00:02"'
    [landscape-back]='tap 355 255
wait-idle
tap 20 20
wait-idle
expect-picture 0 70 375 150
wait-for "00:02"'
)

steps_of() {
    local text=${steps[$2]//@HALFWAY@/${halfway[$1]}}
    printf '%s' "${text//@LENGTH@/${length[$1]}}"
}

failed=0
for player in game anime; do
    for control in pause play-after-end slider full-screen landscape-back; do
        rm -rf "$home"
        cp -a "$template" "$home"
        case_out=$out/$player-$control
        mkdir -p "$case_out"
        {
            printf '%s\n' 'advance 2.1' 'wait-idle' 'tap "资讯"' 'wait-idle' "${opening[$player]}" 'wait-idle'
            printf '%s\n' 'expect-picture 0 70 375 150' "$(steps_of "$player" "$control")"
            printf '%s\n' "screenshot $player-$control.png"
        } >"$case_out/case.uidriver"
        run_case "$control in the $player player" run_driver "$case_out/case.uidriver"
    done
done
exit $failed
