#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Ansible module: the Tamrel catalog in one Oracle database, through tamrel-config."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: tamrel_catalog
short_description: Install, remove or verify the Tamrel catalog in an Oracle database
description:
  - Drives C(tamrel-config) on the managed host, which reaches the database through the
    Oracle client configured there (C(TNS_ADMIN), C(LD_LIBRARY_PATH)).
  - C(state=present) installs the catalog, by default only where it does not verify as
    current (C(tamrel-config install --if-needed)), and saves the database in the
    program's list file so that its nightly batch run keeps it current. The catalog is
    then verified and the findings returned.
  - C(state=absent) removes the catalog (C(tamrel-config uninstall)) and the list entry.
  - C(state=verified) only compares the database with the shipped catalog and fails
    unless it is current.
  - The result is C(changed) when statements were sent to the database or the database's
    entry in the list file was written or removed.
  - In check mode the program plans instead (C(--plan)), so only queries reach the database,
    and the result says whether statements would be sent and whether the list entry would
    be written or removed.
  - With C(--diff) the result shows the plan, the statements C(tamrel-config --plan)
    prints, for C(state=present) and C(state=absent), and the list entry before and after.
  - The administrator's password is given as I(password) or read by the program from
    I(password_file); it never appears on a command line or in the module's result.
version_added: "1.0.0"
options:
  service:
    description: Net service name of the database, as the client's tnsnames.ora knows it.
    type: str
    required: true
  user:
    description: Administrator account. The program's default is C(SYS).
    type: str
  mode:
    description:
      - Authentication mode. Without it C(SYS) connects as SYSDBA and any other account
        as an ordinary session.
    type: str
    choices: [default, sysdba]
  password:
    description:
      - The administrator's password, for example from Ansible Vault.
      - The module hands it to the program in a file of its own, readable only by the
        account the module runs as, in the task's private temporary folder, and removes
        that file before it returns, also when the task fails. It is marked C(no_log).
      - Mutually exclusive with I(password_file).
    type: str
  password_file:
    description:
      - File on the managed host whose first line is the administrator's password.
      - Keep it readable only by the account the module runs as (mode 0600).
    type: path
  default_tablespace:
    description: Default tablespace of the catalog owner. Required with C(state=present).
    type: str
  default_datafile:
    description:
      - With I(default_size), the data file of a new default tablespace that the
        installation creates (C(--default-datafile)), an absolute path on the database
        server or an ASM name such as C(+DATA).
      - Leave it out where the database names its files itself (Oracle-managed files).
    type: str
  default_size:
    description:
      - Size of a new default tablespace (C(--default-size)), a whole number optionally
        followed by C(K), C(M), C(G) or C(T). Without it I(default_tablespace) must exist.
    type: str
  temporary_tablespace:
    description: Temporary tablespace of the catalog owner. Required with C(state=present).
    type: str
  temporary_datafile:
    description: As I(default_datafile), for a new temporary tablespace (C(--temporary-datafile)).
    type: str
  temporary_size:
    description: As I(default_size), for a new temporary tablespace (C(--temporary-size)).
    type: str
  state:
    description: What the database should look like.
    type: str
    choices: [present, absent, verified]
    default: present
  if_needed:
    description:
      - With C(state=present), leave a database whose catalog verifies as current alone.
        With C(false) every run installs again, which drops and recreates the catalog
        tables other than the option tables.
    type: bool
    default: true
  force:
    description:
      - With C(state=absent), remove the catalog owner even when its schema holds objects
        that are not part of the shipped catalog, or option tables with rows
        (C(tamrel-config uninstall --force)). Without it the program refuses such a
        removal and the task fails with the objects it found.
    type: bool
    default: false
  executable:
    description: The tamrel-config program.
    type: path
    default: tamrel-config
  tamrel_home:
    description:
      - The program's home directory (C(TAMREL_HOME)) with its list file and C(Config/).
        Without it the program's own default applies.
    type: path
notes:
  - Supports check mode and diff mode.
  - Other variables of the program (C(TNS_ADMIN), C(LD_LIBRARY_PATH), C(TAMREL_DRIVER))
    come from the task's C(environment). Do not give the password that way
    (C(TAMREL_DBA_PASSWORD)); a task's environment shows in C(-vvv) output and in the
    process list of the managed host.
  - A password changed in I(password) or I(password_file) counts as a change when the
    program stores it in the list file anew.
