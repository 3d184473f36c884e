#pragma once
// The first colours of the demo countries, chosen so that the political map
// tells neighbours apart: countries whose provinces share a border in any of
// the demo scenarios get colours as far apart as the colour scales allow, and
// no country takes black or a colour close to the orange of unowned land
// (unowned land counts as a neighbour in orange).
#include <vector>

// Colour codes (colour scales named by the country table's colour names) that
// a country may take.
const std::vector<int>& CountryColourChoices();

// The colour code of every country number 0 to 237. owners holds, per demo
// scenario, the owner of every province (0 for none); landNeighbours holds,
// per province id, its neighbours that are land.
std::vector<int> ChooseCountryColours(const std::vector<std::vector<int>>& owners,
                                      const std::vector<std::vector<int>>& landNeighbours);
