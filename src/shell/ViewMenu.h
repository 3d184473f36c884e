#pragma once
// CViewMenu: the main window's View menu. It lists every map mode and always
// checks the one the map shows. Choosing a mode holds it on the map, whatever
// the panels ask for, until "Panel mode" is chosen (or the map is told to
// release it otherwise); then the map shows the mode the panels last asked
// for. "Panel mode" is checked while no mode is held.
#include <QPointer>
#include <cstdint>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class CMap;

class CViewMenu {
public:
    // Adds the menu to the bar, before its last menu (Help). The map must
    // outlive this object; the menu goes with it.
    CViewMenu(CMap& map, QMenuBar* bar);
    ~CViewMenu();
    CViewMenu(const CViewMenu&) = delete;
    CViewMenu& operator=(const CViewMenu&) = delete;

    QMenu* Menu() const { return menu_; }
    // The action of a map mode (1 to 12), null for any other number.
    QAction* ModeAction(int32_t mode) const;
    QAction* PanelModeAction() const { return panelMode_; }
    // Checks the shown mode and "Panel mode" as the map has them.
    void Refresh();

private:
    CMap& map_;
    QPointer<QMenu> menu_;
    QAction* panelMode_ = nullptr;
    QActionGroup* modes_ = nullptr;
};
