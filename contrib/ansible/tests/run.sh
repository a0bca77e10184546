#!/usr/bin/env bash
# Runs tests/playbook.yml against the built tamrel-config in a temporary sandbox home,
# then checks the outcome from Ansible's own record and from the program, that no password
# shows in any result or in the -vvv output, and that no password file is left behind.
#   contrib/ansible/tests/run.sh [BUILD_BIN_DIR]     (default build/bin)
# Needs ansible-playbook (Debian: ansible-core). Exits non-zero on any wrong outcome.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../../build/bin}" && pwd)
command -v ansible-playbook >/dev/null || { echo "run.sh: ansible-playbook is missing (apt-get install ansible-core)" >&2; exit 2; }
[ -x "$bin/tamrel-config" ] || { echo "run.sh: no $bin/tamrel-config" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The module's documentation must parse: ansible-doc is where users read its options.
ansible-doc -M "$here/../library" tamrel_catalog >/dev/null 2>"$work/doc.err" ||
    { cat "$work/doc.err" >&2; echo "run.sh: ansible-doc cannot read the module's documentation" >&2; exit 1; }
home=$work/home
mkdir -p "$home"
[ -d "$bin/Config" ] && ln -s "$bin/Config" "$home/Config" # an installed program finds its own
printf 'change_on_install\n' >"$home/syspw"
printf 'Wr0ng_Secret_42\n' >"$home/wrongpw"
# ORA9I's SYS gets a password of its own, which the second play gives as the module's
# password option; the refused one is given there too.
vault_password=Vault_Only_Secret_5832
refused_password=Refused_Secret_9017
printf '%s\n' "$vault_password" >"$home/vaultpw"
chmod 600 "$home"/*pw
TAMREL_DRIVER=sandbox TAMREL_HOME=$home "$bin/tamrel-config" sandbox init >/dev/null
TAMREL_DRIVER=sandbox TAMREL_HOME=$home TAMREL_SANDBOX_SYS_PASSWORD=$vault_password \
    "$bin/tamrel-config" sandbox reset ORA9I >/dev/null

export TAMREL_TEST_HOME=$home TAMREL_TEST_BIN=$bin TAMREL_TEST_RECORD=$work/run.json
export TAMREL_TEST_VAULT_PASSWORD=$vault_password TAMREL_TEST_REFUSED_PASSWORD=$refused_password
export ANSIBLE_LIBRARY=$here/../library ANSIBLE_LOCAL_TEMP=$work/ansible ANSIBLE_NOCOLOR=1
export ANSIBLE_CALLBACK_PLUGINS=$here/callback_plugins ANSIBLE_STDOUT_CALLBACK=task_record
export ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_LOCALHOST_WARNING=0
# Each task's folder on the "managed host" stays, so that a password file the module
# failed to remove would still be there to be found.
export ANSIBLE_REMOTE_TMP=$work/remote ANSIBLE_KEEP_REMOTE_FILES=1
status=0
ansible-playbook -vvv -i localhost, "$here/playbook.yml" >"$work/run.out" 2>"$work/run.err" || status=$?
[ -s "$work/run.json" ] || { cat "$work/run.out" "$work/run.err" >&2; echo "run.sh: ansible-playbook recorded no result" >&2; exit 1; }

failures=$(
    python3 - "$work/run.json" "$work/run.out" "$work/run.err" "$home/wrongpw" "$vault_password" "$refused_password" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))
shown = {"Ansible's record": open(sys.argv[1]).read(), "the -vvv output": open(sys.argv[2]).read(),
         "ansible-playbook's stderr": open(sys.argv[3]).read()}
secrets = [open(sys.argv[4]).readline().strip()] + sys.argv[5:]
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
    "Present again mends it in place": (True, False),
    "Verify": (False, False),
    "A refused password": (False, True),
    "The root of a container database": (False, True),
    "Plan the removal (check mode)": (True, False),
    "Removing it is refused without force": (False, True),
    "Remove": (True, False),
    "Remove again": (False, False),
    "Verify a database without the catalog": (False, True),
    "Plan new tablespaces (check mode, diff)": (True, False),
    "Install with the password option and new tablespaces (diff)": (True, False),
    "A refused password option": (False, True),
    "A refused password when removing": (False, True),
    "Plan for a current catalog without its list entry (check mode)": (True, False),
    "Install a current catalog without its list entry": (True, False),
    "Install again with its entry in place": (False, False),
    "Plan the removal of a list entry alone (check mode, diff)": (True, False),
    "Remove a list entry alone": (True, False),
    "Remove the list entry again": (False, False),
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
for where, text in shown.items():
    for number, secret in enumerate(secrets, 1):
        if secret in text:
            problems.append("password %d appears in %s" % (number, where))
if "VALUE_SPECIFIED_IN_NO_LOG_PARAMETER" not in shown["the -vvv output"] + shown["Ansible's record"]:
    problems.append("no task shows a hidden password option: the record lacks the module's arguments")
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

# The password option's files: none left, after the successful and the failed tasks alike.
# The kept module files show that the tasks ran where this looks.
ls "$work"/remote/*/AnsiballZ_tamrel_catalog.py >/dev/null 2>&1 ||
    { echo "FAIL: no task folder kept under $work/remote" >&2; exit 1; }
left=$(find "$work/remote" -name 'tamrel-password-*')
[ -z "$left" ] || { echo "FAIL: password files left behind: $left" >&2; exit 1; }

# The program's view after the run: no list entry left, no catalog in either database.
export TAMREL_DRIVER=sandbox TAMREL_HOME=$home
listed=$("$bin/tamrel-config" list --json 2>/dev/null || true)
for service in ORA10G ORA19C ORA9I; do
    if grep -q "\"service\":\"$service\"" <<<"$listed"; then
        echo "FAIL: $service is still in the list file: $listed" >&2
        exit 1
    fi
    password_file=$home/syspw
    [ $service = ORA9I ] && password_file=$home/vaultpw
    state=$("$bin/tamrel-config" verify --service "$service" --password-file "$password_file" --json 2>/dev/null || true)
    grep -q '"state":"not installed"' <<<"$state" || { echo "FAIL: $service after removal: $state" >&2; exit 1; }
done
echo "run.sh: the playbook's outcomes are as expected"
