#pragma once
// Fixed-size tables with inclusive bounds 0..N-1 per index, as the window's arrays have them.
// An index past a bound is a fault that names the table and the index.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/fault.h"

namespace tillora {

[[noreturn]] void throw_index_fault(const char* table, const long* indices, std::size_t n,
                                    const std::size_t* sizes);

// The elements are kept in blocks of about 4 KiB that come into being when an element of the
// block is first reached for writing; until then every element of a block reads as the value
// the table was filled with (T{} at first). The large tables are mostly unused, so a program
// that never touches a block neither builds nor pages in its memory.
template <typename T, std::size_t... Sizes>
class Table {
public:
    static constexpr std::size_t rank = sizeof...(Sizes);
    static constexpr std::array<std::size_t, rank> sizes{Sizes...};
    static constexpr std::size_t total = (Sizes * ...);

    explicit Table(const char* name) : name_(name), blocks_((total + kBlock - 1) / kBlock) {}
    Table(const Table& other)
        : name_(other.name_), blocks_(other.blocks_.size()), fill_(other.fill_) {
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            if (other.blocks_[b]) {
                blocks_[b].reset(new T[kBlock]);
                std::copy_n(other.blocks_[b].get(), kBlock, blocks_[b].get());
            }
    }
    Table& operator=(const Table& other) {
        if (this != &other) *this = Table(other);
        return *this;
    }
    Table(Table&&) noexcept = default;
    Table& operator=(Table&&) noexcept = default;

    template <typename... I>
    T& operator()(I... idx) {
        static_assert(sizeof...(I) == rank, "wrong number of indices");
        return *element(offset(static_cast<long>(idx)...));
    }
    template <typename... I>
    const T& operator()(I... idx) const {
        static_assert(sizeof...(I) == rank, "wrong number of indices");
        const std::size_t off = offset(static_cast<long>(idx)...);
        const std::unique_ptr<T[]>& block = blocks_[off / kBlock];
        return block ? block[off % kBlock] : fill_;
    }

    // The elements (idx..., 0) to (idx..., N-1) of the last index, side by side, until the table
    // is filled anew. The indices are checked as operator() checks them for the row's first
    // element.
    template <typename... I>
    std::span<T> row(I... idx) {
        static_assert(sizeof...(I) + 1 == rank, "a row takes every index but the last");
        return std::span<T>(element(offset(static_cast<long>(idx)..., 0L)), kRow);
    }

    // Every element reads as v from now on; the blocks made so far stay, filled with v, ready
    // for the next writes.
    void fill(const T& v) {
        for (std::unique_ptr<T[]>& block : blocks_)
            if (block) std::fill_n(block.get(), kBlock, v);
        fill_ = v;
    }
    const char* name() const { return name_; }

private:
    // Elements per block: whole rows of the last index, as many as fit in about 4 KiB (one at
    // least), so that a row never straddles two blocks.
    static constexpr std::size_t kRow = sizes[rank - 1];
    static constexpr std::size_t kBlock =
        std::min(total, kRow* std::max<std::size_t>(1, 4096 / sizeof(T) / kRow));

    // The element at an offset, its block made (filled) when it is first reached for writing.
    T* element(std::size_t off) {
        std::unique_ptr<T[]>& block = blocks_[off / kBlock];
        if (!block) {
            block.reset(new T[kBlock]);
            std::fill_n(block.get(), kBlock, fill_);
        }
        return block.get() + off % kBlock;
    }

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
    std::vector<std::unique_ptr<T[]>> blocks_;
    T fill_{};  // the value of every element of a block not yet made
};

}  // namespace tillora
