/*
 * Feeds small tables, byte files and keys to CCsvReader, CBinaryFile and CStringTree and checks
 * what they give at the ends of fields, records and files. TempDir writes the input byte for byte,
 * so CR LF line ends reach the reader unchanged. Tests that expect a message put a
 * CRecordingErrorHandler in place before the call that raises it, then compare the recorded texts.
 */
#include <gtest/gtest.h>

#include "platform/CriticalError.h"
#include "support/TestSupport.h"
#include "text/BinaryFile.h"
#include "text/CsvReader.h"
#include "text/StringTree.h"

TEST(CsvReader, FieldsRecordsAndSkips) {
    TempDir dir;
    // Record 1 has 12 fields, record 2 exactly 11, then two more records.
    std::string twelve = "k1;1;2;3;4;5;6;7;8;9;10;\r\n";
    std::string eleven = "k2;1;2;3;4;5;6;7;8;9;10\r\n";
    std::string path = dir.Write("t.csv", "a;b;c\n" + twelve + eleven + "k3;;x\nk4;7");
    CCsvReader csv(path);
    std::string f;
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "a");
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "b");
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "c");
    // Eleven reads stop after the 10 of record 1, with its empty twelfth field still ahead.
    // SkipLines(1) uses up just that rest, so k2 comes next.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(csv.ReadField(f));
    ASSERT_TRUE(csv.SkipLines(1));
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "k2");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(csv.ReadField(f));
    EXPECT_EQ(f, "10");
    ASSERT_TRUE(csv.SkipLines(1));  // the record had no more fields: k3 is lost
    int32_t value = 99;
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "k4");
    // On this false return the 7 is not stored and value keeps its 99; ReadField, by contrast,
    // hands over the text of such a last field.
    EXPECT_FALSE(csv.ReadInt(value));  // last field without a line feed
    EXPECT_EQ(value, 99);
    ASSERT_TRUE(csv.Rewind());
    // A line feed ends a field as a semicolon does, so the four skipped fields are a, b, c and k1,
    // across two records.
    ASSERT_TRUE(csv.SkipFields(4));
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "1");
}

TEST(CsvReader, EmptyFieldsNumbersAndLimits) {
    TempDir dir;
    CCsvReader csv(dir.Write("t.csv", ";-12x;2.5;" + std::string(3000, 'z') + ";end\n"));
    int32_t i = 5;
    float x = 0;
    ASSERT_TRUE(csv.ReadInt(i)); EXPECT_EQ(i, 0);
    ASSERT_TRUE(csv.ReadInt(i)); EXPECT_EQ(i, -12);
    ASSERT_TRUE(csv.ReadFloat(x)); EXPECT_FLOAT_EQ(x, 2.5f);
    std::string f;
    // The limit cuts what is stored, not what is consumed: the other 2745 characters are passed
    // over and the next read starts at "end".
    ASSERT_TRUE(csv.ReadField(f, 255)); EXPECT_EQ(f.size(), 255u);
    ASSERT_TRUE(csv.ReadField(f)); EXPECT_EQ(f, "end");
    EXPECT_FALSE(csv.ReadField(f));
    EXPECT_FALSE(csv.SkipLines(1));
    // A last field without a line end is read, and says that the text ended.
    CCsvReader tail(dir.Write("u.csv", "a;" + std::string(300, 'q')));
    ASSERT_TRUE(tail.ReadField(f)); EXPECT_EQ(f, "a");
    EXPECT_FALSE(tail.ReadField(f, 255)); EXPECT_EQ(f, std::string(255, 'q'));
    EXPECT_FALSE(tail.ReadField(f)); EXPECT_EQ(f, "");
}

TEST(CsvReader, MissingFileShowsBoxAndReadsNothing) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CCsvReader csv("/nonexistent/table.csv");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "excel file not found\n");
    std::string f;
    EXPECT_FALSE(csv.ReadField(f));
    EXPECT_FALSE(csv.SkipFields(1));
}

TEST(BinaryFile, ReadSeekTellAndFailures) {
    TempDir dir;
    std::string path = dir.Write("b.tbl", std::string("\x01\x02\x03\x04\x05", 5));
    CBinaryFile file(path);
    ASSERT_FALSE(file.Failed());
    EXPECT_EQ(file.Size(), 5);
    unsigned char bytes[4];
    ASSERT_TRUE(file.Read(bytes, 2));
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(file.Position(), 2);
    ASSERT_TRUE(file.SeekFromEnd(0));
    EXPECT_EQ(file.Tell(), 5);
    ASSERT_TRUE(file.Seek(3));
    // Only two bytes remain after offset 3. The failure lasts: the one-byte read below fails too,
    // and Tell gives -1.
    EXPECT_FALSE(file.Read(bytes, 4));  // short read
    EXPECT_TRUE(file.Failed());
    EXPECT_NE(file.ErrorText().find(" Error reading file "), std::string::npos);
    EXPECT_FALSE(file.Read(bytes, 1));
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_TRUE(CBinaryFile::FileExists(path));
    EXPECT_FALSE(CBinaryFile::FileExists(dir.Path() + "/none"));
    CBinaryFile missing(dir.Path() + "/none");
    EXPECT_TRUE(missing.Failed());
    EXPECT_EQ(missing.Size(), 0);
}

TEST(StringTree, CaseInsensitiveLookupAndDuplicates) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree tree;
    tree.Insert("T_OK", "OK", 0);
    tree.Insert("country", "country", 29);
    // Differs from T_OK only in case, so it is a duplicate: the message quotes the key as passed
    // here, and the first text stays.
    tree.Insert("t_ok", "second", 5);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], " Duplicate string in text database t_ok");
    EXPECT_EQ(tree.FindText("t_Ok"), "OK");
    EXPECT_EQ(tree.FindValue("COUNTRY"), 29);
    EXPECT_EQ(tree.FindValue("countries"), -1);
    EXPECT_EQ(tree.FindText("T_CANCEL"), "UNKNOWN STRING WANTED\n");
}
