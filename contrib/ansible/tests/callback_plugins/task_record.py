# Writes the playbook's outcome as one JSON document: every task's result per host (a
# loop's result with its items) and the recap, for run.sh to check. It goes to the file
# named by TAMREL_TEST_RECORD, else to standard output; a file leaves standard output to
# what -v and more print, which run.sh searches for secrets too.
# ansible-core alone has no such callback (the json one lives in a collection).
import json
import os

from ansible.plugins.callback import CallbackBase

DOCUMENTATION = """
    name: task_record
    type: stdout
    short_description: every task's result per host as one JSON document
    description: For the module's test; prints nothing until the playbook ends.
"""


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = "stdout"
    CALLBACK_NAME = "task_record"

    def __init__(self):
        super().__init__()
        self.plays = []

    def v2_playbook_on_play_start(self, play):
        self.plays.append({"play": {"name": play.get_name()}, "tasks": []})

    def v2_playbook_on_task_start(self, task, is_conditional):
        self.plays[-1]["tasks"].append({"task": {"name": task.get_name()}, "hosts": {}})

    def _record(self, result, **flags):
        outcome = dict(result._result)
        outcome.update(flags)
        self.plays[-1]["tasks"][-1]["hosts"][result._host.get_name()] = outcome

    def v2_runner_on_ok(self, result):
        self._record(result)

    def v2_runner_on_failed(self, result, ignore_errors=False):
        self._record(result, failed=True)

    def v2_runner_on_skipped(self, result):
        self._record(result, skipped=True)

    def v2_runner_on_unreachable(self, result):
        self._record(result, unreachable=True)

    def v2_playbook_on_stats(self, stats):
        recap = {host: stats.summarize(host) for host in sorted(stats.processed.keys())}
        text = json.dumps({"plays": self.plays, "stats": recap}, indent=2, default=str)
        path = os.environ.get("TAMREL_TEST_RECORD")
        if path:
            with open(path, "w") as record:
                record.write(text + "\n")
        else:
            self._display.display(text)
