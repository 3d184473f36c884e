#pragma once
// CMapModeSource: what the map modes read of the scenario. The map paints
// provinces by who owns and controls them and by the countries' national
// provinces, which live in the scenario's records; the scenario implements
// this and hands it to the map. (Who knows a province is in the province
// records themselves.)
// Countries are named by their index in the scenario's country array (the
// country id, 1 to 237); 0 stands for none.

class CMapModeSource {
public:
    virtual ~CMapModeSource() = default;

    // Whether the scenario has a country at that index.
    virtual bool HasCountry(int country) const = 0;
    virtual int OwnerOf(int province) const = 0;
    virtual int ControllerOf(int province) const = 0;
    // The province is on the country's list of national provinces.
    virtual bool IsNational(int province, int country) const = 0;
    // The province's winter flag: its landscape pictures show their winter frame.
    virtual bool HasWinter(int province) const = 0;
};
