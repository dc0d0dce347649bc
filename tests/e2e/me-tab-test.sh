#!/usr/bin/env bash
# Drives the application headless through the Me tab in a fresh home against the local content
# server and its test sign-in provider: sign in with QQ, clear the caches, sign out, read the about
# screen and the disclaimer.
#   me-tab-test.sh DRIVER CONTENT_SERVER SCRIPT_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
driver=$1 server=$2 scripts=$3 out=$4
home=$(mktemp -d -t lumeko-e2e-me.XXXXXX)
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
rm -f "$out"/me-*.png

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
    --qqAppId=101000001 --qqAuthorizeURL="$base_url/oauth/qq/authorize" --qqTokenURL="$base_url/oauth/qq/token" \
    --qqUserInfoURL="$base_url/oauth/qq/userinfo" "$scripts/me-tab.uidriver"

# The account file is private to the user and never holds the token in the log.
accounts="$home/Library/SocialKit/accounts.json"
[[ $(stat -c %a "$accounts") == 600 ]] || { echo "the account file is not private" >&2; exit 1; }
