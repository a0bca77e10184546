#!/usr/bin/env bash
# Checks the bash completion of tamrel-config against the real program: the command and
# option lists against its --help texts, then what completes in a temporary sandbox home
# with one installed database.
#   packaging/completion/test-completion.sh [BUILD_BIN_DIR]     (default build/bin)
# Exits 1 on the first wrong answer.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../build/bin}" && pwd) || exit 2
prog=$bin/tamrel-config
[ -x "$prog" ] || { echo "test-completion: no $prog" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAMREL_DRIVER=sandbox TAMREL_HOME=$work/home PATH=$bin:$PATH
mkdir -p "$TAMREL_HOME" "$work/files/logs" "$work/files/logs2"
[ -d "$bin/Config" ] && ln -s "$bin/Config" "$TAMREL_HOME/Config" # an installed program finds its own
printf 'change_on_install\n' >"$work/files/syspw"
: >"$work/files/pw with space"
"$prog" sandbox init >/dev/null || exit 2
"$prog" install --service ORA10G --default-tablespace USERS --temporary-tablespace TEMP \
    --password-file "$work/files/syspw" --quiet >/dev/null 2>&1 || { echo "test-completion: install failed" >&2; exit 2; }

# shellcheck source=tamrel-config
. "$here/tamrel-config"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# complete LINE: the words of LINE, the last one (possibly empty) being completed.
# Splits at "=" as bash does (COMP_WORDBREAKS). Leaves the sorted answers in $answer and
# the completion's stderr in $work/stderr.
complete_line() {
    local line=${1//=/ = }
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tamrel_config 2>"$work/stderr"
    answer=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
}

# Each case: the line typed | how the answer is judged (exact / has / lacks) | words.
cases=(
    "tamrel-config in|exact|info install"
    "tamrel-config s|exact|sandbox secrets services status"
    "tamrel-config --v|exact|--version"
    "tamrel-config install --|has|--service --mode --default-tablespace --if-needed --password-file --on-script-error --log-dir --plan"
    "tamrel-config install --service ORA10G --|lacks|--service"
    "tamrel-config install --|lacks|--all --drop-tablespaces --jobs"
    "tamrel-config uninstall --d|exact|--drop-tablespaces"
    "tamrel-config install --mode |exact|default sysdba"
    "tamrel-config verify --mode s|exact|sysdba"
    "tamrel-config batch --on-script-error |exact|ask skip stop"
    "tamrel-config install --service ORA1|exact|ORA101 ORA10G ORA19C"
    "tamrel-config info --service=ORA23AI_|exact|ORA23AI_PDB1 ORA23AI_PDB2"
    "tamrel-config check --service \\(|exact|\\(LOCAL\\)"
    "tamrel-config batch |exact|ORA10G"
    "tamrel-config status --json OR|exact|ORA10G"
    "tamrel-config remove ORA10|exact|ORA10G"
    "tamrel-config install --user |exact|"
    "tamrel-config install --default-tablespace |exact|"
    "tamrel-config sandbox re|exact|reset restart"
    "tamrel-config sandbox rest|exact|restart"
    "tamrel-config sandbox restart ORA23|exact|ORA23AI ORA23AI_PDB1 ORA23AI_PDB2"
    "tamrel-config sandbox reset ORA23|exact|ORA23AI ORA23AI_PDB1 ORA23AI_PDB2"
    "tamrel-config sandbox journal ORA7 |exact|clear off on show"
    "tamrel-config sandbox wallet |exact|add list remove"
    "tamrel-config install --store-password |exact|keyring scrambled"
    "tamrel-config secrets |exact|migrate"
    "tamrel-config secrets migrate ORA1|exact|ORA10G"
    "tamrel-config passwd --e|exact|--external-auth"
    "tamrel-config he|exact|help"
    "tamrel-config help ins|exact|install"
    "tamrel-config help install |exact|"
    "tamrel-config services --e|exact|--existing"
    "tamrel-config status -j |exact|"
    "tamrel-config install -y --y|exact|"
    "tamrel-config batch -q -j 2 --|lacks|--quiet --jobs"
    "tamrel-config install --password-file $work/files/sy|exact|$work/files/syspw"
    "tamrel-config check --fix-script $work/files/|has|$work/files/syspw"
    "tamrel-config info --password-file $work/files/pw|exact|$work/files/pw with space"
    "tamrel-config batch --log-dir $work/files/lo|exact|$work/files/logs $work/files/logs2"
)
for case in "${cases[@]}"; do
    IFS='|' read -r line how words <<<"$case"
    complete_line "$line"
    [ -s "$work/stderr" ] && fail "'$line' wrote to stderr: $(cat "$work/stderr")"
    case $how in
    exact) [ "$answer" = "$words" ] || fail "'$line' -> '$answer', expected '$words'" ;;
    has | lacks)
        for word in $words; do
            found=0
            [[ " $answer " == *" $word "* ]] && found=1
            if [ "$how" = has ] && [ $found -eq 0 ]; then fail "'$line' -> '$answer' lacks $word"; fi
            if [ "$how" = lacks ] && [ $found -eq 1 ]; then fail "'$line' -> '$answer' offers $word"; fi
        done
        ;;
    esac
