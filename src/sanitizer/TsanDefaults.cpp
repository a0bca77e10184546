// The thread checker's defaults for every program of a thread-checked build.
//
// Qt, SQLite and the C++ runtime come from the system and are not instrumented: the
// checker cannot see their internal locks and atomics, so memory that they allocate,
// free or copy on one thread after another would look like a race. With
// ignore_noninstrumented_modules only what our own (instrumented) code does is judged;
// everything our code hands between threads goes through standard primitives the
// checker sees (see ui/support/UiThread.cpp).
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1:second_deadlock_stack=1";
}
