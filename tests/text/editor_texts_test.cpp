/*
 * Tests the loading of the editor's caption table, first with small tables written on the spot and
 * finally with the one that ships in the source tree. The loader takes fields in pairs, key and
 * then text, until a key reads "#EOF", and its result tells whether that key was met. Records read
 * before a failure remain in the tree, so the tests inspect the tree even after a false result. A
 * recording handler collects the boxes for duplicates and missing files.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CriticalError.h"
#include "support/TestSupport.h"
#include "text/CsvReader.h"
#include "text/EditorTexts.h"
#include "text/StringTree.h"

TEST(EditorTexts, TwoRecordTable) {
    TempDir dir;
    // The spelling differs in case from config\editor.csv, which the loader has to find all the
    // same, also where file names are case-sensitive.
    dir.Write("CONFIG/Editor.csv", "T_OK;OK\r\n#EOF;\r\n");
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree texts;
    ASSERT_TRUE(LoadEditorTexts(texts, dir.Path()));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(texts.FindText("T_OK"), "OK");
    EXPECT_EQ(texts.FindText("t_ok"), "OK");
    EXPECT_EQ(texts.FindText("T_CANCEL"), kUnknownString);
    // The "#EOF" record is stored like the others.
    ASSERT_NE(texts.Find("#eof"), nullptr);
    EXPECT_EQ(*texts.Find("#eof"), "");
    EXPECT_EQ(texts.Size(), 2u);
}

TEST(EditorTexts, ExtraFieldShiftsEveryLaterRecord) {
    TempDir dir;
    // The third field on the first line shifts the pairs to T_A/a, extra/T_B and b/#EOF. The end
    // mark thus arrives as a text, where it does not stop the loop.
    std::string path = dir.Write("editor.csv", "T_A;a;extra\nT_B;b\n#EOF;\n");
    CStringTree texts;
    // The "#EOF" key is never seen: the file's end stops the loop.
    EXPECT_FALSE(LoadEditorTextsFile(texts, path));
    EXPECT_EQ(texts.FindText("T_A"), "a");
    EXPECT_EQ(texts.FindText("extra"), "T_B");
    EXPECT_EQ(texts.FindText("b"), "#EOF");
    EXPECT_EQ(texts.Find("T_B"), nullptr);
}

TEST(EditorTexts, DuplicatesLimitsAndEndOfFile) {
    TempDir dir;
    // The key has 302 characters and its text 300. Both are cut to 255, so the lookup below has to
    // use the shortened key.
    std::string longKey = "T_" + std::string(300, 'L');
    std::string path = dir.Write("editor.csv", "T_OK;first\nt_ok;second\nT_Ok;third\n" + longKey + ";" +
                                                   std::string(300, 't') + "\nT_LAST;last");
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree texts;
    // False only says that the end mark was missing; the records are kept, including the last one,
    // which has no line feed.
    EXPECT_FALSE(LoadEditorTextsFile(texts, path));
    // One box for each repeated record.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0], " Duplicate string in text database t_ok");
    EXPECT_EQ(recorder.messages[1], " Duplicate string in text database T_Ok");
    EXPECT_EQ(texts.FindText("T_OK"), "first");
    EXPECT_EQ(texts.FindText(longKey.substr(0, 255)), std::string(300, 't').substr(0, 255));
    EXPECT_EQ(texts.FindText("T_LAST"), "last");  // no line feed, no "#EOF"
}

TEST(EditorTexts, ReloadReplacesTheTableAndAMissingFileEmptiesIt) {
    TempDir dir;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree texts;
    ASSERT_TRUE(LoadEditorTextsFile(texts, dir.Write("a.csv", "T_A;a\n#EOF;\n")));
    // Loading into a tree that is already filled starts from empty. Otherwise T_A would survive,
    // and keys common to both tables would be reported as duplicates.
    ASSERT_TRUE(LoadEditorTextsFile(texts, dir.Write("b.csv", "T_B;b\n#EOF;\n")));
    EXPECT_EQ(texts.Find("T_A"), nullptr);
    EXPECT_EQ(texts.FindText("T_B"), "b");
    EXPECT_TRUE(recorder.messages.empty());

    // The old table goes even though there is nothing to replace it, so T_B is lost as well.
    EXPECT_FALSE(LoadEditorTexts(texts, dir.Path()));  // no config\editor.csv there
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "excel file not found\n");
    EXPECT_EQ(texts.Size(), 0u);
}

TEST(EditorTexts, ShippedTableHasEveryCaption) {
    std::string path = std::string(TESSARION_SOURCE_DIR) + "/data/editor.csv";
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree texts;
    ASSERT_TRUE(LoadEditorTextsFile(texts, path));
    // The streamed part is evaluated only when the check fails, so messages[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0];

    struct Caption {
        const char* key;
        const char* text;
    };
    const Caption captions[] = {
        {"T_TESSARION", "Tessarion"},
        {"T_SCENARIO_EDITOR", "Scenario Editor"},
        {"T_OK", "OK"},
        {"T_CANCEL", "Cancel"},
        {"T_NATIVE_AGG", "Native Agg."},
        {"T_CONSCRIPTION_CENTRE", "Conscription Centre"},
        {"T_COPY_KNOWN_FROM", "Copy Known From:"},
        {"T_TRANSPORTS", "Transports"},
        {"T_FREE_SUBJECTS", "Free Subjects"},
        {"T_GUARANTEEING", "Guaranteeing Indep. From:"},
        {"T_COUNTRY_CULTURES", "Country Culture(s)"},
        {"T_MAKE_LEADER", "Make Leader"},
        {"T_CENTRES_OF_TRADE", "Centres of Trade"},
        {"T_DEFAULT_COUNTRIES", "Default (pre-selected) Countries"},
    };
    for (const Caption& caption : captions) EXPECT_EQ(texts.FindText(caption.key), caption.text) << caption.key;
    for (const char* key : {"T_DIRECT_DRAW_FAILURE", "T_CRITICAL_ERROR", "T_DESIGNED_BY",
                            "T_ADD_COUNTRY", "T_ILLEGAL_INSTRUCTION", "T_COT_NOT_KNOWN"})
        EXPECT_NE(texts.Find(key), nullptr) << key;

    // Every record is a key and a non-empty text on one CR LF line, and the
    // table holds each of them (a duplicate would have shown a box above).
    std::string bytes = ReadBytes(path);
    // Seven is the length of "#EOF;" with CR and LF. On a shorter file the subtraction would wrap
    // around and substr would throw.
    ASSERT_GE(bytes.size(), 7u);
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "#EOF;\r\n");
    size_t records = 0;
    CCsvReader csv(path);
    std::string key, text;
    // Reads the file a second time without the loader, in the same pairs. The test on the key
    // comes last, so the end mark stops the loop before it is counted.
    while (csv.ReadField(key) && csv.ReadField(text) && key != "#EOF") {
        ++records;
        // A search backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(key.rfind("T_", 0), 0u) << key;
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(texts.FindText(key), text);
    }
    // The extra entry is the stored "#EOF" record. Had two records shared a key, the tree would be
    // smaller than the count.
    EXPECT_EQ(texts.Size(), records + 1);
    size_t lineFeeds = 0, crLfs = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        ++lineFeeds;
        if (i > 0 && bytes[i - 1] == '\r') ++crLfs;
    }
    // One line feed for each record and one for the end mark: this rules out blank lines, a
    // heading and line feeds inside a text.
    EXPECT_EQ(lineFeeds, records + 1);
    EXPECT_EQ(crLfs, lineFeeds);
}
