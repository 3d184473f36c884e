#include "platform/qt/ModalRunner.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

TEST(ModalRunner, ScriptedAnswerDecidesTheResult) {
    QDialog dialog;
    {
        // The inner block ends this answer before the next one is installed; the same dialog
        // object is then run a second time.
        CScopedModalAnswer accept([](QDialog& shown) {
            EXPECT_TRUE(shown.isVisible());
            shown.accept();
        });
        EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
        EXPECT_EQ(accept.Count(), 1);
    }
    CScopedModalAnswer reject([](QDialog& shown) { shown.reject(); });
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedDialogs, AnswersFileDialogsFromTheQueueThenCancels) {
    CScriptedDialogs scripted;
    CScopedDialogs installed(&scripted);
    // There are three questions for two entries, so the last call meets an empty queue. Its folder
    // is recorded all the same.
    scripted.fileAnswers = {"a.kst", ""};
    EXPECT_EQ(Dialogs().AskOpenFileName("Scenarios/"), "a.kst");
    EXPECT_FALSE(Dialogs().AskSaveFileName("Scenarios/").has_value());
    EXPECT_FALSE(Dialogs().AskSaveFileName("x").has_value());
    EXPECT_EQ(scripted.askedFolders, (std::vector<std::string>{"Scenarios/", "Scenarios/", "x"}));
}
