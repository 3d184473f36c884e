#include "EditorFixture.h"

#include <QAction>
#include <QMouseEvent>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "panels/AlliancesPanel.h"
#include "panels/PanelHost.h"
#include "shell/MapWidget.h"
#include "shell/ScenarioMapSource.h"

TEST_F(EditorTest, WindowHoldsTheTabStripAndTheMapArea) {
    // Without a document the title is the program's name alone.
    EXPECT_EQ(Window().windowTitle(), "Tessarion Scenario Editor");
    QTabBar* tabs = Window().Tabs();
    ASSERT_EQ(tabs->count(), 4);
    const char* const labels[] = {"Alliances", "CoTs", "Countries", "Provinces"};
    for (int tab = 0; tab < 4; ++tab) EXPECT_EQ(tabs->tabText(tab), labels[tab]);
    // Shown at first at its smallest: the map area at its old fixed size.
    Window().show();
    QApplication::processEvents();
    // The client is 790 pixels wide: 182 for the strip that holds the tabs, then 608 for the map,
    // which therefore starts at x 182.
    EXPECT_EQ(Window().Client()->size(), QSize(182 + 608, 544));
    EXPECT_EQ(Window().MapArea()->geometry(), QRect(182, 0, 608, 544));
    EXPECT_LE(tabs->width(), 182);
    EXPECT_FALSE(Window().DocumentOpen());
}

// The four tabs fit in one row of the strip, in the largest of the sizes half
// a point apart below the system's font that lets them (the system's own
// where it fits); from 6 points down the tabs take what they get.
TEST_F(EditorTest, TabsTakeTheLargestFontThatFitsTheStrip) {
    QTabBar* tabs = Window().Tabs();
    const QFont fitted = tabs->font();
    const qreal system = QApplication::font(tabs).pointSizeF();
    ASSERT_GT(system, 0);
    const auto widthAt = [&](qreal points) {
        QFont font = fitted;
        font.setPointSizeF(points);
        tabs->setFont(font);
        return tabs->sizeHint().width();
    };
    const qreal size = fitted.pointSizeF();
    const double steps = (system - size) * 2;
    EXPECT_DOUBLE_EQ(steps, std::round(steps)) << "a whole number of half points below the system's";
    if (size > 6) {
        EXPECT_LE(widthAt(size), CMainWindow::kStripWidth);
    }
    if (size < system) {
        EXPECT_GT(widthAt(size + 0.5), CMainWindow::kStripWidth) << "half a point larger would not fit";
    }
    tabs->setFont(fitted);
}

namespace {

// The demo game as links to its files, without the one file.
void LinkDemoGameWithout(const TempDir& game, const std::string& file) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TESSARION_DEMO_GAME)) {
        const fs::path copy = game.Path() / fs::relative(entry.path(), TESSARION_DEMO_GAME);
        if (entry.is_directory()) fs::create_directories(copy);
        else fs::create_symlink(entry.path(), copy);
    }
    fs::remove(game.Path() + "/" + file);
}

}  // namespace

// Each table but the adjacency table is read once at start-up: one missing
// file gives one message. The religion table is read first by Open.
TEST(EditorStartUp, MissingTableIsReportedOnceAndStartUpGoesOn) {
    struct Case {
        const char* file;
        std::vector<std::string> atStartUp;
        std::vector<std::string> atOpen;
    };
    const Case cases[] = {
        {"db/province.csv", {"excel file not found\n"}, {"excel file not found\n"}},
        {"map/boundbox.tbl", {"Could not open file map\\boundbox.tbl!\n"}, {}},
        // Read by the map's start-up and again with the province table, which
        // the first open then reads again: a problem of the start is shown again.
        {"map/adjacent.tbl",
         {"Could not open file map\\adjacent.tbl!\n", "Could not open file map\\adjacent.tbl!\n"},
         {"Could not open file map\\adjacent.tbl!\n"}},
        {"db/religion.csv", {}, {"excel file not found\n"}},
    };
    for (const Case& c : cases) {
        TempDir game;
        LinkDemoGameWithout(game, c.file);
        CRecordingErrorHandler errors;
        CScopedErrorHandler installed(&errors);
        CScriptedDialogs dialogs;
        CScopedDialogs dialogsInstalled(&dialogs);
        CEditor editor;
        EXPECT_TRUE(editor.Start(game.Path())) << c.file;
        EXPECT_EQ(errors.messages, c.atStartUp) << c.file;
        EXPECT_TRUE(dialogs.messages.empty()) << c.file;

        errors.messages.clear();
        dialogs.fileAnswers = {game.Path() + "/Scenarios/Scenario Template"};
        editor.Window().CommandAction(CMainWindow::kOpen)->trigger();
        // Opening a scenario may bring its own messages (a missing table changes what it reads).
        for (const std::string& expected : c.atOpen)
            EXPECT_EQ(std::count(errors.messages.begin(), errors.messages.end(), expected), 1) << c.file;
        EXPECT_EQ(std::count(errors.messages.begin(), errors.messages.end(), "excel file not found\n"),
                  std::count(c.atOpen.begin(), c.atOpen.end(), "excel file not found\n")) << c.file;
    }
}

