/*
 * Shows and edits either one province or the many provinces selected together, reading which from
 * the host's shared selection. Refresh fills the controls and RestrictControls enables those that
 * the holdings allow; both branch on ManySelected. User events enter at OnControl, which sends
 * them to OnManyEdited for a selection of many and otherwise to the list, box or field handler for
 * one province. Changes to the document run inside Commit or CommitTyped, so that they pass the
 * host's commit point. The one state carried between events here is colonyBeforeTyping_, which
 * remembers what the city was before the typing in the population field began.
 */
#include "panels/ProvincePanel.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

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

// Ties an improvement's check box to the city flag it shows and to the name its edit step carries,
// so that showing, enabling and editing work from one table through the member pointer.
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
    // Types count from 1 while the button array counts from 0, so the third button gives type 3.
    for (int type = 1; type <= 5; ++type) {
        if (CProvincePanel::kManufactoryButtons[type - 1] == button) return type;
    }
    return 0;
}

// Null tells the callers that the box is no improvement, and they go on to ask ManufactoryOf.
const Improvement* ImprovementOf(int box) {
    for (const Improvement& improvement : kImprovements) {
        if (improvement.box == box) return &improvement;
    }
    return nullptr;
}

// What the provinces a field counts say about its value.
template <typename Value>
struct Agreement {
    bool any = false;      // one province at least counts
    // Once set this stays set, so a later province that matches again cannot hide an earlier
    // difference.
    bool differs = false;  // two of them differ
    Value value{};
    // With no counted province there is no shared value either, and value still holds its default.
    bool Shared() const { return any && !differs; }
};

// valueOf gives a province's value, or nothing for a province the field does not count.
template <typename Value, typename ValueOf>
Agreement<Value> Agree(const std::vector<CProvince*>& provinces, ValueOf valueOf) {
    // Folds the provinces into one answer. Each counted value is compared with the one counted
    // before it, which is enough to find a difference anywhere: 3, 3, 5 differs at the third, and
    // 3, 5, 3 differs at the second and stays so.
    Agreement<Value> agreement;
    for (const CProvince* province : provinces) {
        const std::optional<Value> value = valueOf(*province);
        // A province the field does not count neither agrees nor differs; it is not taken as 0.
        if (!value) continue;
        if (agreement.any && agreement.value != *value) agreement.differs = true;
        agreement.any = true;
        agreement.value = *value;
    }
    return agreement;
}

// An empty field stands for values that differ or for no counted province. OnManyEdited takes an
// empty field as no change, so finishing such a field leaves the differing values alone.
void ShowNumber(CControlTable& controls, int field, const Agreement<int32_t>& agreement) {
    if (agreement.Shared()) {
        controls.SetNumber(field, agreement.value);
    } else {
        controls.SetText(field, "");
    }
}

void ShowListValue(CControlTable& controls, int list, const Agreement<int32_t>& agreement) {
    // The value is looked up only when it is shared; -1 leaves the list without a chosen entry,
    // which OnManyEdited likewise treats as no choice.
    controls.Select(list, agreement.Shared() ? controls.FindValue(list, agreement.value) : -1);
}

void ShowBox(CControlTable& controls, int box, const Agreement<bool>& agreement) {
    using State = CControlTable::CheckState;
    // The difference is tested first because value holds just the last counted province's answer:
    // true then false would otherwise look like a plain unchecked box.
    controls.SetCheckState(box, agreement.differs                      ? State::PartlyChecked
                                : agreement.any && agreement.value ? State::Checked
                                                                   : State::Unchecked);
}

// The holdings an edit of many reaches, as the fields of one province are enabled.
bool HoldsCity(const CProvince& province) { return province.owner && province.city; }
bool HoldsTradingPost(const CProvince& province) { return province.owner && province.tradingPost; }
// A colony is a city too, but one that takes no improvements or manufactories. HoldsCity runs
// first, so the city pointer is not null when IsColony is asked.
bool HoldsTown(const CProvince& province) { return HoldsCity(province) && !province.city->IsColony(); }
// A full city takes the natives away: its file keeps none.
bool TakesNatives(const CProvince& province) { return !province.HasFullCity(); }
// A shipyard also needs a port, so an inland town passes for the other four improvements but not
// for that one.
bool TakesImprovement(const CProvince& province, int box) {
    return HoldsTown(province) && (box != CProvincePanel::kShipyard || province.portSeaZone != 0);
}

