#!/usr/bin/env bash
# Checks the units offline: systemd-analyze verify in a scratch root that holds the
# system's own units, the program at its installed path and the environment file, and the
# account file through systemd-sysusers --dry-run; the timer is enabled there (systemctl
# --root) to show that it can be. systemd-analyze only warns about an
# unknown key or a bad value, so any output at all counts as a failure.
#   packaging/systemd/verify-units.sh [BUILD_BIN_DIR]     (default build/bin)
# Needs systemd (systemd-analyze, systemd-sysusers); no running systemd is needed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../build/bin}" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/usr/bin" "$root/usr/lib/systemd" "$root/etc/systemd/system" "$root/etc/default"
cp -a /usr/lib/systemd/system "$root/usr/lib/systemd/"
cp "$bin/tamrel-config" "$root/usr/bin/"
cp "$here/tamrel-batch.service" "$here/tamrel-batch.timer" "$root/etc/systemd/system/"
cp "$here/tamrel-batch.env" "$root/etc/default/tamrel-batch"
touch "$root/etc/passwd" "$root/etc/group"

status=0
out=$(systemd-analyze verify --man=no --root="$root" tamrel-batch.service tamrel-batch.timer 2>&1) || status=1
if [ -n "$out" ] || [ $status -ne 0 ]; then
    printf '%s\n' "$out" >&2
    echo "verify-units: systemd-analyze verify found problems" >&2
    exit 1
fi
# The timer's [Install] section: enabling it offline links it where systemd starts it.
systemctl --root="$root" enable tamrel-batch.timer >/dev/null 2>&1 ||
    { echo "verify-units: systemctl enable tamrel-batch.timer failed" >&2; exit 1; }
[ -L "$root/etc/systemd/system/timers.target.wants/tamrel-batch.timer" ] ||
    { echo "verify-units: enabling the timer linked nothing into timers.target.wants" >&2; exit 1; }
out=$(systemd-sysusers --dry-run --root="$root" "$here/tamrel.sysusers" 2>&1) || { printf '%s\n' "$out" >&2; exit 1; }
grep -q "Creating user 'tamrel'" <<<"$out" || { printf '%s\n' "$out" >&2; echo "verify-units: no tamrel account" >&2; exit 1; }
echo "verify-units: tamrel-batch.service, tamrel-batch.timer (enabled offline) and tamrel.sysusers verified"
