#pragma once
// What the panels show when the editor starts: a tab, a country page, a
// current country and a selected province, chosen as the user's clicks choose
// them. The command line uses it to draw any panel offscreen.
#include <string>

#include "platform/qt/ControlTable.h"

class CMainWindow;
class CPanel;

struct CStartView {
    std::string tab;       // alliances, cots, countries, provinces; empty: as opened
    std::string page;      // overview, units, policy, relations, tech, ai
    std::string country;   // a tag
    std::string province;  // an id
};

// False with the reason when a name is not known.
bool ShowStartView(CMainWindow& window, const CStartView& view, std::string& error);

// Chooses the entry with the value in the panel's drop-down list as the user's
// choice does (the panel hears of it); false when the list has no such entry.
bool ChooseListEntry(CPanel& panel, int list, ListValue value);
