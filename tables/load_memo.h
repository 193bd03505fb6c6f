#pragma once
// What a loader wrote for the bytes of a file, kept (from the second load of the file on) so that
// the next load of the very same bytes in the same situation writes the same values without
// parsing the text again. Every load still opens and reads its file; only bytes equal to those
// of the load remembered reuse its result, so a file that changed in between is parsed anew,
// with all its faults.
#include <map>
#include <optional>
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
        return it != entries_.end() && it->second.result && it->second.bytes == bytes
                   ? &*it->second.result
                   : nullptr;
    }
    // Remembers the result of a load that completed, as `result()` gives it; it replaces the
    // one before. The first load of a situation is only noted: a file loaded once (as most are)
    // would gain nothing from it, and the memory it takes costs every run.
    template <typename MakeResult>
    void remember(const std::string& situation, const std::string& bytes, MakeResult&& result) {
        const auto it = entries_.find(situation);
        if (it == entries_.end()) {
            entries_.emplace(situation, Entry{});
            return;
        }
        it->second.bytes = bytes;
        it->second.result.emplace(result());
    }

private:
    struct Entry {
        std::string bytes;
        std::optional<Result> result;  // none while the situation was loaded only once
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace tillora
