/*
 * Exercises the error, trace, path and text file helpers directly, without a scenario. The tests
 * put a recorder or a sink in place, make the call and compare the exact text that arrived. A
 * recorder is declared before the scope that installs it, so that it is still alive when the scope
 * ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "platform/TextFile.h"
#include "platform/Trace.h"
#include "support/TestSupport.h"

TEST(CriticalError, FormatsFramesAndCutsTheMessage) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    EXPECT_EQ(CriticalError("Couldn't open file:%s\n", "a\\b"), ErrorAnswer::Ignore);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "Couldn't open file:a\\b\n");
    // The message keeps its own line break inside the frame, which is why the closing dashes start
    // on a new line.
    EXPECT_EQ(recorder.boxTexts[0],
              "\n---  Couldn't open file:a\\b\n  ---\nDo you still want to continue?");
    // No argument goes with the %s, so the text has to be taken as it stands. Of its 5002
    // characters the first 1023 are kept.
    CriticalErrorText(std::string(5000, 'x') + "%s");
    EXPECT_EQ(recorder.messages[1], std::string(1023, 'x'));
}

// A thread's own handler takes that thread's messages alone; a counter
// counts the calling thread's messages and passes each on.
TEST(CriticalError, AThreadsHandlerAndCounterTakeOnlyThatThreadsMessages) {
    CRecordingErrorHandler everyone;
    CScopedErrorHandler scope(&everyone);
    CRecordingErrorHandler worker;
    std::thread thread([&] {
        // Installed inside the lambda because the handler belongs to the thread that constructs
        // it.
        const CScopedThreadErrorHandler own(&worker);
        CriticalError("from the worker\n");
    });
    thread.join();
    CriticalError("from this thread\n");
    EXPECT_EQ(worker.messages, std::vector<std::string>{"from the worker\n"});
    EXPECT_EQ(everyone.messages, std::vector<std::string>{"from this thread\n"});

    everyone.messages.clear();
    {
        const CErrorCounter counter;
        CriticalError("one\n");
        // Joined at once, so that this message lands between the other two. It reaches the shared
        // handler but not the counter, which ends at 2 of 3.
        std::thread([] { CriticalError("elsewhere\n"); }).join();
        CriticalError("two\n");
        EXPECT_EQ(counter.Count(), 2);
    }
    CriticalError("after\n");
    EXPECT_EQ(everyone.messages, (std::vector<std::string>{"one\n", "elsewhere\n", "two\n", "after\n"}));
}

TEST(CriticalError, AbortEndsWithStatusThree) {
    // The statement runs in a child process, so the handler it installs needs no undoing here.
    EXPECT_EXIT(
        {
            CRecordingErrorHandler recorder;
            recorder.answer = ErrorAnswer::Abort;
            SetErrorHandler(&recorder);
            CriticalError("bye");
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(CriticalError, HeadlessWritesOneLine) {
    CHeadlessErrorHandler headless;
    CScopedErrorHandler scope(&headless);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CriticalError("excel file not found\n"), ErrorAnswer::Ignore);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "critical error: excel file not found\n");
    EXPECT_EQ(headless.Count(), 1);
}

TEST(Trace, GoesToTheInstalledSinkOnly) {
    Trace("dropped %d", 1);
    std::string seen;
    // The sink refers to a local, so it has to be taken out before that local goes out of scope.
    SetTraceSink([&](const std::string& m) { seen += m; });
    Trace("Could not lock surface %d", 7);
    SetTraceSink(nullptr);
    Trace("dropped again");
    EXPECT_EQ(seen, "Could not lock surface 7");
}

TEST(GamePath, BackslashesAndCaseInsensitiveComponents) {
    TempDir dir;
    dir.Write("Scenarios/Scenario Template", "x");
    dir.Write("db/Province.CSV", "y");
    EXPECT_EQ(ResolveGamePath(dir.Path(), "Scenarios\\Scenario Template"),
              dir.Path() + "/Scenarios/Scenario Template");
    EXPECT_EQ(ResolveGamePath(dir.Path(), "DB\\province.csv"), dir.Path() + "/db/Province.CSV");
    // A missing file keeps the spelling asked for, below the folders that matched.
    EXPECT_EQ(ResolveGamePath(dir.Path(), "SCENARIOS\\new.kst"), dir.Path() + "/Scenarios/new.kst");
}

TEST(TextFile, CarriageReturnsAndEndOfFileByte) {
    // A CR is dropped only when an LF follows directly: of CR CR LF the first CR stays.
    EXPECT_EQ(TextModeFromBytes("a\r\nb\rc\r\r\n", 9), "a\nb\rc\r\n");
    // The literal is split because c and d would otherwise be read as further digits of the hex
    // escape.
    EXPECT_EQ(TextModeFromBytes("ab\x1A" "cd", 5), "ab");
    EXPECT_EQ(TextModeFromBytes("\r\n\r\nx\r", 6), "\n\nx\r");
    EXPECT_EQ(TextModeFromBytes("\r\r\r\n\r\x1A\n", 7), "\r\r\n\r");
    TempDir dir;
    std::string path = dir.Path() + "/out.txt";
    CTextOutput out;
    ASSERT_TRUE(out.Open(path));
    EXPECT_TRUE(out.Write("x\ny\n"));
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(ReadBytes(path), "x\r\ny\r\n");
    std::string text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, "x\ny\n");
    EXPECT_FALSE(ReadTextFile(dir.Path() + "/missing", text));
    EXPECT_FALSE(ReadTextFile(dir.Path(), text));  // a folder is no text file
}
