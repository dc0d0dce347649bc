#!/usr/bin/env bash
# Drives the application headless through the Me tab in a fresh home against the local content
# server and its test sign-in provider: sign in with QQ, clear the caches, sign out, read the about
# screen and the disclaimer.
#   me-tab-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
source "$(dirname "$0")/content-server.sh"
make_temp_dir home me
mkdir -p "$out"
rm -f "$out"/me-*.png

start_content_server "$server"

"$driver" --out="$out" --home="$home" --serverBaseURL="$base_url" --articleHost="$article_host" \
    --qqAppId=101000001 --qqAuthorizeURL="$base_url/oauth/qq/authorize" --qqTokenURL="$base_url/oauth/qq/token" \
    --qqUserInfoURL="$base_url/oauth/qq/userinfo" "$scripts/me-tab.uidriver"

# Signed out, no account file with the user's token stays on disk, and the kit's folder stays
# private to the user.
kit="$home/Library/SocialKit"
[[ ! -e "$kit/accounts.json" ]] || { echo "the signed-out user's account file stayed" >&2; exit 1; }
[[ $(stat -c %a "$kit") == 700 ]] || { echo "the account folder is not private" >&2; exit 1; }
