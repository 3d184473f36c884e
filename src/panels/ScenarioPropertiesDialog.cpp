#include "panels/ScenarioPropertiesDialog.h"

#include <QPushButton>
#include <utility>
#include <vector>

#include "gamedb/GameData.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/ScenarioHeader.h"
#include "panels/AlliancesPanel.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/GlobalData.h"
#include "scenario/Scenario.h"
#include "text/StringTree.h"

namespace {
constexpr int kLastFlag = CScenarioPropertiesDialog::kFirstFlag + kScenarioFlagCount - 1;
static_assert(CScenarioPropertiesDialog::kDefaultCountrySlots == kDefaultNationSlots);
}  // namespace

CScenarioPropertiesDialog::CScenarioPropertiesDialog(CEditorContext& context, CPanelHost& host, Use use,
                                                     QWidget* owner)
    : QDialog(owner), context_(context), host_(host) {
    const PanelTemplate& layout = kScenarioPropertiesTemplate;
    setWindowTitle("Scenario Properties");
    setFixedSize(CControlTable::PixelsX(layout.width), CControlTable::PixelsY(layout.height));
    if (owner) {
        move(owner->mapToGlobal(QPoint(CControlTable::PixelsX(layout.x), CControlTable::PixelsY(layout.y))));
    }
    controls_ = std::make_unique<CControlTable>(this, layout.controls, false);
    if (auto* ok = qobject_cast<QPushButton*>(controls_->Widget(kOk))) ok->setDefault(true);
    SetUp();
    if (use == Use::New) {
        OpenForNew();
    } else {
        OpenForProperties();
    }
    for (int slot = 0; slot < kDefaultCountrySlots; ++slot) {
        shownCountries_[slot] = controls_->SelectedValue(kFirstDefaultCountry + slot);
    }
    controls_->SetHandler([this](int id, CControlTable::Event event) { OnControl(id, event); });
}

CScenarioPropertiesDialog::~CScenarioPropertiesDialog() = default;

void CScenarioPropertiesDialog::SetUp() {
    for (int list : {kStartYear, kEndYear}) {
        std::vector<ListEntry> years;
        for (int year = kFirstYear; year <= kLastYear; ++year) years.push_back({std::to_string(year), year});
        controls_->FillList(list, std::move(years));
        controls_->Select(list, 0);
    }
    FillCountryList(context_, *controls_, kEmperor, true, -1, true);
    for (int slot = 0; slot < kDefaultCountrySlots; ++slot) {
        FillCountryList(context_, *controls_, kFirstDefaultCountry + slot, true, -1, false);
    }
    const CStringTree& texts = context_.editorTexts;
    controls_->SetCaptions([&](const std::string& key) { return texts.FindText(key); });
}

void CScenarioPropertiesDialog::SelectYear(int list, int year) {
    if (year >= kFirstYear && year <= kLastYear) {
        controls_->Select(list, year - kFirstYear);
        return;
    }
    // A year the list does not hold is shown as text and kept unless one is chosen.
    controls_->Select(list, -1);
    controls_->SetText(list, std::to_string(year));
}

void CScenarioPropertiesDialog::OpenForProperties() {
    if (!host_.Selection().documentOpen) {
        controls_->EnableAll(false);
        controls_->Enable(kCancel, true);
        return;
    }
    const CScenario& scenario = context_.scenario;
    for (int flag = 0; flag < kScenarioFlagCount; ++flag) {
        if (scenario.IsFlagSet(flag)) controls_->SetChecked(kFirstFlag + flag, true);
    }
    SelectYear(kStartYear, scenario.Global().startDate.year);
    SelectYear(kEndYear, scenario.Global().endDate.year);
    controls_->Enable(kEmperor, true);
    controls_->SelectValue(kEmperor, scenario.Global().emperor);
    if (const CScenarioHeader* header = scenario.Header()) {
        const int filled = std::min(header->NationCount(), kDefaultCountrySlots);
        for (int slot = 0; slot < filled; ++slot) {
            controls_->SelectValue(kFirstDefaultCountry + slot, header->NationOrder(slot));
        }
    }
}

void CScenarioPropertiesDialog::OpenForNew() {
    controls_->Enable(kStartYear, true);
    controls_->Enable(kEndYear, true);
    for (int slot = 0; slot < kDefaultCountrySlots; ++slot) controls_->Enable(kFirstDefaultCountry + slot, false);
    controls_->Enable(kEmperor, false);
}

void CScenarioPropertiesDialog::OnControl(int id, CControlTable::Event event) {
    if (id == kOk && event == CControlTable::Event::Clicked) {
        accept();
        return;
    }
    if (id == kCancel && event == CControlTable::Event::Clicked) {
        reject();
        return;
    }
    if (event != CControlTable::Event::SelectionChanged) return;
    if (id >= kFirstDefaultCountry && id < kFirstDefaultCountry + kDefaultCountrySlots) {
        // A country shown in another list trades places with the one this list showed.
        const int slot = id - kFirstDefaultCountry;
        const std::optional<ListValue> chosen = controls_->SelectedValue(id);
        const std::optional<ListValue> before = shownCountries_[slot];
        for (int other = 0; chosen && chosen != before && other < kDefaultCountrySlots; ++other) {
            if (other == slot || shownCountries_[other] != chosen) continue;
            if (!before || !controls_->SelectValue(kFirstDefaultCountry + other, *before)) {
                controls_->Select(kFirstDefaultCountry + other, -1);
            }
            shownCountries_[other] = before;
            break;
        }
        shownCountries_[slot] = chosen;
        return;
    }
    if (id != kStartYear && id != kEndYear) return;
    // The start year never lies after the end year: a later start, or an earlier
    // end, puts the start on the end year.
    const int start = controls_->Selection(kStartYear);
    const int end = controls_->Selection(kEndYear);
    if (start >= 0 && end >= 0 && start > end) controls_->Select(kStartYear, end);
}

