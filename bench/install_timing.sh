#!/usr/bin/env bash
# Installation timing against the sandbox with a simulated network round trip.
#
#   bench/install_timing.sh [BUILD_DIR]
#
# 1. One full installation on ORA10G with TAMREL_SANDBOX_LATENCY_MS=5, against its floor:
#    the statements it sends times 5 ms. The sandbox has no statement counter, so the
#    count is measured: the same installation at 5 ms and at 10 ms differs by exactly
#    5 ms per round trip (connections and commits included, so the floor is if anything
#    too high), and timer overshoot cancels out in the difference.
# 2. batch over 8 release-10 databases, --jobs 4 against --jobs 1, at 5 ms.
set -euo pipefail
build=${1:-build}
bin=$(cd "$build/bin" && pwd)
cli="$bin/tamrel-config"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
ln -s "$bin/Config" "$home/Config"
export TAMREL_HOME=$home TAMREL_DRIVER=sandbox TAMREL_DBA_PASSWORD=change_on_install
unset TAMREL_SANDBOX_LATENCY_MS
"$cli" sandbox init >/dev/null

now() { date +%s.%N; }

# Seconds one first installation on a fresh ORA10G takes at latency $1.
install_seconds() {
    "$cli" sandbox reset ORA10G >/dev/null
    rm -f "$home/TamrelConfigAdmin.cfg"
    local start end
    start=$(now)
    TAMREL_SANDBOX_LATENCY_MS=$1 "$cli" install --service ORA10G --mode sysdba \
        --default-tablespace USERS --temporary-tablespace TEMP >/dev/null
    end=$(now)
    echo "$end - $start" | bc -l
}

# The best of three runs, to keep other load on the machine out of the figure.
best_of_three() {
    local best=""
    for _ in 1 2 3; do
        local t
        t=$("$@")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

t5=$(best_of_three install_seconds 5)
t10=$(best_of_three install_seconds 10)
trips=$(echo "($t10 - $t5) / 0.005 + 0.5" | bc -l | cut -d. -f1)
floor=$(echo "$trips * 0.005" | bc -l)
printf 'install: %.3f s at 5 ms, %d round trips, floor %.3f s, ratio %.3f (target <= 1.05)\n' \
    "$t5" "$trips" "$floor" "$(echo "$t5 / $floor" | bc -l)"

# Eight release-10 databases: copies of ORA10G's file under new service names.
db_file=$(ls "$home/Sandbox"/ORA10G.* | head -n 1)
ext=${db_file##*.}
for i in 1 2 3 4 5 6 7 8; do
    cp "$db_file" "$home/Sandbox/BENCH$i.$ext"
    "$cli" install --service "BENCH$i" --mode sysdba --yes --default-tablespace USERS \
        --temporary-tablespace TEMP >/dev/null 2>&1
done

batch_seconds() {
    local start end
    start=$(now)
    TAMREL_SANDBOX_LATENCY_MS=5 "$cli" batch BENCH1 BENCH2 BENCH3 BENCH4 BENCH5 BENCH6 BENCH7 BENCH8 \
        --jobs "$1" >/dev/null
    end=$(now)
    echo "$end - $start" | bc -l
}
j1=$(batch_seconds 1)
j4=$(batch_seconds 4)
printf 'batch of 8: %.3f s with --jobs 1, %.3f s with --jobs 4, speed-up %.2f (target >= 3)\n' \
    "$j1" "$j4" "$(echo "$j1 / $j4" | bc -l)"
