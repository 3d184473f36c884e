/*
 * Shows one country's stability, technology, state religion and cultures, and writes the user's
 * edits back to its record. SetUp fills the lists that are the same for every country, while
 * Refresh either shows the current country through RefreshTech or blanks the fields. OnControl
 * receives the control events, passes typed text to OnFieldTyped and handles list choices and the
 * culture buttons itself. The country comes from the host's selection, read anew on each event,
 * and its record is changed only in lambdas given to Commit or CommitTyped.
 */
#include "panels/TechPage.h"

#include <utility>
#include <vector>

#include "gamedb/Cultures.h"
#include "gamedb/Religions.h"
#include "model/Country.h"
#include "model/EditCaps.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "scenario/Scenario.h"
#include "text/TextDatabase.h"

namespace {

// Ties a number field to the CTechnology member it edits, its highest level and the name its edits
// carry. The member pointer lets one loop show, read or blank the level fields. Stability stands
// outside the table because its range also needs a lower bound.
struct LevelField {
    int field;
    CTechArea CTechnology::*area;
    int maximum;
    const char* name;
};
constexpr LevelField kLevels[] = {
    {CTechPage::kLand, &CTechnology::land, kMaxLandTechnology, "Land Technology"},
    {CTechPage::kNaval, &CTechnology::naval, kMaxNavalTechnology, "Naval Technology"},
    {CTechPage::kTrade, &CTechnology::trade, kMaxTradeTechnology, "Trade Technology"},
    {CTechPage::kInfra, &CTechnology::infra, kMaxInfrastructure, "Infrastructure"},
};
}  // namespace

CTechPage::CTechPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kTechPageTemplate) {}

void CTechPage::SetUp() {
    CControlTable& controls = Controls();
    CEditorContext& context = Context();
    std::vector<ListEntry> groups, religions, cultures;
    // Each entry carries its number as the list value, which is how RefreshTech finds the entry
    // for a stored group and how OnControl gets the number to store.
    for (int group = 0; group < 5; ++group) groups.push_back({kTechGroupNames[group], group});
    const TextLookup lookup = [&](const std::string& key) { return context.texts.GetText(key); };
    for (int religion = 0; religion < kReligionCount; ++religion) religions.push_back({ReligionText(religion, lookup), religion});
    // Starts at 1, so culture 0 is not offered as a choice.
    for (int culture = 1; culture < kCultureCount; ++culture) cultures.push_back({CultureName(culture), culture});
    controls.FillList(kGroupList, std::move(groups));
    controls.FillList(kReligion, std::move(religions));
    controls.FillList(kCultureChoice, std::move(cultures));
    SetCaptions();
}

// The entries follow the order of the record, and each carries its culture number. Dropping a
// culture uses that number, not the position in the list.
void CTechPage::FillCultures(const CCountry& country) {
    CControlTable& controls = Controls();
    std::vector<ListEntry> cultures;
    for (int32_t culture : country.culture.cultures) cultures.push_back({CultureName(culture), culture});
    controls.FillList(kCultures, std::move(cultures));
    controls.Select(kCultures, 0);
}

// Returns before touching a control when there is no such country, so the old values stay on the
// page. Blanking them is left to Refresh.
void CTechPage::RefreshTech(int number) {
    const CCountry* country = number > 0 ? Context().scenario.Country(number) : nullptr;
    if (!country) return;
    CControlTable& controls = Controls();
    const CTechnology& technology = country->technology;
    controls.SetNumber(kStability, technology.stability.Level());
    // The dot in level.area binds tighter than the .* operator, so this reads the area the table
    // row points to.
    for (const LevelField& level : kLevels) controls.SetNumber(level.field, (technology.*level.area).Level());
    controls.Select(kReligion, controls.FindValue(kReligion, country->religion.stateReligion));
    // A group outside the list shows no entry.
    controls.Select(kGroupList, controls.FindValue(kGroupList, technology.group));
    FillCultures(*country);
}

