#pragma once
// Fixed-size tables with inclusive bounds 0..N-1 per index, as the window's arrays have them.
// An index past a bound is a fault that names the table and the index.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tables/fault.h"

namespace tillora {

[[noreturn]] void throw_index_fault(const char* table, const long* indices, std::size_t n,
                                    const std::size_t* sizes);

template <typename T, std::size_t... Sizes>
class Table {
public:
    static constexpr std::size_t rank = sizeof...(Sizes);
    static constexpr std::array<std::size_t, rank> sizes{Sizes...};
    static constexpr std::size_t total = (Sizes * ...);

    explicit Table(const char* name) : name_(name), data_(total, T{}) {}

    template <typename... I>
    T& operator()(I... idx) {
        static_assert(sizeof...(I) == rank, "wrong number of indices");
        return data_[offset(static_cast<long>(idx)...)];
    }
    template <typename... I>
    const T& operator()(I... idx) const {
        static_assert(sizeof...(I) == rank, "wrong number of indices");
        return data_[offset(static_cast<long>(idx)...)];
    }

    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
    const char* name() const { return name_; }

private:
    template <typename... I>
    std::size_t offset(I... idx) const {
        const long indices[rank] = {idx...};
        std::size_t off = 0;
        for (std::size_t k = 0; k < rank; ++k) {
            if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= sizes[k])
                throw_index_fault(name_, indices, rank, sizes.data());
            off = off * sizes[k] + static_cast<std::size_t>(indices[k]);
        }
        return off;
    }

    const char* name_;
    std::vector<T> data_;
};

}  // namespace tillora