// A file opened at start, read while the window is built, is the document an
// Open right after start-up makes, with the same messages in the same order
// after the start-up's own (here: the missing bounding boxes). A file that is
// no scenario is refused at start as Open refuses it.
TEST(EditorStartUp, AFileOpenedAtStartIsWhatAnOpenRightAfterStartUpGives) {
    TempDir game;
    LinkDemoGameWithout(game, "map/boundbox.tbl");
    TempDir files;
    const std::string demo = ReadBytes(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
    struct Case {
        const char* name;
        std::string bytes;
        size_t leastMessages;
    };
    const Case cases[] = {
        {"whole", demo, 1},
        {"faults", "include = \"Scenarios\\absent.inc\"\r\nheader = { }\r\nnonsense = { }\r\n", 3},
        {"no scenario", std::string("\x7F" "ELF\x02\x01", 6), 2},
    };
    struct Outcome {
        std::vector<std::string> messages;
        bool open = false;
        bool modified = false;
        QString title;
        std::string saved;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Write(std::string(c.name) + ".kst", c.bytes);
        const auto start = [&](bool atStart) {
            Outcome outcome;
            CRecordingErrorHandler errors;
            CScopedErrorHandler installed(&errors);
            CScriptedDialogs dialogs;
            CScopedDialogs dialogsInstalled(&dialogs);
            CEditor editor;
            if (atStart) {
                EXPECT_TRUE(editor.StartWithFile(game.Path(), path));
                if (editor.FileOpenedAtStart()) editor.Window().ShowFileOpened(path);
            } else {
                EXPECT_TRUE(editor.Start(game.Path(), FirstPanel::Later));
                editor.Window().OpenFile(path);
            }
            editor.Window().ShowFirstPanel();
            outcome.messages = errors.messages;
            outcome.open = editor.Window().DocumentOpen();
            outcome.modified = editor.Window().Panels()->DocumentModified();
            outcome.title = editor.Window().windowTitle();
            if (outcome.open) {
                const std::string saved = files.Path() + "/saved.kst";
                EXPECT_TRUE(editor.Scenario().SaveScenarioAs(saved));
                outcome.saved = ReadBytes(saved);
            }
            return outcome;
        };
        const Outcome afterStartUp = start(false);
        const Outcome atStart = start(true);
        EXPECT_EQ(atStart.messages, afterStartUp.messages);
        ASSERT_GE(atStart.messages.size(), c.leastMessages);
        EXPECT_EQ(atStart.messages.front(), "Could not open file map\\boundbox.tbl!\n");
        EXPECT_EQ(atStart.open, afterStartUp.open);
        EXPECT_EQ(atStart.open, c.bytes != cases[2].bytes);
        EXPECT_FALSE(atStart.modified);
        EXPECT_EQ(atStart.title, afterStartUp.title);
        EXPECT_EQ(atStart.saved, afterStartUp.saved);
        if (c.bytes == demo) {
            EXPECT_EQ(atStart.saved, demo);
        }
    }
}

// A start that opens a file next builds its first panel once, for the
// document. When no document opened (the file was refused), ShowFirstPanel
// shows the Alliances panel a start without a file shows; a tab chosen
// meanwhile stays.
TEST_F(EditorTest, AStartThatOpensAFileBuildsItsFirstPanelOnce) {
    const auto enabled = [](CPanel& panel) {
        std::vector<bool> states;
        for (QWidget* control : panel.Controls().Widgets()) states.push_back(control->isEnabled());
        return states;
    };
    ASSERT_NE(Host().AlliancesPanel(), nullptr);
    const std::vector<bool> withoutDocument = enabled(*Host().AlliancesPanel());
    const auto restart = [&] {
        editor_.reset();
        editor_ = std::make_unique<CEditor>();
        ASSERT_TRUE(editor_->Start(TESSARION_DEMO_GAME, FirstPanel::Later));
        EXPECT_EQ(Host().CurrentPanel(), nullptr);
    };

    restart();
    Window().OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
    const QPointer<CPanel> opened = Host().AlliancesPanel();
    ASSERT_FALSE(opened.isNull());
    EXPECT_FALSE(opened->isHidden());
    Window().ShowFirstPanel();
    EXPECT_EQ(Host().AlliancesPanel(), opened.data());

    restart();
    errors_.messages.clear();
    Window().OpenFile(dir_.Write("program.kst", std::string("\x7F" "ELF\x02\x01", 6)));
    EXPECT_EQ(errors_.messages.size(), 1u);
    EXPECT_EQ(Host().CurrentPanel(), nullptr);
    Window().ShowFirstPanel();
    ASSERT_NE(Host().AlliancesPanel(), nullptr);
    EXPECT_FALSE(Host().AlliancesPanel()->isHidden());
    EXPECT_EQ(Host().Selection().currentPanel, PanelKind::Alliances);
    EXPECT_EQ(enabled(*Host().AlliancesPanel()), withoutDocument);

    restart();
    Window().Tabs()->setCurrentIndex(2);
    Window().ShowFirstPanel();
    EXPECT_EQ(Host().Selection().currentPanel, PanelKind::Countries);
    EXPECT_EQ(Host().AlliancesPanel(), nullptr);
}

TEST_F(EditorTest, KeysSetTheScrollRequestAndAnyReleaseClearsIt) {
    Key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(Window().ScrollRequest(), QPoint(-1, 0));
    // The second key adds its direction to the first: Left gave (-1, 0), and Up changes just y,
    // giving (-1, -1).
    Key(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(Window().ScrollRequest(), QPoint(-1, -1));
    // A held key repeats; only its real release stops the scrolling.
    Key(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, true);
    EXPECT_EQ(Window().ScrollRequest(), QPoint(-1, -1));
    // Shift was not pressed before and scrolls nothing, yet its release clears both directions.
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(Window().ScrollRequest(), QPoint(0, 0));

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint scroll;
    };
    // y grows downwards, so Down is (0, 1) and Page Up, right and up, is (1, -1). The keypad
    // digits follow their places on the pad: 7 is up and left, 3 down and right.
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {1, 0}},      {Qt::Key_6, Qt::KeypadModifier, {1, 0}},
        {Qt::Key_Down, Qt::NoModifier, {0, 1}},       {Qt::Key_8, Qt::KeypadModifier, {0, -1}},
        {Qt::Key_PageUp, Qt::NoModifier, {1, -1}},    {Qt::Key_3, Qt::KeypadModifier, {1, 1}},
        {Qt::Key_End, Qt::NoModifier, {-1, 1}},       {Qt::Key_7, Qt::KeypadModifier, {-1, -1}},
        {Qt::Key_4, Qt::NoModifier, {0, 0}},  // a digit of the main keys scrolls nothing
    };
    for (const Case& c : cases) {
        Key(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(Window().ScrollRequest(), c.scroll) << "key " << c.key;
        // Requests add up while keys are held, so each case has to end with a release. Otherwise
        // the last case, which expects (0, 0), would still see the (-1, -1) of keypad 7.
        Key(QEvent::KeyRelease, c.key, c.modifiers);
    }
}

