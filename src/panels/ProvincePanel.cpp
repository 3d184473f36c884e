#include "panels/ProvincePanel.h"

#include <array>

#include "gamedb/Cultures.h"
#include "model/EditCaps.h"
#include "gamedb/GameData.h"
#include "gamedb/Goods.h"
#include "gamedb/Religions.h"
#include "map/Map.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/Whole.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "scenario/Scenario.h"
#include "text/TextDatabase.h"

namespace {

// Counter-reformed (2) is not offered: it comes only from the game's history.
constexpr int kLandTerrainTypes = 5;
constexpr const char* kTradePostName = "Trade Post";

struct Improvement {
    int box;
    bool CCity::*flag;
    const char* name;
};
constexpr std::array<Improvement, 5> kImprovements = {{
    {CProvincePanel::kGovernor, &CCity::cityRights, "Governor"},
    {CProvincePanel::kShipyard, &CCity::shipyard, "Shipyard"},
    {CProvincePanel::kTaxCollector, &CCity::bailiff, "Tax Collector"},
    {CProvincePanel::kChiefJustice, &CCity::courthouse, "Chief Justice"},
    {CProvincePanel::kConscriptionCentre, &CCity::barrack, "Conscription Centre"},
}};

// The manufactory type (1 to 5) of a button, or 0.
int ManufactoryOf(int button) {
    for (int type = 1; type <= 5; ++type) {
        if (CProvincePanel::kManufactoryButtons[type - 1] == button) return type;
    }
    return 0;
}

const Improvement* ImprovementOf(int box) {
    for (const Improvement& improvement : kImprovements) {
        if (improvement.box == box) return &improvement;
    }
    return nullptr;
}

}  // namespace

CProvincePanel::CProvincePanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kProvincePanelTemplate) {}

void CProvincePanel::SetUp() {
    CEditorContext& context = Context();
    CControlTable& controls = Controls();
    SetCaptions();
    FillProvinceList(context, controls, kProvinceList, ProvinceListMode::Land, 0);
    const TextLookup lookup = [&](const std::string& key) { return context.texts.GetText(key); };
    for (int culture = 1; culture < kCultureCount; ++culture) controls.AddItem(kCulture, CultureName(culture), culture);
    for (int religion : kProvinceReligions) controls.AddItem(kReligion, ReligionText(religion, lookup), religion);
    for (int terrain = 0; terrain < kLandTerrainTypes; ++terrain) {
        controls.AddItem(kTerrain, context.game.TerrainTypes().TerrainName(terrain), terrain);
    }
    for (int goods = 1; goods < kGoodsCount; ++goods) controls.AddItem(kGoods, GoodsText(goods, lookup), goods);
    controls.SetTextLimit(kCityName, kCityNameLimit);
}

CProvince* CProvincePanel::Selected() {
    const int id = host_.Selection().selectedProvince;
    return IsWorldProvince(id) ? Context().scenario.Province(id) : nullptr;
}

void CProvincePanel::UncheckHoldingBoxes() {
    for (int box : kImprovementBoxes) Controls().SetChecked(box, false);
    for (int button : kManufactoryButtons) Controls().SetChecked(button, false);
}

void CProvincePanel::EnableHoldingControls(const CProvince& province) {
    // Before a document opens every control stays disabled.
    if (!host_.Selection().documentOpen) return;
    CControlTable& controls = Controls();
    const bool holding = province.owner && (province.city || province.tradingPost);
    for (int field : {kCityName, kPopulation, kFortress, kTradePost}) controls.Enable(field, holding);
    // A trading post has no improvements or manufactories.
    const bool town = holding && province.city && !province.city->IsColony();
    for (int box : kImprovementBoxes) controls.Enable(box, town && (box != kShipyard || province.portSeaZone != 0));
    for (int button : kManufactoryButtons) controls.Enable(button, town);
}

void CProvincePanel::RestrictControls() {
    if (const CProvince* province = Selected()) {
        EnableHoldingControls(*province);
        return;
    }
    // Without a selected province only the list can choose one.
    for (const ControlSpec& control : Layout().controls) {
        if (control.id != kProvinceList) Controls().Enable(control.id, false);
    }
}

void CProvincePanel::Refresh() {
    const int id = host_.Selection().selectedProvince;
    if (Selected()) {
        ShowProvince(id);
        return;
    }
    CControlTable& controls = Controls();
    colonyBeforeTyping_.reset();
    UncheckHoldingBoxes();
    controls.SetChecked(kDiscovered, false);
    for (int list : {kProvinceList, kCulture, kReligion, kTerrain, kGoods}) controls.Select(list, -1);
    for (int field : {kCityName, kPopulation, kFortress, kTradePost, kIncome, kNatives, kNativeAggressiveness})
        controls.SetText(field, "");
}

void CProvincePanel::ShowCityFields(const CCity& city, int except) {
    CControlTable& controls = Controls();
    if (except != kTradePost) controls.SetNumber(kTradePost, 0);
    if (except != kCityName) controls.SetText(kCityName, city.name);
    if (except != kPopulation) controls.SetNumber(kPopulation, TruncToInt(city.population));
}

