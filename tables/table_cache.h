#pragma once
// What the files read so far said: the same file with the same bytes says the same, so a table
// that every batch request reloads is parsed once. Every load still reads its file; only bytes
// equal to those parsed before reuse their value, so a file that changed is parsed anew, with
// all its faults. Only a parse that succeeded is kept.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace tillora {

template <typename Value>
class ParsedFiles {
public:
    // The value of `bytes` read under `key` (the file, and whatever else the parse reads), from
    // `parse()` when these bytes were not parsed under that key before.
    template <typename Parse>
    const Value& value_of(const std::string& key, std::string_view bytes, Parse&& parse) {
        const auto it = parsed_.find(key);
        if (it != parsed_.end() && it->second.first == bytes) return it->second.second;
        Value value = parse();
        auto& entry = parsed_[key];
        entry.first.assign(bytes.data(), bytes.size());
        entry.second = std::move(value);
        return entry.second;
    }

private:
    std::map<std::string, std::pair<std::string, Value>> parsed_;
};

}  // namespace tillora
