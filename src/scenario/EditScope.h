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
    // Country numbers; the global data goes with the countries whose state
    // religion it reads (kFlagHeadSlots).
    std::vector<int> countries;
    bool centres = false;  // the centres of trade
    bool global = false;   // the global data (treaties and wars among it)
    // The header (years, nation order, highest ids in use) is in every scope.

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
    // What giving the free slot a country record and a place in the header's
    // nation order changes: the new record, the header, and every country
    // whose relation toward the number has something to save (a country's
    // relations are written only towards countries that exist).
    static EditScope AddCountry(const CScenario& scenario, int number);
    // What CScenario::DropCountry changes, read before it runs: the record, the
    // provinces it owns or controls (with their owners and controllers), the
    // countries whose relation toward it has something to save or whose units
    // are tied to its own (carried, carrying, led), the centres of trade, the
    // global data and the header.
    static EditScope DropCountry(const CScenario& scenario, int number);

    // The pieces, sorted and each once; every piece for everything.
    std::vector<int> Pieces(const CScenario& scenario) const;
};
