#pragma once
// Commands that work over the stored list (batch, status, check --all) share this:
//
//   std::vector<std::string> services;
//   if (int rc = ReadListedServices("status", options.Positional(), services))
//       return rc;                                  // no list file, unknown or no service
//   std::vector<MyResult> results(services.size());
//   InstallInterruptHandler();                      // Ctrl-C stops new starts
//   RunOverList(services.size(), jobs,
//               [&](size_t i) { results[i] = DoOne(services[i]); },
//               [&](size_t i) { results[i] = NotStarted(services[i]); });
//   // results are in list order, whatever order the databases finished in
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tamrel {
struct ConfigEntry;
}

namespace tamrel::cli {

// --jobs: a whole number from 1 to 64.
bool ParseJobs(const std::string& text, int& jobs);

// The services to run, in list order, each once (letter case ignored); `named` (the
// command's positional arguments) narrows them. False after saying on stderr which
// named service is not listed, or that nothing is left.
bool SelectListedServices(const char* command, const std::vector<ConfigEntry>& entries,
                          const std::vector<std::string>& named, std::vector<std::string>& services);

// The list file read and SelectListedServices applied: 0 with `services` filled, else the
// exit code after the message (3 no list file, no or an unknown service; 1 unreadable list).
int ReadListedServices(const char* command, const std::vector<std::string>& named, std::vector<std::string>& services);

// Calls run(i) for every i below `count`, taken in order by up to `jobs` threads at once
// (the caller keeps results by index, so they stay in list order). Once Ctrl-C or a signal
// was received no further item starts: notStarted(i) is called for each of those instead.
// Returns when every item is done.
void RunOverList(std::size_t count, int jobs, const std::function<void(std::size_t)>& run,
                 const std::function<void(std::size_t)>& notStarted);

} // namespace tamrel::cli
