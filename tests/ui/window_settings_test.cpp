// The window and the view remembered per game folder across runs of the
// editor, in a settings file of the test's own; values read back are checked.
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <filesystem>
#include <map>

#include "EditorFixture.h"
#include "map/Map.h"
#include "shell/RecentFiles.h"
#include "shell/ViewMenu.h"
#include "shell/WindowSettings.h"
#include "shell/WorldOverview.h"

namespace {

// Checks that the window's place, size and maximised state and the map's centre, zoom and held
// mode survive from one editor run to the next. A test changes the live window and map, ends the
// run by close or ExitProgram, then calls Restart and compares what the new editor shows. Other
// tests skip the full run: they write raw values with Store or a state with Save, and look at what
// CWindowSettings::Load makes of them. All of them meet in QSettings under the game folder's group
// plus "/window/", so what one step leaves there is what the next one reads.
class WindowSettingsTest : public EditorTestWithOwnSettings {
protected:
    // A new run on the game folder, as the program starts one.
    void Restart(const std::string& gameRoot = TESSARION_DEMO_GAME) {
        // The old editor goes before the new one is built; assigning straight over it would
        // construct the second while the first was still alive.
        editor_.reset();
        editor_ = std::make_unique<CEditor>();
        ASSERT_TRUE(editor_->Start(gameRoot));
        Window().RememberSettings();
    }
    CMap& Map() { return editor_->Map(); }
    // Writes below the group that CWindowSettings reads for the demo game, bypassing Save, so a
    // test can plant values Save would not produce, such as text for a number.
    void Store(const std::map<QString, QVariant>& values) {
        QSettings settings;
        for (const auto& [key, value] : values)
            settings.setValue(GameSettingsGroup(TESSARION_DEMO_GAME) + "/window/" + key, value);
    }
};

}  // namespace

TEST_F(WindowSettingsTest, WindowAndViewComeBackAtTheNextRunOnTheSameGameFolder) {
    Restart();
    // Nothing stored yet: the start view, the overview shown.
    EXPECT_EQ(Map().CentreX(), CMap::kStartCentreX);
    // Zoom counts steps outwards from 0, so the single ZoomOut below has to come back as 1.
    EXPECT_EQ(Map().Zoom(), 0);
    EXPECT_EQ(Map().HeldMapMode(), 0);
    EXPECT_TRUE(Window().Overview()->Shown());

    // Each step moves one remembered value off its default; a value left at its default would pass
    // after the restart even if nothing had been stored.
    Window().move(40, 30);
    ASSERT_TRUE(Map().ZoomOut());
    Map().SetViewCentre(5000, 3000);
    Window().ViewMenu()->ModeAction(kReligionMode)->trigger();
    Window().Overview()->ShowAction()->trigger();
    // Place and centre are read back instead of assuming 40, 30 and 5000, 3000: move() positions
    // the window frame while geometry() leaves the frame out, and the map may settle on another
    // centre.
    const QPoint place = Window().geometry().topLeft();
    const int centreX = Map().CentreX();
    const int centreY = Map().CentreY();
    EXPECT_TRUE(Window().close());

    Restart();
    EXPECT_EQ(Window().geometry().topLeft(), place);
    EXPECT_FALSE(Window().isMaximized());
    EXPECT_EQ(Map().Zoom(), 1);
    EXPECT_EQ(Map().CentreX(), centreX);
    EXPECT_EQ(Map().CentreY(), centreY);
    EXPECT_EQ(Map().ShownMapMode(), kReligionMode);
    EXPECT_TRUE(Window().ViewMenu()->ModeAction(kReligionMode)->isChecked());
    EXPECT_FALSE(Window().Overview()->Shown());
    EXPECT_FALSE(Window().Overview()->ShowAction()->isChecked());

    // Maximised, through Exit this time: maximised again, over the same place.
    Window().setWindowState(Qt::WindowMaximized);
    // An empty handler lets ExitProgram return, so the test can go on to the next run.
    Window().SetExitHandler([](int) {});
    Window().ExitProgram();
    Restart();
    EXPECT_TRUE(Window().isMaximized());
    EXPECT_EQ(Map().ShownMapMode(), kReligionMode);

    // The same folder by another path shares them; the stored keys name the folder's group.
    const std::string link = dir_.Path() + "/game";
    std::filesystem::create_directory_symlink(TESSARION_DEMO_GAME, link);
    Restart(link);
    EXPECT_EQ(Map().CentreX(), centreX);
    EXPECT_EQ(Map().ShownMapMode(), kReligionMode);
    // Another game folder has nothing stored.
    const WindowState elsewhere = CWindowSettings(dir_.Path()).Load(QSize(100, 100));
    EXPECT_FALSE(elsewhere.position);
    EXPECT_FALSE(elsewhere.maximised);
    EXPECT_EQ(elsewhere.centreX, CMap::kStartCentreX);
    EXPECT_EQ(elsewhere.heldMode, 0);
}

