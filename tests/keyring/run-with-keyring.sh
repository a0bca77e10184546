#!/bin/sh
# Runs a test program against a Secret Service of its own: a private D-Bus session with
# gnome-keyring-daemon, whose login keyring lives in a scratch home and is unlocked at
# start. Nothing of a developer's own keyring is seen or touched.
#   tests/keyring/run-with-keyring.sh PROGRAM [ARGS...]
# Needs dbus-daemon (dbus-run-session) and gnome-keyring.
set -eu
for tool in dbus-run-session gnome-keyring-daemon; do
    command -v "$tool" >/dev/null || { echo "run-with-keyring: $tool is missing" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" TAMREL_TEST_KEYRING=1
# In an AddressSanitizer build: the libraries' own lifetime allocations are not ours.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
status=0
dbus-run-session -- sh -c '
    printf %s keyring-of-the-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    "$@"' run-with-keyring "$@" || status=$?
exit $status
