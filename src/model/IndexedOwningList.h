#pragma once
// CIndexedOwningList: an owning list that also keeps, for each record, the
// first node holding it. Finding, testing for and removing a record then take
// constant time however long the list grows; the order is the list's own.
// The settlements of a country go over to another one by one while a file is
// read, and a file may give a country as many as it likes.
#include <unordered_map>

#include "model/List.h"

template <class T>
class CIndexedOwningList : public COwningList<T> {
public:
    using Base = COwningList<T>;
    using Node = typename Base::Node;

    Node* Append(T* const& record) override {
        Node* node = Base::Append(record);
        Index& index = nodes_[record];
        if (!index.first) index.first = node;
        ++index.count;
        return node;
    }
    Node* Prepend(T* const& record) override {
        Node* node = Base::Prepend(record);
        Index& index = nodes_[record];
        index.first = node;
        ++index.count;
        return node;
    }
    bool RemoveNode(Node* node) override {
        if (!node) return false;
        const auto found = nodes_.find(node->element);
        if (found != nodes_.end()) {
            Index& index = found->second;
            if (--index.count == 0) {
                nodes_.erase(found);
            } else if (index.first == node) {
                // An owning list holds a record once; should it hold one
                // twice, the next node is looked for.
                index.first = this->FindFrom(node->next, node->element);
            }
        }
        return Base::RemoveNode(node);
    }
    void Clear() override {
        nodes_.clear();
        Base::Clear();
    }
    Node* Find(T* const& record) const override {
        const auto found = nodes_.find(record);
        return found == nodes_.end() ? nullptr : found->second.first;
    }

private:
    struct Index {
        Node* first = nullptr;
        int count = 0;
    };
    std::unordered_map<const T*, Index> nodes_;
};
