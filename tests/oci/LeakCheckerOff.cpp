// In the AddressSanitizer build the leak checker's own tracer crashes (signal 11 inside the
// checker) at the exit of a driver case that has passed; until that is understood, the
// driver tests run without the leak checker. Handle leaks are counted by OciLeakTest.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
