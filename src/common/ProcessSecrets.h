#pragma once
// What a process that holds passwords does about it: no core file and no other process
// of the same user reading its memory, and no password left in its environment.
#include <string>

namespace tamrel {

// prctl(PR_SET_DUMPABLE, 0): no core dump, no ptrace or /proc/PID/mem by the same user.
// Left out of sanitizer builds, whose leak check attaches to the process with ptrace.
void MakeProcessUndumpable();

// The variable's value, after which its text is overwritten in the environment block and
// the variable removed (a child process or /proc/PID/environ no longer shows it). Empty
// when unset.
std::string TakeSecretVariable(const char* name);

} // namespace tamrel
