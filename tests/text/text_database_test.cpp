#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CriticalError.h"
#include "support/TestSupport.h"
#include "text/StringTree.h"
#include "text/TextDatabase.h"

namespace {

// One text.csv record: the key, ten language fields and the usual empty twelfth.
std::string Record(const std::string& key, const std::string& text) {
    std::string line = key;
    for (int language = 0; language < 10; ++language) line += ";" + text + std::to_string(language);
    return line + ";\r\n";
}

// A key of two characters after "T_", the n-th in alphabetical order.
std::string SortedKey(int n) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return std::string("T_") + kDigits[n / 36] + kDigits[n % 36];
}

}  // namespace

TEST(TextDatabase, LoadsTheRequestedLanguageWithItsRules) {
    TempDir dir;
    std::string file = Record("T_OK", "ok") +
                       "#comment;x;x;x;x;x;x;x;x;x;x;\r\n" +
                       Record("X", "single") +
                       "T_LINES;a\\nb;a\\nb;a\\nb;a\\nb\\\\n;;;;;;;\r\n" +
                       Record("t_mixed_Case", "mixed") +
                       "#eof;\r\n" +
                       Record("T_AFTER", "after");
    dir.Write("Config/TEXT.csv", file);
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CTextDatabase db;
    ASSERT_TRUE(db.Load(dir.Path(), 3));
    EXPECT_TRUE(recorder.messages.empty());

    EXPECT_EQ(db.GetText("t_ok"), "ok3");  // the fifth field of the record
    EXPECT_EQ(db.GetText("T_MIXED_CASE"), "mixed3");
    EXPECT_EQ(db.GetText("T_LINES"), "a\r\nb\\\r\n");
    EXPECT_EQ(db.Lookup("#comment"), nullptr);
    EXPECT_EQ(db.Lookup("X"), nullptr);
    EXPECT_EQ(db.Lookup("T_AFTER"), nullptr);  // after the "#EOF" record
    EXPECT_EQ(db.Count(), 3);
    EXPECT_EQ(db.GetText("T_NONE"), kUnknownString);
    EXPECT_FALSE(db.IsLoading());
}

TEST(TextDatabase, ElevenFieldRecordSwallowsTheNextAndBlanksAreReported) {
    TempDir dir;
    std::string file = "T_SHORT;0;1;2;3;4;5;6;7;8;9\r\n" + Record("T_LOST", "lost") +
                       Record("T_A B C", "blank") + Record("T_KEPT", "kept") +
                       Record(std::string(300, 'k'), std::string(9000, 'x'));  // no "#EOF"
    std::string path = dir.Write("text.csv", file);
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CTextDatabase db;
    EXPECT_FALSE(db.LoadFile(path, 0));

    EXPECT_EQ(db.GetText("T_SHORT"), "0");
    EXPECT_EQ(db.Lookup("T_LOST"), nullptr);
    EXPECT_EQ(db.GetText("T_KEPT"), "kept0");
    // One box per blank; the record is used all the same.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0], "ERROR in language file, token 'T_A B C'\n");
    EXPECT_EQ(recorder.messages[1], recorder.messages[0]);
    EXPECT_EQ(db.GetText("t_a b c"), "blank0");
    // Keys and texts are cut at their limits; the records read stay.
    const std::string* cut = db.Lookup(std::string(255, 'K'));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->size(), 8191u);
    EXPECT_EQ(db.Count(), 4);
}

TEST(TextDatabase, MissingFileShowsTheBoxAndLeavesTheTableEmpty) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CTextDatabase db;
    db.Add("T_OLD", "old");
    EXPECT_FALSE(db.Load("/nonexistent", 0));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "excel file not found\n");
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(db.Lookup("T_OLD"), nullptr);
}

TEST(TextDatabase, StagedEntriesAreInsertedOnlyAtEndLoad) {
    CTextDatabase db;
    db.Add("T_B", "b");  // outside loading: at once
    db.BeginLoad();
    db.Add("t_c", "c");
    db.Add("T_A", "a");
    EXPECT_EQ(db.Lookup("T_C"), nullptr);
    db.EndLoad();
    EXPECT_EQ(db.GetText("T_C"), "c");
    EXPECT_EQ(db.Count(), 3);

    std::vector<std::string> visited;
    db.ForEach([&](const std::string& text) { visited.push_back(text); });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));

    db.Add("T_a", "again");  // an existing key gets the new text
    EXPECT_EQ(db.GetText("T_A"), "again");
    EXPECT_EQ(db.Count(), 3);
    // A key that is only a prefix of stored keys is not a key.
    EXPECT_EQ(db.Lookup("T_"), nullptr);
    EXPECT_EQ(db.Lookup(""), nullptr);
    db.Clear();
    EXPECT_EQ(db.Lookup("T_A"), nullptr);
    EXPECT_EQ(db.Depth(), 0);
}

TEST(TextDatabase, DuplicateStagedKeysFollowTheBalancedInsertionOrder) {
    // Two equal keys: the second is inserted first, so the first text stays.
    // Three: the middle goes first, then the first and the third, which stays.
    struct Case {
        std::vector<std::string> texts;
        std::string kept;
    };
    for (const Case& c : {Case{{"one", "two"}, "one"}, Case{{"one", "two", "three"}, "three"}}) {
        CTextDatabase db;
        db.BeginLoad();
        for (size_t i = 0; i < c.texts.size(); ++i) db.Add(i % 2 ? "T_KEY" : "t_key", c.texts[i]);
        db.EndLoad();
        EXPECT_EQ(db.GetText("T_KEY"), c.kept);
        EXPECT_EQ(db.Count(), 1);
    }
}

TEST(TextDatabase, SortedInputStillGivesAShallowTree) {
    CTextDatabase balanced;
    CTextDatabase direct;
    balanced.BeginLoad();
    for (int n = 0; n < 1000; ++n) {
        balanced.Add(SortedKey(n), "x");
        direct.Add(SortedKey(n), "x");
    }
    balanced.EndLoad();
    EXPECT_EQ(balanced.Count(), 1000);
    EXPECT_EQ(balanced.GetText(SortedKey(999)), "x");
    // Two key characters over 28 and 36 values: a chain each when inserted in
    // order, about log2 of their counts when balanced.
    EXPECT_LE(balanced.Depth(), 16);
    EXPECT_GE(direct.Depth(), 50);
}
