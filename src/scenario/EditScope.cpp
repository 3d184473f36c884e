#include "scenario/EditScope.h"

#include <algorithm>

#include "model/Country.h"
#include "model/Province.h"
#include "scenario/Scenario.h"

std::vector<int> EditScope::Pieces(const CScenario& scenario) const {
    std::vector<int> pieces;
    if (everything) {
        for (int piece = 0; piece < CScenario::kPieceCount; ++piece) pieces.push_back(piece);
        return pieces;
    }
    const auto addCountry = [&](int number) {
        if (number >= 0 && number < kScenarioCountrySlots) pieces.push_back(CScenario::kFirstCountryPiece + number);
    };
    for (int id : provinces) {
        const CProvince* province = scenario.Province(id);
        if (!province) continue;
        pieces.push_back(CScenario::kFirstProvincePiece + id);
        if (province->owner) addCountry(province->owner->Number());
        if (province->controller) addCountry(province->controller->Number());
    }
    for (int number : countries) addCountry(number);
    // A city or trading post founded gives control back across the map.
    for (const auto& [owner, id] : ControlPassReturns(scenario)) {
        const CProvince* province = scenario.Province(id);
        pieces.push_back(CScenario::kFirstProvincePiece + id);
        addCountry(owner);
        if (province->controller) addCountry(province->controller->Number());
    }
    if (centres) pieces.push_back(CScenario::kCentresPiece);
    if (global) pieces.push_back(CScenario::kGlobalPiece);
    // The header names the highest typed id in use of each collected type, which
    // dropping a unit, a treaty or a war read from the file lowers: it is small,
    // so every scope takes it.
    pieces.push_back(CScenario::kHeaderPiece);
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    return pieces;
}
