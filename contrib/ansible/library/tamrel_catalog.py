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
  - In check mode the program plans instead (C(--plan)), so only queries reach the database,
    and the result says whether statements would be sent.
  - The administrator's password is read by the program from I(password_file); it never
    appears on a command line or in the module's result.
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
  password_file:
    description:
      - File on the managed host whose first line is the administrator's password.
      - Without it the program reads C(TAMREL_DBA_PASSWORD) from the task's environment.
    type: path
  default_tablespace:
    description: Default tablespace of the catalog owner. Required with C(state=present).
    type: str
  temporary_tablespace:
    description: Temporary tablespace of the catalog owner. Required with C(state=present).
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
  - Supports check mode.
  - Other variables of the program (C(TNS_ADMIN), C(LD_LIBRARY_PATH), C(TAMREL_DRIVER))
    come from the task's C(environment).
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
"""

RETURN = r"""
result:
  description: The program's result for the database (C(Success), C(Unchanged), C(Planned), C(Removed), C(Nothing to remove), C(Verified)).
  returned: always
  type: str
  sample: Unchanged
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

import json
import os

from ansible.module_utils.basic import AnsibleModule


class CommandFailed(Exception):
    pass


def read_password(path):
    """The first line of the password file, only to keep it out of any message."""
    if not path:
        return os.environ.get("TAMREL_DBA_PASSWORD") or None
    try:
        with open(path, "r", errors="replace") as handle:
            return handle.readline().rstrip("\r\n") or None
    except OSError:
        return None


def error_paragraphs(stderr):
    """The program's "error:" messages on stderr, each with its continuation lines."""
    found, current = [], None
    for line in (stderr or "").splitlines():
        if line.startswith("error:"):
            current = [line[len("error:"):].strip()]
            found.append(current)
        elif line.startswith(("warning:", "info:", "[")):
            current = None
        elif current is not None and line.strip():
            current.append(line.strip())
    messages = []
    for paragraph in found:
        text = " ".join(paragraph)
        if text not in messages:
            messages.append(text)
    return messages


class Catalog:
    def __init__(self, module):
        self.module = module
        self.params = module.params
        self.secret = read_password(self.params["password_file"])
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
        for name in ("user", "mode", "password_file"):
            if self.params[name]:
                args += ["--" + name.replace("_", "-"), self.params[name]]
        return args

    def run(self, command, *extra):
        """Runs one command with --json; returns its object and exit code."""
        argv = [self.params["executable"], command] + self.connection_args() + list(extra) + ["--json"]
        rc, out, err = self.module.run_command(argv, environ_update=self.environ)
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
        """Why a command failed, from its JSON, else from its error lines."""
        parts = []
        error = data.get("error") or {}
        if error.get("message"):
            parts.append(error["message"])
        if item:
            for key in ("reason", "oraText"):
                if item.get(key) and item[key] not in parts:
                    parts.append(item[key])
        if not parts:
            parts.extend(error_paragraphs(self.last_stderr))
        if not parts and item and item.get("step"):
            parts.append("failed at the step '%s'" % item["step"])
        return self.scrub(" ".join(parts) or "failed with exit code %s" % data.get("exitCode"))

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

    def present(self):
        for name in ("default_tablespace", "temporary_tablespace"):
            if not self.params[name]:
                self.module.fail_json(msg="state=present needs %s" % name)
        extra = ["--default-tablespace", self.params["default_tablespace"],
                 "--temporary-tablespace", self.params["temporary_tablespace"], "--yes", "--quiet"]
        if self.params["if_needed"]:
            extra.append("--if-needed")
        if self.module.check_mode:
            extra.append("--plan")
        data, rc = self.run("install", *extra)
        results = data.get("results") or []
        item = results[0] if results else {}
        outcome = item.get("result")
        if rc != 0 or outcome not in ("Success", "Unchanged", "Planned"):
            raise CommandFailed(self.reason(data, item))
        answer = {"result": outcome, "exit_code": rc, "changed": bool(item.get("changed"))}
        if self.module.check_mode:
            plan = item.get("plan") or {}
            statements = [s.get("sql", "") for s in plan.get("statements") or []]
            answer["statements"] = statements
            answer["changed"] = outcome != "Unchanged" and bool(statements)
            return answer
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
        extra = ["--plan"] if self.module.check_mode else ["--yes"]
        data, rc = self.run("uninstall", *extra)
        if rc != 0 or "error" in data or data.get("declined"):
            raise CommandFailed(self.reason(data))
        nothing = bool(data.get("nothingToRemove"))
        statements = [s.get("sql", "") for s in data.get("statements") or []]
        answer = {
            "result": "Nothing to remove" if nothing else ("Planned" if self.module.check_mode else "Removed"),
            "exit_code": rc,
            "statements": statements,
            "tablespaces_kept": data.get("tablespacesKept") or [],
            "public_grants_kept": data.get("publicGrantsKept") or [],
        }
        if self.module.check_mode:
            answer["changed"] = not nothing and bool(statements)
        else:
            answer["removed"] = data.get("removed") or []
            answer["changed"] = bool(answer["removed"])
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


def main():
    module = AnsibleModule(
        argument_spec=dict(
            service=dict(type="str", required=True),
            user=dict(type="str"),
            mode=dict(type="str", choices=["default", "sysdba"]),
            password_file=dict(type="path", no_log=True),
            default_tablespace=dict(type="str"),
            temporary_tablespace=dict(type="str"),
            state=dict(type="str", default="present", choices=["present", "absent", "verified"]),
            if_needed=dict(type="bool", default=True),
            executable=dict(type="path", default="tamrel-config"),
            tamrel_home=dict(type="path"),
        ),
        required_if=[("state", "present", ("default_tablespace", "temporary_tablespace"))],
        supports_check_mode=True,
    )
    if os.sep not in module.params["executable"]:
        # A plain name is looked up in PATH (and the usual sbin folders) with a clear error.
        module.params["executable"] = module.get_bin_path(module.params["executable"], required=True)
    catalog = Catalog(module)
    try:
        answer = getattr(catalog, module.params["state"])()
    except CommandFailed as failure:
        module.fail_json(msg=str(failure), service=module.params["service"], changed=False)
    module.exit_json(service=module.params["service"], **answer)


if __name__ == "__main__":
    main()
