#include "model/ProvinceSet.h"

#include <algorithm>

CProvinceSet::Node* CProvinceSet::Append(const int32_t& id) {
    Node* node = CIntList::Append(id);
    if (Indexed(id)) nodes_[id].push_back(node);
    return node;
}

CProvinceSet::Node* CProvinceSet::Prepend(const int32_t& id) {
    // A new head would stand before the ids known to name no province.
    leadingEnd_ = trailingStart_ = nullptr;
    Node* node = CIntList::Prepend(id);
    if (Indexed(id)) {
        std::vector<Node*>& nodes = nodes_[id];
        nodes.insert(nodes.begin(), node);
    }
    return node;
}

bool CProvinceSet::RemoveNode(Node* node) {
    if (!node) return false;
    if (Indexed(node->element)) {
        auto entry = nodes_.find(node->element);
        if (entry != nodes_.end()) {
            std::vector<Node*>& nodes = entry->second;
            nodes.erase(std::find(nodes.begin(), nodes.end(), node));
            if (nodes.empty()) nodes_.erase(entry);
        }
    }
    Unlink(node);
    return true;
}

void CProvinceSet::Unlink(Node* node) {
    if (node == leadingEnd_) leadingEnd_ = node->previous;
    if (node == trailingStart_) trailingStart_ = node->next;
    CIntList::RemoveNode(node);
}

void CProvinceSet::Clear() {
    nodes_.clear();
    leadingEnd_ = trailingStart_ = nullptr;
    CIntList::Clear();
}

CProvinceSet::Node* CProvinceSet::Find(const int32_t& id) const {
    if (!Indexed(id)) return CIntList::Find(id);
    auto entry = nodes_.find(id);
    return entry == nodes_.end() ? nullptr : entry->second.front();
}

int CProvinceSet::RemoveEvery(int32_t id) {
    int removed = 0;
    if (!Indexed(id)) {
        while (Node* node = CIntList::Find(id)) {
            Unlink(node);
            ++removed;
        }
        return removed;
    }
    auto entry = nodes_.find(id);
    if (entry == nodes_.end()) return 0;
    const std::vector<Node*> nodes = std::move(entry->second);
    nodes_.erase(entry);
    for (Node* node : nodes) {
        Unlink(node);
        ++removed;
    }
    return removed;
}

void CProvinceSet::MoveEarlierProvincesBehind(Node* firstRead) {
    // Before firstRead: [other ids][not ordered yet][province ids]; the middle
    // is put in order, each province id going to the front of the province
    // ids, behind those moved before it, and the others staying in place.
    Node* const trailing = trailingStart_ != firstRead ? trailingStart_ : nullptr;
    Node* const stop = trailing ? trailing : firstRead;
    Node* leading = leadingEnd_;
    Node* firstProvince = nullptr;
    // The province ids moved gather just before stop: the walk ends at the
    // first of them.
    for (Node* node = leading ? leading->next : Head(); node != stop && node != firstProvince;) {
        Node* const next = node->next;
        if (NamesProvince(node->element)) {
            Splice(node, node, stop);
            if (!firstProvince) firstProvince = node;
        } else {
            leading = node;
        }
        node = next;
    }
    if (!firstProvince) firstProvince = trailing;
    if (firstRead && firstProvince) Splice(firstRead, Tail(), firstProvince);
    leadingEnd_ = leading;
    trailingStart_ = firstProvince;
}
