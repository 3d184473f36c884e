// The Units page of the Countries tab: armies and fleets, their lists, the
// map presses that move them and their markers on the map.
#include <QComboBox>
#include <QLineEdit>

#include "PanelDriver.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/UnitsPage.h"
#include "platform/Dialogs.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"

namespace {

using U = CUnitsPage;

// Drives the Units page through its own controls and through map presses, then compares the
// scenario's units, the page's fields and the placed markers. The constructor opens the Countries
// tab and keeps its strip. ShowUnitsOf chooses a country there and returns the page, and most
// tests then empty its lists and add units of their own, so that counts, order and places are
// known. Message boxes go to scripted dialogs, which record them for the checks.
class UnitsPageTest : public DemoPanelTest {
protected:
    UnitsPageTest() { strip = &ShowCountries(); }

    // The country is chosen before the button is clicked, so the page opens on that country's
    // units.
    CUnitsPage& ShowUnitsOf(CCountry& country) {
        ChooseValue(*strip, CCountryPanel::kCountryList, country.Number());
        Click(*strip, CCountryPanel::kUnitsButton);
        return *strip->Units();
    }
    // A missing tag is recorded with ADD_FAILURE, because the ASSERT macros return without a value
    // and cannot be used in a function that returns a reference. The test then runs on with the
    // first country, so the list must not be empty.
    CCountry& CountryTagged(const std::string& tag) {
        for (CCountry* country : scenario().CountryList()) {
            if (country->tag == tag) return *country;
        }
        ADD_FAILURE() << "no country " << tag;
        return *scenario().CountryList().Head()->element;
    }
    // A country (not the rebels) that owns and controls a port, and its last such port.
    std::pair<CCountry*, int> CountryWithPort() {
        // Each matching province overwrites the one before, so port ends as the last match in the
        // order of ownedProvinces. That is the port where the fleet test expects a new fleet.
        for (CCountry* country : scenario().CountryList()) {
            int port = 0;
            for (int id : country->ownedProvinces) {
                const CProvince* province = scenario().Province(id);
                if (province && province->portSeaZone != 0 && province->controller == country) port = id;
            }
            // The capital must be another province than the port. New armies start in the capital,
            // so only then can a test tell a unit in the port from one that never moved.
            if (port != 0 && country->Number() != kRebelsCountry && country->capital != port) return {country, port};
        }
        // Province 0 and a null country mean that no country fits; callers assert on the pointer
        // before they use either.
        return {nullptr, 0};
    }
    // Drops every unit of the page's lists with its Drop buttons.
    void DropAll(CUnitsPage& page) {
        while (page.Controls().ItemCount(U::kFleetList) > 0) Click(page, U::kDropFleet);
        while (page.Controls().ItemCount(U::kArmyList) > 0) Click(page, U::kDropArmy);
    }
    // Sends real key events instead of calling setText, which would bypass the edit's input
    // checks. Selecting everything first makes the first key replace the old text. sendEvent
    // delivers at once and does not take ownership, so the event can live on the stack.
    void TypeName(CUnitsPage& page, int list, const QString& keys) {
        QLineEdit* edit = qobject_cast<QComboBox*>(page.Controls().Widget(list))->lineEdit();
        edit->selectAll();
        for (QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(edit, &press);
        }
    }
    // Matches by the unit's address, so units with equal names or ids are still told apart. Null
    // means the last placing gave this unit no marker.
    const CUnitMarkers::Placed* MarkerOf(const CUnitsPage& page, const CUnit* unit) {
        for (const CUnitMarkers::Placed& placed : page.Markers().LastPlaced()) {
            if (placed.unit == unit) return &placed;
        }
        return nullptr;
    }
    // Counts armies and fleets together, since both stand in the one list.
    int UnitsOf(const CCountry& country) { return country.unitsInService.Count(); }

