/*
 * Finds directory entries by name, exactly if possible, otherwise by a folder scan that ignores
 * letter case and honours wildcards. Both look-ups try lstat on a name without wildcards and, if
 * that finds nothing, open the folder and let first_match test its entries with matches.
 * resolve_entry can also correct the folder part by calling itself on it, while resolve_entry_in
 * uses the folder as given.
 */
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
            // The star first stands for an empty run; star and resume mark where to return if that
            // fails.
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && upcase(*pattern) == upcase(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // Let the last star take one more character and retry: for A*BC against ABXBC, C fails
            // on X, and the star grows to BX before BC fits.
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

namespace {

std::string joined(const std::string& dir, const std::string& entry) {
    if (dir.empty()) return entry;
    return dir.back() == '/' ? dir + entry : dir + "/" + entry;
}

// The matches of base in an open folder, in byte order.
std::optional<std::string> first_match(DIR* d, const std::string& base) {
    std::vector<std::string> hits;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (matches(base.c_str(), entry.c_str())) hits.push_back(entry);
    }
    // Closes the caller's handle, so the look-ups must not use or close d afterwards.
    closedir(d);
    if (hits.empty()) return std::nullopt;
    // readdir promises no order; taking the smallest name keeps the answer repeatable.
    return *std::min_element(hits.begin(), hits.end());
}

}  // namespace

bool name_matches(const std::string& pattern, const std::string& name) {
    return matches(pattern.c_str(), name.c_str());
}

std::optional<std::string> resolve_entry_in(const std::string& dir, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    bool wild = name.find_first_of("*?") != std::string::npos;
    struct stat st {};
    // lstat does not follow links, so a dangling symlink still counts as an entry.
    if (!wild && lstat(joined(dir, name).c_str(), &st) == 0) return joined(dir, name);
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    if (auto hit = first_match(d, name)) return joined(dir, *hit);
    return std::nullopt;
}

std::optional<std::string> resolve_entry(const std::string& name) {
    bool wild = name.find_first_of("*?") != std::string::npos;
    struct stat st {};
    if (!wild && lstat(name.c_str(), &st) == 0) return name;

    std::string dir = ".", base = name, prefix;
    if (auto slash = name.rfind('/'); slash != std::string::npos) {
        // "mag/a.txt" splits into "mag", "a.txt" and prefix "mag/"; "/a.txt" keeps "/" as its
        // folder.
        dir = slash == 0 ? "/" : name.substr(0, slash);
        base = name.substr(slash + 1);
        prefix = name.substr(0, slash + 1);
    }
    if (base.empty()) return std::nullopt;
    DIR* d = opendir(dir.c_str());
    // Each nested call gets a shorter path, so the recursion ends at a name without a slash or at
    // the root.
    if (!d && !prefix.empty() && prefix != "/") {
        // The directory part may differ in letter case too.
        if (auto real = resolve_entry(dir)) {
            dir = *real;
            prefix = dir + "/";
            d = opendir(dir.c_str());
        }
    }
    if (!d) return std::nullopt;
    if (auto hit = first_match(d, base)) return prefix + *hit;
    return std::nullopt;
}

bool EXIST(const std::string& name) {
    return resolve_entry(name).has_value();
}

}  // namespace ui
