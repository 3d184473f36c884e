// A selection of many provinces through the real window on a copy of "Demo
// World.kst": Shift-presses and drags, Escape, Select Same and Go To; painting
// and erasing a selection, an area or a stroke on the Overview page is one
// step whose undo gives back the bytes before.
#include "EditorFixture.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <set>

#include "PanelDriver.h"
#include "gamedb/GameData.h"
#include "gamedb/ProvinceGroups.h"
#include "model/City.h"
#include "model/Country.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/Fillers.h"
#include "panels/OverviewPage.h"
#include "panels/ProvincePanel.h"

namespace {

using Ids = std::vector<int32_t>;
const QPoint kStrokeWay(200, 40);  // a drag's way on the map, in pixels

class ProvinceSelectionTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        path_ = OpenDemoCopy();
    }
    CEditHistory& History() { return *Window().History(); }
    // Saves through File > Save (which asks for the file); the bytes written.
    std::string Saved() {
        dialogs_.fileAnswers = {path_};
        Command(CMainWindow::kSave);
        EXPECT_FALSE(Host().DocumentModified());
        return ReadBytes(path_);
    }
    std::string StatusText() {
        const QList<QLabel*> labels = Window().statusBar()->findChildren<QLabel*>();
        return labels.isEmpty() ? std::string() : labels.front()->text().toStdString();
    }
    // The point of the map view on the province, the view centred on it: its
    // centre when the province lies under it.
    QPoint PointOf(int id) {
        CMap& map = editor_->Map();
        const CProvince& province = *Document().Province(id);
        map.SetViewCentre(province.centrePosition.x, province.centrePosition.y);
        const QPoint centre(CMapWidget::kWidth / 2, CMapWidget::kHeight / 2);
        if (map.ProvinceAtScreen(centre.x(), centre.y()) == id) return centre;
        for (int y = 0; y < CMapWidget::kHeight; y += 2) {
            for (int x = 0; x < CMapWidget::kWidth; x += 2) {
                const WorldPoint at = map.ScreenToWorld(x, y);
                if (map.ProvinceAtWorld(at.x, at.y) == id) return QPoint(x, y);
            }
        }
        ADD_FAILURE() << "province " << id << " is not on the map";
        return {};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys) {
        QMouseEvent event(type, QPointF(at), QPointF(at), button, held, keys);
        QApplication::sendEvent(Window().MapArea(), &event);
    }
    // The land provinces on the way from one point to the other, as the map finds them.
    Ids Crossed(QPoint from, QPoint to) {
        std::set<int32_t> crossed;
        const QPoint way = to - from;
        for (int step = 0, steps = std::max(1, way.manhattanLength()); step <= steps; ++step) {
            const QPoint at = from + way * step / steps;
            const int id = editor_->Map().ProvinceAtScreen(at.x(), at.y());
            const CProvince* province = IsWorldProvince(id) ? Document().Province(id) : nullptr;
            if (province && province->IsLand()) crossed.insert(id);
        }
        return Ids(crossed.begin(), crossed.end());
    }
    // A drag from one point to the other with the button and keys held.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        Mouse(QEvent::MouseButtonPress, from, button, button, keys);
        constexpr int kSteps = 12;
        for (int step = 0; step <= kSteps; ++step) {
            Mouse(QEvent::MouseMove, from + (to - from) * step / kSteps, Qt::NoButton, button, keys);
        }
        Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, keys);
    }
    // The land provinces of an area with at least `least` of them.
    Ids AnArea(size_t least) {
        for (int area = 1; area < kAreaCount; ++area) {
            Ids ids;
            for (const CProvince* member : editor_->Game().Provinces().AreaMembers(area)) {
                if (member->IsLand()) ids.push_back(member->id);
            }
            std::sort(ids.begin(), ids.end());
            if (ids.size() >= least) return ids;
        }
        ADD_FAILURE() << "no area with " << least << " land provinces";
        return {};
    }
    COverviewPage& ShowOverview(int country, int mode) {
        Window().Tabs()->setCurrentIndex(2);
        CCountryPanel& strip = *Host().CountryPanel();
        ChooseValue(strip, CCountryPanel::kCountryList, country);
        Click(*strip.Overview(), mode);
        return *strip.Overview();
    }
    // A listed country other than the rebels that owns none of the provinces.
    int PainterFor(const Ids& ids) {
        Window().Tabs()->setCurrentIndex(2);
        for (CCountry* country : Document().CountryList()) {
            if (country->Number() == kRebelsCountry ||
                Host().CountryPanel()->Controls().FindValue(CCountryPanel::kCountryList, country->Number()) < 0)
                continue;
            if (std::none_of(ids.begin(), ids.end(), [&](int32_t id) { return Document().Province(id)->owner == country; }))
                return country->Number();
        }
        ADD_FAILURE() << "no painter";
        return 0;
    }
    std::string path_;
};

