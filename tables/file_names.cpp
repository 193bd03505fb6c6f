#include "tables/file_names.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "tables/fault.h"

namespace tillora {

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

static std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(d);
    return names;
}

static std::optional<std::string> match_component(const std::string& folder,
                                                  const std::string& name) {
    std::string exact = folder + "/" + name;
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0) return name;
    std::string wanted = upper_ascii(name);
    std::vector<std::string> hits;
    for (const std::string& n : folder_entries(folder))
        if (upper_ascii(n) == wanted) hits.push_back(n);
    if (hits.empty()) return std::nullopt;
    std::sort(hits.begin(), hits.end());
    return hits.front();
}

std::optional<std::string> find_file_nocase(const std::string& folder,
                                            const std::string& relative) {
    std::string path = folder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        std::string comp = relative.substr(start, slash == std::string::npos ? std::string::npos
                                                                             : slash - start);
        auto hit = match_component(path, comp);
        if (!hit) return std::nullopt;
        path += "/" + *hit;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

std::string require_file(const std::string& folder, const std::string& relative) {
    auto path = find_file_nocase(folder, relative);
    if (!path) throw Fault(folder + "/" + relative + ": file not found");
    return *path;
}

std::vector<std::string> list_files_nocase(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix) {
    const std::string up_prefix = upper_ascii(prefix), up_suffix = upper_ascii(suffix);
    std::vector<std::string> names;
    for (std::string& n : folder_entries(folder)) {
        if (n.size() < prefix.size() + suffix.size()) continue;
        std::string up = upper_ascii(n);
        if (up.compare(0, up_prefix.size(), up_prefix) != 0) continue;
        if (up.compare(up.size() - up_suffix.size(), up_suffix.size(), up_suffix) != 0) continue;
        struct stat st {};
        if (::stat((folder + "/" + n).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = upper_ascii(a), ub = upper_ascii(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

}  // namespace tillora
