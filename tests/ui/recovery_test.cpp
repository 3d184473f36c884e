// Work that was not saved survives the end of the editor: the recovery copy is
// written while idle, offered back at the next start, and goes once nothing is
// unsaved.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "EditorFixture.h"
#include "model/Country.h"
#include "panels/EditHistory.h"
#include "shell/RecoveryCopy.h"
#include "shell/RecoveryKeeper.h"

namespace {

// Set for the child process of the kill test: the folder it works in.
constexpr const char* kChildFolder = "TESSARION_RECOVERY_CHILD";

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string DemoWorldBytes() { return ReadBytes(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst"); }

class RecoveryTest : public EditorTest {
protected:
    QString Folder() const { return QString::fromStdString(Dir() + "/recovery"); }
    virtual std::string Dir() const { return dir_.Path(); }
    CRecoveryKeeper& Keeper() { return *Window().Recovery(); }
    std::string CopyBytes() { return ReadBytes(Keeper().Copy().CopyPath().toStdString()); }

    // One step of the document.
    void Edit(float gold) {
        CCountry* country = *Document().CountryList().begin();
        Host().Commit("Gold", [&] { country->treasury = gold; });
    }
    // Runs the event loop and lets the worker finish until done() holds.
    bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            QApplication::processEvents();
            Keeper().WaitForWorker();
            if (done()) return true;
            QThread::msleep(5);
        }
        return false;
    }
    void RunEventsFor(int milliseconds) {
        WaitFor([] { return false; }, milliseconds);
    }
    // The editor ends without removing its copy, as a crash would end it, and
    // starts again on the same game.
    void EndUncleanlyAndStartAgain() {
        editor_.reset();
        editor_ = std::make_unique<CEditor>();
        ASSERT_TRUE(editor_->Start(TESSARION_DEMO_GAME));
        ASSERT_TRUE(Window().KeepRecoveryCopies(Folder()));
    }
};

// The child of the kill test: edits, lets the copy be written, edits again,
// says it is ready and waits to be killed.
class RecoveryChild : public RecoveryTest {
protected:
    std::string Dir() const override { return std::getenv(kChildFolder); }
};

TEST_F(RecoveryChild, EditsAndWaitsToBeKilled) {
    if (!std::getenv(kChildFolder)) GTEST_SKIP() << "the child of RecoveryTest.WorkOfAKilledEditorComesBack";
    const std::string path = Dir() + "/world.kst";
    std::filesystem::copy_file(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst", path);
    ASSERT_TRUE(Window().KeepRecoveryCopies(Folder()));
    Window().OpenFile(path);
    Edit(1234);
    ASSERT_TRUE(WaitFor([&] { return Keeper().Copy().Exists(); }));
    const std::string atWrite = Document().SaveToBytes();
    // Within the interval after a write, a later edit is not in the copy yet.
    Edit(4321);
    RunEventsFor(300);
    ASSERT_EQ(CopyBytes(), atWrite);
    WriteBytes(Dir() + "/expected.kst", atWrite);
    WriteBytes(Dir() + "/ready", "ready");
    for (;;) RunEventsFor(1000);
}

TEST_F(RecoveryTest, WorkOfAKilledEditorComesBack) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildFolder, QString::fromStdString(dir_.Path()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecoveryChild.EditsAndWaitsToBeKilled"});
    ASSERT_TRUE(child.waitForStarted());
    const std::string ready = dir_.Path() + "/ready";
    QElapsedTimer clock;
    clock.start();
    while (!std::filesystem::exists(ready) && child.state() == QProcess::Running && clock.elapsed() < 300000)
        child.waitForFinished(100);
    ASSERT_TRUE(std::filesystem::exists(ready)) << child.readAll().toStdString();
    child.kill();  // SIGKILL: nothing of the editor runs after it
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const std::string path = dir_.Path() + "/world.kst";
    ASSERT_TRUE(Window().KeepRecoveryCopies(Folder())) << "the killed editor's lock is taken over";
    dialogs_.yesNoAnswers = {true};
    ASSERT_TRUE(Window().OfferRecovery());
    ASSERT_EQ(dialogs_.questions.size(), 1u);
    EXPECT_NE(dialogs_.questions[0].text.find(path), std::string::npos) << dialogs_.questions[0].text;
    EXPECT_NE(dialogs_.questions[0].text.find("Bring back the work as it was at 2"), std::string::npos);
    EXPECT_TRUE(Document().SaveToBytes() == ReadBytes(dir_.Path() + "/expected.kst"))
        << "the document is the state of the last write";
    EXPECT_EQ(Document().FileName(), path);
    EXPECT_TRUE(Host().DocumentModified());
    EXPECT_TRUE(Window().isWindowModified());
    EXPECT_TRUE(ReadBytes(path) == DemoWorldBytes()) << "the file is not written before a Save";

    // Saved through the dialog, the file has the work and the copy goes.
    dialogs_.fileAnswers = {path};
    Command(CMainWindow::kSave);
    Keeper().WaitForWorker();
    EXPECT_FALSE(Keeper().Copy().Exists());
    EXPECT_TRUE(ReadBytes(path) == ReadBytes(dir_.Path() + "/expected.kst"));
}

TEST_F(RecoveryTest, DeclinedTheCopyGoesAndTheFileIsUntouched) {
    ASSERT_TRUE(Window().KeepRecoveryCopies(Folder()));
    const std::string path = OpenDemoCopy();
    Edit(99);
    ASSERT_TRUE(WaitFor([&] { return Keeper().Copy().Exists(); }));
    EndUncleanlyAndStartAgain();

    dialogs_.yesNoAnswers = {false};
    EXPECT_FALSE(Window().OfferRecovery());
    EXPECT_EQ(dialogs_.questions.size(), 1u);
    Keeper().WaitForWorker();
    EXPECT_FALSE(Keeper().Copy().Exists());
    EXPECT_FALSE(Window().DocumentOpen());
    EXPECT_TRUE(ReadBytes(path) == DemoWorldBytes());
    // Nothing is offered at the start after.
    EndUncleanlyAndStartAgain();
    EXPECT_FALSE(Window().OfferRecovery());
    EXPECT_EQ(dialogs_.questions.size(), 1u);
}

TEST_F(RecoveryTest, AnUnreadableCopyIsReportedAndKeptAside) {
    ASSERT_TRUE(Window().KeepRecoveryCopies(Folder()));
    OpenDemoCopy();
    Edit(99);
    ASSERT_TRUE(WaitFor([&] { return Keeper().Copy().Exists(); }));
    const std::string kept = CopyBytes();
    // A copy cut short is no copy.
    std::filesystem::resize_file(Keeper().Copy().CopyPath().toStdString(), kept.size() / 2);
    EndUncleanlyAndStartAgain();

    EXPECT_FALSE(Window().OfferRecovery());
    EXPECT_TRUE(dialogs_.questions.empty());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find("cannot be read"), std::string::npos);
    EXPECT_FALSE(Keeper().Copy().Exists());
    const QStringList aside = QDir(Folder()).entryList({"*-unreadable-*.kst"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_NE(dialogs_.messages[0].text.find(aside[0].toStdString()), std::string::npos);
    EXPECT_EQ(ReadBytes((Folder() + "/" + aside[0]).toStdString()).size(), kept.size() / 2);
}

TEST_F(RecoveryTest, TheCopyIsKeptExactlyWhileWorkIsUnsaved) {
    ASSERT_TRUE(Window().KeepRecoveryCopies(Folder()));
    // Another editor on the same game keeps no copies of its own there.
    EXPECT_FALSE(CRecoveryCopy(Folder(), TESSARION_DEMO_GAME).Claim());
    const std::string path = OpenDemoCopy();
    RunEventsFor(100);
    EXPECT_FALSE(Keeper().Copy().Exists()) << "nothing is unsaved";

    Edit(1);
    ASSERT_TRUE(WaitFor([&] { return Keeper().Copy().Exists(); }));
    const std::string first = Document().SaveToBytes();
    EXPECT_TRUE(CopyBytes() == first) << "the copy is what Save would write";
    // At most one write in the interval: the next edit waits for its end.
    Keeper().SetInterval(600);
    Edit(2);
    const std::string second = Document().SaveToBytes();
    RunEventsFor(200);
    EXPECT_TRUE(CopyBytes() == first);
    ASSERT_TRUE(WaitFor([&] { return CopyBytes() == second; }));

    Keeper().SetInterval(0);
    Window().History()->Undo();
    Window().History()->Undo();
    EXPECT_TRUE(WaitFor([&] { return !Keeper().Copy().Exists(); })) << "undone to the saved state";
    Window().History()->Redo();
    EXPECT_TRUE(WaitFor([&] { return Keeper().Copy().Exists(); }));
    dialogs_.fileAnswers = {path};
    Command(CMainWindow::kSave);
    EXPECT_TRUE(WaitFor([&] { return !Keeper().Copy().Exists(); })) << "saved";

    // A clean end, the changes discarded, removes the copy.
    Edit(3);
    ASSERT_TRUE(WaitFor([&] { return Keeper().Copy().Exists(); }));
    int exitValue = -1;
    Window().SetExitHandler([&](int value) { exitValue = value; });
    dialogs_.saveChangesAnswers = {SaveChanges::Discard};
    Command(CMainWindow::kExit);
    EXPECT_EQ(exitValue, 0);
    EXPECT_FALSE(Keeper().Copy().Exists());
}

}  // namespace