    CCountryPanel* strip = nullptr;
    CScriptedDialogs dialogs;
    // Declared after dialogs because members are destroyed in reverse order: the installation ends
    // while the object it points to still exists.
    CScopedDialogs dialogsInstalled{&dialogs};
};

TEST_F(UnitsPageTest, PageListsTheCountrysUnitsAndShowsTheFirst) {
    CCountry& country = CountryTagged("POL");
    CUnitsPage& page = ShowUnitsOf(country);
    int armies = 0, fleets = 0;
    for (const CUnit* unit : country.unitsInService) ++(unit->IsFleet() ? fleets : armies);
    // Without an army the checks on the first entry would have nothing to look at.
    ASSERT_GT(armies, 0);
    EXPECT_EQ(page.Controls().ItemCount(U::kArmyList), armies);
    EXPECT_EQ(page.Controls().ItemCount(U::kFleetList), fleets);
    const CArmy* army = page.ChosenArmy();
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(page.Controls().Text(U::kArmyList), army->name);
    EXPECT_EQ(page.Controls().SelectedValue(U::kArmyLocation), army->location);
    EXPECT_EQ(page.Controls().Text(U::kInfantry), std::to_string(static_cast<int>(army->infantry)));
    // The selection holds a position in the list, not a unit id, so the first entry is 0.
    EXPECT_EQ(host().Selection().selectedArmy, 0);

    // Strengths show rounded down; typing stores whole numbers.
    const_cast<CArmy*>(army)->cavalry = 7.9f;
    // The strength was written straight into the army, past the page. Choosing the entry again
    // makes the page read it, and 7.9 shows as 7.
    ChoosePosition(page, U::kArmyList, 0);
    EXPECT_EQ(page.Controls().Text(U::kCavalry), "7");
    TypeAndFinish(page, U::kArtillery, "12");
    EXPECT_EQ(army->artillery, 12.0f);
    EXPECT_TRUE(host().DocumentModified());

    // A unit whose place is not in its location list (an army aboard at sea)
    // shows no location rather than the last one shown.
    ASSERT_GE(page.Controls().Selection(U::kArmyLocation), 0);
    int sea = 0;
    // Ids may have gaps, so the province is checked for null before it is asked for its kind. The
    // loop ends at the first sea found.
    for (int id = 1; id < 1615 && !sea; ++id) {
        if (scenario().Province(id) && !scenario().Province(id)->IsLand()) sea = id;
    }
    const_cast<CArmy*>(army)->location = sea;
    ChoosePosition(page, U::kArmyList, 0);
    EXPECT_EQ(page.Controls().Selection(U::kArmyLocation), -1);

    // A country without units: empty lists and zeros.
    DropAll(page);
    // The army pointer must not be used from here on, because its unit has just been dropped.
    EXPECT_EQ(UnitsOf(country), 0);
    strip->RefreshCurrentPage();
    EXPECT_EQ(page.Controls().ItemCount(U::kArmyList), 0);
    EXPECT_EQ(page.ChosenArmy(), nullptr);
    for (int field : {U::kInfantry, U::kCavalry, U::kArtillery, U::kWarships, U::kGalleys, U::kTransports}) {
        EXPECT_EQ(page.Controls().Text(field), "0") << field;
    }
}

TEST_F(UnitsPageTest, NewArmiesStandInTheCapitalWithTheirMarkersSteppedFivePixels) {
    CCountry& country = CountryTagged("POL");
    CUnitsPage& page = ShowUnitsOf(country);
    DropAll(page);
    for (int i = 0; i < 3; ++i) Click(page, U::kAddArmy);
    ASSERT_EQ(UnitsOf(country), 3);
    std::vector<const CArmy*> armies;
    // Units are appended as they are added, so armies[0] is the oldest and armies[2] the newest.
    // The marker steps below rely on this order.
    for (CUnit* unit : country.unitsInService) armies.push_back(unit->AsArmy());
    for (const CArmy* army : armies) {
        ASSERT_NE(army, nullptr);
        EXPECT_EQ(army->name, "New Army");
        EXPECT_EQ(army->location, country.capital);
        EXPECT_FLOAT_EQ(army->morale, 0.5f);
        EXPECT_EQ(army->infantry + army->cavalry + army->artillery, 0.0f);
        // The type part of the id depends on the country, so all three armies share it and only
        // the id part keeps them apart.
        EXPECT_EQ(army->Id().type, kTypedIdEditorUnit + country.Number());
        EXPECT_EQ(army->Owner(), &country);
    }
    EXPECT_NE(armies[0]->Id().id, armies[1]->Id().id);
    EXPECT_EQ(page.Controls().ItemCount(U::kArmyList), 3);
    EXPECT_EQ(page.ChosenArmy(), armies[2]);  // the last one added is chosen

    // The markers are placed explicitly here, since MarkerOf can only search the result of the
    // last placing.
    strip->Units()->PlaceUnitMarkers();
    const WorldPoint anchor = scenario().Province(country.capital)->armyPosition;
    // Each further army steps 5 pixels right and down, starting 20 left of the anchor. For n = 2
    // that is x = anchor.x + 10 - 20 = anchor.x - 10 and y = anchor.y + 10.
    for (int n = 0; n < 3; ++n) {
        const CUnitMarkers::Placed* marker = MarkerOf(page, armies[n]);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->x, anchor.x + 5 * n - 20) << n;
        EXPECT_EQ(marker->y, anchor.y + 5 * n) << n;
    }
}