// The provinces that pass.
std::vector<CProvince*> Those(const std::vector<CProvince*>& provinces, const std::function<bool(const CProvince&)>& pass) {
    // Keeps the order and returns the same province pointers, not copies, so a change made through
    // the result reaches the document.
    std::vector<CProvince*> passed;
    for (CProvince* province : provinces) {
        if (pass(*province)) passed.push_back(province);
    }
    return passed;
}

}  // namespace

CProvincePanel::CProvincePanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kProvincePanelTemplate) {}

// Fills the lists once with entries that pair a text with the stored value. The other methods find
// and read entries by that value, so the order of a list carries no meaning for them.
void CProvincePanel::SetUp() {
    CEditorContext& context = Context();
    CControlTable& controls = Controls();
    SetCaptions();
    FillProvinceList(context, controls, kProvinceList, ProvinceListMode::Land, 0);
    const TextLookup lookup = [&](const std::string& key) { return context.texts.GetText(key); };
    std::vector<ListEntry> cultures, religions, terrains, goods;
    // Cultures, like goods below, start at 1, so a province with value 0 finds no entry and its
    // list shows none; terrains start at 0.
    for (int culture = 1; culture < kCultureCount; ++culture) cultures.push_back({CultureName(culture), culture});
    for (int religion : kProvinceReligions) religions.push_back({ReligionText(religion, lookup), religion});
    for (int terrain = 0; terrain < kLandTerrainTypes; ++terrain) {
        terrains.push_back({context.game.TerrainTypes().TerrainName(terrain), terrain});
    }
    for (int kind = 1; kind < kGoodsCount; ++kind) goods.push_back({GoodsText(kind, lookup), kind});
    controls.FillList(kCulture, std::move(cultures));
    controls.FillList(kReligion, std::move(religions));
    controls.FillList(kTerrain, std::move(terrains));
    controls.FillList(kGoods, std::move(goods));
    controls.SetTextLimit(kCityName, kCityNameLimit);
}

// Names the provinces an edit from this tab may change, which the journal is told before the
// change runs. A handler that came to change another province's record would have to widen this
// scope.
EditScope CProvincePanel::OwnEditScope() {
    const std::vector<int32_t> edited = host_.EditedProvinces();
    std::vector<int> provinces(edited.begin(), edited.end());
    // The selected province is added whatever EditedProvinces returned, so an id may stand in the
    // list twice.
    provinces.push_back(host_.Selection().selectedProvince);
    return EditScope::Provinces(std::move(provinces));
}

// Null means that no province can be edited, as with the id -1 of an empty selection; callers must
// test for it before they use the result.
CProvince* CProvincePanel::Selected() {
    const int id = host_.Selection().selectedProvince;
    return IsWorldProvince(id) ? Context().scenario.Province(id) : nullptr;
}

// Clears the improvements and all five manufactory buttons together. ShowProvince relies on this,
// since it checks at most one manufactory button afterwards and does not uncheck the others.
void CProvincePanel::UncheckHoldingBoxes() {
    for (int box : kImprovementBoxes) Controls().SetChecked(box, false);
    for (int button : kManufactoryButtons) Controls().SetChecked(button, false);
}

// Must run again whenever an edit may have changed the holding or moved a city across the colony
// limit, as both change what can be edited.
void CProvincePanel::EnableHoldingControls(const CProvince& province) {
    // Before a document opens every control stays disabled.
    if (!host_.Selection().documentOpen) return;
    CControlTable& controls = Controls();
    // Without an owner the holding fields stay disabled even if a city or post is recorded.
    const bool holding = province.owner && (province.city || province.tradingPost);
    for (int field : {kCityName, kPopulation, kFortress, kTradePost}) controls.Enable(field, holding);
    // A trading post has no improvements or manufactories.
    const bool town = holding && province.city && !province.city->IsColony();
    for (int box : kImprovementBoxes) controls.Enable(box, town && (box != kShipyard || province.portSeaZone != 0));
    for (int button : kManufactoryButtons) controls.Enable(button, town);
    controls.Enable(kNatives, TakesNatives(province));
}