TEST_F(ProvinceSelectionTest, ShiftPressesEscapeSelectSameAndGoToMakeTheSelection) {
    const Ids area = AnArea(3);
    ASSERT_GE(area.size(), 3u);
    Window().Tabs()->setCurrentIndex(3);
    PressMap(area[0], Qt::LeftButton, Qt::NoModifier);
    PressMap(area[1], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Host().Selection().provinces, (Ids{area[0], area[1]}));
    EXPECT_EQ(Host().Selection().selectedProvince, area[1]);
    EXPECT_TRUE(editor_->Map().IsMarked(area[0]) && editor_->Map().IsMarked(area[1]));
    EXPECT_NE(StatusText().find("2 provinces selected"), std::string::npos) << StatusText();

    // Shift takes a province out again; one left stands alone.
    PressMap(area[1], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(Host().ManySelected());
    EXPECT_EQ(Host().Selection().selectedProvince, area[0]);
    EXPECT_FALSE(editor_->Map().IsMarked(area[0]));

    // Select Same Area, then Escape; a plain press ends a selection too.
    Command(CMainWindow::kSelectSameArea);
    EXPECT_EQ(Host().Selection().provinces, area);
    Key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(Host().ManySelected());
    EXPECT_FALSE(editor_->Map().IsMarked(area[1]));
    Command(CMainWindow::kSelectSameArea);
    PressMap(area[2], Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(Host().ManySelected());
    EXPECT_EQ(Host().Selection().selectedProvince, area[2]);

    // Select Same Owner, Culture and Religion hold exactly the land provinces like it.
    const CProvince& like = *Document().Province(area[2]);
    const std::pair<int, std::function<bool(const CProvince&)>> same[] = {
        {CMainWindow::kSelectSameOwner, [&](const CProvince& p) { return p.owner == like.owner; }},
        {CMainWindow::kSelectSameCulture, [&](const CProvince& p) { return p.culture == like.culture; }},
        {CMainWindow::kSelectSameReligion, [&](const CProvince& p) { return p.religion == like.religion; }},
        {CMainWindow::kSelectSameContinent, [&](const CProvince& p) { return p.continent == like.continent; }},
    };
    for (const auto& [command, alike] : same) {
        SCOPED_TRACE(command);
        Ids expected;
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const CProvince& province = *Document().Province(id);
            if (province.IsLand() && alike(province)) expected.push_back(id);
        }
        PressMap(area[2], Qt::LeftButton, Qt::NoModifier);
        Command(command);
        if (expected.size() >= 2) {
            EXPECT_EQ(Host().Selection().provinces, expected);
        } else {
            EXPECT_FALSE(Host().ManySelected());
        }
    }
    Command(CMainWindow::kSelectNone);
    EXPECT_FALSE(Host().ManySelected());

    // Go To an area selects its land provinces.
    GoTo(std::string(AreaName(like.area)) + " (area)");
    EXPECT_EQ(Host().Selection().provinces, area);
    EXPECT_TRUE(std::binary_search(area.begin(), area.end(), Host().Selection().selectedProvince));

    // A Shift-drag adds every land province it crosses.
    Command(CMainWindow::kSelectNone);
    const QPoint from = PointOf(area[0]);
    const Ids crossed = Crossed(from, from + kStrokeWay);
    ASSERT_GE(crossed.size(), 2u);
    Drag(from, from + kStrokeWay, Qt::LeftButton, Qt::ShiftModifier);
    for (int32_t id : crossed) {
        EXPECT_TRUE(std::binary_search(Host().Selection().provinces.begin(), Host().Selection().provinces.end(), id))
            << id;
    }
    EXPECT_EQ(History().StepCount(), 0u) << "selecting is no edit";
    EXPECT_FALSE(Host().DocumentModified());
}

// Painting or erasing a selection, an area and a stroke: each province changes
// as a press on it alone would change it, and the whole is one step.
TEST_F(ProvinceSelectionTest, PaintingASelectionAnAreaOrAStrokeIsOneStep) {
    const Ids area = AnArea(3);
    ASSERT_GE(area.size(), 3u);
    const int painter = PainterFor(area);
    ASSERT_NE(painter, 0);
    ShowOverview(painter, COverviewPage::kOwned);  // the country chosen, as every round chooses it
    const std::string before = Saved();

    struct Mode {
        int button;
        std::function<bool(const CProvince&, int)> painted;
    };
    const Mode modes[] = {
        {COverviewPage::kOwned,
         [](const CProvince& p, int c) { return p.owner && p.owner->Number() == c && (p.city || p.tradingPost); }},
        {COverviewPage::kControlled,
         [](const CProvince& p, int c) { return !p.owner || (p.controller && p.controller->Number() == c); }},
        {COverviewPage::kNational,
         [this](const CProvince& p, int c) { return Document().Country(c)->nationalProvinces.Contains(p.id); }},
        {COverviewPage::kKnown, [](const CProvince& p, int c) { return p.knownBy[c]; }},
    };
    enum Way { Selection, Area, Stroke };
    for (const Mode& mode : modes) {
        for (Way way : {Selection, Area, Stroke}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode.button << " way " << way);
            ShowOverview(painter, mode.button);
            Ids expected = area;
            QPoint from;
            if (way == Selection) {
                expected = {area[0], area[2]};
            } else if (way == Stroke) {
                from = PointOf(area[0]);
                expected = Crossed(from, from + kStrokeWay);
                ASSERT_GE(expected.size(), 2u);
            }
            const bool changes = std::any_of(expected.begin(), expected.end(), [&](int32_t id) {
                return !mode.painted(*Document().Province(id), painter);
            });
            if (way == Selection) {
                Host().SelectProvinces(expected, area[0]);
                PressMap(area[2], Qt::LeftButton, Qt::ControlModifier);
                EXPECT_EQ(Host().Selection().provinces, expected) << "painting keeps the selection";
            } else if (way == Area) {
                PressMap(area[1], Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
            } else {
                Drag(from, from + kStrokeWay, Qt::LeftButton, Qt::ControlModifier);
            }
            for (int32_t id : expected) EXPECT_TRUE(mode.painted(*Document().Province(id), painter)) << id;
            if (!changes) continue;
            const std::string painted = Saved();
            EXPECT_FALSE(painted == before);

            // The erase of the selection in one step, where the mode erases.
            if (way == Selection && mode.button != COverviewPage::kControlled) {
                PressMap(area[2], Qt::RightButton, Qt::ControlModifier);
                for (int32_t id : expected) EXPECT_FALSE(mode.painted(*Document().Province(id), painter)) << id;
                Command(CMainWindow::kUndo);
                EXPECT_TRUE(Saved() == painted) << "the erase undone in one step";
            }
            Command(CMainWindow::kUndo);
            EXPECT_TRUE(Saved() == before) << "the paint undone in one step";
            Command(CMainWindow::kSelectNone);
        }
    }
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
}

// End to end: an area chosen through Go To, its culture and religion set on
// the Provinces tab, the area painted to a country, saved through the dialog;
// the check reports nothing and the reopened file holds exactly those changes.
TEST_F(ProvinceSelectionTest, AnAreaEditedPaintedSavedAndReopened) {
    const Ids area = AnArea(3);
    ASSERT_GE(area.size(), 3u);
    const int painter = PainterFor(area);
    struct Record {
        int owner, controller, culture, religion;
        bool holding;
        bool operator==(const Record&) const = default;
    };
    const auto records = [this] {
        std::vector<Record> all;
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const CProvince& p = *Document().Province(id);
            all.push_back({p.owner ? p.owner->Number() : 0, p.controller ? p.controller->Number() : 0, p.culture,
                           p.religion, p.city || p.tradingPost});
        }
        return all;
    };
    const std::vector<Record> before = records();

    const CProvince& first = *Document().Province(area[0]);
    GoTo(std::string(AreaName(first.area)) + " (area)");
    ASSERT_EQ(Host().Selection().provinces, area);
    Window().Tabs()->setCurrentIndex(3);
    CProvincePanel& provinces = *Host().ProvincePanel();
    const int culture = first.culture == 1 ? 2 : 1;
    const int religion = first.religion == 1 ? 3 : 1;
    ChooseValue(provinces, CProvincePanel::kCulture, culture);
    ChooseValue(provinces, CProvincePanel::kReligion, religion);
    ShowOverview(painter, COverviewPage::kOwned);
    PressMap(area[0], Qt::LeftButton, Qt::ControlModifier);

    SaveCheckAndReopen("area.kst");
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    const std::vector<Record> after = records();
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        SCOPED_TRACE(id);
        Record expected = before[static_cast<size_t>(id - 1)];
        if (std::binary_search(area.begin(), area.end(), id)) {
            expected = {painter, painter, culture, religion, true};
        }
        EXPECT_TRUE(after[static_cast<size_t>(id - 1)] == expected);
    }
}

}  // namespace
