/*
 * Runs the main window's menu commands against a temporary folder and checks the files, the
 * document and the dialogs that result. A test first queues the answers for the file dialogs, then
 * triggers commands by id; the window takes the answers in order and acts on the open document.
 * Saved files are compared byte for byte with what the command line's save makes of the same
 * input. The commands run synchronously, so the checks after a call see its finished effect.
 */
#include "EditorFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "model/ScenarioHeader.h"
#include "panels/PanelHost.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "platform/qt/ControlTable.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/ScenarioCommand.h"
#include "shell/AboutBox.h"

namespace {
// Compares the files behind the paths, not their spelling, so differing separators or relative
// parts do not matter. With the error code overload a missing path gives false instead of an
// exception.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}
}  // namespace

class MenuTest : public EditorTest {
protected:
    // A failed assertion here leaves only this helper, not the calling test. The trigger runs the
    // connected code before it returns, so a command that shows a modal dialog comes back only
    // after that dialog has closed.
    void Command(int id) {
        QAction* action = Window().CommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // What the command line's save writes for the file.
    std::string SavedByCommandLine(const std::string& in) {
        const std::string out = dir_.Path() + "/command-line.kst";
        // Exit code 2 is the one result refused here. Other codes pass, which is why a test that
        // depends on the bytes also asserts that they are not empty.
        EXPECT_NE(RunScenarioCommand({"--game", TESSARION_DEMO_GAME, "save", in, out}), 2);
        return ReadBytes(out);
    }
};

TEST_F(MenuTest, OpenSaveAndSaveAsWriteWhatTheCommandLineWrites) {
    const std::string in = CopyFixture("scenario/good.kst", "good.kst");
    const std::string expected = SavedByCommandLine(in);
    ASSERT_FALSE(expected.empty());
    errors_.messages.clear();

    const std::string saved = dir_.Path() + "/saved.kst";
    const std::string savedAs = dir_.Path() + "/saved-as.kst";
    // The answers are used up in order: Open takes the first, Save the second and Save As the
    // third. Save therefore asks for a name too, even though the document already has one.
    dialogs_.fileAnswers = {in, saved, savedAs};
    Command(CMainWindow::kOpen);
    EXPECT_TRUE(Window().DocumentOpen());
    EXPECT_EQ(Document().FileName(), in);
    EXPECT_NE(Document().Country(editor_->Game().TagToId("SWE")), nullptr);
    Command(CMainWindow::kSave);
    Command(CMainWindow::kSaveAs);
    EXPECT_EQ(ReadBytes(saved), expected);
    EXPECT_EQ(ReadBytes(savedAs), expected);
    // The document takes the name of the last file written, so the name from the second answer has
    // been replaced by the third.
    EXPECT_EQ(Document().FileName(), savedAs);

    // Every dialog starts in the game's scenario folder.
    ASSERT_EQ(dialogs_.askedFolders.size(), 3u);
    for (const std::string& folder : dialogs_.askedFolders)
        EXPECT_TRUE(SameFile(folder, std::string(TESSARION_DEMO_GAME) + "/Scenarios")) << folder;
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MenuTest, SaveBeforeAnyDocumentShowsNoDialog) {
    // Names are queued although no dialog is expected: if a command did ask, it would get a usable
    // path, and the file would give it away.
    dialogs_.fileAnswers = {dir_.Path() + "/never.kst", dir_.Path() + "/never.kst"};
    Command(CMainWindow::kSave);
    Command(CMainWindow::kSaveAs);
    EXPECT_TRUE(dialogs_.askedFolders.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/never.kst"));
}

TEST_F(MenuTest, CancelledOpenKeepsTheEditorAsItWas) {
    // No answer is queued, which the scripted dialogs treat as Cancel. The folder is still
    // recorded, so the count of one shows that the dialog did appear.
    Command(CMainWindow::kOpen);
    EXPECT_EQ(dialogs_.askedFolders.size(), 1u);
    EXPECT_FALSE(Window().DocumentOpen());
    EXPECT_TRUE(Document().FileName().empty());
}

TEST_F(MenuTest, FailedSaveSaysSoAndKeepsTheDocument) {
    const std::string in = CopyFixture("scenario/good.kst", "good.kst");
    const std::string expected = SavedByCommandLine(in);
    // The parent folder does not exist, so the file cannot be created there.
    const std::string unwritable = dir_.Path() + "/no such folder/lost.kst";
    const std::string rescued = dir_.Path() + "/rescued.kst";
    dialogs_.fileAnswers = {in, unwritable, rescued};
    Command(CMainWindow::kOpen);
    Command(CMainWindow::kSave);

    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(unwritable), std::string::npos) << dialogs_.messages[0].text;
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Exclamation);
    // The name changes only with a successful save; after the failure it is still the opened
    // file's.
    EXPECT_EQ(Document().FileName(), in);
    EXPECT_TRUE(Window().DocumentOpen());
    // Nothing was lost: the next save writes the whole document.
    Command(CMainWindow::kSave);
    EXPECT_EQ(ReadBytes(rescued), expected);
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(MenuTest, AboutBoxShowsTheTitleLineAndClosesWithOkOrEscape) {
    // Counts the boxes shown and selects how each is closed: the first by its OK button, the
    // second by the Escape key.
    int shown = 0;
    CScopedModalAnswer answer([&](QDialog& dialog) {
        auto& box = dynamic_cast<CAboutBox&>(dialog);
        EXPECT_EQ(box.windowTitle(), "About...");
        EXPECT_EQ(box.Controls().Text(CAboutBox::kTitleId), "Tessarion 2 Scenario Editor 1.00");
        QStringList lines;
        for (QLabel* label : box.findChildren<QLabel*>()) lines << label->text();
        EXPECT_TRUE(lines.contains("Designed by")) << lines.join('|').toStdString();
        if (++shown == 1) {
            // The click is handled before it returns, so the result can be read on the next line
            // while the handler is still running.
            qobject_cast<QPushButton*>(box.Controls().Widget(CAboutBox::kOkButtonId))->click();
            EXPECT_EQ(box.result(), QDialog::Accepted);
        } else {
            // Sent straight to the box, so the test does not depend on which window has the
            // keyboard focus. QDialog turns Escape into a reject, which hides the box at once.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
            EXPECT_FALSE(box.isVisible());
        }
    });
    Command(CMainWindow::kAbout);
    Command(CMainWindow::kAbout);
    EXPECT_EQ(shown, 2);
}

TEST_F(MenuTest, ModalDialogStopsTheFrameLoopAndClearsTheScrollRequest) {
    editor_->Show();
    ASSERT_TRUE(Window().FrameLoopRunning());
    // The key is pressed and not released, so the scroll request is still pending when the dialog
    // opens.
    Key(QEvent::KeyPress, Qt::Key_Left);
    ASSERT_EQ(Window().ScrollRequest(), QPoint(-1, 0));

    // Inside the About box's own event loop (a real one: no scripted answer).
    bool modalSeen = false, runningUnderModal = true;
    // The starting values are the opposite of what is expected below, so a timer that did not fire
    // makes the test fail.
    QPoint scrollUnderModal(9, 9);
    // The timer fires inside the dialog's event loop, five frame periods later, which leaves time
    // for frames to run if the loop had not stopped. The lambda refers to local variables; they
    // are still alive because Command waits for the dialog that this lambda closes.
    QTimer::singleShot(5 * CMainWindow::kFrameMilliseconds, [&] {
        modalSeen = QApplication::activeModalWidget() != nullptr;
        runningUnderModal = Window().FrameLoopRunning();
        scrollUnderModal = Window().ScrollRequest();
        // Without this the dialog's event loop would have nothing to end it and the test would
        // hang.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
        }
    });
    Command(CMainWindow::kAbout);
    EXPECT_TRUE(modalSeen);
    EXPECT_FALSE(runningUnderModal);
    EXPECT_EQ(scrollUnderModal, QPoint());
    EXPECT_TRUE(Window().FrameLoopRunning());  // back once the dialog has closed
}

