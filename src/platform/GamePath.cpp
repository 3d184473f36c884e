/*
 * Walks a game path one component at a time, extending a host path that starts at the root or at
 * "/". In the folder resolved so far an exact name wins; otherwise its entries are scanned for one
 * differing only in ASCII case. The disk is consulted on each call, so the result follows the
 * folders' present content.
 */
#include "platform/GamePath.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string MatchComponent(const std::string& folder, const std::string& name) {
    std::string exact = Join(folder, name);
    if (Exists(exact)) return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    // A folder that is missing or can't be listed leaves the name as given, and so the components
    // below it too.
    if (!dir) return exact;
    std::string found = exact;
    while (dirent* entry = ::readdir(dir)) {
        // The first match in directory order wins: with "A.csv" and "a.CSV" present, either may
        // answer for "a.csv".
        if (EqualsNoCase(entry->d_name, name)) {
            found = Join(folder, entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // ASCII letters only, whatever the process locale folds.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string ResolveGamePath(const std::string& root, const std::string& gamePath) {
    std::string path = gamePath;
    for (char& c : path)
        if (c == '\\') c = '/';
    // An absolute game path ignores the root.
    std::string result = (!path.empty() && path[0] == '/') ? std::string("/") : root;
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        // Doubled or trailing slashes give empty parts, skipped like "."; ".." is looked up as a
        // name.
        if (!part.empty() && part != ".") result = MatchComponent(result, part);
        start = end + 1;
    }
    return result.empty() ? "." : result;
}