requirements:
  - tamrel-config on the managed host
author:
  - Tamrel Configuration Admin developers
"""

EXAMPLES = r"""
- name: The catalog in the sales database, installed only when it is not current
  tamrel_catalog:
    service: SALES
    password_file: /etc/tamrel/syspw
    default_tablespace: USERS
    temporary_tablespace: TEMP
  environment:
    TNS_ADMIN: /etc/oracle
    LD_LIBRARY_PATH: /opt/oracle/instantclient_19_23

- name: The password from Ansible Vault, and a new tablespace of its own
  tamrel_catalog:
    service: HR_PROD
    password: "{{ vault_hr_sys_password }}"
    default_tablespace: TAMREL_DATA
    default_datafile: /u02/oradata/HR/tamrel_data01.dbf
    default_size: 200M
    temporary_tablespace: TEMP

- name: Only check that the catalog is current
  tamrel_catalog:
    service: SALES
    password_file: /etc/tamrel/syspw
    state: verified

- name: Remove the catalog from a retired database
  tamrel_catalog:
    service: OLDHR
    user: SYSTEM
    mode: default
    password_file: /etc/tamrel/systempw
    state: absent

- name: Remove it although the owner's schema holds tables of its own
  tamrel_catalog:
    service: OLDCRM
    password_file: /etc/tamrel/syspw
    state: absent
    force: true
"""

RETURN = r"""
result:
  description: The program's result for the database (C(Success), C(Repaired), C(Unchanged), C(Planned), C(Removed), C(Nothing to remove), C(Verified)).
  returned: always
  type: str
  sample: Unchanged
list_entry:
  description:
    - What happened to the database's entry in the program's list file, C(written), C(removed)
      or C(unchanged); in check mode C(would be written), C(would be removed) or C(unchanged).
  returned: with state present and state absent
  type: str
  sample: written
catalog_state:
  description: The state C(tamrel-config verify) reports (C(current), C(outdated), C(invalid objects), C(incomplete), C(not installed)).
  returned: when the database was verified (state present outside check mode, state verified)
  type: str
  sample: current
catalog_version:
  description: The catalog version found in the database after the run.
  returned: when the database was verified
  type: str
  sample: 3.1.5.11
verify:
  description: The whole C(verify --json) object, findings included.
  returned: when the database was verified
  type: dict
findings:
  description: What verify found, each with C(kind), C(object) and C(text).
  returned: when the database was verified
  type: list
  elements: dict
statements:
  description: The statements a run sends or would send (check mode), passwords as C(********).
  returned: in check mode, and with state absent
  type: list
  elements: str
removed:
  description: What the removal dropped.
  returned: with state absent outside check mode
  type: list
  elements: str
exit_code:
  description: The exit code of the program's main command.
  returned: always
  type: int
"""

import hashlib
import json
import os
import re
import tempfile

from ansible.module_utils.basic import AnsibleModule

LIST_FILE_NAME = "TamrelConfigAdmin.cfg"
# Lines on stderr that are progress or log output, not part of an error and its hints.
LOG_PREFIXES = ("warning:", "info:", "note:", "question:", "answer:", "[")


class CommandFailed(Exception):
    pass


def read_password(path):
    """The first line of the password file, only to keep it out of any message."""
    if not path:
        return None
    try:
        with open(path, "r", errors="replace") as handle:
            return handle.readline().rstrip("\r\n") or None
    except OSError:
        return None


def error_lines(stderr):
    """The program's error messages on stderr with the lines that follow them (what to do)."""
    lines, inside = [], False
    for line in (stderr or "").splitlines():
        text = line.strip()
        if line.startswith("error:"):
            inside = True
            text = text[len("error:"):].strip()
        elif line.startswith("tamrel-config"):
            # "tamrel-config: ..." hints and "tamrel-config CMD: ..." usage errors
            inside = True
        elif line.lower().startswith(LOG_PREFIXES):
            inside = False
            continue
        if inside and text and text not in lines:
            lines.append(text)
    return lines


