// The world overview over the map area: shown and hidden from the View menu,
// its rectangle on the part of the world the map shows, a click or a drag in
// it moving the map there, and its picture recoloured with the map.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <cmath>

#include "EditorFixture.h"
#include "PanelDriver.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/CountryPanel.h"
#include "shell/ViewMenu.h"
#include "shell/WorldOverview.h"

namespace {

class WorldOverviewTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        if (HasFatalFailure()) return;
        Overview().SetShown(true);
        Window().RunFrame();
    }
    CWorldOverview& Overview() { return *Window().Overview(); }
    CMap& Map() { return editor_->Map(); }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, point, Overview().mapToGlobal(point), button, held, Qt::NoModifier);
        QApplication::sendEvent(&Overview(), &event);
    }
    // The widget point over a world point.
    QPoint At(int worldX, int worldY) {
        const QRect picture = Overview().PictureRect();
        return QPoint(picture.left() + worldX * picture.width() / kWorldWidth,
                      picture.top() + worldY * picture.height() / kWorldHeight);
    }
    QImage Picture() { return Overview().Picture().copy(); }
};

bool IsWhite(const QImage& image, QPointF point) {
    const QRgb pixel = image.pixel(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

}  // namespace

TEST_F(WorldOverviewTest, ShownAndHiddenFromTheViewMenuAtTheMapAreasCorner) {
    QAction* action = Overview().ShowAction();
    ASSERT_TRUE(Window().ViewMenu()->Menu()->actions().contains(action));
    EXPECT_TRUE(action->isCheckable());
    EXPECT_TRUE(action->isChecked());
    Window().show();
    EXPECT_TRUE(Overview().isVisible());
    action->trigger();
    EXPECT_FALSE(Overview().Shown());
    EXPECT_FALSE(Overview().isVisible());
    action->trigger();
    EXPECT_TRUE(Overview().isVisible());

    // Inside the map area's bottom-right corner, at whatever size the area has.
    QWidget* area = Window().MapArea();
    for (const QSize size : {QSize(608, 544), QSize(1738, 1000), QSize(3600, 2100)}) {
        area->setFixedSize(size);
        const QRect placed = Overview().geometry();
        EXPECT_EQ(placed.right(), size.width() - 1 - CWorldOverview::kMargin) << size.width();
        EXPECT_EQ(placed.bottom(), size.height() - 1 - CWorldOverview::kMargin) << size.width();
        EXPECT_LE(placed.width(), size.width() / CWorldOverview::kWidthShare + 2 * CWorldOverview::kFrame);
        // The picture keeps the world's shape.
        const QRect picture = Overview().PictureRect();
        EXPECT_NEAR(double(picture.width()) / picture.height(), double(kWorldWidth) / kWorldHeight, 0.05);
    }
}

TEST_F(WorldOverviewTest, RectangleFollowsTheMapsScrollAndZoom) {
    const QRect picture = Overview().PictureRect();
    const double perWorldPixel = double(picture.width()) / kWorldWidth;
    const QRectF start = Overview().ViewRect();
    EXPECT_NEAR(start.left(), picture.left() + Map().OriginX() * perWorldPixel, 1e-6);
    EXPECT_NEAR(start.width(), CMapWidget::kWidth * perWorldPixel, 1e-6);

    Map().Scroll(1, 1);
    Window().RunFrame();
    const QRectF scrolled = Overview().ViewRect();
    EXPECT_NEAR(scrolled.left() - start.left(), kTileSize * perWorldPixel, 1e-6);
    EXPECT_NEAR(scrolled.top() - start.top(), kTileSize * double(picture.height()) / kWorldHeight, 1e-6);

    ASSERT_TRUE(Map().ZoomOut());
    Window().RunFrame();
    EXPECT_NEAR(Overview().ViewRect().width(), 2 * CMapWidget::kWidth * perWorldPixel, 1e-6);

    // The rectangle is drawn where it is, and no longer where it was.
    const QImage before = Overview().grab().toImage();
    const QPointF oldEdge(Overview().ViewRect().left(), Overview().ViewRect().center().y());
    EXPECT_TRUE(IsWhite(before, oldEdge));
    Map().SetViewCentre(3000, 5000);
    Window().RunFrame();
    const QImage after = Overview().grab().toImage();
    EXPECT_TRUE(IsWhite(after, QPointF(Overview().ViewRect().left(), Overview().ViewRect().center().y())));
    EXPECT_FALSE(IsWhite(after, oldEdge));
}

TEST_F(WorldOverviewTest, ClickOrDragCentresTheMapAcrossTheWrapWithinTheRows) {
    const QRect picture = Overview().PictureRect();
    // A press centres the map on the point under it.
    const QPoint west = At(4000, 3000);
    Mouse(QEvent::MouseButtonPress, west, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, west, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Map().CentreX(), Overview().WidgetToWorld(west).x());
    EXPECT_EQ(Map().CentreY(), Overview().WidgetToWorld(west).y());
    EXPECT_NEAR(Map().CentreX(), 4000, CWorldOverview::kScale * 2);
    EXPECT_NEAR(Map().CentreY(), 3000, CWorldOverview::kScale * 2);

    struct Case {
        const char* what;
        QPoint from;
        QPoint to;  // where the drag ends
        int lowX, highX;
        int lowY, highY;
    };
    const int right = picture.right();
    const int bottom = picture.bottom();
    const int perPixel = kWorldWidth / picture.width() + 1;  // world pixels per pixel of the widget
    const Case cases[] = {
        // From the east end westward past the picture's edge: the world goes on at its east end.
        {"across the wrap westward", QPoint(right - 2, 50), QPoint(picture.left() - 6, 50),
         kWorldWidth - 8 * perPixel, kWorldWidth - 1, 0, kWorldHeight - 1},
        {"across the wrap eastward", QPoint(right - 2, 50), QPoint(right + 6, 50), 0, 8 * perPixel, 0,
         kWorldHeight - 1},
        // Above and below the world, the map stops at its scroll limits.
        {"above the world", QPoint(100, 20), QPoint(100, -40), 0, kWorldWidth - 1, 0, 0},
        {"below the world", QPoint(100, 20), QPoint(100, bottom + 40), 0, kWorldWidth - 1, kWorldHeight - 1,
         kWorldHeight - 1},
    };
    for (const Case& c : cases) {
        Map().SetViewCentre(9000, 3600);
        Mouse(QEvent::MouseButtonPress, c.from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(Map().CentreX(), Overview().WidgetToWorld(c.from).x()) << c.what;
        Mouse(QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
        EXPECT_GE(Map().CentreX(), c.lowX) << c.what;
        EXPECT_LE(Map().CentreX(), c.highX) << c.what;
        EXPECT_GE(Map().CentreY(), c.lowY) << c.what;
        EXPECT_LE(Map().CentreY(), c.highY) << c.what;
    }
    // A move without the button held moves nothing.
    const int centreX = Map().CentreX();
    Mouse(QEvent::MouseMove, At(15000, 2000), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Map().CentreX(), centreX);
}

TEST_F(WorldOverviewTest, PictureFollowsPaintedOwnershipAndTheMapMode) {
    OpenDemoCopy();
    CScenario& scenario = Document();
    Window().Tabs()->setCurrentIndex(2);
    CCountryPanel& strip = *Host().CountryPanel();
    // The painter: a country of the list; the province: a large one of another owner.
    CCountry* painter = nullptr;
    for (CCountry* country : scenario.CountryList()) {
        if (country->Number() != kRebelsCountry && country->ownedProvinces.Count() > 0 &&
            strip.Controls().FindValue(CCountryPanel::kCountryList, country->Number()) >= 0) {
            painter = country;
            break;
        }
    }
    ASSERT_NE(painter, nullptr);
    ChooseValue(strip, CCountryPanel::kCountryList, painter->Number());
    int painted = 0;
    for (int id = 1; id <= kLastWorldProvince && !painted; ++id) {
        const CProvince& province = *scenario.Province(id);
        if (!province.IsLand() || !province.owner || province.owner == painter || province.owner->capital == id)
            continue;
        // Its centre's square of the picture lies wholly in it.
        const int x = province.centrePosition.x / CWorldOverview::kScale * CWorldOverview::kScale;
        const int y = province.centrePosition.y / CWorldOverview::kScale * CWorldOverview::kScale;
        bool inside = true;
        for (int dy = 0; dy <= CWorldOverview::kScale && inside; dy += CWorldOverview::kScale / 4)
            for (int dx = 0; dx <= CWorldOverview::kScale && inside; dx += CWorldOverview::kScale / 4)
                inside = Map().ProvinceAtWorld(x + dx, y + dy) == id;
        if (inside) painted = id;
    }
    ASSERT_NE(painted, 0);
    Window().RunFrame();
    const QImage before = Picture();
    const CProvince& province = *scenario.Province(painted);
    const QPoint pixel(province.centrePosition.x / CWorldOverview::kScale,
                       province.centrePosition.y / CWorldOverview::kScale);

    PressMap(painted, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(scenario.Province(painted)->owner, painter);
    Window().RunFrame();
    const QImage owned = Picture();
    EXPECT_NE(owned.pixel(pixel), before.pixel(pixel));
    // Far from it nothing changed.
    EXPECT_EQ(owned.copy(0, 0, 20, 20), before.copy(0, 0, 20, 20));

    // A mode from the View menu repaints the whole picture; the panels' mode comes back with it.
    Window().ViewMenu()->ModeAction(kReligionMode)->trigger();
    Window().RunFrame();
    const QImage religion = Picture();
    int differing = 0;
    for (int y = 0; y < religion.height(); ++y)
        for (int x = 0; x < religion.width(); ++x) differing += religion.pixel(x, y) != owned.pixel(x, y);
    EXPECT_GT(differing, religion.width() * religion.height() / 10);
    Window().ViewMenu()->PanelModeAction()->trigger();
    Window().RunFrame();
    EXPECT_EQ(Picture(), owned);
}