TEST_F(UnitsPageTest, AFleetInAPortStandsAtTheFleetPosition) {
    auto [country, port] = CountryWithPort();
    ASSERT_NE(country, nullptr);
    CUnitsPage& page = ShowUnitsOf(*country);
    DropAll(page);
    Click(page, U::kAddArmy);
    // The army is moved into the port before the fleet is added, so it is the first unit there and
    // the fleet the second.
    ChooseValue(page, U::kArmyLocation, port);
    Click(page, U::kAddFleet);
    const CArmy* army = page.ChosenArmy();
    const CFleet* fleet = page.ChosenFleet();
    ASSERT_TRUE(army && fleet);
    EXPECT_EQ(army->location, port);
    EXPECT_EQ(fleet->location, port);  // the last port the country owns and controls
    EXPECT_EQ(fleet->name, "New Fleet");
    EXPECT_EQ(page.Controls().SelectedValue(U::kFleetLocation), port);

    strip->Units()->PlaceUnitMarkers();
    const CProvince& harbour = *scenario().Province(port);
    // If both positions were the same point, the checks below could not show which of them a
    // marker started from.
    ASSERT_FALSE(harbour.fleetPosition == harbour.armyPosition);
    const CUnitMarkers::Placed* armyMarker = MarkerOf(page, army);
    const CUnitMarkers::Placed* fleetMarker = MarkerOf(page, fleet);
    ASSERT_TRUE(armyMarker && fleetMarker);
    // The army is at step 0, so it stands at -20 and 0 from its position. The fleet is at step 1,
    // which gives 5 - 20 = -15 and 5 from the fleet position.
    EXPECT_EQ(armyMarker->x, harbour.armyPosition.x - 20);
    EXPECT_EQ(armyMarker->y, harbour.armyPosition.y);
    // The second unit in the province: one step on, from the harbour.
    EXPECT_EQ(fleetMarker->x, harbour.fleetPosition.x - 15);
    EXPECT_EQ(fleetMarker->y, harbour.fleetPosition.y + 5);
}

TEST_F(UnitsPageTest, ACountryWithoutPortsGetsNoFleet) {
    auto [country, port] = CountryWithPort();
    ASSERT_NE(country, nullptr);
    CUnitsPage& page = ShowUnitsOf(*country);
    // Ports held by someone else do not count.
    CCountry* other = nullptr;
    for (CCountry* candidate : scenario().CountryList()) {
        if (candidate != country && candidate->Number() != kRebelsCountry) other = candidate;
    }
    ASSERT_NE(other, nullptr);
    // Only the controller changes. The country still owns its ports, so the refusal shows that
    // owning one is not enough.
    for (int id : country->ownedProvinces) {
        if (scenario().Province(id)->portSeaZone != 0) scenario().SetController(id, other);
    }
    // The country keeps its initial units in this test, so the count is compared with the one
    // before the click and not with zero.
    const int before = UnitsOf(*country);
    Click(page, U::kAddFleet);
    EXPECT_EQ(UnitsOf(*country), before);
    // Asserted rather than expected, because the next lines index the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The country has no ports!");
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    // A refused command must not mark the document as changed. The controllers were set directly
    // in the scenario, which does not touch this flag.
    EXPECT_FALSE(host().DocumentModified());
}