void CProvincePanel::ShowProvince(int id) {
    CProvince* province = IsWorldProvince(id) ? Context().scenario.Province(id) : nullptr;
    if (!province) return;
    CControlTable& controls = Controls();
    colonyBeforeTyping_.reset();
    controls.SetChecked(kDiscovered, false);
    UncheckHoldingBoxes();
    EnableHoldingControls(*province);

    if (const CCity* city = province->city) {
        controls.SetText(kCityName, city->name);
        controls.SetNumber(kPopulation, TruncToInt(city->population));
        controls.SetNumber(kFortress, TruncToInt(city->fortress.level));
        for (const Improvement& improvement : kImprovements) controls.SetChecked(improvement.box, city->*improvement.flag);
        if (city->manufactory >= 1 && city->manufactory <= 5) {
            controls.SetChecked(kManufactoryButtons[city->manufactory - 1], true);
        }
    } else {
        controls.SetText(kCityName, province->cityName);
        controls.SetNumber(kPopulation, 0);
        controls.SetNumber(kFortress, 0);
    }
    if (const CTradingPost* post = province->tradingPost) {
        controls.SetNumber(kTradePost, TruncToInt(post->level));
        controls.SetText(kCityName, kTradePostName);
    } else {
        controls.SetNumber(kTradePost, 0);
    }
    controls.SetChecked(kDiscovered, province->whiteman);

    // By value: a name may begin another entry's name. A value the list does
    // not offer shows no entry.
    controls.Select(kProvinceList, controls.FindValue(kProvinceList, id));
    controls.Select(kCulture, controls.FindValue(kCulture, province->culture));
    controls.Select(kReligion, controls.FindValue(kReligion, province->religion));
    controls.Select(kTerrain, controls.FindValue(kTerrain, province->terrain));
    controls.Select(kGoods, controls.FindValue(kGoods, province->goods));

    controls.SetNumber(kIncome, province->income);
    controls.SetNumber(kNatives, TruncToInt(province->natives * 100.0));
    controls.SetNumber(kNativeAggressiveness, province->tolerance);
    host_.Selection().selectedProvince = id;
}

void CProvincePanel::EditTable(const CProvince& province, int32_t ProvinceTableValues::*field, int32_t value) {
    CProvinceDatabase& table = Context().game.Provinces();
    ProvinceTableValues values = table.TableValues(province.id);
    values.*field = value;
    table.SetTableValues(province.id, values);
}

CCity* CProvincePanel::GetOrCreateCity(CProvince& province) {
    if (province.city) return province.city;
    CCountry* owner = province.owner;
    if (!owner) return nullptr;
    province.ClearLinks();
    return owner->AddCity(province.id);
}

CTradingPost* CProvincePanel::GetOrCreateTradingPost(CProvince& province) {
    if (province.tradingPost) return province.tradingPost;
    CCountry* owner = province.owner;
    if (!owner) return nullptr;
    province.ClearLinks();
    return owner->AddTradingPost(province.id);
}

void CProvincePanel::OnControl(int id, CControlTable::Event event) {
    if (!host_.Selection().documentOpen) return;
    if (id == kProvinceList) {
        const std::optional<ListValue> chosen = Controls().SelectedValue(kProvinceList);
        if (event != CControlTable::Event::SelectionChanged || !chosen) return;
        host_.SelectProvince(static_cast<int>(*chosen));
        if (const CProvince* province = Selected()) {
            Context().map.SetViewCentre(province->centrePosition.x, province->centrePosition.y);
        }
        Context().map.RequestRedraw();
        return;
    }
    CProvince* province = Selected();
    if (!province) return;
    switch (event) {
    case CControlTable::Event::SelectionChanged: OnListChosen(*province, id); break;
    case CControlTable::Event::Clicked: OnBoxClicked(*province, id); break;
    case CControlTable::Event::TextTyped: OnFieldTyped(*province, id, false); break;
    case CControlTable::Event::EditFinished: OnFieldTyped(*province, id, true); break;
    case CControlTable::Event::SliderReleased: break;
    }
}

void CProvincePanel::OnListChosen(CProvince& province, int id) {
    const std::optional<ListValue> chosen = Controls().SelectedValue(id);
    if (!chosen) return;
    const auto value = static_cast<int32_t>(*chosen);
    switch (id) {
    case kReligion: Commit("Religion", [&] { province.religion = value; }); break;
    case kCulture: Commit("Culture", [&] { province.culture = value; }); break;
    case kGoods: Commit("Goods", [&] { EditTable(province, &ProvinceTableValues::goods, value); }); break;
    case kTerrain: Commit("Terrain", [&] { EditTable(province, &ProvinceTableValues::terrain, value); }); break;
    default: return;
    }
    host_.RecolourMap();
}

