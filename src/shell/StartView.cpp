/*
 * Applies a requested start view by working the real controls, so the panels react as they do to
 * the user. ShowStartView goes through tab, country, page and province in that order, skips empty
 * fields and stops at the first unknown tab, country or page. Steps done before such a stop stay
 * in effect: with a good tab and an unknown country, the tab has already changed.
 */
#include "shell/StartView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>
#include <array>
#include <utility>

#include "gamedb/GameData.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "panels/ProvincePanel.h"
#include "shell/MainWindow.h"
#include "text/Convert.h"

namespace {

// A name's position here is the index given to the tab bar, so the order must match that of the
// tabs: "countries" selects index 2.
constexpr std::array<const char*, 4> kTabs = {"alliances", "cots", "countries", "provinces"};
constexpr std::array<std::pair<const char*, int>, 6> kPageButtons = {{
    {"overview", CCountryPanel::kOverviewButton},
    {"units", CCountryPanel::kUnitsButton},
    {"policy", CCountryPanel::kPolicyButton},
    {"relations", CCountryPanel::kRelationsButton},
    {"tech", CCountryPanel::kTechButton},
    {"ai", CCountryPanel::kAiButton},
}};

}  // namespace

bool ChooseListEntry(CPanel& panel, int list, ListValue value) {
    CControlTable& controls = panel.Controls();
    const int position = controls.FindValue(list, value);
    auto* box = qobject_cast<QComboBox*>(controls.Widget(list));
    if (position < 0 || !box) return false;
    box->setCurrentIndex(position);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the user;
    // without this line, a panel listening for that signal would not hear of the change.
    emit box->activated(position);
    return true;
}

bool ShowStartView(CMainWindow& window, const CStartView& view, std::string& error) {
    // Without panels there is nothing to show, which counts as success, and the names are not
    // checked.
    CPanelHost* host = window.Panels();
    if (!host) return true;
    if (!view.tab.empty()) {
        int tab = -1;
        for (size_t i = 0; i < kTabs.size(); ++i) {
            if (view.tab == kTabs[i]) tab = static_cast<int>(i);
        }
        if (tab < 0) {
            error = "unknown tab " + view.tab;
            return false;
        }
        window.Tabs()->setCurrentIndex(tab);
    }
    if (!view.country.empty()) {
        const int country = host->Context().game.TagToId(view.country);
        if (country <= 0) {
            error = "unknown country " + view.country;
            return false;
        }
        if (CCountryPanel* strip = host->CountryPanel()) ChooseListEntry(*strip, CCountryPanel::kCountryList, country);
    }
    if (!view.page.empty()) {
        // 0 means that no name matched, so no page button may have the id 0.
        int button = 0;
        for (const auto& [name, id] : kPageButtons) {
            if (view.page == name) button = id;
        }
        if (!button) {
            error = "unknown page " + view.page;
            return false;
        }
        if (CCountryPanel* strip = host->CountryPanel()) {
            // click goes through the button's own signals, and Qt ignores it on a disabled button.
            if (auto* pressed = qobject_cast<QAbstractButton*>(strip->Controls().Widget(button))) pressed->click();
        }
    }
    if (!view.province.empty()) {
        const int province = TextToInt(view.province);
        if (CProvincePanel* panel = host->ProvincePanel()) ChooseListEntry(*panel, CProvincePanel::kProvinceList, province);
    }
    return true;
}
