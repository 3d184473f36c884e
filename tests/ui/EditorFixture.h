#pragma once
// A started editor on the build's demo game, with every critical error and
// every message box recorded and the file dialogs answered from a queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <filesystem>
#include <memory>

#include "map/Map.h"
#include "model/Province.h"
#include "platform/CriticalError.h"
#include "panels/PanelHost.h"
#include "platform/Dialogs.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"
#include "shell/GoToDialog.h"
#include "scenario/ScenarioCommand.h"
#include "scenario/Scenario.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"
#include "support/TestSupport.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor_ = std::make_unique<CEditor>();
        ASSERT_TRUE(editor_->Start(TESSARION_DEMO_GAME));
        ASSERT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    }
    void TearDown() override { editor_.reset(); }

    CMainWindow& Window() { return editor_->Window(); }
    CScenario& Document() { return editor_->Scenario(); }
    CPanelHost& Host() { return *Window().Panels(); }
    // A menu command, as the menu runs it.
    void Command(int id) { Window().CommandAction(id)->trigger(); }
    // Runs Edit > Go To with the text typed into the dialog.
    void GoTo(const std::string& typed) {
        CScopedModalAnswer answer([&](QDialog& dialog) {
            auto& goTo = dynamic_cast<CGoToDialog&>(dialog);
            goTo.Field()->setText(ToQString(typed));
            goTo.accept();
        });
        Command(CMainWindow::kGoTo);
        EXPECT_EQ(answer.Count(), 1);
    }
    // Opens a copy of "Demo World.kst" through File > Open; its path.
    std::string OpenDemoCopy() {
        const std::string path = dir_.Path() + "/world.kst";
        std::filesystem::copy_file(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst", path,
                                   std::filesystem::copy_options::overwrite_existing);
        dialogs_.fileAnswers = {path};
        Command(CMainWindow::kOpen);
        EXPECT_TRUE(Window().DocumentOpen());
        return path;
    }

    // Saves through File > Save into the test's folder, checks the file with
    // the command-line tool and opens it again through File > Open; its path.
    std::string SaveCheckAndReopen(const std::string& name) {
        const std::string saved = dir_.Path() + "/" + name;
        dialogs_.fileAnswers = {saved};
        Command(CMainWindow::kSave);
        EXPECT_TRUE(std::filesystem::exists(saved));
        EXPECT_FALSE(Host().DocumentModified());
        errors_.messages.clear();
        EXPECT_EQ(RunScenarioCommand({"--game", TESSARION_DEMO_GAME, "check", saved}), 0);
        dialogs_.fileAnswers = {saved};
        Command(CMainWindow::kOpen);
        return saved;
    }

    // A press on the map area at a point of the province, as the mouse makes it.
    void PressMap(int id, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        CMap& map = editor_->Map();
        const CProvince& province = *Document().Province(id);
        map.SetViewCentre(province.centrePosition.x, province.centrePosition.y);
        for (int y = 0; y < CMapWidget::kHeight; y += 2) {
            for (int x = 0; x < CMapWidget::kWidth; x += 2) {
                const WorldPoint at = map.ScreenToWorld(x, y);
                if (map.ProvinceAtWorld(at.x, at.y) != id) continue;
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), button, button, modifiers);
                QApplication::sendEvent(Window().MapArea(), &press);
                return;
            }
        }
        FAIL() << "province " << id << " is not on the map";
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(&Window(), &event);
    }

    // A copy of a fixture in the test's folder.
    std::string CopyFixture(const std::string& fixture, const std::string& name) {
        return dir_.Write(name, ReadBytes(FixturePath(fixture)));
    }

    CRecordingErrorHandler errors_;
    CScopedErrorHandler errorsInstalled_{&errors_};
    CScriptedDialogs dialogs_;
    CScopedDialogs dialogsInstalled_{&dialogs_};
    TempDir dir_;
    std::unique_ptr<CEditor> editor_;
};

// An EditorTest whose settings (recent files, the window, the view) live in
// the test's own folder while it runs.
class EditorTestWithOwnSettings : public EditorTest {
protected:
    void SetUp() override {
        previous_ = QFileInfo(QFileInfo(QSettings().fileName()).absolutePath()).absolutePath();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings_.Path()));
        EditorTest::SetUp();
    }
    void TearDown() override {
        EditorTest::TearDown();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, previous_);
    }

    TempDir settings_;
    QString previous_;
};
