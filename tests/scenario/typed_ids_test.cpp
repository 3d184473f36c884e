/*
 * Tests how typed ids are handed out, registered and looked up, first on a bare CTypedIds and then
 * through scenarios that are opened and saved. One counter supplies new numbers, while two
 * registries hold the live things: leaders and provinces are found with FindObject, alliances with
 * FindRecord. ResetTypedIds sets up the registries and the counter, and ClearTypedIds takes them
 * away again. A registered object stays under its id until it is unregistered, takes another id or
 * is destroyed. A local CTypedIds is declared before its objects, so it is still there when they
 * go.
 */
#include <gtest/gtest.h>

#include "model/Leader.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "scenario/Diplomacy.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/TypedIds.h"
#include "text/Parser.h"

namespace {
constexpr TypedId Id(uint16_t type, uint32_t id) { return TypedId{type, id}; }
}  // namespace

// The counter holds the last number given, not the next one: set to 57, it hands out 58. Setting
// it to 5 after 59 takes it back, so numbers can come round again if a caller sets it too low.
TEST(TypedIds, Counter) {
    CTypedIds ids;
    EXPECT_EQ(ids.Counter(), kEmptyTypedId);
    EXPECT_FALSE(ids.RegistriesExist());
    ids.ResetTypedIds(kEmptyTypedId);
    EXPECT_TRUE(ids.RegistriesExist());
    EXPECT_EQ(ids.NewTypedId(), Id(4712, 1));
    EXPECT_EQ(ids.NewTypedId(), Id(4712, 2));
    ids.ResetTypedIds(Id(4712, 57));
    EXPECT_EQ(ids.NewTypedId(), Id(4712, 58));
    ids.ResetTypedIds(Id(9430, 13));  // another type leaves the counter alone
    EXPECT_EQ(ids.NewTypedId(), Id(4712, 59));
    ids.ResetTypedIds(Id(4712, 5));  // set, not raised
    EXPECT_EQ(ids.NewTypedId(), Id(4712, 6));
    ids.ClearTypedIds();
    EXPECT_FALSE(ids.RegistriesExist());
    EXPECT_EQ(ids.Counter(), kEmptyTypedId);
}

TEST(TypedIds, ObjectRegistryReportsClashesAndFindsTheNewest) {
    // The handler below keeps a pointer to errors, so errors is declared first and outlives it.
    CRecordingErrorHandler errors;
    CScopedErrorHandler installed(&errors);
    CTypedIds ids;
    ids.ResetTypedIds(kEmptyTypedId);
    CHistoricalLeader first, second;
    first.AssignNewId(ids);
    EXPECT_EQ(first.Id(), Id(4712, 1));
    EXPECT_TRUE(errors.messages.empty());
    // A clash is reported but not refused: second is registered beside first under 4712/1, and the
    // lookup returns the newer of the two.
    second.SetId(&ids, Id(4712, 1));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Database Mismatch"});
    EXPECT_EQ(ids.FindObject(Id(4712, 1)), &second);
    EXPECT_EQ(ids.FindObject(Id(4712, 1))->AsLeader(), &second);
    // Re-registering under the same id clashes with itself.
    second.SetId(&ids, Id(4712, 1));
    EXPECT_EQ(errors.messages.size(), 2u);
    // The repeated SetId brought a second message but no third entry, as an object is held once
    // however often its id is set.
    EXPECT_EQ(ids.ObjectCount(), 2u);

    EXPECT_TRUE(second.Unregister());
    // An object that leaves gets type 65534 and keeps its number, whereas a record goes back to
    // kEmptyTypedId. The second Unregister has nothing to remove and returns false.
    EXPECT_EQ(second.Id(), Id(65534, 1));
    EXPECT_FALSE(second.Unregister());
    // The older holder was hidden by the newer one, not replaced, so it is found again.
    EXPECT_EQ(ids.FindObject(Id(4712, 1)), &first);
    // Fixed ids are never registered or tested for clashes.
    CHistoricalLeader fixed;
    fixed.SetId(&ids, Id(3, 9));
    fixed.SetId(&ids, Id(3, 9));
    EXPECT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(ids.FindObject(Id(3, 9)), nullptr);
}

