#!/usr/bin/env bash
# Installs what is missing, builds the module, and runs Apache with it in the foreground, on loopback.
# Ctrl-C stops everything. FRAG_MODULE names a module that is already built.
set -euo pipefail
cd "$(dirname "$0")"

usage="usage: ./run.sh [--origin http://HOST[:PORT]] [--port N]"
origin=
port=8080
servers=()
edge_options=()

fail() {
    echo "run.sh: $*" >&2
    exit 1
}

read_arguments() {
    while (($#)); do
        case $1 in
            --origin) (($# > 1)) || fail "--origin needs a URL"; origin=${2:-none}; shift ;;
            --port) (($# > 1)) || fail "--port needs a number"; port=$2; shift ;;
            -h | --help) echo "$usage"; exit ;;
            *) fail "unknown argument '$1'; $usage" ;;
        esac
        shift
    done
    [[ $port =~ ^[1-9][0-9]{0,4}$ ]] && ((port <= 65535)) || fail "--port must be a number from 1 to 65535"
    origin=${origin%/}
    [[ -z $origin || $origin =~ ^https?://([A-Za-z0-9._-]+|\[[0-9A-Fa-f:]+\])(:[0-9]{1,5})?$ ]] \
        || fail "--origin must look like http://host:port or https://host, without a path"
    ! is_listening "$port" || fail "port $port is in use; choose another with --port"
}

is_listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

build_module() {
    tools/install-deps
    echo "Building mod_frag ..."
    local log
    log=$(cmake -B build 2>&1 && cmake --build build --target mod_frag --parallel "$(nproc)" 2>&1) \
        || fail "the build failed:"$'\n'"$log"
}

make_server_root() {
    # Under root, Apache's children run as nobody. They must reach this folder, and they open the debug log.
    ((EUID != 0)) || local -x TMPDIR=/tmp
    root=$(mktemp -d -t mod_frag.XXXXXX)
    trap stop EXIT
    trap 'exit 0' INT TERM HUP
    mkdir "$root/conf" "$root/logs"
    cp conf/httpd.conf conf/tsis.conf "$root/conf"
    chmod -R a+rX "$root"
    ((EUID != 0)) || chown nobody "$root/logs"
}

complaints() {
    grep -shv ':notice]' "$root"/logs/{start,*error}.log | tail -n 2 | tr '\n' ' '
}

# start_apache CONFIGURATION PID_FILE [APACHE_OPTION...]
start_apache() {
    # In a process group of its own, since a stopping Apache signals its whole group; it ends when this script does.
    setsid setpriv --pdeathsig TERM /usr/sbin/apache2 -d "$root" -f "$1" -DFOREGROUND "${@:3}" 2>"$root/logs/start.log" &
    servers+=($!)
    until [[ -s $root/logs/$2 ]]; do
        kill -0 $! 2>/dev/null || fail "Apache did not start: $(complaints)"
        sleep 0.05
    done
}

start_example_origin() {
    local site=$PWD/examples/site origin_port
    if ((EUID == 0)) && ! setpriv --reuid nobody --regid nogroup --clear-groups test -r "$site/index.html"; then
        cp -r "$site" "$root/site"
        site=$root/site
        chmod -R a+rX "$site"
    fi
    origin_port=$(python3 -c 'import socket; s = socket.create_server(("127.0.0.1", 0)); print(s.getsockname()[1])')
    start_apache "$PWD/examples/origin.conf" origin.pid -C "Define SITE \"$site\"" -C "Define ORIGIN_PORT $origin_port"
    origin=http://127.0.0.1:$origin_port
    edge_options=(-c "Include \"$PWD/examples/edge.conf\"")
    echo "The example shop's files are in $site; edit one and reload."
}

# A server that is reached by name usually needs to be asked for that name.
name_the_origin() {
    local authority=${origin#*://}
    [[ $authority =~ ^(localhost|[0-9.]+|\[.*\])(:[0-9]+)?$ ]] || edge_options=(-c "HostHeader $authority")
}

stop() {
    trap '' INT TERM HUP
    ((${#servers[@]} == 0)) || kill "${servers[@]}" 2>/dev/null || true
    wait
    rm -rf "$root"
}

read_arguments "$@"
[[ -n ${FRAG_MODULE-} ]] || build_module
make_server_root
if [[ -z $origin ]]; then start_example_origin; else name_the_origin; fi
start_apache conf/httpd.conf httpd.pid -C "Define FRAG_MODULE \"${FRAG_MODULE:-$PWD/build/mod_frag.so}\"" \
    -C "Define FRAG_PORT $port" -C "Define FRAG_ORIGIN $origin" "${edge_options[@]}"

echo "mod_frag is in front of $origin. Logs are in $root/logs until you press Ctrl-C."
echo "Open http://127.0.0.1:$port/"
wait -n "${servers[@]}" || true
fail "Apache has stopped: $(complaints)"
