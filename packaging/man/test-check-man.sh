#!/usr/bin/env bash
# Shows that the manual pages' check (check-man.sh) fails on the faults it is there for,
# with stand-in programs whose --help has the awkward entries real ones have had: a name
# that fills its column up to one space, an entry without a description, a usage with two
# forms. make-man.sh turns them into pages that must pass; then one page at a time is
# spoiled as help2man used to spoil them, and each must fail.
#   packaging/man/test-check-man.sh
# Needs help2man, man-db, python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "test-check-man: FAIL: $*" >&2; failures=$((failures + 1)); }
mkdir -p "$work/bin"
cat >"$work/bin/tamrel-config" <<'PROGRAM'
#!/bin/sh
case "$1 $2" in
"--version "*) echo "tamrel-config 9.9.9" ;;
"--help "*) printf '%s\n' "usage: tamrel-config COMMAND [OPTIONS]" "" "Does things to databases." "" "commands:" \
    "  list       show the list" "  wipe       clear the list" "" "environment:" \
    "  TAMREL_HOME                 the home directory" "  TAMREL_A_LONG_VARIABLE_NAME the variable whose name fills its column" ;;
"list --help") printf '%s\n' "usage: tamrel-config list [--json]" "     tamrel-config list --all" "" "  --json    JSON" ;;
"wipe --help") printf '%s\n' "usage: tamrel-config wipe NAME" "" "  -y, --yes  no question" ;;
*) exit 2 ;;
esac
PROGRAM
cat >"$work/bin/odtool" <<'PROGRAM'
#!/bin/sh
printf '%s\n' "usage: odtool COMMAND ARGS" "" "Reads files." "" "commands:" \
    "  odtool alpha FILE                   the first" \
    "  odtool beta FILE [--keep-something] the second, whose name fills its column" \
    "  odtool gamma NAME" \
    "  odtool delta IN OUT                 the last"
PROGRAM
chmod +x "$work/bin/tamrel-config" "$work/bin/odtool"
"$here/make-man.sh" "$work/bin" "$work/good" >/dev/null
"$here/check-man.sh" "$work/bin" "$work/good" >"$work/good.log" 2>&1 ||
    { cat "$work/good.log" >&2; fail "the pages make-man.sh made fail the check"; }

# spoil NAME PAGE SED-SCRIPT EXPECTED: a copy of the pages with PAGE edited by SED-SCRIPT must
# fail the check with EXPECTED in its report.
spoil() {
    local name=$1 page=$2 script=$3 expected=$4
    rm -rf "$work/bad" && cp -r "$work/good" "$work/bad"
    sed -i -e "$script" "$work/bad/$page.1"
    cmp -s "$work/good/$page.1" "$work/bad/$page.1" && { fail "$name: the edit changed nothing"; return; }
    if "$here/check-man.sh" "$work/bin" "$work/bad" >"$work/bad.log" 2>&1; then
        fail "$name: the check passed"
    elif ! grep -qF -- "$expected" "$work/bad.log"; then
        fail "$name: no '$expected' in: $(cat "$work/bad.log")"
    fi
}
# An entry joined to the description above it, in the same paragraph or as a paragraph of
# its own at the description's indent; a variable likewise; no SYNOPSIS.
spoil "entry in the paragraph above" tamrel-odtool '/^tamrel\\-odtool delta/{x;d};/^\.TP$/{x;/./p;d};x' \
    "the entry 'tamrel-odtool delta IN'"
spoil "entry indented as a description" tamrel-odtool '/^\.TP$/{N;s/^\.TP\ntamrel\\-odtool beta\(.*\)$/.IP\ntamrel\\-odtool beta\1/}' \
    "the entry 'tamrel-odtool beta FILE'"
spoil "variable in the paragraph above" tamrel-config '/^\.TP$/{N;s/^\.TP\nTAMREL_A_LONG/.IP\nTAMREL_A_LONG/}' \
    "the entry 'TAMREL_A_LONG_VARIABLE_NAME the variable'"
spoil "no SYNOPSIS" tamrel-config '/^\.SH SYNOPSIS$/,/^\.SH DESCRIPTION$/{/^\.SH DESCRIPTION$/!d}' \
    "tamrel-config renders without a SYNOPSIS"
[ $failures -eq 0 ] || { echo "test-check-man: $failures case(s) failed" >&2; exit 1; }
echo "test-check-man: good pages pass; four spoiled ones fail"
