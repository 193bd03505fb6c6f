// What a file said is parsed again for every new reading of its bytes, and taken from what was
// kept only for the very bytes parsed before under the same key.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tables/table_cache.h"

namespace tillora {
namespace {

TEST(ParsedFiles, EachKeyGivesTheValueOfItsOwnBytesAndOnlyChangedBytesAreParsedAgain) {
    ParsedFiles<int> files;
    int parses = 0;
    auto value = [&](const std::string& key, const std::string& bytes) {
        return files
            .parsed(
                key, bytes,
                [&] {
            ++parses;
            if (bytes == "bad") throw std::runtime_error("bad");
            return std::stoi(bytes);
                })
            .value;
    };
    struct Step {
        const char* key;
        const char* bytes;
        int expected;
        int parses_after;
    };
    const Step steps[] = {
        {"a", "1", 1, 1},  // a's first load
        {"b", "2", 2, 2},  // b's first load: a's value does not stand for b
        {"a", "1", 1, 3},  // a's second load, parsed and kept
        {"a", "1", 1, 3},  // the same bytes again: the kept value
        {"b", "2", 2, 4},  // b's second load
        {"a", "5", 5, 5},  // a changed
        {"b", "2", 2, 5},  // b as kept, after a changed
        {"a", "5", 5, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + s.bytes);
        EXPECT_EQ(value(s.key, s.bytes), s.expected);
        EXPECT_EQ(parses, s.parses_after);
    }
    // A parse that fails keeps nothing: the earlier bytes still give the earlier value.
    EXPECT_THROW(value("a", "bad"), std::runtime_error);
    EXPECT_EQ(value("a", "5"), 5);
    EXPECT_EQ(parses, 6);
    // Nor does a failed first load note its key.
    EXPECT_THROW(value("c", "bad"), std::runtime_error);
    EXPECT_EQ(value("c", "7"), 7);
    EXPECT_EQ(value("c", "7"), 7);
    EXPECT_EQ(parses, 9);
}

}  // namespace
}  // namespace tillora
