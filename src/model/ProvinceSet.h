#pragma once
// CProvinceSet: one of a country's province sets. It is a list of province ids
// in insertion order with repeats kept, like every list of the model, and it
// also keeps, for each province id, its nodes in list order. The owner and
// controller bookkeeping asks whether a set holds a province and removes every
// mention of one; with the index that takes time in the number of mentions,
// not in the length of the set, which a file may make as long as it likes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/List.h"
#include "model/Province.h"

class CProvinceSet : public CIntList {
public:
    Node* Append(const int32_t& id) override;
    Node* Prepend(const int32_t& id) override;
    bool RemoveNode(Node* node) override;
    void Clear() override;
    // The first node holding id, in list order.
    Node* Find(const int32_t& id) const override;

    // Whether an id names a province of the world (0 to 1614).
    static bool NamesProvince(int32_t id) { return id >= 0 && id < kProvinceRowCount; }

    // Puts the province ids that stand before firstRead behind the last id,
    // in their order, and the other ids before firstRead in front of it:
    // [other ids][firstRead to the end][province ids]. firstRead may be null.
    // The set remembers how far it is so ordered already, so that a set that
    // grows block by block costs time in what each block adds; between two
    // calls it may lose any ids and gain ids at its end only.
    void MoveEarlierProvincesBehind(Node* firstRead);

    // Removes every mention of id; the number removed.
    int RemoveEvery(int32_t id);
    // Whether test(id) holds for a province slot the set names, each tested
    // once, in no particular order.
    template <class Test>
    bool AnyProvince(Test test) const {
        for (const auto& entry : nodes_) {
            if (test(entry.first)) return true;
        }
        return false;
    }

private:
    // The province slots are indexed; other ids name no province, and the
    // bookkeeping never looks for them.
    static bool Indexed(int32_t id) { return id >= 0 && id < kProvinceSlotCount; }

    // Unlinks and frees the node, keeping the marks below on the list.
    void Unlink(Node* node);

    std::unordered_map<int32_t, std::vector<Node*>> nodes_;
    // What the last MoveEarlierProvincesBehind left: the ids from the head to
    // leadingEnd_ name no province, those from trailingStart_ to the end do.
    Node* leadingEnd_ = nullptr;
    Node* trailingStart_ = nullptr;
};
