#include "scenario/EditScope.h"

#include <algorithm>
#include <iterator>

#include "model/Country.h"
#include "model/Province.h"
#include "scenario/GlobalData.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"

namespace {
// The countries whose relation toward the number would be written while it exists.
void AddRelationHolders(const CScenario& scenario, int number, std::vector<int>& countries) {
    for (const CCountry* other : scenario.CountryList()) {
        if (other->Number() != number && other->diplomacy.Relation(number).HasContent())
            countries.push_back(other->Number());
    }
}

// The other countries whose units are written with one of the country's: an
// army aboard a fleet is written inside the fleet, and a leader with the unit
// it leads.
void AddUnitPartners(const CCountry& country, std::vector<int>& countries) {
    const auto note = [&](const CCountry* other) {
        if (other && other != &country) countries.push_back(other->Number());
    };
    for (const COwningList<CUnit>* units : {&country.unitsInService, &country.unitsInDevelopment}) {
        for (CUnit* unit : *units) {
            if (CArmy* army = unit->AsArmy(); army && army->carrier) note(army->carrier->Owner());
            if (CFleet* fleet = unit->AsFleet()) {
                for (const CArmy* army : fleet->CarriedUnits()) note(army->Owner());
            }
            for (const CLeader* leader : unit->AttachedLeaders()) note(leader->Country());
        }
    }
    for (const CLeader* leader : country.leaderTable) {
        if (leader->Unit()) note(leader->Unit()->Owner());
    }
}
}  // namespace

EditScope EditScope::AddCountry(const CScenario& scenario, int number) {
    EditScope scope = Countries({number});
    AddRelationHolders(scenario, number, scope.countries);
    return scope;
}

EditScope EditScope::DropCountry(const CScenario& scenario, int number) {
    EditScope scope = Countries({number});
    const CCountry* country = scenario.Country(number);
    if (!country) return scope;
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        const CProvince* province = scenario.Province(id);
        if (province && (province->owner == country || province->controller == country)) scope.provinces.push_back(id);
    }
    scope.provinces.insert(scope.provinces.end(), country->ownedProvinces.begin(), country->ownedProvinces.end());
    scope.provinces.insert(scope.provinces.end(), country->controlledProvinces.begin(),
                           country->controlledProvinces.end());
    AddRelationHolders(scenario, number, scope.countries);
    AddUnitPartners(*country, scope.countries);
    scope.centres = true;
    scope.global = true;
    return scope;
}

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
    bool global = this->global;
    for (int number : countries) {
        addCountry(number);
        if (std::find(std::begin(kFlagHeadSlots), std::end(kFlagHeadSlots), number) != std::end(kFlagHeadSlots))
            global = true;
    }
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
    // any edit that makes or deletes a record may change (dropping the army read
    // from the file with the highest id): it is small, so every scope takes it.
    pieces.push_back(CScenario::kHeaderPiece);
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    return pieces;
}
