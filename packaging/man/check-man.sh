#!/usr/bin/env bash
# Checks the manual pages made from the programs' --help as a reader sees them, rendered
# by man: each renders without a warning, has a NAME and a SYNOPSIS that starts with its
# command, and no entry of a --help table (an option, a command, a variable, an example)
# has run into the paragraph before it. An entry is a line of a --help text indented by two
# spaces; in the rendered page its first word must start a line, followed (on that line or
# the next) by its next words. The texts are read from the programs themselves, so the
# check follows their --help as it changes.
#   packaging/man/check-man.sh BIN_DIR MAN_DIR
# BIN_DIR holds tamrel-config and odtool (a build) or tamrel-odtool (an installation), and
# TamrelConfigAdmin when it was built; MAN_DIR holds <page>.1 or <page>.1.gz.
# Needs man-db (man), groff.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check-man.sh BIN_DIR MAN_DIR" >&2; exit 2; }
bin=$(cd "$1" && pwd)
pages=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAMREL_DRIVER=sandbox TAMREL_HOME=$work/home LC_ALL=C.UTF-8
mkdir -p "$work/home"
failures=0
fail() { echo "check-man: FAIL: $*" >&2; failures=$((failures + 1)); }

# The entries of a --help text: each line indented by exactly two spaces, up to its first
# three words.
entries() { sed -n 's/^  \([^ ].*\)$/\1/p' | awk '{ n = NF < 3 ? NF : 3; s = $1; for (i = 2; i <= n; i++) s = s " " $i; print s }'; }

# check PAGE HELP_FILE [FROM TO]: HELP_FILE holds the texts the page was made from; FROM TO
# renames a command (odtool is installed as tamrel-odtool).
check() {
    local page=$1 help=$2 from=${3:-} to=${4:-} file warnings
    file=$(ls "$pages/$page.1" "$pages/$page.1.gz" 2>/dev/null | head -n 1)
    [ -n "$file" ] || { fail "no page $page.1 in $pages"; return; }
    # One line per paragraph (a very wide page), plain characters (the C locale).
    warnings=$(LC_ALL=C MANWIDTH=2000 man --warnings -l "$file" 2>&1 >"$work/$page.txt") || fail "man -l $file"
    [ -z "$warnings" ] || fail "$page: man warns: $warnings"
    grep -q '^NAME$' "$work/$page.txt" || fail "$page renders without a NAME section"
    grep -A1 '^SYNOPSIS$' "$work/$page.txt" | sed -n 2p | grep -qE "^ +$page( |\$)" ||
        fail "$page renders without a SYNOPSIS that starts with $page"
    sed 's/^ *//' "$work/$page.txt" >"$work/$page.lines"
    local entry words missing=0
    while IFS= read -r entry; do
        [ -z "$from" ] || entry=$(printf '%s\n' "$entry" | sed -E "s/(^| )$from( |\$)/\\1$to\\2/g")
        # The first word starts a line; the others follow it there, or open the next line
        # (a tag longer than its indent puts the description below it).
        if ! awk -v entry="$entry" '
            BEGIN { n = split(entry, w, " ") }
            function follows(text, from,    i, rest) {
                rest = text
                for (i = from; i <= n; i++) {
                    if (rest == "") return i
                    if (index(rest, w[i]) != 1) return -1
                    rest = substr(rest, length(w[i]) + 1); sub(/^ +/, "", rest)
                }
                return 0
            }
            prev != "" { i = follows($0, next_word); if (i == 0) found = 1; prev = "" }
            index($0, w[1]) == 1 && (length($0) == length(w[1]) || substr($0, length(w[1]) + 1, 1) ~ /[ ,:=]/) {
                r = substr($0, length(w[1]) + 1); sub(/^[ ,:=]+/, "", r)
                i = follows(r, 2)
                if (i == 0) found = 1
                else if (i > 0) { prev = $0; next_word = i }
            }
            END { exit found ? 0 : 1 }' "$work/$page.lines"; then
            fail "$page: the entry '$entry' does not start a line (run into the paragraph before it?)"
            missing=$((missing + 1))
        fi
    done < <(entries <"$help" | sort -u)
    [ $missing -eq 0 ] && echo "check-man: $page: $(entries <"$help" | sort -u | wc -l) entries, SYNOPSIS, no warnings"
}

main=$("$bin/tamrel-config" --help)
{
    printf '%s\n' "$main"
    for command in $(printf '%s\n' "$main" | sed -n '/^commands:/,/^$/p' | awk 'NF > 1 { print $1 }'); do
        "$bin/tamrel-config" "$command" --help
    done
} >"$work/tamrel-config.help"
check tamrel-config "$work/tamrel-config.help"
if [ -x "$bin/tamrel-odtool" ]; then odtool=$bin/tamrel-odtool; else odtool=$bin/odtool; fi
"$odtool" --help >"$work/odtool.help"
check tamrel-odtool "$work/odtool.help" odtool tamrel-odtool
if [ -x "$bin/TamrelConfigAdmin" ]; then
    "$bin/TamrelConfigAdmin" --help >"$work/TamrelConfigAdmin.help"
    check TamrelConfigAdmin "$work/TamrelConfigAdmin.help"
fi
[ $failures -eq 0 ] || { echo "check-man: $failures check(s) failed" >&2; exit 1; }