TEST_F(UnitsPageTest, MapPressesMoveOnlyToTheUnitsLocationList) {
    auto [country, port] = CountryWithPort();
    ASSERT_NE(country, nullptr);
    CUnitsPage& page = ShowUnitsOf(*country);
    DropAll(page);
    Click(page, U::kAddArmy);
    Click(page, U::kAddFleet);
    CArmy* army = page.ChosenArmy();
    CFleet* fleet = page.ChosenFleet();
    // The sea zone the port opens on, which is a place the fleet may go to from here.
    const int sea = scenario().Province(port)->portSeaZone;
    // Another country's port is in no list of this country's fleet.
    int foreignPort = 0;
    for (int id = 1; id < 1615 && !foreignPort; ++id) {
        const CProvince* province = scenario().Province(id);
        if (province && province->portSeaZone && province->owner && province->owner != country) foreignPort = id;
    }
    ASSERT_NE(foreignPort, 0);
    // Adding the two units marked the document as changed. Clearing the flag lets the later checks
    // speak of the presses alone.
    host().SetDocumentModified(false);

    PressOn(sea, true, false);  // left: the army cannot go to sea
    // Still the capital, where a new army starts; the fleet is not moved by a left press either.
    EXPECT_EQ(army->location, country->capital);
    EXPECT_EQ(fleet->location, port);
    PressOn(foreignPort, false, false);
    EXPECT_EQ(fleet->location, port);
    EXPECT_FALSE(host().DocumentModified());

    PressOn(sea, false, false);  // right: the fleet goes
    EXPECT_EQ(fleet->location, sea);
    EXPECT_EQ(page.Controls().SelectedValue(U::kFleetLocation), sea);
    // The army's list also holds land of other countries, so the same province that refused the
    // fleet takes the army.
    PressOn(foreignPort, true, false);  // left: land, the army goes
    EXPECT_EQ(army->location, foreignPort);
    EXPECT_EQ(page.Controls().SelectedValue(U::kArmyLocation), foreignPort);
    EXPECT_TRUE(host().DocumentModified());
}

TEST_F(UnitsPageTest, RenameTakesTheTypedTextWithinTheFilesRules) {
    CCountry& country = CountryTagged("POL");
    CUnitsPage& page = ShowUnitsOf(country);
    CArmy* army = page.ChosenArmy();
    ASSERT_NE(army, nullptr);
    TypeName(page, U::kArmyList, "Royal \"Guard\"");
    Click(page, U::kRenameArmy);
    EXPECT_EQ(army->name, "Royal Guard");  // the quotes were refused as typed
    EXPECT_EQ(page.ChosenArmy(), army);
    EXPECT_EQ(page.Controls().ItemText(U::kArmyList, page.Controls().Selection(U::kArmyList)), "Royal Guard");
    // The renamed entry must stay the chosen one both in the list and in the host's selection, or
    // the next command would act on another unit.
    EXPECT_EQ(host().Selection().selectedArmy, page.Controls().Selection(U::kArmyList));

    TypeName(page, U::kArmyList, QString(140, 'x'));
    Click(page, U::kRenameArmy);
    // Of the 140 characters typed, the name keeps the first 127.
    EXPECT_EQ(army->name, std::string(127, 'x'));

    // An empty text gives an empty name and an empty entry.
    qobject_cast<QComboBox*>(page.Controls().Widget(U::kArmyList))->lineEdit()->clear();
    Click(page, U::kRenameArmy);
    EXPECT_EQ(army->name, "");
    // An entry with no text still leads to its army, so an unnamed unit can be chosen and renamed
    // again.
    EXPECT_EQ(page.ChosenArmy(), army);
    EXPECT_EQ(page.Controls().ItemText(U::kArmyList, page.Controls().Selection(U::kArmyList)), "");
}