// Narrows what the document state allows to what the selection allows, in three cases: many
// provinces, one, or none. The many case comes first because a selected province exists then as
// well.
void CProvincePanel::RestrictControls() {
    // An owned province is discovered: its file cannot say otherwise.
    if (host_.ManySelected()) {
        const std::vector<CProvince*> provinces = ManyProvinces();
        EnableManyHoldingControls(provinces);
        // One unowned province is enough to enable the box; unchecking it then passes over the
        // owned ones in OnManyEdited.
        Controls().Enable(kDiscovered, std::any_of(provinces.begin(), provinces.end(),
                                                   [](const CProvince* p) { return !p->owner; }));
        return;
    }
    if (const CProvince* province = Selected()) {
        EnableHoldingControls(*province);
        Controls().Enable(kDiscovered, !province->owner);
        return;
    }
    // Without a selected province only the list can choose one.
    for (const ControlSpec& control : Layout().controls) {
        if (control.id != kProvinceList) Controls().Enable(control.id, false);
    }
}

// Picks the view that fits the selection. With no selected province it empties the controls
// itself, so that no value of an earlier province stays on show.
void CProvincePanel::Refresh() {
    if (host_.ManySelected()) {
        ShowMany();
        return;
    }
    const int id = host_.Selection().selectedProvince;
    if (Selected()) {
        ShowProvince(id);
        return;
    }
    CControlTable& controls = Controls();
    // The memory belongs to the typing in one province; kept longer, it would decide the final
    // consequences for another.
    colonyBeforeTyping_.reset();
    UncheckHoldingBoxes();
    controls.SetChecked(kDiscovered, false);
    for (int list : {kProvinceList, kCulture, kReligion, kTerrain, kGoods}) controls.Select(list, -1);
    for (int field : {kCityName, kPopulation, kFortress, kTradePost, kIncome, kNatives, kNativeAggressiveness})
        controls.SetText(field, "");
}

// Brings the other holding fields in line after an edit. The field being typed in is passed as
// except, because rewriting it would change the text under the user's cursor; callers that are not
// typing in one of these three pass 0.
void CProvincePanel::ShowCityFields(const CCity& city, int except) {
    CControlTable& controls = Controls();
    // A province shown as a city has no trading post level, so 0 replaces the level of a post the
    // edit may just have replaced.
    if (except != kTradePost) controls.SetNumber(kTradePost, 0);
    if (except != kCityName) controls.SetText(kCityName, city.name);
    if (except != kPopulation) controls.SetNumber(kPopulation, TruncToInt(city.population));
}

// Fills the tab from the document for one province. An id outside the world or without a record
// returns before anything is touched, so the earlier contents stay.
void CProvincePanel::ShowProvince(int id) {
    CProvince* province = IsWorldProvince(id) ? Context().scenario.Province(id) : nullptr;
    if (!province) return;
    CControlTable& controls = Controls();
    colonyBeforeTyping_.reset();
    // The boxes are cleared before the holding is read, because the branches below check boxes for
    // a city but do not uncheck them for a trading post or an empty province.
    controls.SetChecked(kDiscovered, false);
    UncheckHoldingBoxes();
    EnableHoldingControls(*province);

    if (const CCity* city = province->city) {
        controls.SetText(kCityName, city->name);
        controls.SetNumber(kPopulation, TruncToInt(city->population));
        controls.SetNumber(kFortress, TruncToInt(city->fortress.level));
        for (const Improvement& improvement : kImprovements) controls.SetChecked(improvement.box, city->*improvement.flag);
        // The range test guards the array index: type 5 uses index 4, and a value outside 1 to 5
        // leaves the five buttons unchecked.
        if (city->manufactory >= 1 && city->manufactory <= 5) {
            controls.SetChecked(kManufactoryButtons[city->manufactory - 1], true);
        }
    } else {
        // Without a city the province's own city name shows, the same name an emptied name field
        // gives a city in OnFieldTyped.
        controls.SetText(kCityName, province->cityName);
        controls.SetNumber(kPopulation, 0);
        controls.SetNumber(kFortress, 0);
    }
    // Runs after the city branch on purpose, since for a post it overwrites the name written
    // there.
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
    // Natives are stored in hundreds and shown as heads: a stored 2.5 shows as 250. The handlers
    // divide by 100 on the way back.
    controls.SetNumber(kNatives, TruncToInt(province->natives * 100.0));
    controls.SetNumber(kNativeAggressiveness, province->tolerance);
    // Written last, so a call with an unusable id leaves the selection as it was.
    host_.Selection().selectedProvince = id;
}

