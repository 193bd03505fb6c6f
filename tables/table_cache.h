#pragma once
// What the files read so far said: the same file with the same bytes says the same, so a table
// that every batch request reloads is parsed once. Every load still reads its file; only bytes
// equal to those parsed before reuse their value, so a file that changed is parsed anew, with
// all its faults. Only a parse that succeeded is kept, and only from a file's second load on: a
// file loaded once (as most are) would gain nothing from it, and the memory it takes costs every
// run.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace tillora {

template <typename Value>
class ParsedFiles {
public:
    // The value of `bytes` read under `key` (the file, and whatever else the parse reads), from
    // `parse()` when these bytes were not parsed under that key before. The value given stays
    // as it is until the next call.
    template <typename Parse>
    const Value& value_of(const std::string& key, std::string_view bytes, Parse&& parse) {
        const auto it = parsed_.find(key);
        if (it == parsed_.end()) {
            // The first load of the file: its key is noted, its value is not kept.
            latest_ = parse();
            parsed_.emplace(key, Entry{});
            return latest_;
        }
        Entry& entry = it->second;
        if (entry.kept && entry.bytes == bytes) return entry.value;
        entry.value = parse();
        entry.bytes.assign(bytes.data(), bytes.size());
        entry.kept = true;
        return entry.value;
    }

private:
    struct Entry {
        bool kept = false;  // false while the file was loaded only once
        std::string bytes;
        Value value{};
    };
    std::map<std::string, Entry> parsed_;
    Value latest_{};  // the value of a file's first load
};

}  // namespace tillora
