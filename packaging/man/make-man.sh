#!/usr/bin/env bash
# Generates the manual pages from the programs' own --help, so that a page cannot say
# other than the program: help2man reads each --help (for tamrel-config also every
# command's --help), and packaging/man/<page>.h2m adds what --help does not hold
# (name line, environment, files, exit status, see also).
#   packaging/man/make-man.sh BUILD_BIN_DIR OUT_DIR
# Writes OUT_DIR/tamrel-config.1, OUT_DIR/TamrelConfigAdmin.1 and OUT_DIR/tamrel-odtool.1:
# the build's odtool installs as tamrel-odtool, and its page says so.
# Each text is shaped for help2man first (split-entries.awk, normalize-help.awk), and each
# page's SYNOPSIS is made of the program's own "usage:" lines (for tamrel-config, the
# program's and every command's), whatever the texts say around them.
# Needs help2man (Debian: help2man). The generated pages are not kept in the sources;
# packaging/man/check-man.sh checks them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: make-man.sh BUILD_BIN_DIR OUT_DIR" >&2; exit 2; }
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
command -v help2man >/dev/null || { echo "make-man.sh: help2man is missing (apt-get install help2man)" >&2; exit 1; }
for program in tamrel-config odtool; do
    [ -x "$bin/$program" ] || { echo "make-man.sh: no $bin/$program" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sandbox driver keeps --version free of the note about a missing Oracle client, and
# an empty home keeps the build's own files out of anything the programs print.
export TAMREL_DRIVER=sandbox TAMREL_HOME=$work/home LC_ALL=C.UTF-8
mkdir -p "$work/home"
version=$("$bin/tamrel-config" --version | head -n 1 | awk '{ print $NF }')
[ -n "$version" ] || { echo "make-man.sh: tamrel-config --version printed no version" >&2; exit 1; }

# help2man runs a program with --help and --version; these stand-ins give it the text.
# The program's own "usage:" line goes to the SYNOPSIS, not into the description.
shape="awk -f '$here/split-entries.awk' | awk -f '$here/normalize-help.awk'"
cat >"$work/tamrel-config" <<STANDIN
#!/bin/sh
program="$bin/tamrel-config"
[ "\$1" = --version ] && { echo "tamrel-config $version"; exit 0; }
# Each text is read whole first, so that a failing --help fails help2man too.
text=\$("\$program" --help) || exit 1
printf '%s\n' "\$text" | $shape | sed '/^usage: /d'
for command in \$(printf '%s\n' "\$text" | sed -n '/^commands:/,/^\$/p' | awk 'NF > 1 { print \$1 }'); do
    text=\$("\$program" "\$command" --help) || exit 1
    # A heading line with an indented first line makes a subsection of each command.
    printf '\n%s:\n' "tamrel-config \$command"
    printf '%s\n' "\$text" | $shape | sed '1s/^usage: /  /'
done
STANDIN
# The installed name in every command the text shows ("odtool build" becomes
# "tamrel-odtool build"), not in words such as "odtool's".
rename_odtool="sed -E 's/(^|[[:space:]])odtool([[:space:]]|\$)/\\1tamrel-odtool\\2/g'"
cat >"$work/tamrel-odtool" <<STANDIN
#!/bin/sh
[ "\$1" = --version ] && { echo "tamrel-odtool $version"; exit 0; }
text=\$("$bin/odtool" --help) || exit 1
printf '%s\n' "\$text" | $shape | $rename_odtool | sed '/^usage: /d'
STANDIN
# The desktop program answers --help without a display; a build without it (no Qt) still
# gets a page that says what the program is.
if [ -x "$bin/TamrelConfigAdmin" ]; then
    cat >"$work/TamrelConfigAdmin.help" <<STANDIN
#!/bin/sh
exec "$bin/TamrelConfigAdmin" --help
STANDIN
else
    cat >"$work/TamrelConfigAdmin.help" <<'STANDIN'
#!/bin/sh
cat <<'TEXT'
usage: TamrelConfigAdmin [--help] [--version] [QT-OPTIONS]

The desktop program of Tamrel Configuration Admin (not built here: it needs Qt 6).
TEXT
STANDIN
fi
cat >"$work/TamrelConfigAdmin" <<STANDIN
#!/bin/sh
[ "\$1" = --version ] && { echo "TamrelConfigAdmin $version"; exit 0; }
text=\$("$work/TamrelConfigAdmin.help") || exit 1
printf '%s\n' "\$text" | $shape | sed '/^usage: /d'
STANDIN
chmod +x "$work/tamrel-config" "$work/tamrel-odtool" "$work/TamrelConfigAdmin" "$work/TamrelConfigAdmin.help"

# The "usage:" lines of a text, each joined into one line (normalize-help.awk), without
# the word "usage:"; a usage that shows the command twice (two forms) gives two lines.
usage_lines() {
    awk -f "$here/split-entries.awk" | awk -f "$here/normalize-help.awk" | sed -n 's/^usage: *//p' |
        awk '{ name = $1; line = $0; out = ""
               while ((at = index(substr(line, length(name) + 2), " " name " ")) > 0) {
                   at += length(name) + 1
                   out = out substr(line, 1, at - 1) "\n"; line = substr(line, at + 1)
               }
               print out line }'
}
# A SYNOPSIS section for help2man's include file: the program's name in bold, the rest as
# it is, one synopsis a line; roff's escape character, dashes and line-leading dots escaped.
synopsis() {
    echo "[SYNOPSIS]"
    local first=1 line name rest
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        [ $first -eq 1 ] || echo ".br"
        first=0
        name=${line%% *}
        rest=${line#"$name"}
        rest=$(printf '%s' "${rest# }" | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e 's/^[.'"'"']/\\\&&/')
        printf '.B %s\n' "$name"
        [ -z "$rest" ] || printf '%s\n' "$rest"
    done
}
{
    main=$("$bin/tamrel-config" --help)
    printf '%s\n' "$main" | usage_lines
    for command in $(printf '%s\n' "$main" | sed -n '/^commands:/,/^$/p' | awk 'NF > 1 { print $1 }'); do
        "$bin/tamrel-config" "$command" --help | usage_lines
    done
} | synopsis >"$work/tamrel-config.synopsis"
"$bin/odtool" --help | usage_lines | sed -E 's/^odtool( |$)/tamrel-odtool\1/' | synopsis >"$work/tamrel-odtool.synopsis"
"$work/TamrelConfigAdmin.help" | usage_lines | synopsis >"$work/TamrelConfigAdmin.synopsis"

for page in tamrel-config TamrelConfigAdmin tamrel-odtool; do
    [ "$(wc -l <"$work/$page.synopsis")" -gt 1 ] || { echo "make-man.sh: $page's --help has no usage: line" >&2; exit 1; }
    cat "$here/$page.h2m" "$work/$page.synopsis" >"$work/$page.h2m"
    help2man --no-info --no-discard-stderr --section=1 --source="Tamrel Configuration Admin $version" \
        --manual="User Commands" --include="$work/$page.h2m" --output="$out/$page.1" "$work/$page"
    # The stand-ins' folder is not where the program lives.
    sed -i "s|$work/||g" "$out/$page.1"
done
echo "make-man.sh: tamrel-config.1, TamrelConfigAdmin.1, tamrel-odtool.1 in $out"
