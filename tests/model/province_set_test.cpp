#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/Country.h"
#include "model/Province.h"
#include "model/ProvinceSet.h"
#include "scenario/ScenarioFixture.h"

namespace {

std::vector<int32_t> Items(const CIntList& list) { return std::vector<int32_t>(list.begin(), list.end()); }

std::string Joined(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += std::to_string(id) + " ";
    return text;
}

TEST(ProvinceSetTest, IndexFollowsEveryChangeOfTheList) {
    CProvinceSet set;
    for (int32_t id : {4, 7, 4, -1, 4, 2000, 7}) set.Append(id);
    set.Prepend(4);
    CIntList& asList = set;  // changes through the plain list reach the index too
    asList.Append(9);
    EXPECT_EQ(set.Find(4), set.Head());
    EXPECT_EQ(set.RemoveEvery(4), 4);
    EXPECT_FALSE(set.Contains(4));
    EXPECT_EQ(Items(set), (std::vector<int32_t>{7, -1, 2000, 7, 9}));
    EXPECT_TRUE(asList.Remove(7));
    EXPECT_EQ(set.Find(7), set.Head()->next->next);
    EXPECT_EQ(set.RemoveEvery(2000), 1);
    EXPECT_EQ(set.RemoveEvery(9), 1);
    EXPECT_EQ(Items(set), (std::vector<int32_t>{-1, 7}));
    set.Clear();
    EXPECT_FALSE(set.Contains(7));
    set.Append(7);
    EXPECT_EQ(set.Find(7), set.Head());
}

TEST(ProvinceSetTest, EarlierProvincesMoveBehindTheIdsRead) {
    CProvinceSet set;
    for (int32_t id : {5, -1, 6, 2000}) set.Append(id);
    CProvinceSet::Node* read = set.Append(7);
    set.Append(-2);
    set.MoveEarlierProvincesBehind(read);
    EXPECT_EQ(Items(set), (std::vector<int32_t>{-1, 2000, 7, -2, 5, 6}));
    // The marks the set keeps survive the loss of the ids they stand on.
    set.RemoveEvery(5);
    read = set.Append(8);
    set.Append(-3);
    set.MoveEarlierProvincesBehind(read);
    EXPECT_EQ(Items(set), (std::vector<int32_t>{-1, 2000, -2, 8, -3, 7, 6}));
    set.RemoveEvery(-2);
    set.MoveEarlierProvincesBehind(nullptr);
    EXPECT_EQ(Items(set), (std::vector<int32_t>{-1, 2000, -3, 8, 7, 6}));
}

// How the province sets of country blocks are read, written out plainly on
// vectors: a block's ids are appended to the set, then every id of the set
// (those of earlier blocks of the country too) that names a province is
// applied in order. Owning or controlling a province takes every mention of it
// out of the previous holder's set and adds it to the new holder's set unless
// it is there; owning it again moves it to the end.
class ReferenceSets {
public:
    void Read(const std::string& tag, bool owned, const std::vector<int32_t>& ids) {
        std::vector<int32_t>& set = (owned ? owned_ : controlled_)[tag];
        set.insert(set.end(), ids.begin(), ids.end());
        const std::vector<int32_t> walk = set;
        for (int32_t id : walk) {
            if (id < 0 || id > kLastWorldProvince) continue;
            std::map<int32_t, std::string>& holder = owned ? owner_ : controller_;
            const std::string previous = holder[id];
            if (!owned && previous == tag) continue;
            auto& sets = owned ? owned_ : controlled_;
            if (!previous.empty()) std::erase(sets[previous], id);
            holder[id] = tag;
            std::vector<int32_t>& mine = sets[tag];
            if (std::find(mine.begin(), mine.end(), id) == mine.end()) mine.push_back(id);
        }
    }
    const std::vector<int32_t>& Owned(const std::string& tag) { return owned_[tag]; }
    const std::vector<int32_t>& Controlled(const std::string& tag) { return controlled_[tag]; }
    std::string Owner(int32_t id) { return owner_[id]; }
    std::string Controller(int32_t id) { return controller_[id]; }

private:
    std::map<std::string, std::vector<int32_t>> owned_, controlled_;
    std::map<int32_t, std::string> owner_, controller_;
};

// Ids of a file written by a machine: provinces 0 to 60 over and over, now and
// then an id that names no province.
std::vector<int32_t> MachineIds(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int32_t> ids;
    const int32_t strays[] = {-5, 1615, 99999, 2000000000};
    for (int i = 0; i < count; ++i) {
        ids.push_back(random() % 5000 == 0 ? strays[random() % 4] : static_cast<int32_t>(random() % 61));
    }
    return ids;
}

TEST_F(ScenarioTest, LongRepeatingProvinceSetsReadAsTheRuleSays) {
    struct Block {
        std::string tag;
        std::vector<int32_t> owned, controlled;
    };
    std::vector<int32_t> first20;
    for (int32_t id = 1; id <= 20; ++id) first20.push_back(id);
    const std::vector<Block> blocks = {
        {"DAN", first20, first20},
        {"SWE", MachineIds(200000, 1), MachineIds(20000, 2)},
        {"DAN", {5, 6, 7, 1700, 6}, {7, 8}},
        {"SWE", {61, 3, 62}, {9}},
        {"DAN", {3, 62, 40}, {}},
        {"SWE", {99999, 4, 1615, 70, 3}, {}},
        {"SWE", {}, {9, 10}},
    };
    ReferenceSets reference;
    std::string text;
    for (const Block& block : blocks) {
        text += "country = { tag = " + block.tag + " ownedprovinces = { " + Joined(block.owned) +
                "} controlledprovinces = { " + Joined(block.controlled) + "} }\n";
        reference.Read(block.tag, true, block.owned);
        reference.Read(block.tag, false, block.controlled);
    }
    Open(text);

    for (const char* tag : {"SWE", "DAN"}) {
        const CCountry& country = *Doc().Country(TagId(tag));
        EXPECT_EQ(Items(country.ownedProvinces), reference.Owned(tag)) << tag;
        EXPECT_EQ(Items(country.controlledProvinces), reference.Controlled(tag)) << tag;
    }
    for (int32_t id = 0; id <= 70; ++id) {
        const CProvince& province = *Doc().Province(id);
        EXPECT_EQ(province.owner ? province.owner->tag : "", reference.Owner(id)) << id;
        EXPECT_EQ(province.controller ? province.controller->tag : "", reference.Controller(id)) << id;
    }
    // The saved sets are those of the rule, and so is all the rest of the
    // file: one block per country that names the sets as the rule left them
    // reads to the same model and saves to the same bytes.
    const std::string saved = Save();
    for (const char* tag : {"DAN", "SWE"}) {
        const std::string owned = "    ownedprovinces = { " + Joined(reference.Owned(tag)) + "} \n";
        EXPECT_NE(saved.find(owned), std::string::npos) << tag;
    }
    std::string settled;
    for (const char* tag : {"DAN", "SWE"}) {
        settled += std::string("country = { tag = ") + tag + " ownedprovinces = { " + Joined(reference.Owned(tag)) +
                   "} controlledprovinces = { " + Joined(reference.Controlled(tag)) + "} }\n";
    }
    Open(settled);
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, SettlementHeldByAThirdCountryStaysWithIt) {
    // SWE's city and trading post stand in DAN's province; ENG takes the
    // province from DAN. Each record stays in the one list that holds it.
    Open("country = { tag = DAN ownedprovinces = { 5 } controlledprovinces = { 5 } }\n"
         "country = { tag = SWE city = { location = 5 } tradingpost = { location = 5 } }\n"
         "country = { tag = ENG ownedprovinces = { 5 } }\n");
    EXPECT_EQ(Doc().Country(TagId("SWE"))->cities.Count(), 1);
    EXPECT_EQ(Doc().Country(TagId("SWE"))->tradingPosts.Count(), 1);
    EXPECT_EQ(Doc().Country(TagId("ENG"))->cities.Count(), 0);
    EXPECT_EQ(Doc().Country(TagId("ENG"))->tradingPosts.Count(), 0);
    EXPECT_EQ(Doc().Province(5)->owner, Doc().Country(TagId("ENG")));
    const std::string saved = Save();
    Open(saved);
    EXPECT_EQ(Save(), saved);
    Doc().ClearScenario();  // each record is deleted once
}

}  // namespace
