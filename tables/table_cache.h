#pragma once
// What the files read so far said: the same file with the same bytes says the same, so a table
// that every batch request reloads is parsed once. Every load still reads its file; only bytes
// equal to those parsed before reuse their value, so a file that changed is parsed anew, with
// all its faults. Only a parse that succeeded is kept, and only from a file's second load on: a
// file loaded once (as most are) would gain nothing from it, and the memory it takes costs every
// run.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace tillora {

// A value that a parse gave, with the stamp of that parse: two values given with the same stamp
// are the same value, parsed from the same bytes. No stamp is 0.
template <typename Value>
struct Parsed {
    const Value& value;
    std::uint64_t stamp;
};

// Writes a value into the place of the tables whose value is known by the stamp `held`, with
// `write()`, unless that place holds the value of `stamp` already; the stamp is known again only
// once the write is whole, so that a fault halfway leaves it unknown (0). Only the loaders write
// the tables: a place holds what the load with the stamp noted there wrote.
template <typename Write>
void write_unless_held(std::uint64_t& held, std::uint64_t stamp, Write&& write) {
    if (held == stamp) return;
    held = 0;
    write();
    held = stamp;
}

template <typename Value>
class ParsedFiles {
public:
    // The value of `bytes` read under `key` (the file, and whatever else the parse reads), from
    // `parse()` when these bytes were not parsed under that key before. The value given stays
    // as it is until the next call.
    template <typename Parse>
    Parsed<Value> parsed(const std::string& key, std::string_view bytes, Parse&& parse) {
        const auto it = parsed_.find(key);
        if (it == parsed_.end()) {
            // The first load of the file: its key is noted, its value is not kept.
            latest_ = parse();
            parsed_.emplace(key, Entry{});
            return {latest_, ++stamps_};
        }
        Entry& entry = it->second;
        if (entry.kept && entry.bytes == bytes) return {entry.value, entry.stamp};
        entry.value = parse();
        entry.bytes.assign(bytes.data(), bytes.size());
        entry.kept = true;
        entry.stamp = ++stamps_;
        return {entry.value, entry.stamp};
    }

private:
    struct Entry {
        bool kept = false;  // false while the file was loaded only once
        std::string bytes;
        Value value{};
        std::uint64_t stamp = 0;
    };
    std::map<std::string, Entry> parsed_;
    Value latest_{};            // the value of a file's first load
    std::uint64_t stamps_ = 0;  // the stamp of the parse made last
};

}  // namespace tillora