def plan_text(service, statements):
    """The plan as tamrel-config --plan prints it: numbered, each with its session's user."""
    out = ["-- plan for %s: %d statement(s)" % (service, len(statements))]
    for number, statement in enumerate(statements, 1):
        user = statement.get("user")
        out.append("%5d %s%s" % (number, user + ": " if user else "", statement.get("sql", "")))
    return "\n".join(out) + "\n"


def entry_text(entry):
    if not entry:
        return ""
    return "".join("%s: %s\n" % (key, entry[key]) for key in sorted(entry) if key != "service")


class Catalog:
    def __init__(self, module, password_path):
        self.module = module
        self.params = module.params
        self.password_path = password_path
        self.secret = (module.params["password"] or read_password(module.params["password_file"])
                       or os.environ.get("TAMREL_DBA_PASSWORD"))
        if self.secret and len(self.secret) >= 3:
            # Kept out of everything the module returns, warnings and failures included.
            module.no_log_values.add(self.secret)
        self.last_stderr = ""
        self.environ = {}
        if self.params["tamrel_home"]:
            self.environ["TAMREL_HOME"] = self.params["tamrel_home"]

    def scrub(self, text):
        text = "" if text is None else str(text)
        if self.secret and len(self.secret) >= 3:
            text = text.replace(self.secret, "********")
        return text.strip()

    def connection_args(self):
        args = ["--service", self.params["service"]]
        for name in ("user", "mode"):
            if self.params[name]:
                args += ["--" + name, self.params[name]]
        if self.password_path:
            args += ["--password-file", self.password_path]
        return args

    def execute(self, argv):
        return self.module.run_command([self.params["executable"]] + argv, environ_update=self.environ)

    def run(self, command, *extra):
        """Runs one command with --json; returns its object and exit code."""
        rc, out, err = self.execute([command] + self.connection_args() + list(extra) + ["--json"])
        try:
            data = json.loads(out)
        except ValueError:
            raise CommandFailed(
                "tamrel-config %s gave no JSON (exit code %d): %s"
                % (command, rc, self.scrub(err or out)[-2000:] or "no output"))
        if not isinstance(data, dict):
            raise CommandFailed("tamrel-config %s gave unexpected JSON" % command)
        self.last_stderr = err
        return data, rc

    def reason(self, data, item=None):
        """Why a command failed: its JSON, then the program's further lines on stderr (its hints)."""
        parts = []
        error = data.get("error") or {}
        if error.get("message"):
            parts.append(" ".join(error["message"].split()))
        if item:
            for key in ("reason", "oraText"):
                if item.get(key):
                    parts.append(" ".join(item[key].split()))
        told = " ".join(parts)
        for line in error_lines(self.last_stderr):
            if line not in told:
                parts.append(line)
                told += " " + line
        if not parts and item and item.get("step"):
            parts.append("failed at the step '%s'" % item["step"])
        return self.scrub(" ".join(parts) or "failed with exit code %s" % data.get("exitCode"))

    # The list file: the entry of this service (from list --json) and the file's bytes, so
    # that an entry written anew with another password counts too.
    def home(self):
        rc, out, _ = self.execute(["--version"])
        for line in out.splitlines():
            match = re.match(r"^home: (.*?)(?: \([^()]*\))?$", line)
            if rc == 0 and match:
                return match.group(1)
        return None

    def list_state(self):
        rc, out, err = self.execute(["list", "--json"])
        try:
            data = json.loads(out)
        except ValueError:
            data = {}
        if rc == 3 and "databases" not in data:
            return None, None  # no list file yet
        if rc != 0 or not isinstance(data.get("databases"), list):
            raise CommandFailed("tamrel-config list failed (exit code %d): %s"
                                % (rc, self.scrub((data.get("error") or {}).get("message") or err)))
        service = self.params["service"].upper()
        entry = next((e for e in data["databases"] if str(e.get("service", "")).upper() == service), None)
        digest = None
        home = self.home()
        if home:
            try:
                with open(os.path.join(home, LIST_FILE_NAME), "rb") as handle:
                    digest = hashlib.sha256(handle.read()).hexdigest()
            except OSError:
                digest = None
        return entry, digest

    def wanted_entry(self, entry):
        """The entry an installation saves: the account and tablespaces of this task."""
        user = (self.params["user"] or "SYS").upper()
        mode = self.params["mode"] or ("sysdba" if user == "SYS" else "default")
        wanted = dict(entry or {"service": self.params["service"]})
        wanted.update({
            "user": user,
            "mode": mode.upper(),
            "defaultTablespace": self.params["default_tablespace"].upper(),
            "temporaryTablespace": self.params["temporary_tablespace"].upper(),
        })
        return wanted

    def entry_would_change(self, entry):
        """Whether an installation would write the entry: missing, or other settings."""
        if not entry:
            return True
        wanted = self.wanted_entry(entry)
        return any(str(entry.get(key, "")).upper() != str(value).upper() for key, value in wanted.items())

    def verify(self):
        data, rc = self.run("verify")
        if "error" in data:
            raise CommandFailed(self.reason(data))
        findings = data.get("findings") or []
        return {
            "catalog_state": data.get("state"),
            "catalog_version": data.get("catalogVersion"),
            "verify": data,
            "findings": findings,
        }, rc

    def install_args(self):
        extra = []
        for kind in ("default", "temporary"):
            for part in ("tablespace", "datafile", "size"):
                value = self.params["%s_%s" % (kind, part)]
                if value:
                    extra += ["--%s-%s" % (kind, part), value]
        extra += ["--yes", "--quiet"]
        if self.params["if_needed"]:
            extra.append("--if-needed")
        return extra

    def install(self, *extra):
        data, rc = self.run("install", *(self.install_args() + list(extra)))
        results = data.get("results") or []
        item = results[0] if results else {}
        # A current catalog with findings is mended in place ("Repaired"), rows kept.
        if rc != 0 or item.get("result") not in ("Success", "Unchanged", "Planned", "Repaired"):
            raise CommandFailed(self.reason(data, item))
        return item, rc

    def planned_statements(self, item):
        plan = item.get("plan") or {}
        return [s for s in plan.get("statements") or [] if isinstance(s, dict)]

    def diff(self, statements, before, after):
        service = self.params["service"]
        out = [{"prepared": self.scrub(plan_text(service, statements))}]
        if entry_text(before) != entry_text(after):
            out.append({
                "before_header": "list entry of %s" % service, "before": entry_text(before),
                "after_header": "list entry of %s" % service, "after": entry_text(after),
            })
        return out

    def present(self):
        entry, digest = self.list_state()
        statements = None
        if self.module.check_mode or self.module._diff:
            item, rc = self.install("--plan")
            statements = self.planned_statements(item)
        if self.module.check_mode:
            would_send = item.get("result") != "Unchanged" and bool(statements)
            writes = self.entry_would_change(entry)
            answer = {
                "result": item.get("result"), "exit_code": rc,
                "statements": [s.get("sql", "") for s in statements],
                "list_entry": "would be written" if writes else "unchanged",
                "changed": would_send or writes,
            }
            if self.module._diff:
                answer["diff"] = self.diff(statements, entry, self.wanted_entry(entry) if writes else entry)
            return answer
        item, rc = self.install()
        after, after_digest = self.list_state()
        written = after_digest != digest or after != entry
        answer = {
            "result": item.get("result"), "exit_code": rc,
            "list_entry": "written" if written else "unchanged",
            "changed": bool(item.get("changed")) or written,
        }
        if self.module._diff:
            answer["diff"] = self.diff(statements, entry, after)
        try:
            checked, _ = self.verify()
        except CommandFailed as failure:
            # The installation ran and said so: report it as done, with why it was not verified.
            self.module.warn("installed, but verify could not run: %s" % failure)
            return answer
        answer.update(checked)
        if checked["catalog_state"] != "current":
            self.module.warn("after the installation the catalog reads %s: %s"
                             % (checked["catalog_state"], self.scrub(checked["verify"].get("reason"))))
        return answer

    def absent(self):
        entry, _ = self.list_state()
        extra = ["--plan"] if self.module.check_mode else ["--yes"]
        if self.params["force"]:
            extra.append("--force")
        data, rc = self.run("uninstall", *extra)
        if rc != 0 or "error" in data or data.get("declined"):
            raise CommandFailed(self.reason(data))
        nothing = bool(data.get("nothingToRemove"))
        sent = [s for s in data.get("statements") or [] if isinstance(s, dict)]
        statements = [s.get("sql", "") for s in sent]
        answer = {
            "result": "Nothing to remove" if nothing else ("Planned" if self.module.check_mode else "Removed"),
            "exit_code": rc,
            "statements": statements,
            "tablespaces_kept": data.get("tablespacesKept") or [],
            "public_grants_kept": data.get("publicGrantsKept") or [],
        }
        if self.module.check_mode:
            # The plan keeps the list file as it is; the removal takes the entry with it.
            answer["list_entry"] = "would be removed" if entry else "unchanged"
            answer["changed"] = (not nothing and bool(statements)) or bool(entry)
        else:
            after, _ = self.list_state()
            answer["removed"] = data.get("removed") or []
            answer["list_entry"] = "removed" if entry and not after else "unchanged"
            answer["changed"] = bool(answer["removed"]) or answer["list_entry"] == "removed"
        if self.module._diff:
            answer["diff"] = self.diff(sent, entry, None if answer["list_entry"] != "unchanged" else entry)
        return answer

    def verified(self):
        checked, rc = self.verify()
        checked.update({"result": "Verified", "exit_code": rc, "changed": False})
        if checked["catalog_state"] != "current":
            checked["msg"] = "the catalog in %s is %s: %s" % (
                self.params["service"], checked["catalog_state"], self.scrub(checked["verify"].get("reason")))
            self.module.fail_json(**checked)
        for finding in checked["findings"]:
            self.module.warn("%s: %s" % (finding.get("kind"), self.scrub(finding.get("text"))))
        return checked