// Goods, terrain and aggressiveness are edited in the game's province table instead of on the
// province. The record is read whole, one member is replaced and the whole is written back, so its
// other values survive.
void CProvincePanel::EditTable(const CProvince& province, int32_t ProvinceTableValues::*field, int32_t value) {
    CProvinceDatabase& table = Context().game.Provinces();
    ProvinceTableValues values = table.TableValues(province.id);
    values.*field = value;
    table.SetTableValues(province.id, values);
}

// Returns the province's city, or has the owner found one. It changes the document when it founds,
// so call it from inside a commit. Null means the province has no owner.
CCity* CProvincePanel::GetOrCreateCity(CProvince& province) {
    if (province.city) return province.city;
    CCountry* owner = province.owner;
    if (!owner) return nullptr;
    // The old links go before the new city is added; done afterwards, this could clear the link to
    // the city just made. GetOrCreateTradingPost keeps the same order.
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

// Receives every control event of the tab. The province list is handled before the test for many,
// so that it can still choose a province while many are selected.
void CProvincePanel::OnControl(int id, CControlTable::Event event) {
    if (!host_.Selection().documentOpen) return;
    if (id == kProvinceList) {
        const std::optional<ListValue> chosen = Controls().SelectedValue(kProvinceList);
        // A list without a chosen entry gives no value, and the conversion below needs one.
        if (event != CControlTable::Event::SelectionChanged || !chosen) return;
        // The selection changes first, so that Selected on the next line returns the new province
        // and the map centres on it.
        host_.SelectProvince(static_cast<int>(*chosen));
        if (const CProvince* province = Selected()) {
            Context().map.SetViewCentre(province->centrePosition.x, province->centrePosition.y);
        }
        Context().map.RequestRedraw();
        return;
    }
    if (host_.ManySelected()) {
        OnManyEdited(id, event);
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

// Religion and culture are written to the province, goods and terrain to the table through
// EditTable. Other ids return from the switch and so skip the recolouring.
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
    // The box already shows its new state when the click arrives, so this is the wanted value and
    // not the old one.
    const bool on = controls.IsChecked(id);
    if (id == kDiscovered) {
        // An owned province is discovered: its file cannot say otherwise.
        if (province.owner && !on) {
            // Puts the check mark back by hand, since nothing is committed that would refresh it.
            controls.SetChecked(kDiscovered, true);
            return;
        }
        Commit("Discovered", [&] { province.whiteman = on; });
        return;
    }
    const Improvement* improvement = ImprovementOf(id);
    const int manufactory = ManufactoryOf(id);
    // Ends here for a click on a control that is neither an improvement nor a manufactory, before
    // a commit could make an empty step.
    if (!improvement && !manufactory) return;
    // Set inside the change and read after the commit. It stays null when the province has no
    // owner, and also when the change does not run.
    CCity* city = nullptr;
    Commit(improvement ? improvement->name : "Manufactory", [&] {
        // Clicking a box may found the city. The same commit covers the founding and the flag, so
        // they form one edit.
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
    // The city may be new, or may have replaced a trading post, so name, population and level are
    // written again before the enabling follows.
    ShowCityFields(*city, 0);
    EnableHoldingControls(province);
}

// Handles both the text as it is typed and the finished field. Cases that can change the holding
// break to the enabling at the end, while income, natives and aggressiveness return, as no enabled
// state hangs on them.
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
            // A city is not left nameless: an empty text gives it the province's own name for its
            // city.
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
            // The first test asks whether the optional holds something, not whether the city was a
            // colony. It holds something only if a number typed earlier got as far as the commit
            // below.
            const bool typedOnTheWay = colonyBeforeTyping_ && province.city;
            // Example: a city of 5000 whose field is emptied and left shows 5000 again and commits
            // nothing. If 3000 was typed and stored before the field was emptied, 3000 returns and
            // the code goes on to treat it as finished.
            controls.SetNumber(kPopulation, province.city ? static_cast<int32_t>(province.city->population) : 0);
            if (!typedOnTheWay) {
                colonyBeforeTyping_.reset();
                return;
            }
        }
        const int32_t population = ReadTypedNumber(controls, kPopulation, std::nullopt, kMinPopulation);
        if (replacesPost) return;
        // Tests again for an empty optional, so only the first number of a run of typing records
        // the state; later ones would see a city already changed by it. A province without a city
        // counts as a colony.
        if (!colonyBeforeTyping_) colonyBeforeTyping_ = !province.city || province.city->IsColony();
        // Copied out before the reset below, because the commit still needs it.
        const bool wasColony = *colonyBeforeTyping_;
        if (finished) colonyBeforeTyping_.reset();
        CCity* city = nullptr;
        CommitTyped(id, "Population", [&] {
            city = GetOrCreateCity(province);
            if (!city) return;
            // Stored on each number typed, while the losses below wait for the last. Retyping 5000
            // as 6000 passes through 6, which may briefly make the town a colony; its manufactory
            // must outlast that.
            city->SetPopulation(static_cast<float>(population));
            // A city that became a colony loses its manufactory, a colony that
            // became a town its natives, on the final number only.
            if (finished && !wasColony && city->IsColony()) city->ClearManufactory();
            if (finished && province.HasFullCity()) province.ClearNatives();
        });
        if (!city) break;
        ShowCityFields(*city, kPopulation);
        // The finished number may have cleared the natives, so their field is read again from the
        // province.
        if (finished) controls.SetNumber(kNatives, TruncToInt(province.natives * 100.0));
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
            // SetLevel on the fortress takes the number after the maximum in the read above has
            // limited it.
            if (city) city->fortress.SetLevel(static_cast<float>(level));
        });
        if (city) ShowCityFields(*city, 0);
        break;
    }
    case kTradePost: {
        const int32_t level = ReadTypedNumber(controls, kTradePost, kMaxTradingPostLevel);
        if (province.city && !finished) return;  // replacing the city waits, as above
        if (!province.owner) return;
        // Shows what ShowProvince shows for a post: population 0, fortress 0, the fixed name and
        // no boxes. It must come before the commit, after which the province has its post and this
        // test would fail.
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
        // Income is stored with each typed number, so the finished event has nothing left to
        // store.
        if (!finished) CommitTyped(id, "Income", [&] { province.income = income; });
        return;
    }
    case kNatives: {
        // Whole division drops the rest: 250 typed stores 2, which shows as 200 when the province
        // is next displayed.
        const int32_t natives = ReadTypedNumber(controls, kNatives) / 100;
        if (!finished && TakesNatives(province)) CommitTyped(id, "Natives", [&] { province.natives = natives; });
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
    // The edit may have founded a city, swapped the holding or crossed the colony limit, so the
    // enabling is worked out anew.
    EnableHoldingControls(province);
}

