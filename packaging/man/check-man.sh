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

# check PAGE HELP_FILE [FROM TO]: HELP_FILE holds the texts the page was made from; FROM TO
# renames a command (odtool is installed as tamrel-odtool).
check() {
    local page=$1 help=$2 from=${3:-} to=${4:-} file warnings
    file=$pages/$page.1
    [ -e "$file" ] || file=$pages/$page.1.gz
    [ -e "$file" ] || { fail "no page $page.1 in $pages"; return; }
    # One line per paragraph (a very wide page), plain characters (the C locale).
    warnings=$(LC_ALL=C MANWIDTH=2000 man --warnings -l "$file" 2>&1 >"$work/$page.txt") || fail "man -l $file"
    [ -z "$warnings" ] || fail "$page: man warns: $warnings"
    grep -q '^NAME$' "$work/$page.txt" || fail "$page renders without a NAME section"
    grep -A1 '^SYNOPSIS$' "$work/$page.txt" | sed -n 2p | grep -qE "^ +$page( |\$)" ||
        fail "$page renders without a SYNOPSIS that starts with $page"
    # The entries of each block of the --help (lines between empty lines; an entry is a line
    # indented by two spaces, read up to its third word) must each start a rendered line,
    # its further words following on that line or opening the next one (a tag longer than
    # its indent puts the description below it), and the entries of one block must start
    # at one indentation: an entry that ran into the paragraph before it shows as a line of
    # that paragraph, indented as the description it joined.
    local report
    report=$(python3 - "$help" "$work/$page.txt" "$from" "$to" <<'PY'
import re, sys
help_text, rendered, rename_from, rename_to = open(sys.argv[1]).read(), open(sys.argv[2]).read(), sys.argv[3], sys.argv[4]
lines = [(len(l) - len(l.lstrip(" ")), l.strip()) for l in rendered.split("\n")]
blocks, block = [], []
for line in help_text.split("\n") + [""]:
    if not line.strip():
        if block:
            blocks.append(block)
        block = []
    elif re.match(r"^  \S", line):
        words = line.split()[:3]
        if rename_from:
            words = [rename_to if w == rename_from else w for w in words]
        block.append(words)

def follows(text, words):
    """How many of words text starts with, in order; None when it starts with another word."""
    count = 0
    for word in words:
        if not text:
            return count
        if not text.startswith(word):
            return None
        text = text[len(word):].lstrip(" ")
        count += 1
    return count

def indents(words):
    """The indentations of the lines where the entry starts."""
    found = set()
    for i, (indent, text) in enumerate(lines):
        if not text.startswith(words[0]) or (len(text) > len(words[0]) and text[len(words[0])] not in " ,:="):
            continue
        rest = text[len(words[0]):].lstrip(" ,:=")
        n = follows(rest, words[1:])
        if n is None:
            continue
        if n < len(words) - 1 and i + 1 < len(lines):
            if follows(lines[i + 1][1], words[1 + n:]) != len(words) - 1 - n:
                continue
        found.add(indent)
    return found

entries = 0
for block in blocks:
    where = [(" ".join(words), indents(words)) for words in block]
    entries += len(where)
    for entry, found in where:
        if not found:
            print(f"the entry '{entry}' does not start a line")
    common = set.intersection(*[found for _, found in where if found] or [set()])
    if not common and all(found for _, found in where) and len(where) > 1:
        usual = max((i for _, f in where for i in f), key=lambda i: sum(i in f for _, f in where))
        for entry, found in where:
            if usual not in found:
                print(f"the entry '{entry}' starts a line indented as no other entry of its table "
                      "(run into the paragraph before it?)")
print(f"ENTRIES {entries}")
PY
    ) || { fail "$page: the entry check did not run"; return; }
    local problems
    problems=$(printf '%s\n' "$report" | grep -v '^ENTRIES ' || true)
    if [ -n "$problems" ]; then
        while IFS= read -r line; do fail "$page: $line"; done <<<"$problems"
    else
        echo "check-man: $page: SYNOPSIS, $(printf '%s\n' "$report" | sed -n 's/^ENTRIES //p') entries each on a line of its own"
    fi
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
