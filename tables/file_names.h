#pragma once
// File names are matched without regard to letter case, since Linux file systems are
// case-sensitive and the tables may be present as "Crop_GW_interception.tab".
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tillora {

// The path of `relative` (components separated by "/") below `folder`, each component matched
// without regard to letter case (an exact match wins). Nothing when a component is missing.
std::optional<std::string> find_file_nocase(const std::string& folder, const std::string& relative);

// Like find_file_nocase, but a missing file is a Fault that names the path.
std::string require_file(const std::string& folder, const std::string& relative);

// Listings of folders that are listed again and again (every batch request lists the program
// folder). The folder is listed every time, and what a listing of the same bytes as the last one
// gave is given again, its names and kinds being the same; a listing with an entry that needed a
// look beyond the listing is worked out anew every time.
class FileListings {
public:
    // The names of the entries of `folder` other than folders that begin with `prefix` and end
    // with `suffix`, letter case ignored, in ascending name order (compared upper-cased, then as
    // they stand); none when there is no such folder. An entry that cannot be looked at (a
    // dangling link) is listed. Valid until the next call.
    const std::vector<std::string>& files_nocase(const std::string& folder,
                                                 const std::string& prefix,
                                                 const std::string& suffix);

private:
    struct Entry {
        std::string listing;  // the bytes of the folder's listing
        std::vector<std::string> names;
        bool reusable = false;
    };
    std::map<std::string, Entry> listed_;  // by folder, prefix and suffix
};

std::string upper_ascii(std::string s);

}  // namespace tillora