// Turns the selected ids into records and leaves out those without one, so the result may be
// shorter than the selection and callers need no null test.
std::vector<CProvince*> CProvincePanel::ManyProvinces() {
    std::vector<CProvince*> provinces;
    for (int32_t id : host_.Selection().provinces) {
        if (CProvince* province = IsWorldProvince(id) ? Context().scenario.Province(id) : nullptr)
            provinces.push_back(province);
    }
    return provinces;
}

// Enables a control when at least one province of the selection can take its edit; CommitMany
// later leaves out the others. With an empty list the controls set here end up disabled.
void CProvincePanel::EnableManyHoldingControls(const std::vector<CProvince*>& provinces) {
    if (!host_.Selection().documentOpen) return;
    CControlTable& controls = Controls();
    auto any = [&](const std::function<bool(const CProvince&)>& pass) {
        return std::any_of(provinces.begin(), provinces.end(), [&](const CProvince* province) { return pass(*province); });
    };
    // A name is not edited for many at once, so the field is disabled and ShowMany leaves it
    // empty.
    controls.Enable(kCityName, false);
    controls.Enable(kNatives, any(TakesNatives));
    const bool cities = any(HoldsCity);
    controls.Enable(kPopulation, cities);
    controls.Enable(kFortress, cities);
    controls.Enable(kTradePost, any(HoldsTradingPost));
    // The box id is copied into the test, since TakesImprovement answers differently for the
    // shipyard.
    for (int box : kImprovementBoxes) controls.Enable(box, any([box](const CProvince& p) { return TakesImprovement(p, box); }));
    const bool towns = any(HoldsTown);
    for (int button : kManufactoryButtons) controls.Enable(button, towns);
}

