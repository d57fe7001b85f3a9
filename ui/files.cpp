#include "ui/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "ui/strings.h"

namespace ui {

namespace {

// DOS-style wildcards, letter case ignored: '*' any run of characters, '?'
// any one character; every other character, brackets included, stands for
// itself.
bool matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && upcase(*pattern) == upcase(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

}  // namespace

std::optional<std::string> resolve_entry(const std::string& name) {
    bool wild = name.find_first_of("*?") != std::string::npos;
    struct stat st {};
    if (!wild && lstat(name.c_str(), &st) == 0) return name;

    std::string dir = ".", base = name, prefix;
    if (auto slash = name.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : name.substr(0, slash);
        base = name.substr(slash + 1);
        prefix = name.substr(0, slash + 1);
    }
    if (base.empty()) return std::nullopt;
    DIR* d = opendir(dir.c_str());
    if (!d && !prefix.empty() && prefix != "/") {
        // The directory part may differ in letter case too.
        if (auto real = resolve_entry(dir)) {
            dir = *real;
            prefix = dir + "/";
            d = opendir(dir.c_str());
        }
    }
    if (!d) return std::nullopt;
    std::vector<std::string> hits;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (matches(base.c_str(), entry.c_str())) hits.push_back(entry);
    }
    closedir(d);
    if (hits.empty()) return std::nullopt;
    std::sort(hits.begin(), hits.end());
    return prefix + hits.front();
}

bool EXIST(const std::string& name) {
    return resolve_entry(name).has_value();
}

}  // namespace ui
