// The window at any size: the panel column keeps its width, the map area takes
// the rest and the map covers it at every size as it did at 608 x 544, and the
// title names the document's file.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QWindow>

#include "EditorFixture.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/ScenarioHeader.h"
#include "panels/CountryPanel.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "panels/UnitsPage.h"
#include "scenario/Scenario.h"
#include "shell/MapWidget.h"
#include "shell/StartView.h"

namespace {

class ResizableWindowTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Window().show();
        QApplication::processEvents();
    }
    CMap& Map() { return editor_->Map(); }
    CMapWidget& Area() { return *Window().MapArea(); }
    void Frames(int count = 3) {
        for (int frame = 0; frame < count; ++frame) Window().RunFrame();
    }
    void SetWindowSize(QSize size) {
        Window().resize(size);
        QApplication::processEvents();
        Frames();
    }
    void SetZoom(int zoom) {
        while (Map().Zoom() < zoom) ASSERT_TRUE(Map().ZoomOut());
        while (Map().Zoom() > zoom) ASSERT_TRUE(Map().ZoomIn());
    }
    // The centre that puts the view's top-left corner at the tile-aligned world point.
    void PutOrigin(int x, int y) {
        const QSize view(editor_->Display().Width(), editor_->Display().Height());
        const int zoom = Map().Zoom();
        Map().SetViewCentre(x + ((view.width() / 2 + 16) << zoom), y + ((view.height() / 2 + 16) << zoom));
        ASSERT_EQ(Map().OriginX(), x);
        ASSERT_EQ(Map().OriginY(), y);
    }
    // The display's pixels in the map area's top-left 608 x 544.
    QImage OldSizedPart() { return Area().Image().copy(0, 0, CMapWidget::kWidth, CMapWidget::kHeight); }
    void Press(QPoint point) {
        QMouseEvent press(QEvent::MouseButtonPress, point, Area().mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&Area(), &press);
    }
    void Key(QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &event);
    }
    // The title as the window system shows it, the modified mark put in.
    QString ShownTitle() { return Window().windowHandle()->title(); }
};

// Three window sizes: the first, 1920 x 1080 and 3840 x 2160.
const QSize kWindowSizes[] = {QSize(), QSize(1920, 1080), QSize(3840, 2160)};

}  // namespace

