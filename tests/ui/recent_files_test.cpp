// File > Open Recent across runs of the editor, kept in a settings file of the
// test's own, and the game folder used last; the menus' keyboard shortcuts.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <filesystem>
#include <set>

#include "EditorFixture.h"
#include "shell/RecentFiles.h"

namespace {

// Scenario files are made in dir_ and the dialogs' answers are queued in dialogs_. Restart
// replaces only the editor, so what a test finds afterwards has come through the settings.
class RecentFilesTest : public EditorTestWithOwnSettings {
protected:
    // copy_file throws when the target exists, so a test can use each name once.
    std::string Copy(const std::string& name) {
        const std::string path = dir_.Path() + "/" + name;
        std::filesystem::copy_file(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst", path);
        return path;
    }
    void Open(const std::string& path) {
        // The answer has to be in place before the command, which asks for the file name while it
        // runs.
        dialogs_.fileAnswers = {path};
        Command(CMainWindow::kOpen);
    }
    // The paths the menu offers, in order.
    QStringList Offered() {
        QStringList paths;
        // An entry is a prefix, two spaces and the path. Taking everything from field 1 on drops
        // the prefix and keeps any double space inside the path itself.
        for (QAction* action : Window().RecentMenu()->actions()) paths << action->text().section("  ", 1);
        return paths;
    }
    void Restart() {
        // The old editor is destroyed before the new one is made; assigning straight away would
        // have both alive for a moment.
        editor_.reset();
        editor_ = std::make_unique<CEditor>();
        ASSERT_TRUE(editor_->Start(TESSARION_DEMO_GAME));
    }
};

// The form the menu shows: absolute, with the separators of the platform.
QString Native(const std::string& path) { return QDir::toNativeSeparators(QFileInfo(QString::fromStdString(path)).absoluteFilePath()); }

}  // namespace

TEST_F(RecentFilesTest, ListKeptAcrossRunsAndAMissingFileIsDropped) {
    EXPECT_FALSE(Window().RecentMenu()->isEnabled());
    const std::string first = Copy("first.kst");
    const std::string second = Copy("second.kst");
    Open(first);
    Open(second);
    Open(first);  // once, and first again
    EXPECT_EQ(Offered(), (QStringList{Native(first), Native(second)}));
    // Makes sure the list is written to the test's own settings and not to those of whoever runs
    // it.
    EXPECT_TRUE(QFileInfo(QSettings().fileName()).absoluteFilePath().startsWith(QString::fromStdString(settings_.Path())));

    Restart();
    EXPECT_FALSE(Window().DocumentOpen());
    ASSERT_EQ(Offered(), (QStringList{Native(first), Native(second)}));
    // Entry 1 is second.kst. Opening it from the menu moves it to the front, so first.kst is entry
    // 1 when it is chosen again after its removal.
    Window().RecentMenu()->actions()[1]->trigger();
    EXPECT_EQ(Document().FileName(), second);
    EXPECT_EQ(Offered(), (QStringList{Native(second), Native(first)}));

    std::filesystem::remove(first);
    Window().RecentMenu()->actions()[1]->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find("first.kst"), std::string::npos);
    EXPECT_EQ(Document().FileName(), second);  // the open document stays
    EXPECT_EQ(Offered(), QStringList{Native(second)});
    // The missing file must be gone from the stored list too, not just from the menu of this run.
    Restart();
    EXPECT_EQ(Offered(), QStringList{Native(second)});
}

TEST_F(RecentFilesTest, TenNewestPerGameFolder) {
    CRecentFiles here(TESSARION_DEMO_GAME);
    // Names 0 to 11 go in, each at the front. Ten are kept, so 0 and 1 fall off the end, leaving
    // 11 first and 2 last. None of these files is created: the list takes a path without looking
    // for it.
    for (int i = 0; i < 12; ++i) here.Add(dir_.Path() + "/" + std::to_string(i) + ".kst");
    const QStringList files = here.Files();
    ASSERT_EQ(files.size(), CRecentFiles::kLimit);
    EXPECT_TRUE(files.front().endsWith("/11.kst"));
    EXPECT_TRUE(files.back().endsWith("/2.kst"));
    // Another game folder has a list of its own; a run that remembers nothing adds nothing.
    CRecentFiles elsewhere(dir_.Path());
    EXPECT_TRUE(elsewhere.Files().isEmpty());
    elsewhere.SetRemembering(false);
    elsewhere.Add(dir_.Path() + "/x.kst");
    EXPECT_TRUE(elsewhere.Files().isEmpty());
}

TEST_F(RecentFilesTest, LastGameFolderIsOfferedWhereNoGameIs) {
    const std::string empty = dir_.Path();
    // Nothing known yet: the folder as given.
    EXPECT_EQ(StartGameFolder(empty), empty);
    RememberGameFolder(TESSARION_DEMO_GAME);
    // Compared as QFileInfo, so two spellings of the same folder count as equal.
    EXPECT_EQ(QFileInfo(QString::fromStdString(LastGameFolder())),
              QFileInfo(QString::fromStdString(TESSARION_DEMO_GAME)));
    // A folder with a game is used without asking.
    EXPECT_EQ(StartGameFolder(TESSARION_DEMO_GAME), TESSARION_DEMO_GAME);
    EXPECT_TRUE(dialogs_.questions.empty());
    // Taken in order: No to the first call leaves the folder given, Yes to the second gives the
    // remembered one.
    dialogs_.yesNoAnswers = {false, true};
    EXPECT_EQ(StartGameFolder(empty), empty);
    EXPECT_EQ(QFileInfo(QString::fromStdString(StartGameFolder(empty))),
              QFileInfo(QString::fromStdString(TESSARION_DEMO_GAME)));
    EXPECT_EQ(dialogs_.questions.size(), 2u);
    // Declined, the shipped game is taken when there is one.
    const std::string other = dir_.Path() + "/other";
    std::filesystem::create_directory(other);
    // Both queued answers are used by now. The two calls here still ask, taking the count from 2
    // to 4, and go on as after a No.
    EXPECT_EQ(StartGameFolder(other, TESSARION_DEMO_GAME), TESSARION_DEMO_GAME);
    // The shipped folder holds no game this time, so it is passed over and the folder given comes
    // back.
    EXPECT_EQ(StartGameFolder(other, empty), other);
    EXPECT_EQ(dialogs_.questions.size(), 4u);
}

TEST_F(RecentFilesTest, MenuCommandsHaveTheUsualShortcuts) {
    const std::pair<int, const char*> expected[] = {
        {CMainWindow::kNew, "Ctrl+N"},         {CMainWindow::kOpen, "Ctrl+O"}, {CMainWindow::kSave, "Ctrl+S"},
        {CMainWindow::kSaveAs, "Ctrl+Shift+S"}, {CMainWindow::kExit, "Ctrl+Q"}, {CMainWindow::kGoTo, "Ctrl+G"},
        {CMainWindow::kUndo, "Ctrl+Z"},
    };
    for (const auto& [id, keys] : expected)
        EXPECT_EQ(Window().CommandAction(id)->shortcut(), QKeySequence(keys)) << keys;
    // No two commands share a key.
    std::set<QString> seen;
    for (QAction* action : Window().findChildren<QAction*>()) {
        // All the shortcuts of an action are taken, not just its first, so a clash with an
        // alternative key is found as well. An action with none adds nothing.
        for (const QKeySequence& keys : action->shortcuts())
            EXPECT_TRUE(seen.insert(keys.toString()).second) << keys.toString().toStdString();
    }
}