// Fills the tab with what the provinces agree on; differing values leave a field empty, a list
// without a choice or a box partly checked. CommitMany ends here too, so the controls return to
// the stored values after an edit.
void CProvincePanel::ShowMany() {
    const std::vector<CProvince*> provinces = ManyProvinces();
    CControlTable& controls = Controls();
    colonyBeforeTyping_.reset();
    EnableManyHoldingControls(provinces);
    // The list shows the province pressed last, the one Select Same starts from.
    controls.Select(kProvinceList, controls.FindValue(kProvinceList, host_.Selection().selectedProvince));
    controls.SetText(kCityName, "");

    using Number = std::optional<int32_t>;
    auto all = [&](auto valueOf) { return Agree<int32_t>(provinces, valueOf); };
    ShowListValue(controls, kCulture, all([](const CProvince& p) -> Number { return p.culture; }));
    ShowListValue(controls, kReligion, all([](const CProvince& p) -> Number { return p.religion; }));
    ShowListValue(controls, kTerrain, all([](const CProvince& p) -> Number { return p.terrain; }));
    ShowListValue(controls, kGoods, all([](const CProvince& p) -> Number { return p.goods; }));
    ShowNumber(controls, kIncome, all([](const CProvince& p) -> Number { return p.income; }));
    // Compares the numbers as shown, not as stored: 2.501 and 2.504 both show as 250 and therefore
    // agree.
    ShowNumber(controls, kNatives, all([](const CProvince& p) -> Number { return TruncToInt(p.natives * 100.0); }));
    ShowNumber(controls, kNativeAggressiveness, all([](const CProvince& p) -> Number { return p.tolerance; }));
    ShowBox(controls, kDiscovered, Agree<bool>(provinces, [](const CProvince& p) -> std::optional<bool> { return p.whiteman; }));

    // Values of cities count the provinces with a city, the level of trading posts those with one.
    ShowNumber(controls, kPopulation, all([](const CProvince& p) -> Number {
                   // Giving nothing leaves the province out. Two cities of 5000 beside a trading
                   // post show 5000, where a 0 for the post would make the field empty.
                   return HoldsCity(p) ? Number(TruncToInt(p.city->population)) : std::nullopt;
               }));
    ShowNumber(controls, kFortress, all([](const CProvince& p) -> Number {
                   return HoldsCity(p) ? Number(TruncToInt(p.city->fortress.level)) : std::nullopt;
               }));
    ShowNumber(controls, kTradePost, all([](const CProvince& p) -> Number {
                   return HoldsTradingPost(p) ? Number(TruncToInt(p.tradingPost->level)) : std::nullopt;
               }));
    // Improvements and manufactories count the cities a click changes, so
    // that the click shows its own result; with none of those, every city.
    for (const Improvement& improvement : kImprovements) {
        // Two port towns with shipyards and an inland town without one show a checked box, because
        // the inland town is not counted.
        std::vector<CProvince*> counted = Those(provinces, [&](const CProvince& p) { return TakesImprovement(p, improvement.box); });
        // Example: with only colonies selected the box is disabled but still shows what their
        // cities hold. Both filters require a city, so the flag can be read without a null test.
        if (counted.empty()) counted = Those(provinces, HoldsCity);
        ShowBox(controls, improvement.box, Agree<bool>(counted, [&](const CProvince& p) -> std::optional<bool> {
                    return p.city->*improvement.flag;
                }));
    }
    std::vector<CProvince*> towns = Those(provinces, HoldsTown);
    if (towns.empty()) towns = Those(provinces, HoldsCity);
    const Agreement<int32_t> manufactory =
        Agree<int32_t>(towns, [](const CProvince& p) -> Number { return p.city->manufactory; });
    // When the types differ, or the shared value is none of 1 to 5, all five buttons end up
    // unchecked.
    for (int type = 1; type <= 5; ++type)
        controls.SetChecked(kManufactoryButtons[type - 1], manufactory.Shared() && manufactory.value == type);
}