TEST(TypedIds, RecordRegistryHasNoClashTest) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler installed(&errors);
    CTypedIds ids;
    ids.ResetTypedIds(kEmptyTypedId);
    CAlliance older, newer;
    older.SetId(&ids, Id(4712, 7));
    newer.SetId(&ids, Id(4712, 7));
    EXPECT_TRUE(errors.messages.empty());
    // As with objects the newest wins, but two records may share an id without a message.
    EXPECT_EQ(ids.FindRecord(Id(4712, 7)), &newer);
    EXPECT_TRUE(newer.Unregister());
    EXPECT_EQ(newer.Id(), kEmptyTypedId);
    EXPECT_FALSE(newer.Unregister());
    EXPECT_EQ(ids.FindRecord(Id(4712, 7)), &older);
    // Any type goes into the record registry.
    CAlliance editorMade;
    editorMade.SetId(&ids, Id(9423, 2));
    EXPECT_EQ(ids.FindRecord(Id(9423, 2)), &editorMade);
}

// After an open or an undo the counter stands at the highest id of its own
// type that the file keeps; ids the editor gave its own types may lie above.
TEST(TypedIds, AnIdOfAnotherTypeSkipsIdsInUse) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler installed(&errors);
    CTypedIds ids;
    ids.ResetTypedIds(kEmptyTypedId);
    CHistoricalLeader unit;
    unit.SetId(&ids, Id(10030, 1));
    CAlliance treaty, second;
    treaty.SetId(&ids, Id(9423, 1));
    second.SetId(&ids, Id(9423, 2));
    // The numbers come from the one counter, whatever the type. For 10030 it moves to 1, which
    // unit holds, and on to 2; 9423 then gets 3 and 9430 gets 4.
    EXPECT_EQ(ids.NewIdOfType(10030), Id(10030, 2)) << "an object of the type holds 1";
    EXPECT_EQ(ids.NewIdOfType(9423), Id(9423, 3)) << "records of the type hold 1 and 2";
    EXPECT_EQ(ids.NewIdOfType(9430), Id(9430, 4)) << "a free type takes the counter's next";
    // The counter keeps its own type 4712, though its number was moved on by ids of other types.
    EXPECT_EQ(ids.Counter(), Id(4712, 4));
    EXPECT_TRUE(errors.messages.empty());
}

TEST(TypedIds, PartsUnderOneIdLeaveOneByOneInAnyOrder) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler installed(&errors);
    CTypedIds ids;
    ids.ResetTypedIds(kEmptyTypedId);
    CAlliance parts[4];
    // All four share 4713/5 and parts[3] is registered last, so it is the one found until it
    // leaves.
    for (CAlliance& part : parts) part.SetId(&ids, Id(4713, 5));
    // Ids a multiple of 8191 apart are as distinct as any others.
    CHistoricalLeader near, far;
    near.SetId(&ids, Id(4712, 8191));
    far.SetId(&ids, Id(4712, 2 * 8191));
    CAlliance nearRecord;
    nearRecord.SetId(&ids, Id(4713, 5 + 8191));
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(ids.FindObject(Id(4712, 8191)), &near);
    EXPECT_EQ(ids.FindObject(Id(4712, 2 * 8191)), &far);
    EXPECT_EQ(ids.FindObject(Id(4712, 3 * 8191)), nullptr);
    EXPECT_EQ(ids.FindRecord(Id(4713, 5 + 8191)), &nearRecord);

    // Each removal takes out exactly its part; the newest left is found.
    const struct {
        int leaving;
        int found;  // -1: none
    } steps[] = {{1, 3}, {3, 2}, {0, 2}, {2, -1}};
    // The four parts and nearRecord. EXPECT_EQ evaluates its arguments once, so left falls by one
    // a step: 4, 3, 2, 1.
    uint32_t left = 5;
    for (const auto& step : steps) {
        EXPECT_TRUE(parts[step.leaving].Unregister());
        EXPECT_EQ(ids.RecordCount(), --left);
        EXPECT_EQ(ids.FindRecord(Id(4713, 5)), step.found < 0 ? nullptr : &parts[step.found]) << step.leaving;
    }
    EXPECT_EQ(ids.FindRecord(Id(4713, 5 + 8191)), &nearRecord);
    // A part that takes another id is found under that one only.
    parts[0].SetId(&ids, Id(4713, 5));
    // A new SetId moves the record, so no unregistering is needed in between.
    parts[0].SetId(&ids, Id(4713, 6));
    EXPECT_EQ(ids.FindRecord(Id(4713, 5)), nullptr);
    EXPECT_EQ(ids.FindRecord(Id(4713, 6)), &parts[0]);
    // Gives the highest number per type across both registries: 4712 has 16382 from the leader
    // far, and 4713 has 8196 from nearRecord, which beats the 6 of parts[0].
    EXPECT_EQ(ids.MaxIdsInUse(2), (std::vector<TypedId>{Id(4712, 2 * 8191), Id(4713, 5 + 8191)}));
    near.Unregister();
    EXPECT_EQ(ids.FindObject(Id(4712, 8191)), nullptr);
    EXPECT_EQ(ids.FindObject(Id(4712, 2 * 8191)), &far);
    EXPECT_EQ(ids.ObjectCount(), 1u);
}

