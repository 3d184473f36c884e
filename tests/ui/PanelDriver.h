#pragma once
// Drives a panel's real widgets as a user would: typing over a field's text,
// finishing with Enter, choosing list entries, clicking buttons. And a fixture
// with "Demo World.kst" open in a panel strip.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "panels/CountryPanel.h"
#include "panels/Panel.h"

// Selects the field's text and types the keys over it, one key event each.
inline void TypeOver(CPanel& panel, int id, const QString& keys) {
    auto* field = qobject_cast<QLineEdit*>(panel.Controls().Widget(id));
    ASSERT_NE(field, nullptr) << id;
    field->selectAll();
    for (QChar key : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(field, &press);
    }
}
// Enter in the field: the typing is finished.
inline void Finish(CPanel& panel, int id) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(panel.Controls().Widget(id), &enter);
}
inline void TypeAndFinish(CPanel& panel, int id, const QString& keys) {
    TypeOver(panel, id, keys);
    Finish(panel, id);
}
// What a choice in the dropped list delivers.
inline void ChoosePosition(CPanel& panel, int id, int position) {
    auto* list = qobject_cast<QComboBox*>(panel.Controls().Widget(id));
    ASSERT_NE(list, nullptr) << id;
    ASSERT_GE(position, 0) << "no such entry in list " << id;
    list->setCurrentIndex(position);
    emit list->activated(position);
}
inline void ChooseValue(CPanel& panel, int id, ListValue value) {
    ChoosePosition(panel, id, panel.Controls().FindValue(id, value));
}
inline void Click(CPanel& panel, int id) {
    auto* button = qobject_cast<QAbstractButton*>(panel.Controls().Widget(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << "control " << id << " is disabled";
    button->click();
}

// "Demo World.kst" open, as Open leaves it, in a panel strip.
class DemoPanelTest : public ::testing::Test {
protected:
    DemoPanelTest() : world(Demo()), window(world) { OpenDemo(); }

    void OpenDemo(const std::string& name = "Demo World.kst") {
        CScopedErrorHandler quiet(&world.messages);
        host().ReleaseDocument();
        world.scenario->ClearScenario();
        world.scenario->SetFileName(world.game.GamePath("Scenarios\\" + name));
        world.scenario->OpenScenario();
        host().Selection().documentOpen = true;
        host().ResetPanels();
        host().SetDocumentModified(false);
    }
    CPanelHost& host() { return *window.host; }
    CScenario& scenario() { return *world.scenario; }
    // A press on the province, with the map centred on it (map-view pixels).
    void PressOn(int id, bool left, bool ctrl) {
        const CProvince& province = *scenario().Province(id);
        world.map->SetViewCentre(province.centrePosition.x, province.centrePosition.y);
        QPoint point(-1, -1);
        for (int y = 0; y < 544 && point.x() < 0; y += 2) {
            for (int x = 0; x < 608; x += 2) {
                const WorldPoint at = world.map->ScreenToWorld(x, y);
                if (world.map->ProvinceAtWorld(at.x, at.y) == id) {
                    point = QPoint(x, y);
                    break;
                }
            }
        }
        ASSERT_GE(point.x(), 0) << "province " << id << " is not on the map";
        if (left) {
            host().MapLeftClick(point.x(), point.y(), ctrl);
        } else {
            host().MapRightClick(point.x(), point.y(), ctrl);
        }
    }
    CCountryPanel& ShowCountries() {
        window.tabs->setCurrentIndex(2);
        return *host().CountryPanel();
    }

    DemoWorld& world;
    PanelStrip window;
};