// Runs one edit over many provinces as a single commit. The changes test picks those the edit
// would alter, and change is then called for just these.
void CProvincePanel::CommitMany(const std::string& what, const std::vector<CProvince*>& provinces,
                                const std::function<bool(const CProvince&)>& changes,
                                const std::function<void(CProvince&)>& change, bool recolour) {
    // Worked out before the commit, so that the test sees the old values and the count is known
    // for the step's name.
    const std::vector<CProvince*> changed = Those(provinces, changes);
    // When no province would change there is no commit, so the document is not marked modified and
    // no step is made.
    if (!changed.empty()) {
        // Only altered provinces count: if two of five already have the chosen culture, the step
        // is named "Culture on 3 provinces".
        const std::string count = std::to_string(changed.size()) + (changed.size() == 1 ? " province" : " provinces");
        Commit(what + " on " + count, [&] {
            for (CProvince* province : changed) change(*province);
        });
        if (recolour) host_.RecolourMap();
    }
    // Also runs when nothing was committed, to put a control the user changed back to what the
    // provinces hold.
    ShowMany();
}

// Maps a control to a test and a change for CommitMany. Lists and boxes act at once, numbers when
// the field is finished. The tests repeat the conditions that enabled the control, because one
// fitting province enables it for a mixed selection.
void CProvincePanel::OnManyEdited(int id, CControlTable::Event event) {
    // An edit of many changes the holdings the provinces have: it never founds
    // a city nor turns a trading post into a city or back, which would lose
    // what the provinces held one by one.
    CControlTable& controls = Controls();
    const std::vector<CProvince*> provinces = ManyProvinces();
    // Compares against the table record, since that is where EditTable writes these values.
    auto inTable = [&](const char* what, int32_t ProvinceTableValues::*field, int32_t value, bool recolour) {
        const CProvinceDatabase& table = Context().game.Provinces();
        CommitMany(
            what, provinces, [&](const CProvince& p) { return table.TableValues(p.id).*field != value; },
            [&](CProvince& p) { EditTable(p, field, value); }, recolour);
    };

    if (event == CControlTable::Event::SelectionChanged) {
        const std::optional<ListValue> chosen = controls.SelectedValue(id);
        if (!chosen) return;
        const auto value = static_cast<int32_t>(*chosen);
        switch (id) {
        case kCulture:
            CommitMany(
                "Culture", provinces, [&](const CProvince& p) { return p.culture != value; },
                [&](CProvince& p) { p.culture = value; }, true);
            break;
        case kReligion:
            CommitMany(
                "Religion", provinces, [&](const CProvince& p) { return p.religion != value; },
                [&](CProvince& p) { p.religion = value; }, true);
            break;
        case kGoods: inTable("Goods", &ProvinceTableValues::goods, value, true); break;
        case kTerrain: inTable("Terrain", &ProvinceTableValues::terrain, value, true); break;
        default: break;
        }
        return;
    }

    if (event == CControlTable::Event::Clicked) {
        const bool on = controls.IsChecked(id);
        if (id == kDiscovered) {
            // Checking reaches the undiscovered provinces, unchecking just the unowned ones. With
            // four discovered provinces, two of them owned, unchecking changes two, and the box
            // then shows partly checked.
            CommitMany(
                "Discovered", provinces, [&](const CProvince& p) { return p.whiteman != on && (on || !p.owner); },
                [&](CProvince& p) { p.whiteman = on; });
        } else if (const Improvement* improvement = ImprovementOf(id)) {
            // TakesImprovement stands first, because the flag behind it may be read only where
            // there is a city.
            CommitMany(
                improvement->name, provinces,
                [&](const CProvince& p) { return TakesImprovement(p, id) && p.city->*improvement->flag != on; },
                [&](CProvince& p) { p.city->*improvement->flag = on; });
        } else if (const int type = ManufactoryOf(id)) {
            const int32_t wanted = on ? type : kNoManufactory;
            CommitMany(
                "Manufactory", provinces,
                [&](const CProvince& p) {
                    // A town that already has the wanted type still counts while its construction
                    // is set, so it is not left out of the edit.
                    return HoldsTown(p) && (p.city->manufactory != wanted || p.city->construction != kNoManufactory);
                },
                [&](CProvince& p) {
                    if (on) {
                        p.city->SetManufactory(type);
                    } else {
                        p.city->ClearManufactory();
                    }
                });
        }
        return;
    }

    // A typed number reaches the provinces when the field is finished; a field
    // left empty changes nothing and shows the shared value again.
    if (event != CControlTable::Event::EditFinished) return;
    if (!FieldHoldsNumber(controls, id)) {
        ShowMany();
        return;
    }
    switch (id) {
    case kPopulation: {
        // The model's cap decides what the cities would hold.
        const CCity probe(nullptr, static_cast<float>(ReadTypedNumber(controls, kPopulation, std::nullopt, 1)));
        CommitMany(
            "Population", provinces, [&](const CProvince& p) { return HoldsCity(p) && p.city->population != probe.population; },
            [&](CProvince& p) {
                // Must be read before SetPopulation, which can change the answer.
                const bool wasColony = p.city->IsColony();
                p.city->SetPopulation(probe.population);
                // A city that became a colony loses its manufactory.
                if (!wasColony && p.city->IsColony()) p.city->ClearManufactory();
            });
        break;
    }
    case kFortress: {
        // The same way as with the population: a loose fortress takes the typed level, and the
        // provinces are compared with the level it ends up holding.
        CFortress probe;
        probe.SetLevel(static_cast<float>(ReadTypedNumber(controls, kFortress, 6)));
        CommitMany(
            "Fortress", provinces, [&](const CProvince& p) { return HoldsCity(p) && p.city->fortress.level != probe.level; },
            [&](CProvince& p) { p.city->fortress.SetLevel(probe.level); });
        break;
    }
    case kTradePost: {
        // Belongs to no country and lasts for this case; it supplies the level to compare and to
        // store.
        CTradingPost probe(nullptr);
        probe.SetLevel(static_cast<float>(ReadTypedNumber(controls, kTradePost, 6)));
        CommitMany(
            "Trade Post", provinces,
            [&](const CProvince& p) { return HoldsTradingPost(p) && p.tradingPost->level != probe.level; },
            [&](CProvince& p) { p.tradingPost->SetLevel(probe.level); });
        break;
    }
    case kIncome: {
        const int32_t income = ReadTypedNumber(controls, kIncome);
        CommitMany(
            "Income", provinces, [&](const CProvince& p) { return p.income != income; },
            [&](CProvince& p) { p.income = income; });
        break;
    }
    case kNatives: {
        // Back to hundreds by whole division: 250 gives 2, so a province holding 2.5 counts as
        // changed and becomes 2.
        const int32_t natives = ReadTypedNumber(controls, kNatives) / 100;
        CommitMany(
            "Natives", provinces, [&](const CProvince& p) { return TakesNatives(p) && p.natives != natives; },
            [&](CProvince& p) { p.natives = natives; });
        break;
    }
    case kNativeAggressiveness:
        inTable("Native Aggressiveness", &ProvinceTableValues::tolerance,
                ReadTypedNumber(controls, kNativeAggressiveness, 9), false);
        break;
    // Any other field commits nothing; showing the provinces again drops the text typed into it.
    default: ShowMany(); break;
    }
}
