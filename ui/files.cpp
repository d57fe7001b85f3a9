#include "ui/files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace ui {

std::optional<std::string> resolve_entry(const std::string& name) {
    bool wild = name.find_first_of("*?") != std::string::npos;
    struct stat st{};
    if (!wild && lstat(name.c_str(), &st) == 0) return name;

    std::string dir = ".", base = name, prefix;
    if (auto slash = name.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : name.substr(0, slash);
        base = name.substr(slash + 1);
        prefix = name.substr(0, slash + 1);
    }
    DIR* d = opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::vector<std::string> hits;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (fnmatch(base.c_str(), entry.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0)
            hits.push_back(entry);
    }
    closedir(d);
    if (hits.empty()) return std::nullopt;
    std::sort(hits.begin(), hits.end());
    return prefix + hits.front();
}

bool EXIST(const std::string& name) { return resolve_entry(name).has_value(); }

}  // namespace ui