TEST_F(UnitsPageTest, DropRemovesTheChosenUnitEvenWhenAnotherSharesItsId) {
    CCountry& country = CountryTagged("POL");
    CUnitsPage& page = ShowUnitsOf(country);
    DropAll(page);
    Click(page, U::kAddArmy);
    Click(page, U::kAddArmy);
    // The lists were emptied first, so the head is the first army added and the tail the second.
    CArmy* first = country.unitsInService.Head()->element->AsArmy();
    CArmy* second = country.unitsInService.Tail()->element->AsArmy();
    // A file may give two units one id.
    second->SetId(&scenario().Ids(), first->Id());
    // The value of an entry is the unit's address, not its id. Choosing by it therefore reaches
    // the second army although both ids are now equal.
    ChooseValue(page, U::kArmyList, static_cast<ListValue>(reinterpret_cast<intptr_t>(second)));
    ASSERT_EQ(page.ChosenArmy(), second);
    Click(page, U::kDropArmy);
    ASSERT_EQ(UnitsOf(country), 1);
    // Compares addresses only. A drop that searched by id would have removed the first army and
    // left the second.
    EXPECT_EQ(country.unitsInService.Head()->element, first);
    // The first remaining entry is chosen and shows its place and strength:
    // what the fields show is what their next edit changes.
    EXPECT_EQ(page.ChosenArmy(), first);
    EXPECT_EQ(page.Controls().SelectedValue(U::kArmyLocation), first->location);
    EXPECT_EQ(page.Controls().Text(U::kInfantry), std::to_string(static_cast<int>(first->infantry)));
}

TEST_F(UnitsPageTest, EntriesOfADroppedCountryReachNoUnit) {
    CCountry& country = CountryTagged("POL");
    CUnitsPage& page = ShowUnitsOf(country);
    ASSERT_GT(page.Controls().ItemCount(U::kArmyList), 0);
    Click(*strip, CCountryPanel::kDrop);
    ASSERT_EQ(host().Selection().currentCountry, 0);
    // Whatever the lists still show, no handler reaches the dropped units
    // (the sanitizer build sees any use of their freed memory).
    EXPECT_EQ(page.ChosenArmy(), nullptr);
    EXPECT_EQ(page.ChosenFleet(), nullptr);
    // The test leaves open whether rows remain after the drop. If they do, each handler that acts
    // on a chosen army is run against them.
    if (page.Controls().ItemCount(U::kArmyList) > 0) {
        ChoosePosition(page, U::kArmyList, 0);
        Click(page, U::kRenameArmy);
        Click(page, U::kDropArmy);
        TypeAndFinish(page, U::kInfantry, "5");
    }
    // Placing markers walks units too, so it must also cope with the country being gone.
    page.PlaceUnitMarkers();
}

// Units of one name stand in the order of the country's units, on show as in a
// page built afresh: the unit renamed stays the chosen one when the page is
// built again, and the same name again is no step.
TEST_F(UnitsPageTest, ARenamedUnitStaysChosenAmongUnitsOfItsName) {
    CCountry& country = CountryTagged("POL");
    CUnitsPage& page = ShowUnitsOf(country);
    DropAll(page);
    Click(page, U::kAddArmy);
    Click(page, U::kAddArmy);
    CArmy* first = country.unitsInService.Head()->element->AsArmy();
    ChooseValue(page, U::kArmyList, static_cast<ListValue>(reinterpret_cast<intptr_t>(first)));
    TypeAndFinish(page, U::kInfantry, "7");
    TypeName(page, U::kArmyList, "Alpha");
    Click(page, U::kRenameArmy);
    TypeName(page, U::kArmyList, first->name == "Alpha" ? "New Army" : "Alpha");
    Click(page, U::kRenameArmy);
    ASSERT_EQ(first->name, "New Army");
    ASSERT_EQ(page.ChosenArmy(), first);

    page.Refresh();
    EXPECT_EQ(page.ChosenArmy(), first);
    EXPECT_EQ(page.Controls().Text(U::kInfantry), "7");

    host().SetDocumentModified(false);
    Click(page, U::kRenameArmy);
    EXPECT_FALSE(host().DocumentModified()) << "the same name again is no edit";
}

}  // namespace
