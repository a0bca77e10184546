#!/usr/bin/env bash
# Takes the README's screenshots of the desktop program: under Xvfb, against the sandbox,
# once in English and once in Korean (the system locale is what chooses the language).
#   docs/screenshots.sh [BUILD_DIR]     (default build-release)
# Saves docs/main-<lang>.png (the list with its rows) and docs/batch-<lang>.png (a batch
# run in progress, its current row highlighted).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# Only this script needs these: the X tools that drive and photograph, a Korean font.
scripts/install-deps.sh xdotool imagemagick fonts-nanum
build=${1:-build-release}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAMREL_BUILD_TESTS=OFF -DTAMREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target TamrelConfigAdmin tamrel-config catalog
bin=$(cd "$build/bin" && pwd)

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

export TAMREL_DRIVER=sandbox
export TAMREL_DBA_PASSWORD=change_on_install

# A home with a few configured databases, installed for real through the command line.
make_home() {
    local home=$1
    mkdir -p "$home"
    ln -s "$bin/Config" "$home/Config"
    for service in ORA7 ORA8 ORA8I ORA9I ORA10G; do
        TAMREL_HOME=$home "$bin/tamrel-config" install --service "$service" --user SYS --mode sysdba \
            --default-tablespace USERS --temporary-tablespace TEMP --yes >/dev/null 2>&1 ||
            { echo "installing on $service failed" >&2; exit 1; }
    done
}

# Waits for a visible window whose title contains $1 and prints its id.
wait_window() {
    xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1
}

shoot() {
    local lang=$1 locale=$2
    local home=$work/home-$lang
    make_home "$home"
    printf 'LANG=%s\n' "$locale" >"$work/locale-$lang"
    # A slow network, so that the run can be photographed in the middle of its work.
    TAMREL_HOME=$home TAMREL_SYSTEM_LOCALE_FILE=$work/locale-$lang TAMREL_SANDBOX_LATENCY_MS=15 \
        "$bin/TamrelConfigAdmin" &
    app_pid=$!
    local window
    window=$(wait_window "Sandbox")
    sleep 1
    import -window "$window" "$root/docs/main-$lang.png"
    # Focus starts on the list; Tab reaches New, then Batch Configuration.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 Tab Tab space
    sleep 1
    local question
    question=$(xdotool search --onlyvisible --name "TamrelConfigAdmin" | grep -v "^$window\$" | head -1)
    xdotool windowfocus --sync "$question"
    xdotool key Return
    sleep "${SCREENSHOT_RUN_WAIT:-17}"
    import -window "$window" "$root/docs/batch-$lang.png"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    echo "docs/main-$lang.png docs/batch-$lang.png"
}

shoot en en_US.UTF-8
shoot ko ko_KR.UTF-8
