#!/usr/bin/env bash
# Random use of the application headless from a fixed seed, in a fresh home against the local
# content server and its test sign-in providers, with the pictures folder in a temporary folder.
# Any other seed or number of events by hand:
#   monkey-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER OUTPUT_FOLDER [--monkey-seed=N] [--monkey-events=N]
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
shift 4
source "$(dirname "$0")/content-server.sh"
make_temp_dir home monkey
make_temp_dir pictures monkey-pictures
mkdir -p "$out"
rm -f "$out"/monkey-*.uidriver

start_content_server "$server"

provider() { echo "--$1AuthorizeURL=$base_url/oauth/$2/authorize --$1TokenURL=$base_url/oauth/$2/token --$1UserInfoURL=$base_url/oauth/$2/userinfo"; }
# shellcheck disable=SC2046
"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    --picturesDirectory="$pictures" --qqAppId=101000001 $(provider qq qq) --weiboAppKey=3000000001 $(provider sina sina) \
    "$@" "$scripts/monkey.uidriver"
