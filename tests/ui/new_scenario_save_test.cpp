// New followed by Save As through the real window: the emperor the template
// names is kept, and the file names no country that is none.
#include "EditorFixture.h"

#include <QAbstractButton>

#include "panels/ScenarioPropertiesDialog.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/GlobalData.h"
#include "scenario/ScenarioCommand.h"

TEST_F(EditorTest, ANewScenarioIsSavedWithTheTemplatesEmperorAndReadsBack) {
    CScopedModalAnswer answer([](QDialog& dialog) {
        auto& properties = dynamic_cast<CScenarioPropertiesDialog&>(dialog);
        qobject_cast<QAbstractButton*>(properties.Controls().Widget(CScenarioPropertiesDialog::kOk))->click();
    });
    Command(CMainWindow::kNew);
    ASSERT_TRUE(Window().DocumentOpen());
    const int emperor = editor_->Game().TagToId("HAB");  // what the template names
    EXPECT_EQ(Document().Global().emperor, emperor);

    const std::string path = dir_.Path() + "/new.kst";
    dialogs_.fileAnswers = {path};
    Command(CMainWindow::kSaveAs);
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved.find("emperor = HAB "), std::string::npos);
    EXPECT_EQ(saved.find("MIN"), std::string::npos) << "the tag MIN is country 12, not no country";
    EXPECT_EQ(RunScenarioCommand({"--game", TESSARION_DEMO_GAME, "check", path}), 0);

    Document().Global().emperor = 0;
    dialogs_.fileAnswers = {path};
    Command(CMainWindow::kOpen);
    EXPECT_EQ(Document().Global().emperor, emperor);
    EXPECT_TRUE(errors_.messages.empty());
}
