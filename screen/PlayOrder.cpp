#include "screen/PlayOrder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

int32_t PlayOrder::After(int32_t entry, int32_t count) {
    if (order == TuneOrder::Loop || count <= 0) return -1;
    if (entry < 0 || entry >= count) entry = 0;
    if (order == TuneOrder::Menu) return entry + 1 < count ? entry + 1 : 0;
    // The first round starts with the entry playing first.
    if (int32_t(round.size()) != count) {
        Shuffle(count);
        std::swap(*std::find(round.begin(), round.end(), entry), round.front());
    }
    // An entry picked by hand plays at its place in the round, and the round goes
    // on from there.
    const auto place = std::find(round.begin(), round.end(), entry);
    if (place + 1 < round.end()) return *(place + 1);
    Shuffle(count);
    if (count > 1 && round.front() == entry) std::swap(round.front(), round.back());
    return round.front();
}

void PlayOrder::Shuffle(int32_t count) {
    round.resize(size_t(count));
    for (int32_t k = 0; k < count; ++k) round[size_t(k)] = k;
    for (int32_t k = count - 1; k > 0; --k) std::swap(round[size_t(k)], round[size_t(rand() % (k + 1))]);
}