TEST_F(MenuTest, NewFromTheMenuOpensTheTemplate) {
    // Accepts the properties dialog as it comes up, so the document keeps the template's own
    // values.
    CScopedModalAnswer answer([](QDialog& dialog) {
        auto& properties = dynamic_cast<CScenarioPropertiesDialog&>(dialog);
        qobject_cast<QAbstractButton*>(properties.Controls().Widget(CScenarioPropertiesDialog::kOk))->click();
    });
    Command(CMainWindow::kNew);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_TRUE(Window().DocumentOpen());
    EXPECT_TRUE(SameFile(Document().FileName(), std::string(TESSARION_DEMO_GAME) + "/Scenarios/Scenario Template"));
    ASSERT_NE(Document().Header(), nullptr);
    // The document holds what the template file says.
    const std::string text = ReadBytes(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Scenario Template");
    const size_t name = text.find("name = \"");
    ASSERT_NE(name, std::string::npos);
    // The searched text is 8 characters long, so the value starts at name + 8 and ends before the
    // next quote. With name at 20 and the closing quote at 35, the value starts at 28 and is 35 -
    // 20 - 8 = 7 characters long.
    EXPECT_EQ(Document().Header()->name, text.substr(name + 8, text.find('"', name + 8) - name - 8));
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(MenuTest, ExitEndsTheProgramAtOnceWithZero) {
    const std::string in = CopyFixture("scenario/good.kst", "good.kst");
    dialogs_.fileAnswers = {in};
    Command(CMainWindow::kOpen);
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, instead of continuing from a fork of a process in which Qt may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The command runs in the child process only, so the exit does not end the test run itself.
    EXPECT_EXIT(Command(CMainWindow::kExit), ::testing::ExitedWithCode(0), "");
}
