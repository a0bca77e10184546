#!/usr/bin/env bash
# Checks that every tracked C++ source (*.cpp, *.h) is formatted as .clang-format says, with
# Debian's clang-format (scripts/install-deps.sh installs it). Lists the files that differ and
# the command that fixes them; exits 1 when there are any, 2 when clang-format is missing.
#   scripts/check-format.sh            every tracked source
#   scripts/check-format.sh FILE...    only these
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
    echo "check-format: $format not found; install it with scripts/install-deps.sh" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
fi
present=()
for f in "${files[@]}"; do
    [ -f "$f" ] && present+=("$f") # a file deleted in the work tree is not checked
done
if [ ${#present[@]} -eq 0 ]; then
    echo "check-format: no files to check"
    exit 0
fi
# One run over every file (--Werror would stop at the first that differs); each place that
# differs is one "FILE:LINE:COL: warning: code should be clang-formatted" line.
if ! report=$(printf '%s\0' "${present[@]}" | xargs -0 -r "$format" --dry-run 2>&1); then
    printf '%s\n' "$report" >&2
    echo "check-format: $format failed" >&2
    exit 2
fi
mapfile -t differ < <(printf '%s\n' "$report" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -eq 0 ]; then
    echo "check-format: ${#present[@]} files formatted as .clang-format says"
    exit 0
fi
echo "check-format: ${#differ[@]} file(s) not formatted as .clang-format says ($("$format" --version)):" >&2
printf '  %s\n' "${differ[@]}" >&2
echo "Fix them with:" >&2
echo "  $format -i ${differ[*]}" >&2
exit 1
