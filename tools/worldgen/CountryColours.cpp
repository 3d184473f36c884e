#include "CountryColours.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "GameTables.h"

namespace {

constexpr int kCountryNumbers = 238;
// Colours at least this different (see Difference) are told apart at a glance.
constexpr double kClearlyApart = 150;
constexpr int kUnownedColour = 2;  // orange, as the political map paints unowned land

// How different two colour scales look, from the colours of their middle
// control points (green counts most, blue least, as the eye sees them).
double Difference(int a, int b) {
    const auto& first = ColourScaleDesign()[a].colours[2];
    const auto& second = ColourScaleDesign()[b].colours[2];
    static constexpr double kWeights[3] = {3, 4, 2};
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += kWeights[k] * (first[k] - second[k]) * (first[k] - second[k]);
    return std::sqrt(sum);
}

}  // namespace

const std::vector<int>& CountryColourChoices() {
    // Every named colour but black (the borders' tone), orange (unowned land)
    // and the three nearest to orange: light brown, light orange, dark orange.
    static const std::vector<int> choices = {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21};
    return choices;
}

std::vector<int> ChooseCountryColours(const std::vector<std::vector<int>>& owners,
                                      const std::vector<std::vector<int>>& landNeighbours) {
    std::vector<std::set<int>> bordering(kCountryNumbers);
    std::vector<bool> touchesUnowned(kCountryNumbers, false);
    for (const std::vector<int>& owner : owners) {
        for (size_t id = 0; id < owner.size() && id < landNeighbours.size(); ++id) {
            const int a = owner[id];
            for (int next : landNeighbours[id]) {
                const int b = next >= 0 && next < static_cast<int>(owner.size()) ? owner[next] : 0;
                if (a > 0 && a < kCountryNumbers && b == 0) touchesUnowned[a] = true;
                if (a <= 0 || b <= 0 || a == b || a >= kCountryNumbers || b >= kCountryNumbers) continue;
                bordering[a].insert(b);
                bordering[b].insert(a);
            }
        }
    }

    // The most bordered countries choose first. Each takes, among the colours
    // clearly apart from its coloured neighbours', the one used least so far (so
    // that the map shows every colour about as often); where none is clearly
    // apart, the one farthest from its neighbours' nearest.
    std::vector<int> order(kCountryNumbers);
    for (int number = 0; number < kCountryNumbers; ++number) order[number] = number;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return bordering[a].size() > bordering[b].size(); });
    const std::vector<int>& choices = CountryColourChoices();
    std::vector<int> colour(kCountryNumbers, -1);
    std::vector<int> uses(ColourScaleDesign().size(), 0);
    for (int number : order) {
        int best = choices.front();
        double bestDistance = -1;
        bool bestClear = false;
        for (int candidate : choices) {
            // Unowned land counts as a neighbour in orange.
            double nearest = touchesUnowned[number] ? Difference(candidate, kUnownedColour)
                                                    : std::numeric_limits<double>::max();
            for (int other : bordering[number])
                if (colour[other] >= 0) nearest = std::min(nearest, Difference(candidate, colour[other]));
            const bool clear = nearest >= kClearlyApart;
            const bool better =
                clear ? !bestClear || uses[candidate] < uses[best] : !bestClear && nearest > bestDistance;
            if (better) {
                best = candidate;
                bestDistance = nearest;
                bestClear = clear;
            }
        }
        colour[number] = best;
        ++uses[best];
    }
    return colour;
}