TEST_F(ResizableWindowTest, MapAreaTakesWhatThePanelColumnLeavesAndKeepsItsCentre) {
    // The first size is the old fixed one.
    EXPECT_EQ(Area().geometry(), QRect(182, 0, 608, 544));
    EXPECT_EQ(editor_->Display().Width(), 608);
    EXPECT_EQ(editor_->Display().Height(), 544);
    const QSize smallest = Window().size();

    Map().SetViewCentre(9000, 3600);
    const struct Step {
        const char* what;
        std::function<void(CMainWindow&)> make;
    } steps[] = {
        {"1400 x 900", [](CMainWindow& window) { window.resize(1400, 900); }},
        {"3840 x 2160", [](CMainWindow& window) { window.resize(3840, 2160); }},
        {"maximised", [](CMainWindow& window) { window.showMaximized(); }},
        {"restored", [](CMainWindow& window) { window.showNormal(); }},
        {"too small", [](CMainWindow& window) { window.resize(300, 200); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.make(Window());
        QApplication::processEvents();
        Frames();
        const QSize client = Window().Client()->size();
        EXPECT_EQ(Window().PanelStrip()->geometry(), QRect(0, 0, 182, client.height()));
        EXPECT_EQ(Area().geometry(), QRect(182, 0, client.width() - 182, client.height()));
        EXPECT_GE(Area().width(), 608);
        EXPECT_GE(Area().height(), 544);
        // The display covers the map area with whole tiles and no more.
        EXPECT_EQ(editor_->Display().Width(), CMap::CoveringSize(Area().width()));
        EXPECT_EQ(editor_->Display().Height(), CMap::CoveringSize(Area().height()));
        EXPECT_EQ(Area().Image().size(), QSize(editor_->Display().Width(), editor_->Display().Height()));
        EXPECT_EQ(Map().ViewRect(), (ImageRect{0, 0, editor_->Display().Width(), editor_->Display().Height()}));
        EXPECT_EQ(Map().CentreX(), 9000);
        EXPECT_EQ(Map().CentreY(), 3600);
    }
    EXPECT_EQ(Window().size(), smallest);
    Window().resize(3840, 2160);
    QApplication::processEvents();
    EXPECT_EQ(Area().size(), Window().Client()->size() - QSize(182, 0));
    EXPECT_GT(Area().width(), 3000);
}

// At each size the map shows, where it overlaps the old 608 x 544 view, the
// very pixels of the old view at the same origin: landscape, pictures,
// shading, selection and unit markers, in two map modes and at zoom 0 and 2.
TEST_F(ResizableWindowTest, MapAtEverySizeDrawsWhatTheOldSizeDrew) {
    OpenDemoCopy();
    std::string error;
    ASSERT_TRUE(ShowStartView(Window(), CStartView{"countries", "units", "POL", ""}, error)) << error;
    CPanelHost& host = Host();
    const CCountry& country = *Document().Country(host.Selection().currentCountry);
    ASSERT_GT(country.unitsInService.Count(), 0);
    const CProvince& capital = *Document().Province(country.capital);
    Map().SelectProvince(country.capital);

    for (const int zoom : {0, 2}) {
        for (const int mode : {kTerrainMode, kPoliticalMode}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " mode " << mode);
            SetWindowSize(Window().minimumSizeHint());
            SetZoom(zoom);
            Map().HoldMapMode(mode);
            // The capital in the old view's middle, on whole tiles.
            const int tile = 32 << zoom;
            const int originX = WrapWorldX(capital.centrePosition.x - (304 << zoom)) / tile * tile;
            const int originY = (capital.centrePosition.y - (272 << zoom)) / tile * tile;
            PutOrigin(originX, originY);
            Frames();
            const QImage old = OldSizedPart();
            // The markers stand in the old view: they are part of what is compared.
            int shown = 0;
            for (const auto& placed : host.CountryPanel()->Units()->Markers().LastPlaced())
                shown += Map().WorldToScreen(placed.x, placed.y).inside;
            EXPECT_GT(shown, 0);
            for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
                SetWindowSize(size);
                PutOrigin(originX, originY);
                Frames();
                EXPECT_TRUE(OldSizedPart() == old) << size.width() << " x " << size.height();
            }
        }
    }
}

// Picking at the four corners of the map area, at every size and at zoom 0
// and 2: a click selects the province under the very pixel, the status line
// names a province there.
TEST_F(ResizableWindowTest, CornersOfTheMapAreaPickTheProvinceUnderThem) {
    OpenDemoCopy();
    Window().Tabs()->setCurrentIndex(3);  // Provinces: a click selects
    for (const QSize size : kWindowSizes) {
        if (size.isValid()) SetWindowSize(size);
        for (const int zoom : {0, 2}) {
            SetZoom(zoom);
            Map().SetViewCentre(9000, 3650);
            Frames();
            const int w = Area().width();
            const int h = Area().height();
            for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
                SCOPED_TRACE(testing::Message() << w << " x " << h << " zoom " << zoom << " at " << corner.x() << ","
                                                << corner.y());
                const int worldX = WrapWorldX(Map().OriginX() + (int64_t{corner.x()} << zoom));
                const int worldY = Map().OriginY() + (corner.y() << zoom);
                // At zoom 2 the largest view is taller than the world: its
                // corners lie above and below it. A click above the world
                // reads its first row, as it always has; below it picks nothing.
                const bool inWorld = worldY >= 0 && worldY < 7296;
                if (!inWorld) {
                    ASSERT_EQ(zoom, 2);
                }
                const int id = worldY < 0 ? Map().ProvinceAtWorld(worldX, 0) : Map().ProvinceAtWorld(worldX, worldY);
                if (worldY < 7296) {
                    ASSERT_GE(id, 1);
                    ASSERT_LE(id, kLastWorldProvince);
                }
                // Start from another province, so that a click must change it.
                const int before = id == 1 ? 2 : 1;
                Map().SelectProvince(before);
                Press(corner);
                EXPECT_EQ(Map().SelectedProvince(), id ? id : before);
                QMouseEvent move(QEvent::MouseMove, corner, Area().mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(&Area(), &move);
                EXPECT_EQ(Window().StatusLine()->text().isEmpty(), !inWorld);
            }
        }
    }
}