TEST(TypedIds, ObjectsOutliveTheRegistriesSafely) {
    CTypedIds ids;
    ids.ResetTypedIds(kEmptyTypedId);
    // Held by unique_ptr so that the test can destroy them after the registries they belonged to
    // are gone and new ones exist.
    auto leader = std::make_unique<CHistoricalLeader>();
    auto alliance = std::make_unique<CAlliance>();
    leader->AssignNewId(ids);
    alliance->AssignNewId(ids);
    ids.ClearTypedIds();
    // ClearTypedIds has already taken both out, so there is nothing left to unregister.
    EXPECT_FALSE(leader->Unregister());
    EXPECT_FALSE(alliance->Unregister());
    ids.ResetTypedIds(kEmptyTypedId);
    leader.reset();  // must not touch the new registries
    alliance.reset();
    EXPECT_EQ(ids.ObjectCount(), 0u);
    EXPECT_EQ(ids.RecordCount(), 0u);
}

TEST(TypedIds, UnexpectedFieldGoesToTheTraceOnly) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler installed(&errors);
    std::vector<std::string> trace;
    // The sink holds trace by reference, so it must be removed before trace goes out of scope. The
    // check before the removal is an EXPECT, which doesn't end the test early.
    SetTraceSink([&](const std::string& line) { trace.push_back(line); });
    // The text starts behind the opening brace, as ReadTypedId is called from inside the block.
    CParser parser(CLexer::FromText("id", "type = 4712 id = 5 name = x }"));
    TypedId id;
    // The result is -2 although type and id were both read; a caller can't take it to mean that id
    // was left unset.
    EXPECT_EQ(ReadTypedId(parser, id), -2);
    SetTraceSink(nullptr);
    EXPECT_EQ(id, Id(4712, 5));
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(trace, std::vector<std::string>{"unexpected field name found in an id at about line 1\n"});
}

TEST_F(ScenarioTest, ProvinceIdsFindTheirProvinceAndCountryIdsNothing) {
    Open("header = { }\n");
    // An empty header is enough: provinces are registered on opening, under type 4 and their
    // province number. 1614 is found and 1615 is not. Type 3 finds nothing, as such ids are not
    // registered.
    CObjectId* province = Doc().Ids().FindObject(Id(4, 399));
    ASSERT_NE(province, nullptr);
    EXPECT_EQ(province->Id(), Id(4, 399));
    EXPECT_EQ(province->AsLeader(), nullptr);
    EXPECT_EQ(Doc().Ids().FindObject(Id(4, 1614))->Id(), Id(4, 1614));
    EXPECT_EQ(Doc().Ids().FindObject(Id(4, 1615)), nullptr);
    EXPECT_EQ(Doc().Ids().FindObject(Id(3, 9)), nullptr);
}

TEST_F(ScenarioTest, HeaderIdSetsTheCounterForObjectsReadAfterIt) {
    // The header's 4712/57 sets the counter, and its 9430 id leaves it alone, so the alliance
    // without an id gets 58. The second alliance keeps its own 3, although that lies below the
    // counter.
    Open("header = { id = { type = 4712 id = 57 } id = { type = 9430 id = 99 } }\n"
         "globaldata = { alliance = { type = war } alliance = { type = war id = { type = 4712 id = 3 } } }\n");
    ASSERT_EQ(Doc().Global().alliances.Count(), 2);
    EXPECT_EQ(Doc().Global().alliances.Head()->element->Id(), Id(4712, 58));
    EXPECT_EQ(Doc().Ids().FindRecord(Id(4712, 3)), Doc().Global().alliances.Tail()->element);
}