// Uses the editor the fixture started, because Restart would call RememberSettings. The key filter
// looks for "/window/" under any group, so a write for another folder would show too.
TEST_F(WindowSettingsTest, ARunThatDoesNotRememberLeavesTheSettingsAlone) {
    // As a screenshot run: the editor started without RememberSettings.
    Map().SetViewCentre(5000, 3000);
    Window().ViewMenu()->ModeAction(kReligionMode)->trigger();
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(QSettings().allKeys().filter("/window/").isEmpty());
    Restart();
    EXPECT_EQ(Map().CentreX(), CMap::kStartCentreX);
    EXPECT_EQ(Map().HeldMapMode(), 0);
}

// Plain widgets stand in for the main window, so the size can be chosen freely. The 520 by 410
// lies above the 300 by 200 minimum given to Load, which would otherwise drop it.
TEST_F(WindowSettingsTest, SizeAndPlaceOfAResizableWindowComeBack) {
    QWidget first;
    first.setMinimumSize(300, 200);
    first.setGeometry(70, 60, 520, 410);
    CWindowSettings settings(TESSARION_DEMO_GAME);
    settings.Save(WindowState::Of(first, Map(), true));
    QWidget second;
    second.setMinimumSize(300, 200);
    settings.Load(second.minimumSize()).ApplyTo(second);
    EXPECT_EQ(second.geometry(), QRect(70, 60, 520, 410));
}

TEST_F(WindowSettingsTest, ValuesThatCannotBeUsedFallBackToTheirDefaults) {
    const QSize minimum(300, 200);
    // The flags follow how values are judged: x with y, width with height, and centreX with
    // centreY stand or fall as pairs, zoom and mode alone.
    struct Case {
        const char* what;
        std::map<QString, QVariant> stored;
        bool keepsPlace, keepsSize, keepsCentre, keepsZoom, keepsMode;
    };
    const std::map<QString, QVariant> good = {{"x", 20},       {"y", 30},      {"width", 400}, {"height", 300},
                                              {"centreX", 500}, {"centreY", 700}, {"zoom", 2},     {"mode", 9}};
    // Starts from a copy of the good values, so a case differs from them just in the keys it
    // names.
    auto with = [&](std::map<QString, QVariant> changes) {
        std::map<QString, QVariant> values = good;
        for (const auto& [key, value] : changes) values[key] = value;
        return values;
    };
    // In "not a number", the bad x also costs the good y of 30 and the bad height the good width
    // of 400, while centre and mode stay. World limits are exclusive: a centreX equal to
    // kWorldWidth is already outside.
    const Case cases[] = {
        {"all usable", good, true, true, true, true, true},
        {"left of every screen", with({{"x", -5000}}), false, true, true, true, true},
        {"below every screen", with({{"y", 100000}}), false, true, true, true, true},
        {"narrower than the window can be", with({{"width", 120}}), true, false, true, true, true},
        {"larger than every screen", with({{"width", 100000}, {"height", 90000}}), true, false, true, true, true},
        {"not a number", with({{"x", "left"}, {"height", "tall"}, {"zoom", "far"}}), false, false, true, false, true},
        {"centre west of the world", with({{"centreX", -1}}), true, true, false, true, true},
        {"centre past the world's east end", with({{"centreX", kWorldWidth}}), true, true, false, true, true},
        {"centre below the world", with({{"centreY", kWorldHeight}}), true, true, false, true, true},
        {"zoom too far in", with({{"zoom", -1}}), true, true, true, false, true},
        {"zoom too far out", with({{"zoom", CMap::kMaxZoom + 1}}), true, true, true, false, true},
        {"no such mode", with({{"mode", kLastMapMode + 1}}), true, true, true, true, false},
        {"a negative mode", with({{"mode", -3}}), true, true, true, true, false},
    };
    for (const Case& c : cases) {
        // Clearing first keeps one case's values from leaking into the next.
        QSettings().clear();
        Store(c.stored);
        const WindowState state = CWindowSettings(TESSARION_DEMO_GAME).Load(minimum);
        const WindowState defaults;
        // An empty optional compares unequal to any point, but so would a position shifted to
        // somewhere else. The has_value check below tells them apart: an unusable place must be
        // absent, not corrected. Size is checked the same way.
        EXPECT_EQ(state.position == QPoint(20, 30), c.keepsPlace) << c.what;
        EXPECT_EQ(state.position.has_value(), c.keepsPlace) << c.what;
        EXPECT_EQ(state.size == QSize(400, 300), c.keepsSize) << c.what;
        EXPECT_EQ(state.size.has_value(), c.keepsSize) << c.what;
        EXPECT_EQ(state.centreX, c.keepsCentre ? 500 : defaults.centreX) << c.what;
        EXPECT_EQ(state.centreY, c.keepsCentre ? 700 : defaults.centreY) << c.what;
        EXPECT_EQ(state.zoom, c.keepsZoom ? 2 : defaults.zoom) << c.what;
        EXPECT_EQ(state.heldMode, c.keepsMode ? 9 : defaults.heldMode) << c.what;
    }
}

