#!/usr/bin/env bash
# Runs tests/playbook.yml against the built tamrel-config in a temporary sandbox home,
# then checks the outcome from Ansible's own record and from the program.
#   contrib/ansible/tests/run.sh [BUILD_BIN_DIR]     (default build/bin)
# Needs ansible-playbook (Debian: ansible-core). Exits non-zero on any wrong outcome.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../../build/bin}" && pwd)
command -v ansible-playbook >/dev/null || { echo "run.sh: ansible-playbook is missing (apt-get install ansible-core)" >&2; exit 2; }
[ -x "$bin/tamrel-config" ] || { echo "run.sh: no $bin/tamrel-config" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home"
[ -d "$bin/Config" ] && ln -s "$bin/Config" "$home/Config" # an installed program finds its own
printf 'change_on_install\n' >"$home/syspw"
printf 'Wr0ng_Secret_42\n' >"$home/wrongpw"
TAMREL_DRIVER=sandbox TAMREL_HOME=$home "$bin/tamrel-config" sandbox init >/dev/null

export TAMREL_TEST_HOME=$home TAMREL_TEST_BIN=$bin
export ANSIBLE_LIBRARY=$here/../library ANSIBLE_LOCAL_TEMP=$work/ansible ANSIBLE_NOCOLOR=1
export ANSIBLE_CALLBACK_PLUGINS=$here/callback_plugins ANSIBLE_STDOUT_CALLBACK=task_record
export ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_LOCALHOST_WARNING=0
status=0
ansible-playbook -i localhost, "$here/playbook.yml" >"$work/run.json" 2>"$work/run.err" || status=$?
[ -s "$work/run.json" ] || { cat "$work/run.err" >&2; echo "run.sh: ansible-playbook printed no result" >&2; exit 1; }

failures=$(
    python3 - "$work/run.json" "$home/wrongpw" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))
secret = open(sys.argv[2]).readline().strip()
problems = []
tasks = {}
for play in run["plays"]:
    for task in play["tasks"]:
        tasks[task["task"]["name"]] = task["hosts"]["localhost"]
# Each module task: (changed, failed) as this test means them.
expected = {
    "Plan the installation (check mode)": (True, False),
    "Install": (True, False),
    "Install again": (False, False),
    "Plan again (check mode)": (False, False),
    "Verify": (False, False),
    "A refused password": (False, True),
    "The root of a container database": (False, True),
    "Plan the removal (check mode)": (True, False),
    "Remove": (True, False),
    "Remove again": (False, False),
    "Verify a database without the catalog": (False, True),
}
for name, (changed, failed) in expected.items():
    result = tasks.get(name)
    if result is None:
        problems.append("task not run: " + name)
        continue
    if bool(result.get("changed")) != changed or bool(result.get("failed")) != failed:
        problems.append("%s: changed=%s failed=%s, expected changed=%s failed=%s"
                        % (name, result.get("changed"), result.get("failed"), changed, failed))
for name, result in tasks.items():
    if name not in expected and result.get("failed"):
        problems.append("%s: %s" % (name, result.get("msg") or result.get("assertion")))
if secret in json.dumps(run):
    problems.append("the password appears in Ansible's record")
stats = run["stats"]["localhost"]
if stats["failures"] or stats["unreachable"]:
    problems.append("recap: %s" % stats)
print("\n".join(problems))
PY
)
if [ -n "$failures" ] || [ $status -ne 0 ]; then
    [ -n "$failures" ] && printf 'FAIL: %s\n' "$failures" >&2
    echo "run.sh: ansible-playbook exit code $status; its stderr:" >&2
    cat "$work/run.err" >&2
    exit 1
fi

# The program's view after the run: no list entry left, no catalog in either database.
export TAMREL_DRIVER=sandbox TAMREL_HOME=$home
listed=$("$bin/tamrel-config" list --json 2>/dev/null || true)
for service in ORA10G ORA19C; do
    if grep -q "\"service\":\"$service\"" <<<"$listed"; then
        echo "FAIL: $service is still in the list file: $listed" >&2
        exit 1
    fi
    state=$("$bin/tamrel-config" verify --service "$service" --password-file "$home/syspw" --json 2>/dev/null || true)
    grep -q '"state":"not installed"' <<<"$state" || { echo "FAIL: $service after removal: $state" >&2; exit 1; }
done
echo "run.sh: the playbook's outcomes are as expected"