void CTechPage::OnControl(int id, CControlTable::Event event) {
    if (!host_.Selection().documentOpen) return;
    CControlTable& controls = Controls();
    CCountry* country = Context().scenario.Country(host_.Selection().currentCountry);
    const bool typed = event == CControlTable::Event::TextTyped || event == CControlTable::Event::EditFinished;
    if (!country) {
        if (typed) controls.SetText(id, "");  // nothing to edit without a country
        return;
    }
    // Typed events end here, so the switch below sees only the other kinds, such as choices and
    // clicks.
    if (typed) {
        OnFieldTyped(*country, id, event == CControlTable::Event::EditFinished);
        return;
    }
    const std::optional<ListValue> chosen = controls.SelectedValue(id);
    switch (id) {
    case kReligion:
        if (chosen) Commit("State Religion", [&] { country->religion.SetStateReligion(static_cast<int32_t>(*chosen)); });
        break;
    case kGroupList:
        if (chosen) Commit("Technology Group", [&] { country->technology.group = static_cast<int32_t>(*chosen); });
        break;
    case kAddCulture: {
        // The button's own id carries no culture, so the value is taken from the choice list
        // beside it.
        const std::optional<ListValue> culture = controls.SelectedValue(kCultureChoice);
        if (!culture || event != CControlTable::Event::Clicked) break;
        Commit("Add Culture", [&] { country->culture.AddCulture(static_cast<int32_t>(*culture)); });
        // AddItem returns the position of the new entry, which is then chosen without filling the
        // whole list again.
        controls.Select(kCultures, controls.AddItem(kCultures, CultureName(static_cast<int>(*culture)),
                                                    *culture));
        break;
    }
    case kDropCulture: {
        const int position = controls.Selection(kCultures);
        if (position < 0 || event != CControlTable::Event::Clicked) break;
        // The culture number has to be read before DeleteItem, since afterwards the position
        // belongs to another entry or to none.
        const auto culture = static_cast<int32_t>(controls.ItemValue(kCultures, position));
        Commit("Drop Culture", [&] { country->culture.RemoveCulture(culture); });
        controls.DeleteItem(kCultures, position);
        controls.Select(kCultures, 0);
        break;
    }
    default: break;
    }
}

void CTechPage::OnFieldTyped(CCountry& country, int id, bool finished) {
    CControlTable& controls = Controls();
    if (id == kStability) {
        // The upper bound comes first and the lower bound second. The level fields below pass an
        // upper bound only.
        const int32_t stability = ReadTypedNumber(controls, id, kMaxStability, kMinStability);
        CommitTyped(id, "Stability", [&] { country.technology.stability.SetLevel(stability); });
        // A sign alone or an empty field shows the number it stands for once finished.
        if (finished) controls.SetNumber(id, country.technology.stability.Level());
        return;
    }
    for (const LevelField& level : kLevels) {
        // An id that matches no row changes nothing. The field ids differ, so at most one row
        // commits.
        if (level.field != id) continue;
        const int32_t value = ReadTypedNumber(controls, id, level.maximum);
        CommitTyped(id, level.name, [&] { (country.technology.*level.area).SetLevel(value); });
    }
}

void CTechPage::Refresh() {
    const int number = host_.Selection().currentCountry;
    if (number > 0 && Context().scenario.Country(number)) {
        RefreshTech(number);
        return;
    }
    CControlTable& controls = Controls();
    // Empty text, not 0, keeps a missing country apart from one whose levels are 0.
    controls.SetText(kStability, "");
    for (const LevelField& level : kLevels) controls.SetText(level.field, "");
    controls.Select(kReligion, -1);
    controls.Select(kGroupList, -1);
    controls.ClearList(kCultures);
}

void CTechPage::RestrictControls() {
    if (!Context().scenario.Country(host_.Selection().currentCountry)) DisableAllBut({});
}

EditScope CTechPage::OwnEditScope() { return EditScope::Countries({host_.Selection().currentCountry}); }
