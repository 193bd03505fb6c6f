#include "tables/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/fault.h"
#include "platform/folders.h"

namespace tillora {

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The entries of a folder; none when there is no such folder. A folder that is there but cannot
// be listed is a Fault naming it and the cause: taking it for an empty one would hide the cause.
static std::vector<FolderEntry> folder_entries(const std::string& folder) {
    return list_folder_if_there(folder).value_or(std::vector<FolderEntry>{});
}

static std::optional<std::string> match_component(const std::string& folder,
                                                  const std::string& name) {
    std::string exact = folder + "/" + name;
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0) return name;
    std::string wanted = upper_ascii(name);
    std::vector<std::string> hits;
    for (const FolderEntry& e : folder_entries(folder))
        if (upper_ascii(e.name) == wanted) hits.push_back(e.name);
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
        std::string comp =
            relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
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

namespace {

// Whether `text` begins with `upper_prefix` (upper-case ASCII), letter case ignored.
bool starts_nocase(std::string_view text, std::string_view upper_prefix) {
    if (text.size() < upper_prefix.size()) return false;
    for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper_prefix[i])
            return false;
    }
    return true;
}

}  // namespace

namespace {

// The names among `entries` as FileListings::files_nocase gives them; `looked_at` tells whether
// any of them needed a look beyond the listing (a link, or an entry of unknown kind).
std::vector<std::string> matching_files(std::vector<FolderEntry> entries, const std::string& folder,
                                        const std::string& prefix, const std::string& suffix,
                                        bool& looked_at) {
    const std::string up_prefix = upper_ascii(prefix), up_suffix = upper_ascii(suffix);
    std::vector<std::pair<std::string, std::string>> found;  // upper-cased, as it stands
    looked_at = false;
    for (FolderEntry& e : entries) {
        std::string& n = e.name;
        if (n.size() < prefix.size() + suffix.size() || !starts_nocase(n, up_prefix) ||
            !starts_nocase(std::string_view(n).substr(n.size() - suffix.size()), up_suffix))
            continue;
        // A folder is no table. An entry that cannot be looked at (a dangling link, a loop of
        // links) stays in the list: its loader then fails with the cause, where leaving it out
        // would quietly drop a location from every run. The listing names plain files and
        // folders as such; only a link or an entry of unknown kind needs a look.
        if (e.type == DT_DIR) continue;
        struct stat st {};
        if (e.type != DT_REG) {
            looked_at = true;
            if (::stat((folder + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        }
        found.emplace_back(upper_ascii(n), std::move(n));
    }
    std::sort(found.begin(), found.end());  // upper-cased, then as they stand
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [up, name] : found) names.push_back(std::move(name));
    return names;
}

}  // namespace

const std::vector<std::string>& FileListings::files_nocase(const std::string& folder,
                                                           const std::string& prefix,
                                                           const std::string& suffix) {
    std::optional<FolderListing> listing = read_folder_listing(folder);
    const std::string key = folder + '\0' + prefix + '\0' + suffix;
    Entry& entry = listed_[key];
    if (!listing) {
        entry = Entry{};
        return entry.names;
    }
    if (entry.reusable && entry.listing == listing->bytes) return entry.names;
    bool looked_at = false;
    entry.names = matching_files(listing->entries(), folder, prefix, suffix, looked_at);
    entry.listing = std::move(listing->bytes);
    entry.reusable = !looked_at;
    return entry.names;
}

}  // namespace tillora