bool CScenarioPropertiesDialog::Changes(bool write) {
    CScenario& scenario = context_.scenario;
    CGlobalData& global = scenario.Global();
    CScenarioHeader* header = scenario.Header();
    bool changed = false;
    // Sets the field to the value when they differ.
    const auto set = [&](auto& field, auto value) {
        if (field == value) return;
        changed = true;
        if (write) field = value;
    };
    if (global.flags) {
        for (int id = kFirstFlag; id <= kLastFlag; ++id) {
            set(global.flags->flags[id - kFirstFlag], static_cast<uint8_t>(controls_->IsChecked(id) ? 1 : 0));
        }
    }
    // A year that stays keeps the day and month of its date; a new year starts
    // the scenario on its first day and ends it on its last.
    if (const int start = controls_->Selection(kStartYear); start >= 0) {
        const int year = start + kFirstYear;
        if (header) set(header->startYear, year);
        if (global.startDate.year != year) set(global.startDate, Date{0, 0, static_cast<int16_t>(year)});
    }
    if (const int end = controls_->Selection(kEndYear); end >= 0) {
        const int year = end + kFirstYear;
        if (header) set(header->endYear, year);
        if (global.endDate.year != year) {
            set(global.endDate, Date{kDaysPerMonth - 1, kMonthsPerYear - 1, static_cast<int16_t>(year)});
        }
    }
    // No entry chosen (the list is disabled for New) keeps the emperor there is.
    if (const std::optional<ListValue> emperor = controls_->SelectedValue(kEmperor)) {
        set(global.emperor, static_cast<int32_t>(*emperor));
    }
    if (!header) return changed;
    // Without writing, the slots are filled in a copy of the nation order.
    std::array<int32_t, kNationSlots> order = header->nationOrder;
    int32_t count = header->nationCount;
    for (int slot = 0; slot < kDefaultCountrySlots; ++slot) {
        const std::optional<ListValue> chosen = controls_->SelectedValue(kFirstDefaultCountry + slot);
        if (!chosen) continue;
        const auto country = static_cast<int32_t>(*chosen);
        if (write ? header->SetDefaultNation(slot, country, context_.game.IdToTag(country))
                  : CScenarioHeader::PlaceDefaultNation(order, count, slot, country)) {
            changed = true;
        }
        // A nation of the header is a major country, as reading the saved file makes it.
        if (CCountry* record = context_.scenario.Country(country); record && !record->major) {
            if (write) record->major = true;
            changed = true;
        }
    }
    return changed;
}

bool ShowNewScenarioDialog(CEditorContext& context, CPanelHost& host, QWidget* owner) {
    CScenarioPropertiesDialog dialog(context, host, CScenarioPropertiesDialog::Use::New, owner);
    if (RunModalDialog(dialog) != QDialog::Accepted) return false;

    CScenario& scenario = context.scenario;
    // No panel may keep a record of the document that goes.
    if (host.Selection().documentOpen) host.ReleaseDocument();
    scenario.ClearScenario();
    scenario.SetFileName(context.game.GamePath(kScenarioTemplate));
    scenario.OpenScenario();
    context.map.RequestRedraw();
    host.SetHeader(scenario.Header());
    PanelSelection& selection = host.Selection();
    const bool replacing = selection.documentOpen;
    selection.documentOpen = true;
    if (replacing) host.ResetPanels();
    context.game.ReloadCountryDatabase();
    dialog.Apply();
    host.Changed(PanelChange::Document);
    host.SetDocumentModified(false);  // a new document starts clean
    return true;
}

void ShowPropertiesDialog(CEditorContext& context, CPanelHost& host, QWidget* owner) {
    CScenarioPropertiesDialog dialog(context, host, CScenarioPropertiesDialog::Use::Properties, owner);
    // Without a document only Cancel works, so there is nothing to apply; OK
    // that would change nothing is no edit.
    if (RunModalDialog(dialog) == QDialog::Accepted && host.Selection().documentOpen && dialog.HasChanges()) {
        // The flags, dates and emperor are global data, the years and the
        // nation order the header's (in every scope); a country chosen for a
        // default slot that is not major becomes major.
        EditScope scope = EditScope::Countries({});
        scope.global = true;
        for (int slot = 0; slot < CScenarioPropertiesDialog::kDefaultCountrySlots; ++slot) {
            const int list = CScenarioPropertiesDialog::kFirstDefaultCountry + slot;
            const std::optional<ListValue> chosen = dialog.Controls().SelectedValue(list);
            const CCountry* record = chosen ? context.scenario.Country(static_cast<int>(*chosen)) : nullptr;
            if (record && !record->major) scope.countries.push_back(record->Number());
        }
        host.Commit("Properties", [&] { dialog.Apply(); }, {}, scope);
        // The country lists show the default countries' marks.
        host.CountriesChanged();
        host.Changed(PanelChange::Edit);
    }
}