// Held keys scroll a 3840 x 2160 window's map past the world's top edge and
// across the seam: the centre stops at the first row and wraps west, rows above
// the world pick nothing, and the scrolled picture is what a redraw draws.
TEST_F(ResizableWindowTest, ScrollingAtTheLargestSizeStopsAtTheEdgeAndWraps) {
    OpenDemoCopy();
    SetWindowSize(QSize(3840, 2160));
    Map().SetViewCentre(64, 80);
    Frames();
    Key(QEvent::KeyPress, Qt::Key_Home);  // up and left
    Frames(5);
    Key(QEvent::KeyRelease, Qt::Key_Home);
    EXPECT_EQ(Map().CentreX(), 64 - 5 * 32 + 18944);
    EXPECT_EQ(Map().CentreY(), 0);
    EXPECT_EQ(Map().ProvinceAtScreen(Area().width() - 1, 0), 0);
    Frames(1);
    const QImage scrolled = Area().Image().copy();
    Map().RequestRedraw();
    Frames(1);
    EXPECT_TRUE(Area().Image() == scrolled);
}

TEST_F(ResizableWindowTest, TitleNamesTheFileAndShowsTheModifiedMark) {
    const QString program = QStringLiteral(" - Tessarion Scenario Editor");
    EXPECT_EQ(ShownTitle(), "Tessarion Scenario Editor");
    const std::string path = OpenDemoCopy();
    EXPECT_EQ(ShownTitle(), "world.kst" + program);
    EXPECT_EQ(Window().windowFilePath(), QString::fromStdString(path));

    auto edit = [&] { Host().Commit("Year", [&] { ++Document().Header()->startYear; }); };
    edit();
    EXPECT_EQ(ShownTitle(), "world.kst*" + program);
    Command(CMainWindow::kUndo);  // back to the file as saved
    EXPECT_EQ(ShownTitle(), "world.kst" + program);
    edit();

    dialogs_.fileAnswers = {dir_.Path() + "/Other [*] World.kst"};
    Command(CMainWindow::kSaveAs);
    EXPECT_EQ(ShownTitle(), "Other [*] World.kst" + program);

    // A new scenario has no file until it is saved; its template is not it.
    CScopedModalAnswer accept([](QDialog& dialog) {
        auto& properties = dynamic_cast<CScenarioPropertiesDialog&>(dialog);
        qobject_cast<QAbstractButton*>(properties.Controls().Widget(CScenarioPropertiesDialog::kOk))->click();
    });
    Command(CMainWindow::kNew);
    ASSERT_EQ(accept.Count(), 1);
    EXPECT_EQ(ShownTitle(), "Untitled" + program);
    EXPECT_TRUE(Window().windowFilePath().isEmpty());
    edit();
    EXPECT_EQ(ShownTitle(), "Untitled*" + program);
    dialogs_.fileAnswers = {dir_.Path() + "/new.kst"};
    Command(CMainWindow::kSave);
    EXPECT_EQ(ShownTitle(), "new.kst" + program);

    // A file that is no scenario leaves the title alone.
    dialogs_.fileAnswers = {dir_.Write("broken.kst", std::string("header = {\x01}"))};
    Command(CMainWindow::kOpen);
    EXPECT_EQ(ShownTitle(), "new.kst" + program);
}
