#pragma once
// A fixed-size list indexed from 1, as the record's lists and the engine's
// inputs hold them; an index outside 1..N is error 9, raised at the moment of
// the access so that a run stops where it reached past the end.
#include <array>

#include "base/run_error.h"

namespace mvx {

template <typename T, int N>
class List {
  public:
    T& operator[](int i) {
        check(i);
        return v_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        check(i);
        return v_[static_cast<std::size_t>(i - 1)];
    }
    static constexpr int size() { return N; }
    void clear() { v_.fill(T{}); }
    bool operator==(const List&) const = default;

  private:
    static void check(int i) {
        if (i < 1 || i > N) throw RuntimeError(err::kSubscriptOutOfRange);
    }
    std::array<T, N> v_{};
};

}  // namespace mvx
