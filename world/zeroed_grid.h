// A fixed number of plain values, all zero when made: the storage of the World's grids.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace granulix {

// The grids span 1001 x 1001 cells, but a field of a few hundred columns and rows uses a fraction of
// them. The storage comes zeroed from the system (calloc), which hands out fresh pages without
// writing them, so a grid costs memory and start-up time only for the cells that are ever touched
// (about 5 of the World's 28 MB for a 424 x 306 field) instead of writing all of it at construction.
// Zero bytes are a valid T whose every member is 0: T is plain data (an aggregate or a scalar, which
// the allocation creates as it is), and every default of T is 0.
template <typename T, size_t N> class ZeroedGrid {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ZeroedGrid() : cells_(allocate()) {}
    ZeroedGrid(const ZeroedGrid& other) : cells_(allocate()) { *this = other; }
    ZeroedGrid& operator=(const ZeroedGrid& other) {
        if (this != &other) std::copy(other.begin(), other.end(), begin());
        return *this;
    }
    // No moves: a moved-from grid would have no cells, and a World is never moved, only copied.

    static constexpr size_t size() { return N; }
    T* data() { return cells_.get(); }
    const T* data() const { return cells_.get(); }
    T& operator[](size_t i) { return cells_[i]; }
    const T& operator[](size_t i) const { return cells_[i]; }
    T* begin() { return data(); }
    T* end() { return data() + N; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + N; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    static std::unique_ptr<T[], Free> allocate() {
        T* p = static_cast<T*>(std::calloc(N, sizeof(T)));
        if (p == nullptr) throw std::bad_alloc();
        return std::unique_ptr<T[], Free>(p);
    }

    std::unique_ptr<T[], Free> cells_;
};

} // namespace granulix
