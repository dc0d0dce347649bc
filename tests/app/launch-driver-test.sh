#!/usr/bin/env bash
# Drives the application headless through two launches in one fresh home, as a person would:
# the first shows the guide and ends on the tabs, the second shows the launch screen instead.
#   launch-driver-test.sh DRIVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 scripts=$2 out=$3
home=$(mktemp -d -t lumeko-driver-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
"$driver" --out="$out" --home="$home" --networkStatus=offline "$scripts/first-launch.uidriver"
"$driver" --out="$out" --home="$home" --networkStatus=offline "$scripts/later-launch.uidriver"