done

# The lists in the completion are the program's own: each command of --help, and for each
# command exactly the options its --help names (plus --help).
commands=$("$prog" --help | sed -n '/^commands:/,/^$/p' | awk 'NF && $1 != "commands:" { print $1 }' | sort | tr '\n' ' ')
# shellcheck disable=SC2086 # the lists are words on purpose
ours=$(printf '%s\n' $_tamrel_config_commands | sort | tr '\n' ' ')
[ "$commands" = "$ours" ] || fail "commands of --help '$commands', completion '$ours'"
for command in $_tamrel_config_commands; do
    [ "$command" = sandbox ] || [ "$command" = help ] && continue
    var=_tamrel_config_options_$command
    documented=$({ "$prog" "$command" --help | grep -o -- '--[a-z][a-z-]*'; echo --help; } | sort -u | tr '\n' ' ')
    # shellcheck disable=SC2086
    offered=$(printf '%s\n' ${!var} | sort -u | tr '\n' ' ')
    [ "$documented" = "$offered" ] || fail "$command: --help names '$documented', completion '$offered'"
done

# When the program cannot answer (no list file, a refused driver) completion stays silent.
export TAMREL_HOME=$work/empty TAMREL_DRIVER=bogus
mkdir -p "$TAMREL_HOME"
for line in "tamrel-config batch " "tamrel-config install --service "; do
    complete_line "$line"
    [ -z "$answer" ] || fail "'$line' without a list or a driver -> '$answer'"
    [ -s "$work/stderr" ] && fail "'$line' without a list or a driver wrote: $(cat "$work/stderr")"
done

# Completion only reads: on a fresh home it creates no file or folder, whether the sandbox
# is chosen or stands in for a client that did not load, and in the user's data folder of
# an installed program (a prefix with share/tamrel/Config) as well.
mkdir -p "$work/prefix/bin" "$work/prefix/share/tamrel/Config" "$work/fresh"
cp "$prog" "$work/prefix/bin/tamrel-config"
for setting in sandbox ""; do
    for layout in home installed; do
        rm -rf "$work/fresh" && mkdir -p "$work/fresh/home"
        if [ $layout = home ]; then
            export TAMREL_HOME=$work/fresh/home
            completed=tamrel-config
        else
            unset TAMREL_HOME
            completed=$work/prefix/bin/tamrel-config
        fi
        for line in "$completed install --service " "$completed batch " "$completed sandbox reset " \
            "$completed check --service ORA"; do
            HOME=$work/fresh/home XDG_DATA_HOME= TAMREL_DRIVER=$setting LD_LIBRARY_PATH= ORACLE_HOME= \
                complete_line "$line"
            made=$(find "$work/fresh" -mindepth 2 | head -3)
            [ -z "$made" ] || fail "'$line' (driver '${setting:-default}', $layout) created: $made"
            [ -z "$answer" ] || fail "'$line' on a fresh home offered '$answer'"
        done
    done
done
export TAMREL_HOME=$work/empty TAMREL_DRIVER=bogus

# A program that hangs must not hold the prompt.
if command -v timeout >/dev/null 2>&1; then
    printf '#!/bin/sh\nsleep 30\n' >"$work/files/tamrel-config"
    chmod +x "$work/files/tamrel-config"
    start=$SECONDS
    complete_line "$work/files/tamrel-config status "
    [ $((SECONDS - start)) -le 5 ] || fail "a hanging program held completion for $((SECONDS - start)) s"
    [ -z "$answer" ] || fail "a hanging program gave '$answer'"
fi

if [ $failures -ne 0 ]; then
    echo "test-completion: $failures failure(s)" >&2
    exit 1
fi
echo "test-completion: all cases passed"