TEST_F(ScenarioTest, FirstObjectsWithoutIdsAreNumberedFromOne) {
    Open("globaldata = { alliance = { type = war } alliance = { type = war } }\n");
    EXPECT_EQ(Doc().Global().alliances.Head()->element->Id(), Id(4712, 1));
    EXPECT_EQ(Doc().Global().alliances.Tail()->element->Id(), Id(4712, 2));
}

TEST_F(ScenarioTest, HeaderWritesTheHighestIdOfEachCountedType) {
    Open("header = { }\n");
    CTypedIds& ids = Doc().Ids();
    // These locals are registered but belong to no part of the scenario, so the ids in the saved
    // header can come from nowhere but the registries.
    CHistoricalLeader low, high;
    low.SetId(&ids, Id(4712, 3));
    high.SetId(&ids, Id(4712, 9));
    CAlliance unit, otherType, editorWar;
    unit.SetId(&ids, Id(4712, 12));
    otherType.SetId(&ids, Id(4720, 2));
    editorWar.SetId(&ids, Id(9430, 13));
    // One slot per collected type, filled even where no id is in use: the last one comes back as
    // 9422 with number 0. MaxIdsInUse leaves such types out and so returns two entries. Type 9430
    // is not collected, which keeps it out of the saved header too.
    std::vector<TypedId> table(kCollectedIdTypes);
    ids.CollectMaxIds(table.data(), kCollectedIdTypes);
    EXPECT_EQ(table[0], Id(4712, 12));
    EXPECT_EQ(table[8], Id(4720, 2));
    EXPECT_EQ(table[kCollectedIdTypes - 1], Id(9422, 0));
    EXPECT_EQ(ids.MaxIdsInUse(kCollectedIdTypes), (std::vector<TypedId>{Id(4712, 12), Id(4720, 2)}));
    const std::string saved = Save();
    const size_t id = saved.find("    id = { type = 4712 id = 12 } \n    id = { type = 4720 id = 2 } \n");
    EXPECT_NE(id, std::string::npos);
    EXPECT_EQ(saved.find("type = 4712 id = 9 }"), std::string::npos);
    EXPECT_EQ(saved.find("9430"), std::string::npos);
    // Reading the saved file back continues the counter after the highest id.
    Open(saved);
    // Of the two header ids read back, 4712/12 sets the counter and 4720/2 doesn't touch it. Ids()
    // is asked for again because the document has been opened anew.
    EXPECT_EQ(Doc().Ids().Counter(), Id(4712, 12));
}

TEST_F(ScenarioTest, EmptyHeaderIdLeavesTheRegistriesAlone) {
    // The first alliance is read before the header and already holds 1. If an empty id or a bare
    // number reset the registries, that record would be lost and the count below would be 1.
    Open("globaldata = { alliance = { type = war } }\nheader = { id = { } id = 3 }\n"
         "globaldata = { alliance = { type = war } }\n");
    EXPECT_EQ(Doc().Ids().RecordCount(), 2u);
    EXPECT_EQ(Doc().Global().alliances.Tail()->element->Id(), Id(4712, 2));
    EXPECT_EQ(Doc().Ids().FindRecord(Id(4712, 1)), Doc().Global().alliances.Head()->element);
}

TEST(TypedIds, ObjectsUnderUnusualIdsLeaveTheRegistryWithThemselves) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler installed(&errors);
    CTypedIds ids;
    ids.ResetTypedIds(kEmptyTypedId);
    {
        // The inner scope destroys these objects before the counts below are taken. Type 65534 is
        // also what Unregister leaves on a removed object, so an object can carry it and still be
        // registered; whether it must be removed can't be told from its id.
        CAlliance empty, marked;
        empty.SetId(&ids, kEmptyTypedId);  // as read from { type = 0 id = 0 }
        marked.SetId(&ids, Id(65534, 3));
        CHistoricalLeader leader;
        leader.SetId(&ids, Id(65534, 4));
        leader.SetId(&ids, Id(65534, 4));
        EXPECT_EQ(ids.RecordCount(), 2u);
        EXPECT_EQ(ids.ObjectCount(), 1u);
    }
    EXPECT_EQ(ids.RecordCount(), 0u);
    EXPECT_EQ(ids.ObjectCount(), 0u);
    ids.ClearTypedIds();  // walks the registries: nothing may be left in them
}
