#include "cli/ListRunner.h"

#include "cli/CliOptions.h"
#include "cli/Interrupt.h"
#include "cli/JsonReport.h"
#include "config/ConfigList.h"
#include "installer/InstallerMessages.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <thread>
#include <unordered_set>

namespace tamrel::cli {

bool ParseJobs(const std::string& text, int& jobs) {
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    jobs = std::stoi(text);
    return jobs >= 1 && jobs <= 64;
}

// Linear in the list's length: a list of thousands of entries is read in one pass.
bool SelectListedServices(const char* command, const std::vector<ConfigEntry>& entries,
                          const std::vector<std::string>& named, std::vector<std::string>& services) {
    std::unordered_set<std::string> listed, wanted;
    std::vector<std::string> order;
    for (const ConfigEntry& e : entries) {
        std::string name = ConfigFieldText(e.szServiceName);
        if (listed.insert(installer::ToUpper(name)).second)
            order.push_back(name);
    }
    for (const auto& name : named) {
        if (!listed.count(installer::ToUpper(name))) {
            std::fprintf(stderr,
                         "tamrel-config %s: %s is not in the list; nothing done (tamrel-config list shows the "
                         "list, tamrel-config services the names the client knows)\n",
                         command, name.c_str());
            NoteFailure(name + " is not in the list; nothing done");
            return false;
        }
        wanted.insert(installer::ToUpper(name));
    }
    for (const auto& name : order)
        if (named.empty() || wanted.count(installer::ToUpper(name)))
            services.push_back(name);
    if (services.empty()) {
        std::fprintf(stderr,
                     "tamrel-config %s: the list is empty; nothing done (add a database with "
                     "tamrel-config install --service S ...)\n",
                     command);
        NoteFailure("the list is empty; nothing done");
    }
    return !services.empty();
}

int ReadListedServices(const char* command, const std::vector<std::string>& named, std::vector<std::string>& services) {
    if (!ListFileExists())
        return NoListFile(command);
    std::vector<ConfigEntry> entries;
    if (std::string error; !ReadConfigList(entries, &error))
        return CommandError(command, error + "; nothing done", kExitFailed);
    if (!SelectListedServices(command, entries, named, services))
        return kExitNothingDone;
    return kExitSuccess;
}

void RunOverList(std::size_t count, int jobs, const std::function<void(std::size_t)>& run,
                 const std::function<void(std::size_t)>& notStarted) {
    const int threads = std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(count, 1)));
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            if (Interrupted())
                notStarted(i);
            else
                run(i);
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < threads; ++j)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
}

} // namespace tamrel::cli
