/*
 * Checks the linked lists of the model: plain value lists, lists with their own comparison, lists
 * that own their elements, and owning lists with an index for lookups. The tests change a list and
 * then compare its contents in both directions, or use deletion counters to see who frees what.
 * Plain lists drop nodes and leave the elements to the caller, while the DeleteAll and
 * RemoveAndDelete calls of the owning lists free the elements too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/IndexedOwningList.h"
#include "model/List.h"

namespace {

template <class T>
std::vector<T> Forward(const CList<T>& list) {
    std::vector<T> items;
    for (auto* node = list.Head(); node; node = node->next) items.push_back(node->element);
    return items;
}

template <class T>
std::vector<T> Backward(const CList<T>& list) {
    std::vector<T> items;
    for (auto* node = list.Tail(); node; node = node->previous) items.push_back(node->element);
    return items;
}

// Both link directions and the count must agree after every change.
template <class T>
void ExpectItems(const CList<T>& list, std::vector<T> expected) {
    EXPECT_EQ(Forward(list), expected);
    std::vector<T> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(Backward(list), reversed);
    EXPECT_EQ(list.Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(list.IsEmpty(), expected.empty());
}

// Treats numbers of equal magnitude as equal, to show that the searches and Remove go through the
// virtual Equals and not through ==.
class CAbsList : public CList<int> {
public:
    bool Equals(const int& element, const int& key) const override { return std::abs(element) == std::abs(key); }
};

// Counts its own destructions in an int supplied by the test, which must outlive every probe that
// points to it.
struct Probe {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    virtual ~Probe() { ++*deaths_; }
    int* deaths_;
};

}  // namespace

TEST(List, AppendRemoveAndLinks) {
    CIntList list;
    ExpectItems(list, {});
    auto* first = list.Append(1);
    EXPECT_EQ(first->element, 1);
    list.Append(2);
    auto* middle = list.Append(3);
    list.Append(2);  // a repeated element gets its own node
    list.Append(5);
    ExpectItems(list, {1, 2, 3, 2, 5});

    EXPECT_FALSE(list.Remove(9));
    ExpectItems(list, {1, 2, 3, 2, 5});
    EXPECT_TRUE(list.Remove(2));  // the first match only
    ExpectItems(list, {1, 3, 2, 5});
    // Node pointers from Append stay usable while other nodes go. From 1, 3, 2, 5 this takes out
    // the 3, then the head 1 and the tail 5, leaving 2.
    EXPECT_TRUE(list.RemoveNode(middle));
    EXPECT_TRUE(list.RemoveNode(first));  // head
    EXPECT_TRUE(list.RemoveNode(list.Tail()));
    ExpectItems(list, {2});
    EXPECT_FALSE(list.RemoveNode(nullptr));
    EXPECT_TRUE(list.Remove(2));
    ExpectItems(list, {});
    list.Append(7);
    ExpectItems(list, {7});
    list.RemoveAll();
    ExpectItems(list, {});
}

TEST(List, FindFromWalksOnwards) {
    CIntList list;
    for (int value : {4, 1, 4, 2, 4}) list.Append(value);
    auto* found = list.Find(4);
    ASSERT_EQ(found, list.Head());
    // FindFrom tests the node it is given as well, so the search has to start at the next one or
    // it would find the same node again.
    found = list.FindFrom(found->next, 4);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->previous->element, 1);
    found = list.FindFrom(found->next, 4);
    EXPECT_EQ(found, list.Tail());
    // The last hit is the tail, so the start node here is null and the answer is null too.
    EXPECT_EQ(list.FindFrom(found->next, 4), nullptr);
    EXPECT_TRUE(list.Contains(2));
    EXPECT_FALSE(list.Contains(3));
}

TEST(List, ReplacedComparisonDrivesSearches) {
    CAbsList list;
    list.Append(3);
    list.Append(-4);
    EXPECT_TRUE(list.Contains(-3));
    EXPECT_EQ(list.Find(4), list.Tail());
    // Removes the stored 3, which equals -3 by magnitude.
    EXPECT_TRUE(list.Remove(-3));
    ExpectItems<int>(list, {-4});

    CFloatList floats;
    floats.Append(-0.0f);
    EXPECT_TRUE(floats.Contains(0.0f));  // numeric, not bitwise

    CKindList pairs;
    // Both parts of a pair count: a difference in either one makes it another element.
    pairs.Append({1, 5});
    EXPECT_TRUE(pairs.Contains({1, 5}));
    EXPECT_FALSE(pairs.Contains({2, 5}));
    EXPECT_FALSE(pairs.Contains({1, 6}));
}

TEST(List, ForEachMayFreeOrUnlinkTheCurrentElement) {
    CList<int*> pointers;
    for (int i = 0; i < 3; ++i) pointers.Append(new int(i));
    int sum = 0;
    // The nodes hold freed pointers after this loop, so the walk must not touch an element once
    // its callback has run. Clear then drops the nodes without deleting anything a second time.
    pointers.ForEach([&](int*& element) {
        sum += *element;
        delete element;
    });
    EXPECT_EQ(sum, 3);
    pointers.Clear();
    ExpectItems<int*>(pointers, {});

    CIntList list;
    for (int value : {1, 2, 3, 4}) list.Append(value);
    list.ForEach([&](int& element) {
        // The values are all different, so the first match is the very node being visited. ForEach
        // must already know the next node by then.
        if (element % 2 == 0) list.Remove(element);
    });
    ExpectItems(list, {1, 3});
}

TEST(List, OwningListDeletesItsElements) {
    int deaths = 0;
    {
        COwningList<Probe> owned;
        Probe* kept = new Probe(&deaths);
        owned.Append(new Probe(&deaths));
        owned.Append(kept);
        owned.Append(new Probe(&deaths));
        EXPECT_TRUE(owned.RemoveAndDelete(kept));
        EXPECT_EQ(deaths, 1);
        // Lives on the stack, so a list that deleted it despite not holding it would break the
        // program. The total of 4 is one removed probe, this one and the two still in the list.
        Probe stranger(&deaths);
        EXPECT_FALSE(owned.RemoveAndDelete(&stranger));
        EXPECT_EQ(owned.Count(), 2);
    }
    EXPECT_EQ(deaths, 4);  // two with the list, then the stranger

    deaths = 0;
    COwningList<Probe> owned;
    owned.Append(new Probe(&deaths));
    owned.DeleteAll();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(owned.IsEmpty());
}

TEST(List, IndexedOwningListFindsItsRecordsByTheIndex) {
    CIndexedOwningList<int> list;
    int* a = new int(1);
    int* b = new int(2);
    int* c = new int(3);
    list.Append(a);
    list.Append(b);
    list.Prepend(c);
    EXPECT_EQ(list.Find(c), list.Head());
    EXPECT_EQ(list.Find(b), list.Tail());
    int outside = 0;
    EXPECT_FALSE(list.Contains(&outside));
    // A record held twice: the first node is found, then the one left.
    list.Append(a);
    EXPECT_EQ(list.Find(a), list.Head()->next);
    // Removing the node does not free the record, which the other node still holds. It also leaves
    // a in the list once, so that DeleteAll frees it once.
    list.RemoveNode(list.Head()->next);
    EXPECT_EQ(list.Find(a), list.Tail());
    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Contains(b));
    // Remove only unlinks, so the test frees b itself; RemoveAndDelete below frees c.
    delete b;
    EXPECT_TRUE(list.RemoveAndDelete(c));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Head()->element, a);
    // DeleteAll empties the index too.
    list.DeleteAll();
    // The new record may get the address of one just freed, in which case a stale index entry
    // would lead Find to a node that is gone.
    int* d = new int(4);
    list.Append(d);
    EXPECT_EQ(list.Find(d), list.Head());
    EXPECT_EQ(list.Count(), 1);
}
