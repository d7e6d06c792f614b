#pragma once

#include <functional>

#include "rules/Grid.h"
#include "rules/PairCount.h"
#include "rules/Reach.h"

namespace velmora::rules {

// The shuffle's draw: for each i from 0, j drawn uniformly from i to n - 1 and the values of
// cells i and j exchanged (nothing when j is i). draw(from, to) answers a number in
// [from, to); exchange(i, j) makes the exchange.
template <class Draw, class Exchange>
void PermuteValues(int n, Draw&& draw, Exchange&& exchange) {
    for (int i = 0; i < n; ++i) {
        exchange(i, draw(i, n));
    }
}

// Nudges the number of removable pairs toward `difficulty` by moving a few pictures: raising
// gives an unpaired cell's picture to a cell it reaches, lowering moves it out of reach. The
// cells are those on the board now, the reach that of the last full count (it holds while
// pictures move); `count` holds the pairs now and is replaced by the quick count after each
// try, which `onCount` is told. Exchanges change `grid` and the pictures of `counted`;
// `onExchange` is told the two cells of each as it is made. Returns the number of exchanges.
int AdjustLevel(Grid& grid, CountedCells& counted, const Reach& reach, int difficulty,
                CountResult& count, const std::function<void(const CountResult&)>& onCount,
                const std::function<void(int, int)>& onExchange = nullptr);

}  // namespace velmora::rules