// A window given a size and then maximised goes back to that size: it keeps
// the size as its normal geometry, the settings written while it is maximised
// hold both, and the next run comes up maximised over the same normal size.
TEST_F(WindowSettingsTest, AMaximisedWindowKeepsItsNormalGeometryAcrossRuns) {
    Restart();
    Window().show();
    // Between the window's smallest size and the offscreen screen's, which
    // maximising fills.
    const QSize screen = Window().screen()->availableGeometry().size();
    const QSize size = (Window().minimumSize() + screen) / 2;
    ASSERT_NE(size, Window().size());
    Window().setGeometry(QRect(QPoint(60, 50), size));
    // Lets pending window events be handled before the geometry is read; the same is done after
    // each later change of state.
    QApplication::processEvents();
    const QRect normal = Window().geometry();
    // If the window had not taken the size, the later comparisons would be against the wrong
    // rectangle.
    ASSERT_EQ(normal.size(), size);

    Window().showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Window().isMaximized());
    EXPECT_EQ(Window().normalGeometry(), normal);
    // The state must carry the normal rectangle and not the screen-filling one, or the size to
    // return to would be lost on saving.
    const WindowState state = WindowState::Of(Window(), Map(), true);
    EXPECT_TRUE(state.maximised);
    EXPECT_EQ(state.size, normal.size());
    EXPECT_EQ(state.position, normal.topLeft());

    Window().SetExitHandler([](int) {});
    Window().ExitProgram();
    const QString group = GameSettingsGroup(TESSARION_DEMO_GAME) + "/window/";
    // Reads the raw keys, so a mistake in saving cannot be hidden by a matching one in Load.
    const QSettings stored;
    EXPECT_TRUE(stored.value(group + "maximised").toBool());
    EXPECT_EQ(stored.value(group + "width").toInt(), normal.width());
    EXPECT_EQ(stored.value(group + "height").toInt(), normal.height());
    EXPECT_EQ(stored.value(group + "x").toInt(), normal.x());
    EXPECT_EQ(stored.value(group + "y").toInt(), normal.y());

    Restart();
    Window().show();
    QApplication::processEvents();
    EXPECT_TRUE(Window().isMaximized());
    EXPECT_EQ(Window().normalGeometry(), normal);
    // Stored again while still maximised: the normal geometry survives a run
    // that never left the maximised state.
    Window().SetExitHandler([](int) {});
    Window().ExitProgram();
    Restart();
    Window().show();
    QApplication::processEvents();
    EXPECT_TRUE(Window().isMaximized());
    // Leaving the maximised state shows that the remembered rectangle is really the one the window
    // returns to, two restarts after it was set.
    Window().showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(Window().isMaximized());
    EXPECT_EQ(Window().geometry(), normal);
}