void CProvincePanel::OnBoxClicked(CProvince& province, int id) {
    CControlTable& controls = Controls();
    const bool on = controls.IsChecked(id);
    if (id == kDiscovered) {
        Commit("Discovered", [&] { province.whiteman = on; });
        return;
    }
    const Improvement* improvement = ImprovementOf(id);
    const int manufactory = ManufactoryOf(id);
    if (!improvement && !manufactory) return;
    CCity* city = nullptr;
    Commit(improvement ? improvement->name : "Manufactory", [&] {
        city = GetOrCreateCity(province);
        if (!city) return;
        if (improvement) {
            city->*improvement->flag = on;
        } else if (on) {
            city->SetManufactory(manufactory);
        } else {
            city->ClearManufactory();
        }
    });
    if (!city) {
        controls.SetChecked(id, !on);  // a province without owner holds no city
        return;
    }
    ShowCityFields(*city, 0);
    EnableHoldingControls(province);
}

void CProvincePanel::OnFieldTyped(CProvince& province, int id, bool finished) {
    CControlTable& controls = Controls();
    // Typing into a city field of a trading post, or the level of a trading
    // post into a city, replaces the holding: that waits for the number or
    // name the user finishes with, so nothing is lost on the way.
    const bool replacesPost = province.tradingPost != nullptr && !finished;
    switch (id) {
    case kCityName: {
        if (replacesPost) return;
        const std::string text = controls.Text(kCityName);
        CCity* city = nullptr;
        CommitTyped(id, "City Name", [&] {
            city = GetOrCreateCity(province);
            if (city) city->name = text.empty() ? province.cityName : text;
        });
        if (city) ShowCityFields(*city, kCityName);
        break;
    }
    case kPopulation: {
        // An emptied field is on its way to a new number and commits nothing.
        // Left empty, it shows the stored population again; if a number typed
        // on the way was stored, that is the finished number.
        if (!FieldHoldsNumber(controls, kPopulation)) {
            if (!finished) return;
            const bool typedOnTheWay = colonyBeforeTyping_ && province.city;
            controls.SetNumber(kPopulation, province.city ? static_cast<int32_t>(province.city->population) : 0);
            if (!typedOnTheWay) {
                colonyBeforeTyping_.reset();
                return;
            }
        }
        const int32_t population = ReadTypedNumber(controls, kPopulation, std::nullopt, kMinPopulation);
        if (replacesPost) return;
        if (!colonyBeforeTyping_) colonyBeforeTyping_ = !province.city || province.city->IsColony();
        const bool wasColony = *colonyBeforeTyping_;
        if (finished) colonyBeforeTyping_.reset();
        CCity* city = nullptr;
        CommitTyped(id, "Population", [&] {
            city = GetOrCreateCity(province);
            if (!city) return;
            city->SetPopulation(static_cast<float>(population));
            // A city that became a colony loses its manufactory, on the final number only.
            if (finished && !wasColony && city->IsColony()) city->ClearManufactory();
        });
        if (!city) break;
        ShowCityFields(*city, kPopulation);
        if (finished && city->manufactory == kNoManufactory) {
            for (int button : kManufactoryButtons) controls.SetChecked(button, false);
        }
        break;
    }
    case kFortress: {
        const int32_t level = ReadTypedNumber(controls, kFortress, kMaxFortressLevel);
        if (replacesPost) return;
        CCity* city = nullptr;
        CommitTyped(id, "Fortress", [&] {
            city = GetOrCreateCity(province);
            if (city) city->fortress.SetLevel(static_cast<float>(level));
        });
        if (city) ShowCityFields(*city, 0);
        break;
    }
    case kTradePost: {
        const int32_t level = ReadTypedNumber(controls, kTradePost, kMaxTradingPostLevel);
        if (province.city && !finished) return;  // replacing the city waits, as above
        if (!province.owner) return;
        if (!province.tradingPost) {
            controls.SetNumber(kPopulation, 0);
            controls.SetNumber(kFortress, 0);
            controls.SetText(kCityName, kTradePostName);
            UncheckHoldingBoxes();
        }
        CommitTyped(id, "Trade Post", [&] {
            if (CTradingPost* post = GetOrCreateTradingPost(province)) post->SetLevel(static_cast<float>(level));
        });
        break;
    }
    case kIncome: {
        const int32_t income = ReadTypedNumber(controls, kIncome);
        if (!finished) CommitTyped(id, "Income", [&] { province.income = income; });
        return;
    }
    case kNatives: {
        const int32_t natives = ReadTypedNumber(controls, kNatives) / 100;
        if (!finished) CommitTyped(id, "Natives", [&] { province.natives = natives; });
        return;
    }
    case kNativeAggressiveness: {
        const int32_t tolerance = ReadTypedNumber(controls, kNativeAggressiveness, kMaxNativeAggressiveness);
        if (!finished) {
            CommitTyped(id, "Native Aggressiveness",
                        [&] { EditTable(province, &ProvinceTableValues::tolerance, tolerance); });
        }
        return;
    }
    default: return;
    }
    EnableHoldingControls(province);
}
