/*
 * Builds a View menu of checkable map modes and keeps its marks in step with the map. A chosen
 * entry only tells the map to hold or release a mode; Refresh then reads the marks back from the
 * map, so the menu keeps no mode state of its own. Refresh also runs as the map's mode listener,
 * which picks up changes that did not start in the menu.
 */
#include "shell/ViewMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "map/Map.h"

namespace {

struct ModeEntry {
    int32_t mode;
    const char* caption;
    bool groupStart;  // a separator before it
};

// The panels' own modes first, then the modes of the whole world.
constexpr ModeEntry kModeEntries[] = {
    {kTerrainMode, "Terrain", true},        {kKnownMode, "Known", false},
    {kControlledMode, "Controlled", false}, {kOwnedMode, "Owned", false},
    {kNationalMode, "National", false},     {kPoliticalMode, "Political", true},
    {kReligionMode, "Religion", false},     {kCultureMode, "Culture", false},
    {kGoodsMode, "Trade goods", false},     {kAreaMode, "Area", false},
    {kRegionMode, "Region", false},         {kContinentMode, "Continent", false},
};

}  // namespace

CViewMenu::CViewMenu(CMap& map, QMenuBar* bar) : map_(map) {
    menu_ = new QMenu("View", bar);
    const QList<QAction*> menus = bar->actions();
    // A null action makes insertMenu append, so an empty bar works too.
    bar->insertMenu(menus.isEmpty() ? nullptr : menus.back(), menu_);

    panelMode_ = menu_->addAction("Panel mode");
    panelMode_->setCheckable(true);
    QObject::connect(panelMode_, &QAction::triggered, menu_, [this] {
        // The click has already toggled the mark. Refresh sets it again from the map, so clicking
        // this entry while no mode is held leaves it checked.
        map_.ReleaseHeldMapMode();
        Refresh();
    });

    // Exclusive, but with nothing checked while the map shows no mode yet.
    modes_ = new QActionGroup(menu_);
    modes_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ModeEntry& entry : kModeEntries) {
        if (entry.groupStart) menu_->addSeparator();
        QAction* action = menu_->addAction(entry.caption);
        action->setCheckable(true);
        action->setData(entry.mode);
        modes_->addAction(action);
        const int32_t mode = entry.mode;
        QObject::connect(action, &QAction::triggered, menu_, [this, mode] {
            map_.HoldMapMode(mode);
            Refresh();
        });
    }
    map_.SetMapModeListener([this] { Refresh(); });
    Refresh();
}

CViewMenu::~CViewMenu() {
    // The listener captures this object and Refresh uses the menu's actions, so it is removed
    // before the menu is deleted.
    map_.SetMapModeListener(nullptr);
    delete menu_.data();
}

QAction* CViewMenu::ModeAction(int32_t mode) const {
    for (QAction* action : modes_->actions())
        if (action->data().toInt() == mode) return action;
    return nullptr;
}

// setChecked emits toggled but not triggered, so marks set here do not come back as a choice of
// mode.
void CViewMenu::Refresh() {
    panelMode_->setChecked(map_.HeldMapMode() == 0);
    QAction* shown = ModeAction(map_.ShownMapMode());
    if (shown) {
        shown->setChecked(true);
    } else if (QAction* checked = modes_->checkedAction()) {
        checked->setChecked(false);
    }
}
