#!/usr/bin/env bash
# Checks the units offline: systemd-analyze verify in a scratch root that holds the
# system's own units, the programs at their installed paths (tamrel-config, the failure
# notice's tamrel-batch-failure) and the environment file, the failure notice's instance, and the
# account file through systemd-sysusers --dry-run; the timer is enabled there (systemctl
# --root) to show that it can be. systemd-analyze only warns about an
# unknown key or a bad value, so any output at all counts as a failure. The service's
# hardening is read back by systemd-analyze security: each setting below must be in effect
# as systemd understands it, and the overall exposure must stay at or below 1.5
# (--threshold=15, in tenths; the unit scores 1.3 with Debian 12's systemd 252).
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
mkdir -p "$root/usr/lib/tamrel"
cp "$here/tamrel-batch-failure" "$root/usr/lib/tamrel/"
cp "$here/tamrel-batch.service" "$here/tamrel-batch.timer" "$here/tamrel-batch-failure@.service" \
    "$root/etc/systemd/system/"
cp "$here/tamrel-batch.env" "$root/etc/default/tamrel-batch"
touch "$root/etc/passwd" "$root/etc/group"

# The failure notice: the service names the template with its own name as the instance, and
# that instance (the unit systemd starts on a failed run) verifies like the others.
grep -qx 'OnFailure=tamrel-batch-failure@%n.service' "$here/tamrel-batch.service" ||
    { echo "verify-units: tamrel-batch.service does not name tamrel-batch-failure@%n.service in OnFailure=" >&2; exit 1; }
notice=tamrel-batch-failure@tamrel-batch.service.service
status=0
out=$(systemd-analyze verify --man=no --root="$root" tamrel-batch.service tamrel-batch.timer "$notice" 2>&1) || status=1
if [ -n "$out" ] || [ $status -ne 0 ]; then
    printf '%s\n' "$out" >&2
    echo "verify-units: systemd-analyze verify found problems" >&2
    exit 1
fi
# The hardening as systemd reads it (a misspelt or overridden setting shows as not set).
security=$(systemd-analyze security --offline=true --root="$root" --json=short tamrel-batch.service 2>&1) ||
    { printf '%s\n' "$security" >&2; echo "verify-units: systemd-analyze security failed" >&2; exit 1; }
missing=$(python3 -c '
import json, sys
checks = {item["name"]: item.get("set") for item in json.loads(sys.argv[1])}
wanted = ["SystemCallFilter=~@privileged", "SystemCallFilter=~@resources", "RemoveIPC=", "PrivateMounts=",
          "ProcSubset=", "NoNewPrivileges=", "ProtectSystem=", "ProtectHome=", "PrivateTmp=", "PrivateDevices=",
          "ProtectProc=", "RestrictSUIDSGID=", "CapabilityBoundingSet=~CAP_SYS_ADMIN"]
print(" ".join(name for name in wanted if checks.get(name) is not True))
' "$security") || { echo "verify-units: cannot read the security report: $security" >&2; exit 1; }
[ -z "$missing" ] || { echo "verify-units: hardening not in effect: $missing" >&2; exit 1; }
systemd-analyze security --offline=true --root="$root" --threshold=15 tamrel-batch.service >"$root/security" 2>&1 ||
    { cat "$root/security" >&2; echo "verify-units: tamrel-batch.service is exposed above 1.5" >&2; exit 1; }
# Limits are not part of that report: the unit's own line, as systemd parses it above.
grep -qx 'LimitCORE=0' "$here/tamrel-batch.service" ||
    { echo "verify-units: tamrel-batch.service does not set LimitCORE=0" >&2; exit 1; }

# The catalog owner's password: the unit loads no credential of its own (a missing file
# would fail every run), and the drop-in the environment file shows verifies cleanly.
grep -q '^LoadCredential' "$here/tamrel-batch.service" &&
    { echo "verify-units: tamrel-batch.service loads a credential itself; that belongs in a drop-in" >&2; exit 1; }
credential=$(sed -n 's/^#[[:space:]]*\(LoadCredential=catalog-owner-password:.*\)$/\1/p' "$here/tamrel-batch.env")
[ -n "$credential" ] || { echo "verify-units: tamrel-batch.env shows no LoadCredential= drop-in" >&2; exit 1; }
mkdir -p "$root/etc/systemd/system/tamrel-batch.service.d" "$root/etc/tamrel"
printf '[Service]\n%s\n' "$credential" >"$root/etc/systemd/system/tamrel-batch.service.d/override.conf"
(umask 077 && echo secret >"$root/etc/tamrel/catalog-owner-password")
out=$(systemd-analyze verify --man=no --root="$root" tamrel-batch.service 2>&1) || status=1
if [ -n "$out" ] || [ $status -ne 0 ]; then
    printf '%s\n' "$out" >&2
    echo "verify-units: the documented drop-in ($credential) does not verify" >&2
    exit 1
fi

# The timer's [Install] section: enabling it offline links it where systemd starts it.
systemctl --root="$root" enable tamrel-batch.timer >/dev/null 2>&1 ||
    { echo "verify-units: systemctl enable tamrel-batch.timer failed" >&2; exit 1; }
[ -L "$root/etc/systemd/system/timers.target.wants/tamrel-batch.timer" ] ||
    { echo "verify-units: enabling the timer linked nothing into timers.target.wants" >&2; exit 1; }
out=$(systemd-sysusers --dry-run --root="$root" "$here/tamrel.sysusers" 2>&1) || { printf '%s\n' "$out" >&2; exit 1; }
grep -q "Creating user 'tamrel'" <<<"$out" || { printf '%s\n' "$out" >&2; echo "verify-units: no tamrel account" >&2; exit 1; }
echo "verify-units: tamrel-batch.service (with its hardening), tamrel-batch.timer (enabled offline), $notice and tamrel.sysusers verified"
