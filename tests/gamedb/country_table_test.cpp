#include <gtest/gtest.h>

#include "gamedb/CountryTable.h"
#include "platform/CriticalError.h"
#include "support/TestSupport.h"

TEST(CountryTable, TagAndIdLookups) {
    CCountryTable table;
    struct Case {
        const char* tag;
        int32_t id;
    };
    // Aliases registered after the main list, interleaved ids, case, unknown
    // tags and the trailing UKR slots beyond the tag search.
    for (const Case& c : {Case{"gbr", 1}, {"FR2", 2}, {"ENG", 1}, {"eNg", 1}, {"REB", 237}, {"MER", 234},
                          {"MUS", 233}, {"UKR", 68}, {"KAL", 79}, {"XXX", 0}, {"", 0}, {"ENGX", 0}}) {
        EXPECT_EQ(table.TagToId(c.tag), c.id) << c.tag;
    }
    struct Reverse {
        int32_t id;
        const char* tag;
    };
    for (const Reverse& r : {Reverse{1, "ENG"}, {2, "FRA"}, {68, "UKR"}, {237, "REB"}, {212, "MKS"},
                             {213, "U00"}, {200, "MIN"}, {0, "MIN"}, {-1, "MIN"}, {12, "MIN"}}) {
        EXPECT_EQ(table.IdToTag(r.id), r.tag) << r.id;
    }
    EXPECT_EQ(table.Slot(238).tag, "UKR");
    EXPECT_EQ(table.Slot(241).id, 68);
    EXPECT_EQ(table.CountryName(2, [](const std::string& key) { return "name of " + key; }),
              "name of FRA");
}

TEST(CountryTable, ColourAndTechnologyNames) {
    EXPECT_EQ(ColourCode("Black"), 0);
    EXPECT_EQ(ColourCode("darkred"), 21);
    EXPECT_EQ(ColourCode("DARKORANGE"), 22);
    EXPECT_EQ(ColourCode("Mauve"), 18);
    EXPECT_EQ(ColourCode(""), 18);
    EXPECT_EQ(TechnologyGroupCode("China"), kChina);
    EXPECT_EQ(TechnologyGroupCode("latin "), -1);
}

TEST(CountryTable, DatabaseRowsUpToEnd) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CCountryTable table;
    table.LoadCountryDatabase(FixturePath("gamedb/mini/db/country.csv"));
    EXPECT_TRUE(recorder.messages.empty());

    const CountrySlot& eng = *table.CountryData(1);
    EXPECT_EQ(eng.colour1, 16);
    EXPECT_EQ(eng.colour2, 21);
    EXPECT_EQ(eng.technologyGroup, kLatin);
    EXPECT_EQ(eng.relatedTags, (std::array<int32_t, 4>{1, 2, 52, 3}));
    EXPECT_EQ(eng.policyDefaults, (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(eng.lastValue, 99);
    EXPECT_EQ(eng.tag, "FRA");  // slot 1 was registered in second place, to FRA

    const CountrySlot& fra = *table.CountryData(2);
    EXPECT_EQ(fra.colour2, kDefaultColour);        // unknown colour
    EXPECT_EQ(fra.technologyGroup, kExotic);       // unknown group keeps the default
    EXPECT_EQ(fra.lastValue, 5);

    // TUR's row has no field after the last value: skipping to the next row
    // swallows VEN's row, which keeps its registration defaults.
    EXPECT_EQ(table.CountryData(10)->technologyGroup, kMuslim);
    const CountrySlot& ven = *table.CountryData(11);
    EXPECT_EQ(ven.technologyGroup, kExotic);
    EXPECT_EQ(ven.relatedTags, (std::array<int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(ven.lastValue, 0);
    EXPECT_EQ(table.CountryData(9)->technologyGroup, kOrthodox);  // SWE after the lost row

    // Rows after "End" are not read.
    EXPECT_EQ(table.CountryData(13)->lastValue, 0);
    EXPECT_EQ(table.CountryData(242), nullptr);
    EXPECT_EQ(table.CountryData(-1), nullptr);
}

TEST(CountryTable, BadRowsAndBadTables) {
    TempDir dir;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CCountryTable table;

    // An unknown tag is shown and its row lands in slot 0; an unknown related
    // tag is shown and stored as 0.
    table.LoadCountryDatabase(dir.Write("a.csv", "h\nZZZ;Red;Red;china;ENG;ENG;ENG;ENG;1;1;1;1;1;1;1;1;7;\n"
                                                 "ENG;Red;Red;latin;ENG;QQQ;ENG;ENG;1;1;1;1;1;1;1;1;7;\nEND\n"));
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Error in DB", "Error in DB"}));
    EXPECT_EQ(table.CountryData(0)->technologyGroup, kChina);
    EXPECT_EQ(table.CountryData(0)->lastValue, 7);
    EXPECT_EQ(table.CountryData(1)->relatedTags[1], 0);

    // A table without "END", one cut inside a row, an empty one: loading stops
    // at the end of the file and says so; rows read before are kept.
    for (const char* text : {"h\nSWE;Red;Blue;muslim;SWE;SWE;SWE;SWE;4;4;4;4;4;4;4;4;4;\n",
                             "h\nSWE;Red;Blue;muslim;SWE;SWE", "", "h"}) {
        recorder.messages.clear();
        table.LoadCountryDatabase(dir.Write("b.csv", text));
        EXPECT_EQ(recorder.messages, std::vector<std::string>{"Missing END row in db\\country.csv\n"}) << text;
    }
    EXPECT_EQ(table.CountryData(9)->technologyGroup, kMuslim);
    EXPECT_EQ(table.CountryData(9)->colour2, 12);

    // The end row may close the file without a line feed.
    recorder.messages.clear();
    table.LoadCountryDatabase(dir.Write("c.csv", "h\nend"));
    EXPECT_TRUE(recorder.messages.empty());

    table.LoadCountryDatabase(dir.Path() + "/missing.csv");
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"excel file not found\n"});
}
