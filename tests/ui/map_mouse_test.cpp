// The mouse over the map: the status line names what lies under it, the wheel
// zooms about the mouse and a drag with the middle button moves the map.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdlib>
#include <optional>

#include "EditorFixture.h"
#include "gamedb/GameData.h"
#include "map/Map.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "platform/qt/TextCodec.h"
#include "shell/MapWidget.h"

namespace {

class MapMouseTest : public EditorTest {
protected:
    CMap& Map() { return editor_->Map(); }
    QWidget* Area() { return Window().MapArea(); }
    QString Status() { return Window().StatusLine()->text(); }

    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::NoButton,
               Qt::MouseButtons held = Qt::NoButton) {
        QMouseEvent event(type, point, Area()->mapToGlobal(point), button, held, Qt::NoModifier);
        QApplication::sendEvent(Area(), &event);
    }
    void Wheel(QPoint point, int angle) {
        QWheelEvent event(point, Area()->mapToGlobal(point), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Area(), &event);
    }
    // The first point of the view (on a coarse grid) whose province passes the test.
    std::optional<QPoint> Find(const std::function<bool(const CProvince&)>& test) {
        for (int y = 8; y < CMapWidget::kHeight; y += 16) {
            for (int x = 8; x < CMapWidget::kWidth; x += 16) {
                const int id = Map().ProvinceAtScreen(x, y);
                const CProvince* province = id >= 1 && id <= kLastWorldProvince ? Document().Province(id) : nullptr;
                if (province && test(*province)) return QPoint(x, y);
            }
        }
        return std::nullopt;
    }
    std::string Tagged(const CCountry& country) {
        return country.name + " (" + editor_->Game().IdToTag(country.Number()) + ")";
    }
};

}  // namespace

TEST_F(MapMouseTest, StatusLineNamesTheProvinceUnderTheMouse) {
    OpenDemoCopy();
    // A province with a city, and one whose owner and controller differ when the demo has one.
    std::optional<QPoint> land = Find([](const CProvince& p) { return p.owner && p.city && p.controller; });
    ASSERT_TRUE(land);
    Mouse(QEvent::MouseMove, *land);
    const CProvince& province = *Document().Province(Map().ProvinceAtScreen(land->x(), land->y()));
    const std::string expected = "Province " + std::to_string(province.id) + " " + province.name + " \xB7 " +
                                 editor_->Game().TerrainTypes().TerrainName(province.terrain) + " \xB7 owner " +
                                 Tagged(*province.owner) + " \xB7 controller " + Tagged(*province.controller) +
                                 " \xB7 city " + province.city->name;
    EXPECT_EQ(Status(), ToQString(expected));

    const std::optional<QPoint> sea = Find([](const CProvince& p) { return p.terrain == kSeaTerrain; });
    ASSERT_TRUE(sea);
    Mouse(QEvent::MouseMove, *sea);
    const int seaId = Map().ProvinceAtScreen(sea->x(), sea->y());
    EXPECT_EQ(Status(), ToQString("Province " + std::to_string(seaId) + " " + Document().Province(seaId)->name +
                                  " \xB7 sea zone"));

    // The view's top half lies above the world: nothing there, nor off the map.
    ASSERT_TRUE(Map().SetViewCentre(Map().CentreX(), 0));
    Mouse(QEvent::MouseMove, QPoint(300, 20));
    EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();
    Mouse(QEvent::MouseMove, QPoint(300, 500));
    EXPECT_FALSE(Status().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Area(), &leave);
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(MapMouseTest, StatusLineFollowsAnEditOfTheOwner) {
    OpenDemoCopy();
    const std::optional<QPoint> land = Find([](const CProvince& p) { return p.owner != nullptr && p.IsLand(); });
    ASSERT_TRUE(land);
    Mouse(QEvent::MouseMove, *land);
    ASSERT_NE(Status().indexOf("owner"), -1);
    // Unowned after the edit: the status line says so once the document changes.
    const int id = Map().ProvinceAtScreen(land->x(), land->y());
    Host().Commit("Owner", [&] {
        Document().Province(id)->ClearLinks();
        Document().SetController(id, nullptr);
        Document().SetOwner(id, nullptr);
    });
    EXPECT_NE(Status().indexOf("no owner"), -1) << Status().toStdString();
}

TEST_F(MapMouseTest, WheelZoomKeepsThePointUnderTheMouse) {
    const QPoint points[] = {{100, 400}, {520, 60}, {304, 272}};
    for (const QPoint& point : points) {
        ASSERT_EQ(Map().Zoom(), 0);
        for (int angle : {-120, -120, 120, 120}) {
            const WorldPoint before = Map().ScreenToWorld(point.x(), point.y());
            const int zoom = Map().Zoom();
            Wheel(point, angle);
            ASSERT_EQ(Map().Zoom(), zoom + (angle < 0 ? 1 : -1));
            const WorldPoint after = Map().ScreenToWorld(point.x(), point.y());
            const int tile = kTileSize << Map().Zoom();
            EXPECT_LE(std::abs(after.x - before.x), tile) << point.x() << "," << point.y() << " zoom " << zoom;
            EXPECT_LE(std::abs(after.y - before.y), tile) << point.x() << "," << point.y() << " zoom " << zoom;
        }
    }
    // Small steps add up to one; none past the last level.
    Wheel({300, 300}, -60);
    EXPECT_EQ(Map().Zoom(), 0);
    Wheel({300, 300}, -60);
    EXPECT_EQ(Map().Zoom(), 1);
    Wheel({300, 300}, -360);
    EXPECT_EQ(Map().Zoom(), CMap::kMaxZoom);
}

TEST_F(MapMouseTest, MiddleDragMovesTheMapWithTheMouse) {
    for (int zoom = 0; zoom <= CMap::kMaxZoom; ++zoom) {
        const int x = Map().CentreX();
        const int y = Map().CentreY();
        Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::MiddleButton, Qt::MiddleButton);
        Mouse(QEvent::MouseMove, {250, 280}, Qt::NoButton, Qt::MiddleButton);
        Mouse(QEvent::MouseMove, {200, 240}, Qt::NoButton, Qt::MiddleButton);
        Mouse(QEvent::MouseButtonRelease, {200, 240}, Qt::MiddleButton, Qt::NoButton);
        // The world moved left and up with the mouse: the view's centre went right and down.
        EXPECT_EQ(Map().CentreX() - x, 100 << zoom) << "zoom " << zoom;
        EXPECT_EQ(Map().CentreY() - y, 60 << zoom) << "zoom " << zoom;
        // Moves after the release, and moves with another button, leave the map.
        Mouse(QEvent::MouseMove, {100, 100});
        Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(Map().CentreX() - x, 100 << zoom);
        Map().ZoomOut();
    }
}
