#!/usr/bin/env bash
# Takes the README's screenshots of the desktop program: under Xvfb, against the sandbox,
# once in English and once in Korean (the system locale is what chooses the language).
#   docs/screenshots.sh [BUILD_DIR]     (default build-release)
# Saves docs/main-<lang>.png (the list with its rows), docs/batch-confirm-<lang>.png (the
# batch run's question: the rows lost, the only-where-needed choice) and
# docs/batch-<lang>.png (a batch run in progress, its current row highlighted), docs/verify-<lang>.png (the states Verify
# found, three databases changed on purpose); then, from the list's New button, every
# page of the installation wizard on a database not yet configured:
# docs/wizard-<n>-<page>-<lang>.png (see WIZARD_SHOTS below).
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

fail() {
    echo "screenshots: $*" >&2
    exit 1
}

# Prints the id of a visible window whose title contains $1 and whose id is none of the
# others given; fails after 20 seconds.
wait_window() {
    local title=$1 id
    shift
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
            [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no window titled '*$title*' appeared within 20 s"
}

# Waits until window $1's title is no longer $2: the wizard names each page in its title.
wait_title_change() {
    local window=$1 old=$2 what=$3
    for _ in $(seq 300); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$old" ] && { sleep 1.5; return 0; }
        sleep 0.1
    done
    fail "the wizard did not go on to the $what page within 30 s (still '$old')"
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
    # Focus starts on the list; Tab reaches New, then Verify, then Batch Configuration.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 Tab Tab Tab space
    sleep 1
    local question
    question=$(xdotool search --onlyvisible --name "TamrelConfigAdmin" | grep -v "^$window\$" | head -1)
    [ -n "$question" ] || fail "the batch configuration's question did not appear"
    sleep 0.5
    import -window "$question" "$root/docs/batch-confirm-$lang.png"
    xdotool windowfocus --sync "$question"
    xdotool key Return
    sleep "${SCREENSHOT_RUN_WAIT:-17}"
    import -window "$window" "$root/docs/batch-$lang.png"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    echo "docs/main-$lang.png docs/batch-confirm-$lang.png docs/batch-$lang.png"
}

# The list after Verify: each row's catalog state, the findings in the log. Three databases
# are changed first, as a DBA might find them: one lost a system view, one holds a table
# the catalog does not make, one lost its catalog.
shoot_verify() {
    local lang=$1
    local home=$work/home-$lang
    TAMREL_HOME=$home "$bin/tamrel-config" sandbox sql ORA8I "DROP VIEW SYS.TV_\$SESSION" >/dev/null
    TAMREL_HOME=$home "$bin/tamrel-config" sandbox sql ORA9I "CREATE TABLE tamrel.old_notes (x NUMBER)" >/dev/null
    TAMREL_HOME=$home "$bin/tamrel-config" sandbox sql ORA7 "DROP USER TAMREL CASCADE" >/dev/null
    TAMREL_HOME=$home TAMREL_SYSTEM_LOCALE_FILE=$work/locale-$lang TAMREL_SANDBOX_LATENCY_MS=15 \
        "$bin/TamrelConfigAdmin" &
    app_pid=$!
    local window
    window=$(wait_window "Sandbox")
    sleep 1
    # Focus starts on the list; Tab reaches New, then Verify.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 Tab Tab space
    sleep "${SCREENSHOT_VERIFY_WAIT:-6}"
    import -window "$window" "$root/docs/verify-$lang.png"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    echo "docs/verify-$lang.png"
}

# The wizard's pages, in order, as named in the pictures' file names.
WIZARD_SHOTS="1-intro 2-connection 3-dbms-info 4-default-tablespace 5-temporary-tablespace
6-install-running 7-install-done 8-install-large"

# Presses keys in the wizard (focused first) and waits for the next page.
wizard_next() {
    local wizard=$1 what=$2 title
    title=$(xdotool getwindowname "$wizard")
    xdotool windowfocus --sync "$wizard"
    xdotool key --delay 100 alt+n
    wait_title_change "$wizard" "$title" "$what"
}

# A New run on ORA19C, the one sandbox database make_home leaves unconfigured. The keys are
# the pages' own mnemonics (kept by the Korean texts): Alt+N Next, Alt+A authentication mode,
# Alt+P password, Alt+T TNS name, Alt+F data file, Alt+S Start.
shoot_wizard() {
    local lang=$1
    local home=$work/home-$lang out="$root/docs/wizard"
    # Slow enough to photograph the installation in the middle of its work.
    TAMREL_HOME=$home TAMREL_SYSTEM_LOCALE_FILE=$work/locale-$lang TAMREL_SANDBOX_LATENCY_MS=20 \
        "$bin/TamrelConfigAdmin" &
    app_pid=$!
    local window wizard
    window=$(wait_window "Sandbox")
    sleep 1
    # Focus starts on the list; Tab reaches New.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 Tab space
    wizard=$(wait_window "Sandbox" "$window")
    sleep 1.5
    import -window "$wizard" "$out-1-intro-$lang.png"

    wizard_next "$wizard" connection
    xdotool key --delay 100 alt+a Down alt+p
    xdotool type --delay 50 "$TAMREL_DBA_PASSWORD"
    xdotool key --delay 100 alt+t ctrl+a
    xdotool type --delay 50 ORA19C
    sleep 1
    import -window "$wizard" "$out-2-connection-$lang.png"

    wizard_next "$wizard" "DBMS information"
    import -window "$wizard" "$out-3-dbms-info-$lang.png"

    # TOOLS, suggested, is not in ORA19C: the page proposes a data file for a new one; type it anyway.
    wizard_next "$wizard" "default tablespace"
    xdotool key --delay 100 alt+f ctrl+a
    xdotool type --delay 30 'C:\ORACLE\ORADATA\ORA19C\TOOLS01.DBF'
    sleep 1
    import -window "$wizard" "$out-4-default-tablespace-$lang.png"

    wizard_next "$wizard" "temporary tablespace"
    import -window "$wizard" "$out-5-temporary-tablespace-$lang.png"

    wizard_next "$wizard" install
    local list=$home/TamrelConfigAdmin.cfg size
    size=$(stat -c %s "$list")
    xdotool key --delay 100 alt+s
    # About eight seconds in, it creates the catalog tables, its progress bar showing.
    sleep "${SCREENSHOT_INSTALL_WAIT:-8}"
    import -window "$wizard" "$out-6-install-running-$lang.png"
    # A successful run records the database: the list file grows by one entry.
    for _ in $(seq 600); do
        [ "$(stat -c %s "$list")" -gt "$size" ] && break
        sleep 0.1
    done
    [ "$(stat -c %s "$list")" -gt "$size" ] || fail "the installation on ORA19C did not succeed within 60 s"
    sleep 1.5
    import -window "$wizard" "$out-7-install-done-$lang.png"

    # A larger window: the log grows with it, the buttons stay in the corner.
    timeout 10 xdotool windowsize --sync "$wizard" 760 520 || fail "the wizard could not be resized"
    sleep 1.5
    import -window "$wizard" "$out-8-install-large-$lang.png"

    xdotool windowfocus --sync "$wizard"
    xdotool key Return
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    local shot
    for shot in $WIZARD_SHOTS; do
        [ -s "$out-$shot-$lang.png" ] || fail "docs/wizard-$shot-$lang.png was not written"
        printf 'docs/wizard-%s-%s.png ' "$shot" "$lang"
    done
    echo
}

shoot en en_US.UTF-8
shoot_wizard en
shoot_verify en
shoot ko ko_KR.UTF-8
shoot_wizard ko
shoot_verify ko
