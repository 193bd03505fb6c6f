#pragma once
// What a loader wrote for the bytes of a file, kept so that the next load of the very same bytes
// in the same situation writes the same values without parsing the text again. Every load still
// opens and reads its file; only bytes equal to those of the load remembered reuse its result,
// so a file that changed in between is parsed anew, with all its faults.
#include <map>
#include <string>
#include <utility>

namespace tillora {

template <typename Result>
class LoadMemo {
public:
    // The result remembered under `situation` (the file and whatever else decides what the
    // load writes) for exactly these bytes, or nullptr.
    const Result* find(const std::string& situation, const std::string& bytes) const {
        const auto it = entries_.find(situation);
        return it != entries_.end() && it->second.bytes == bytes ? &it->second.result : nullptr;
    }
    // Remembers the result of a load that completed; it replaces the one before.
    void remember(const std::string& situation, std::string bytes, Result result) {
        entries_.insert_or_assign(situation, Entry{std::move(bytes), std::move(result)});
    }

private:
    struct Entry {
        std::string bytes;
        Result result;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace tillora
