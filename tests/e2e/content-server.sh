# Sourced by the end-to-end scripts (bash, with set -euo pipefail): the local content server on
# free loopback ports, and temporary folders that go when the script ends, however it ends.
#
#   make_temp_dir VAR NAME              makes a fresh folder and puts its path in VAR
#   start_content_server SERVER [OPTION ...]
#                                       starts the server (seed 1, so the catalogue shows the
#                                       same names every run) and sets base_url and article_host;
#                                       the catalogue holds the comic "试读样刊" by "示例作者" on
#                                       its home page, which the road scripts open by that name
#   stop_content_server                 stops it (also done when the script ends)
#   run_case LABEL COMMAND ...          runs one case's driver with its output in $case_out/driver.log;
#                                       when it fails, or a sanitizer reports even though the program
#                                       went on, says so with the log's end and sets failed=1

server_pid=
e2e_temp_dirs=()

stop_content_server() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}

e2e_clean_up() {
    stop_content_server
    if ((${#e2e_temp_dirs[@]})); then rm -rf "${e2e_temp_dirs[@]}"; fi
}
trap e2e_clean_up EXIT

make_temp_dir() {
    local -n made=$1
    made=$(mktemp -d -t "lumeko-e2e-$2.XXXXXX")
    e2e_temp_dirs+=("$made")
}

start_content_server() {
    local server=$1
    shift
    # The server picks free ports itself and prints its two addresses once it listens.
    coproc CONTENT_SERVER { exec "$server" --port 0 --article-port 0 --seed 1 --featured "试读样刊/示例作者" "$@"; }
    server_pid=$CONTENT_SERVER_PID
    local base_line= article_line=
    read -r -t 30 base_line <&"${CONTENT_SERVER[0]}" || true
    read -r -t 30 article_line <&"${CONTENT_SERVER[0]}" || true
    base_url=${base_line##* }
    article_host=${article_line##* }
    if [[ $base_url != http://127.0.0.1:* || $article_host != http://127.0.0.1:* ]]; then
        echo "content server did not start: '$base_line' '$article_line'" >&2
        exit 1
    fi
}

run_case() {
    local label=$1
    shift
    if ! "$@" >"$case_out/driver.log" 2>&1 || grep -aqE 'Sanitizer|runtime error:' "$case_out/driver.log"; then
        echo "FAILED: $label" >&2
        tail -n 20 "$case_out/driver.log" >&2
        failed=1
    fi
}
