/*
 * Collects land provinces by comparing one field of each, picked by ValueOf, with a wanted value.
 * ProvincesLike takes that value from a given province, ProvincesOfGroup from its caller; both
 * walk the world's ids upwards, so the results are in ascending order.
 */
#include "shell/SelectSame.h"

#include "gamedb/GameData.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "scenario/Scenario.h"

namespace {

int32_t ValueOf(const CProvince& province, SameAs what) {
    switch (what) {
    case SameAs::Area: return province.area;
    case SameAs::Region: return province.region;
    case SameAs::Continent: return province.continent;
    // Without an owner the value is -1, so two ownerless provinces compare equal and are selected
    // together.
    case SameAs::Owner: return province.owner ? province.owner->Number() : -1;
    case SameAs::Culture: return province.culture;
    case SameAs::Religion: return province.religion;
    }
    return 0;
}

}  // namespace

std::vector<int32_t> ProvincesLike(const CEditorContext& context, int province, SameAs what) {
    // The range check comes before the lookup; an id outside the world ends as null and gives an
    // empty list.
    const CProvince* like = IsWorldProvince(province) ? context.scenario.Province(province) : nullptr;
    if (!like || !like->IsLand()) return {};
    const int32_t value = ValueOf(*like, what);
    std::vector<int32_t> ids;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince* other = context.scenario.Province(id);
        if (other && other->IsLand() && ValueOf(*other, what) == value) ids.push_back(id);
    }
    return ids;
}

std::vector<int32_t> ProvincesOfGroup(const CEditorContext& context, SameAs group, int index) {
    std::vector<int32_t> ids;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince* province = context.scenario.Province(id);
        if (province && province->IsLand() && ValueOf(*province, group) == index) ids.push_back(id);
    }
    return ids;
}