TEST_F(EditorTest, KeypadPlusAndMinusZoom) {
    CMap& map = editor_->Map();
    ASSERT_EQ(map.Zoom(), 0);
    // Without the keypad modifier this is the minus of the main keys, which must leave the zoom
    // alone.
    Key(QEvent::KeyPress, Qt::Key_Minus);
    EXPECT_EQ(map.Zoom(), 0);
    // The level rises as the map zooms out, so Minus goes from 0 to 1 and Plus back to 0.
    Key(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(map.Zoom(), 1);
    Key(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(map.Zoom(), 0);
}

TEST_F(EditorTest, FrameDrawsPresentsToTheMapAreaAndScrolls) {
    CMapWidget& area = *Window().MapArea();
    // A reference is kept, so the later pixel checks read what the frame drew.
    const QImage& image = area.Image();
    ASSERT_EQ(image.size(), QSize(608, 544));
    ASSERT_EQ(image.format(), QImage::Format_RGB16);
    // The widget shows the display's own memory.
    EXPECT_EQ(image.constBits(), editor_->Display().DrawingImage()->Pixels());

    const int32_t centreX = editor_->Map().CentreX();
    Window().RunFrame();
    EXPECT_EQ(area.Presents(), 1);
    // An image of a single colour would give two equal pixels, so a difference shows that
    // something was drawn.
    EXPECT_NE(image.pixel(0, 0), image.pixel(300, 270)) << "the map was not drawn";
    EXPECT_EQ(editor_->Map().CentreX(), centreX) << "scrolled without a request";

    Key(QEvent::KeyPress, Qt::Key_Right);
    Window().RunFrame();
    // One frame with a request of 1 moves the centre by 32 world units at zoom 0. The key is still
    // held, and the request is applied once per frame.
    EXPECT_EQ(editor_->Map().CentreX(), centreX + 32);
    EXPECT_EQ(area.Presents(), 2);
}

TEST_F(EditorTest, PressOnTheMapReachesThePanelsShiftedByTheStrip) {
    CMap& map = editor_->Map();
    Window().RunFrame();
    // Takes map area coordinates, without the 182 pixels of the strip.
    auto provinceAt = [&](int x, int y) {
        const WorldPoint point = map.ScreenToWorld(x, y);
        return map.ProvinceAtWorld(point.x, point.y);
    };
    // A row where the map's left edge and the point 182 pixels further right
    // lie in different land provinces.
    int row = -1;
    // Every fourth row is tried, and the loop ends at the first match because row is then no
    // longer negative.
    for (int y = 0; y < 544 && row < 0; y += 4) {
        const int left = provinceAt(0, y);
        // The range check comes first, so ProvinceById is asked just for ids from 1 to 1614.
        if (left > 0 && left < 1615 && editor_->Game().ProvinceById(left).IsLand() &&
            provinceAt(182, y) != left)
            row = y;
    }
    ASSERT_GE(row, 0) << "no land province at the map's left edge";

    QWidget* client = Window().Client();
    // Confirms that the map area, and no other child widget, lies at this client point.
    QWidget* target = client->childAt(182, row);
    ASSERT_EQ(target, Window().MapArea());
    // Client x 182 becomes x 0 in the map area. If the strip's width were not taken off, the press
    // would select the province at map x 182, which the chosen row makes a different one.
    const QPointF local = target->mapFrom(client, QPoint(182, row));
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the event is handled, so the selection can be checked at once.
    QApplication::sendEvent(target, &press);
    EXPECT_EQ(Window().Panels()->Selection().selectedProvince, provinceAt(0, row));
    EXPECT_EQ(map.SelectedProvince(), provinceAt(0, row));
}

TEST_F(EditorTest, MapModesReadTheOpenDocument) {
    dialogs_.fileAnswers = {CopyFixture("scenario/good.kst", "good.kst")};
    Window().OpenScenario();
    const int sweden = editor_->Game().TagToId("SWE");
    CMap& map = editor_->Map();
    // A province that is not lit has kDarkHalf added to its colour code. Taking it off gives the
    // same base colour for lit and unlit provinces, so the checks don't depend on the light.
    auto colour = [&](int id) {
        const CProvince& province = map.Province(id);
        return province.colourCode - (province.lit ? 0 : CColourScales::kDarkHalf);
    };
    ASSERT_TRUE(map.Province(1).IsLand());
    map.SetMapMode(sweden, kOwnedMode);
    EXPECT_EQ(colour(1), CMap::kGreen) << "Sweden's own province";
    // The same province turns gray because the mode colours ownership as seen from the country
    // passed in.
    map.SetMapMode(editor_->Game().TagToId("DAN"), kOwnedMode);
    EXPECT_EQ(colour(1), CMap::kGray) << "owned by another country";

    CScenarioMapSource source(Document());
    EXPECT_TRUE(source.HasCountry(sweden));
    // The open scenario has no record for this country.
    EXPECT_FALSE(source.HasCountry(editor_->Game().TagToId("FRA")));
    EXPECT_EQ(source.ControllerOf(1), sweden);
    // An id beyond the provinces gives 0, meaning no owner.
    EXPECT_EQ(source.OwnerOf(99999), 0);
}
