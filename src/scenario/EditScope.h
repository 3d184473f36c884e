#pragma once
// EditScope: what an edit may change, in pieces of the saved text (see
// CScenario::kHeaderPiece ...). The undo history writes again only the pieces
// of an edit's scope; every other piece must stay as it was. An edit that says
// nothing may change everything.
#include <vector>

class CScenario;

struct EditScope {
    bool everything = true;
    std::vector<int> provinces;  // province ids
    std::vector<int> countries;  // country numbers
    bool centres = false;        // the centres of trade
    bool global = false;         // the global data (treaties and wars among it)

    static EditScope Everything() { return {}; }
    // The provinces with their owners and controllers (as they are when the
    // scope is read), and the countries named; with them always the provinces
    // whose control a city founded would give back (see ControlPassReturns).
    static EditScope Provinces(std::vector<int> provinces, std::vector<int> countries = {}) {
        EditScope scope;
        scope.everything = false;
        scope.provinces = std::move(provinces);
        scope.countries = std::move(countries);
        return scope;
    }
    static EditScope Countries(std::vector<int> countries) { return Provinces({}, std::move(countries)); }

    // The pieces, sorted and each once; every piece for everything.
    std::vector<int> Pieces(const CScenario& scenario) const;
};
