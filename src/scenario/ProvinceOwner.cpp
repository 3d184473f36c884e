/*
 * Moves a province and its settlement to another country, or to nobody, and keeps the capital, the
 * settlement lists and the known provinces in step with the change.
 */
#include "scenario/ProvinceOwner.h"

#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/Scenario.h"

void ChangeOwner(CScenario& scenario, CProvince& province, CCountry* country) {
    const int id = province.id;
    CCountry* old = province.owner;
    CCity* city = province.city;
    CTradingPost* post = province.tradingPost;
    if (old && city && city->capital) {
        city->ClearCapital();
        if (old->capital == id) old->capital = 0;
    }
    if (!country) {
        if (city || post) province.ClearLinks();
        province.SetOwner(nullptr);
        province.SetController(nullptr);
        return;
    }
    province.SetOwner(country);
    province.SetController(country);
    if (city) {
        // The city is appended only if the old owner's list gave it up, and a province given to
        // its present owner moves nothing.
        if (old && old != country && old->cities.Remove(city)) country->cities.Append(city);
    } else if (post) {
        if (old && old != country && old->tradingPosts.Remove(post)) country->tradingPosts.Append(post);
    } else {
        country->AddCity(id);
    }
    if (!country->knownProvinces.Contains(id)) country->knownProvinces.Append(id);
    scenario.MarkKnown(id, country->Number());
}
