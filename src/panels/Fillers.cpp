/*
 * Turns scenario and game data into list entries, and moves dates and typed numbers between
 * controls and values. The fillers gather pairs of text and item value and hand the finished
 * vector to the control table in one call. Dates are shown by list position instead of item value,
 * so FillDateLists must have filled the three lists before a date is shown in them. Nothing is
 * kept between calls: the results depend on the context, the controls and the arguments.
 */
#include "panels/Fillers.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "gamedb/GameData.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "model/Date.h"
#include "model/Province.h"
#include "panels/EditorContext.h"
#include "platform/qt/ControlTable.h"
#include "scenario/Scenario.h"
#include "text/Convert.h"
#include "text/TextDatabase.h"

namespace {

constexpr int kLastCountry = 237;

// Slots that are never offered: none, MIN, and three that no player may take.
bool IsUnlisted(int country) { return country == 0 || country == 12 || country == 200 || country == 233 || country == 234; }

// Pads a single digit with a zero: 7 gives "07", 12 gives "12". The date lists pass 1 to 30.
std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, number < 10 ? "0%d" : "%d", number);
    return text;
}

}  // namespace

std::string CountryDisplayName(const CEditorContext& context, int country) {
    return context.game.Countries().CountryName(country,
                                                [&](const std::string& key) { return context.texts.GetText(key); });
}

bool IsWorldProvince(int id) { return id >= 1 && id <= kLastWorldProvince; }

// A capital outside 1 to kLastWorldProvince counts as none. The emptiness test has to come before
// begin() is dereferenced.
int CountryCentreProvince(const CCountry& country) {
    if (IsWorldProvince(country.capital)) return country.capital;
    return country.ownedProvinces.IsEmpty() ? 0 : *country.ownedProvinces.begin();
}

void FillCountryList(const CEditorContext& context, CControlTable& controls, int list, bool existingOnly,
                     int excluded, bool catholicOnly) {
    std::vector<ListEntry> entries;
    for (int country = 0; country <= kLastCountry; ++country) {
        if (IsUnlisted(country) || country == excluded) continue;
        const CCountry* record = context.scenario.Country(country);
        if (existingOnly && !record) continue;
        if (catholicOnly) {
            // With existingOnly off a slot may have no record to ask, so -1 takes the place of its
            // religion.
            const int religion = record ? record->religion.stateReligion : -1;
            if (religion != kReligionCatholic && religion != kReligionCounterReformed) continue;
        }
        std::string text = CountryDisplayName(context, country);
        if (!existingOnly && record) text += " *";
        entries.push_back({std::move(text), country});
    }
    // Added after the loop, so the rebels come last and are not tested against excluded or
    // catholicOnly.
    if (!existingOnly) entries.push_back({CountryDisplayName(context, kRebelsCountry) + " *", kRebelsCountry});
    controls.FillList(list, std::move(entries));
}

void FillProvinceList(const CEditorContext& context, CControlTable& controls, int list, ProvinceListMode mode,
                      int country) {
    std::vector<ListEntry> entries;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince* province = context.scenario.Province(id);
        if (!province) continue;
        bool admitted = false;
        switch (mode) {
        case ProvinceListMode::Land: admitted = province->IsLand(); break;
        case ProvinceListMode::SeaAndPorts:
            // Sea zones are admitted whatever the country. Land may have no owner, so the pointer
            // is tested before Number() is called on it.
            admitted = province->terrain == kSeaTerrain ||
                       (country != 0 && province->IsLand() && province->owner &&
                        province->owner->Number() == country && province->portSeaZone != 0);
            break;
        case ProvinceListMode::Holdings: admitted = province->city || province->tradingPost; break;
        }
        if (admitted) entries.push_back({province->name, id});
    }
    controls.FillList(list, std::move(entries));
}

void FillDateLists(CControlTable& controls, int yearList, int monthList, int dayList, bool blank) {
    std::vector<ListEntry> years, months, days;
    for (int year = kFirstListedYear; year <= kLastListedYear; ++year) years.push_back({std::to_string(year), year});
    // Label and value differ by one: "01" carries 0 and "12" carries 11, the way a Date counts its
    // months. Days carry the number they show.
    for (int month = 1; month <= kMonthsPerYear; ++month) months.push_back({TwoDigits(month), month - 1});
    for (int day = 1; day <= kDaysPerMonth; ++day) days.push_back({TwoDigits(day), day});
    controls.FillList(yearList, std::move(years));
    controls.FillList(monthList, std::move(months));
    controls.FillList(dayList, std::move(days));
    // Select takes a position in the list, so it has to follow the filling; -1 is no choice.
    const int first = blank ? -1 : 0;
    controls.Select(yearList, first);
    controls.Select(monthList, first);
    controls.Select(dayList, first);
}

void ShowDate(CControlTable& controls, int yearList, int monthList, int dayList, const Date& date) {
    // A year outside the list shows no entry.
    controls.Select(yearList, date.year - kFirstListedYear);
    // The month counts from 0 and is a position already, while the day counts from 1. Year 1492,
    // month 2, day 15 selects positions 74, 2 and 14, shown as 1492, "03" and "15".
    controls.Select(monthList, date.month);
    controls.Select(dayList, date.day - 1);
}

void ShowDateAtPositions(CControlTable& controls, int yearList, int monthList, int dayList, const Date& date) {
    // A year outside the list shows no entry.
    controls.Select(yearList, date.year - kFirstListedYear);
    controls.Select(monthList, date.month);
    // The day is used without a shift: day 14 selects the entry "15", where ShowDate would select
    // "14".
    controls.Select(dayList, date.day);
}

void ClearDate(CControlTable& controls, int yearList, int monthList, int dayList) {
    controls.Select(yearList, -1);
    controls.Select(monthList, -1);
    controls.Select(dayList, -1);
}

int32_t ReadTypedNumber(CControlTable& controls, int field, std::optional<int32_t> maximum,
                        std::optional<int32_t> minimum) {
    const std::string text = controls.Text(field);
    int32_t value = TextToInt(text);
    // With a maximum of 100, "250" returns 100 and the field is rewritten. With a minimum of 1, an
    // emptied field reads as 0 and returns 1, but stays empty.
    if (maximum && value > *maximum) {
        value = *maximum;
        controls.SetNumber(field, value);
    }
    if (minimum && value < *minimum) {
        value = *minimum;
        // An emptied field is on its way to a new number: it keeps its text.
        if (text.find_first_of("0123456789") != std::string::npos) controls.SetNumber(field, value);
    }
    return value;
}

// Tells an emptied field from one that holds 0, which ReadTypedNumber alone cannot do.
bool FieldHoldsNumber(const CControlTable& controls, int field) {
    return controls.Text(field).find_first_of("0123456789") != std::string::npos;
}
