#include "panels/PanelHost.h"

#include <QTabBar>

#include "panels/AlliancesPanel.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/ProvincePanel.h"
#include "panels/TradeCentresPanel.h"

CPanelHost::CPanelHost(CEditorContext& context, QWidget* panelStrip, QTabBar* tabs)
    : context_(context), strip_(panelStrip), tabs_(tabs) {
    CreateAlliancesPanel();
}

CPanelHost::~CPanelHost() = default;

void CPanelHost::ShowTab(int) {}
void CPanelHost::ResetPanels() {}
void CPanelHost::EnablePanelControls() {}
void CPanelHost::MapLeftClick(int, int, bool) {}
void CPanelHost::MapRightClick(int, int, bool) {}
bool CPanelHost::UnitsPageShowing() const { return false; }
void CPanelHost::PlaceUnitMarkers() {}
CPanel* CPanelHost::CurrentPanel() const { return PanelOf(selection_.currentPanel); }

CPanel* CPanelHost::PanelOf(PanelKind kind) const {
    switch (kind) {
    case PanelKind::Alliances: return alliances_.get();
    case PanelKind::TradeCentres: return tradeCentres_.get();
    case PanelKind::Countries: return countries_.get();
    case PanelKind::Provinces: return provinces_.get();
    }
    return nullptr;
}

void CPanelHost::CreateAlliancesPanel() {
    alliances_ = std::make_unique<CAlliancesPanel>(strip_);
    alliances_->show();
}

void CPanelHost::DropPanels() {
    tradeCentres_.reset();
    countries_.reset();
    provinces_.reset();
    alliances_.reset();
}