def password_file_for(module):
    """The password given as an option, in a file only this account can read (0600)."""
    secret = module.params["password"]
    if "\n" in secret or "\r" in secret:
        module.fail_json(msg="password: one line only (the program reads the first line of its password file)")
    handle, path = tempfile.mkstemp(prefix="tamrel-password-", dir=module.tmpdir)
    try:
        os.fchmod(handle, 0o600)
        os.write(handle, (secret + "\n").encode("utf-8"))
    except OSError as error:
        os.close(handle)
        os.unlink(path)
        module.fail_json(msg="cannot write the temporary password file: %s" % error.strerror)
    os.close(handle)
    return path


def main():
    module = AnsibleModule(
        argument_spec=dict(
            service=dict(type="str", required=True),
            user=dict(type="str"),
            mode=dict(type="str", choices=["default", "sysdba"]),
            password=dict(type="str", no_log=True),
            password_file=dict(type="path", no_log=True),
            default_tablespace=dict(type="str"),
            default_datafile=dict(type="str"),
            default_size=dict(type="str"),
            temporary_tablespace=dict(type="str"),
            temporary_datafile=dict(type="str"),
            temporary_size=dict(type="str"),
            state=dict(type="str", default="present", choices=["present", "absent", "verified"]),
            if_needed=dict(type="bool", default=True),
            force=dict(type="bool", default=False),
            executable=dict(type="path", default="tamrel-config"),
            tamrel_home=dict(type="path"),
        ),
        required_if=[("state", "present", ("default_tablespace", "temporary_tablespace"))],
        mutually_exclusive=[("password", "password_file")],
        required_by={"default_datafile": "default_size", "temporary_datafile": "temporary_size"},
        supports_check_mode=True,
    )
    if module.params["password"]:
        module.no_log_values.add(module.params["password"])
    if os.sep not in module.params["executable"]:
        # A plain name is looked up in PATH (and the usual sbin folders) with a clear error.
        module.params["executable"] = module.get_bin_path(module.params["executable"], required=True)
    temporary = password_file_for(module) if module.params["password"] else None
    try:
        catalog = Catalog(module, temporary or module.params["password_file"])
        try:
            answer = getattr(catalog, module.params["state"])()
        except CommandFailed as failure:
            module.fail_json(msg=str(failure), service=module.params["service"], changed=False)
        module.exit_json(service=module.params["service"], **answer)
    finally:
        # exit_json and fail_json leave through SystemExit: the file goes in every case.
        if temporary:
            try:
                os.unlink(temporary)
            except OSError:
                pass


if __name__ == "__main__":
    main()
