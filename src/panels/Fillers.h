#pragma once
// The list fillers and helpers that several panels and the properties dialog
// share: the country list, the province list, the three date lists, and the
// way a typed number is committed.
#include <cstdint>
#include <optional>
#include <string>

#include "model/Country.h"
#include "model/Province.h"

class CControlTable;
struct CEditorContext;
struct Date;

inline constexpr int kFirstListedYear = 1418;
inline constexpr int kLastListedYear = 1821;

enum class ProvinceListMode { Land, SeaAndPorts, Holdings };

// The country's name from the game's text table.
std::string CountryDisplayName(const CEditorContext& context, int country);
// Whether the id names one of the world's provinces (not 0, not a pseudo-province).
bool IsWorldProvince(int id);
// The province a view of the country centres on: its capital, else its first
// owned province; 0 when it has neither.
int CountryCentreProvince(const CCountry& country);

// Countries by display name with their index as item value. Existing only
// lists the scenario's countries; otherwise every country is listed, existing
// ones marked " *", and the rebels once more at the end. Excluded (or -1 for
// none) and the unplayable slots are left out; catholic only keeps countries
// whose state religion is catholic or counter-reformed.
void FillCountryList(const CEditorContext& context, CControlTable& controls, int list, bool existingOnly,
                     int excluded, bool catholicOnly);
// Provinces 1 to 1614 by name with their id as item value. SeaAndPorts lists
// the sea zones and, for a country other than 0, its land provinces with a port.
void FillProvinceList(const CEditorContext& context, CControlTable& controls, int list, ProvinceListMode mode,
                      int country);
// Years 1418 to 1821, months "01" to "12" (values 0 to 11), days "01" to "30"
// (values 1 to 30). Blank leaves every list without a choice, else each shows
// its first entry.
void FillDateLists(CControlTable& controls, int yearList, int monthList, int dayList, bool blank);
void ShowDate(CControlTable& controls, int yearList, int monthList, int dayList, const Date& date);
// Shows the date at the lists' positions, which is how the panels that store
// a chosen position show their dates: day 0 is the first entry, "01".
void ShowDateAtPositions(CControlTable& controls, int yearList, int monthList, int dayList, const Date& date);
void ClearDate(CControlTable& controls, int yearList, int monthList, int dayList);

// Reads the field the user typed into as a decimal number (leading blanks and
// a sign allowed, no digits give 0). A value above the maximum or below the
// minimum is brought to it and the field shows it (an emptied field keeps its
// text while the user types on); writing it does not count as typing.
int32_t ReadTypedNumber(CControlTable& controls, int field, std::optional<int32_t> maximum = std::nullopt,
                        std::optional<int32_t> minimum = std::nullopt);
// Whether the field's text holds a digit (an emptied field does not).
bool FieldHoldsNumber(const CControlTable& controls, int field);
