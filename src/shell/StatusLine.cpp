/*
 * Builds the status text for one province by appending parts with a dot between them, from the id
 * and name to the trading post. Water and ownerless provinces return early with a shorter text,
 * and an id without a province gives an empty string.
 */
#include "shell/StatusLine.h"

#include "gamedb/GameData.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/Whole.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "scenario/Scenario.h"

namespace {

// The middle dot of Windows-1252.
const std::string kSeparator = " \xB7 ";

std::string CountryText(const CEditorContext& context, const CCountry& country) {
    const int number = country.Number();
    return CountryDisplayName(context, number) + " (" + context.game.IdToTag(number) + ")";
}

}  // namespace

std::string ProvinceStatus(const CEditorContext& context, int id) {
    const CProvince* province = IsWorldProvince(id) ? context.scenario.Province(id) : nullptr;
    if (!province) return {};
    std::string text = "Province " + std::to_string(id) + " " + province->name;
    // Both kinds of water end here, before the terrain name and owner are looked at.
    if (province->terrain == kSeaTerrain) return text + kSeparator + "sea zone";
    if (province->terrain == kInlandWaterTerrain) return text + kSeparator + "inland water";
    text += kSeparator + context.game.TerrainTypes().TerrainName(province->terrain);
    // This return also guards the dereference of owner below; controller, city and trading post
    // are left out for an ownerless province.
    if (!province->owner) return text + kSeparator + "no owner";
    text += kSeparator + "owner " + CountryText(context, *province->owner);
    // The controller is named even when it is the owner, so the same country can appear twice.
    if (province->controller) text += kSeparator + "controller " + CountryText(context, *province->controller);
    if (province->city) text += kSeparator + "city " + province->city->name;
    if (province->tradingPost) {
        text += kSeparator + "trading post, level " + std::to_string(TruncToInt(province->tradingPost->level));
    }
    return text;
}
