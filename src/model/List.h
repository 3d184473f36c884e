#pragma once
// CList: the doubly linked list that holds every kind of record list of the
// model, in insertion order (nothing is sorted, elements may repeat). Nodes are
// allocated one by one; callers walk them through Head() and next directly.
//
// Element comparison is the virtual Equals, used by Contains, Find, FindFrom
// and Remove; a list type may replace it. The plain list frees only its nodes;
// COwningList also deletes its elements.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>

template <class T>
struct CListNode {
    T element;
    CListNode* previous = nullptr;
    CListNode* next = nullptr;
};

template <class T>
class CList {
public:
    using Node = CListNode<T>;

    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() { FreeNodes(); }

    virtual int Count() const { return count_; }
    virtual bool IsEmpty() const { return count_ == 0; }
    // The default comparison: plain equality (identity for pointers, numeric
    // equality for numbers, member-wise for pairs).
    virtual bool Equals(const T& element, const T& key) const { return element == key; }
    // Frees every node, never an element.
    virtual void Clear() { FreeNodes(); }
    virtual void RemoveAll() { Clear(); }
    // Removes the first node whose element equals key; false when there is none.
    virtual bool Remove(const T& key) { return RemoveNode(Find(key)); }
    virtual bool RemoveNode(Node* node) {
        if (!node) return false;
        (node->previous ? node->previous->next : head_) = node->next;
        (node->next ? node->next->previous : tail_) = node->previous;
        delete node;
        --count_;
        return true;
    }
    // Calls fn with every element from head to tail. The next node is taken
    // before each call, so fn may free the element or remove its node.
    virtual void ForEach(const std::function<void(T&)>& fn) {
        for (Node* node = head_; node;) {
            Node* next = node->next;
            fn(node->element);
            node = next;
        }
    }
    virtual bool Contains(const T& key) const { return Find(key) != nullptr; }
    virtual Node* Find(const T& key) const { return FindFrom(head_, key); }
    // The first node from the given one towards the tail whose element equals key.
    virtual Node* FindFrom(Node* node, const T& key) const {
        for (; node; node = node->next) {
            if (Equals(node->element, key)) return node;
        }
        return nullptr;
    }

    // Append and Prepend are virtual so that a list that keeps an index of its
    // nodes sees every node that is added.
    virtual Node* Append(const T& element) {
        Node* node = new Node{element, tail_, nullptr};
        (tail_ ? tail_->next : head_) = node;
        tail_ = node;
        ++count_;
        return node;
    }

    // Makes a node at the head (the other end from Append).
    virtual Node* Prepend(const T& element) {
        Node* node = new Node{element, nullptr, head_};
        (head_ ? head_->previous : tail_) = node;
        head_ = node;
        ++count_;
        return node;
    }

    // Moves the run of nodes from first to last (in list order) to stand
    // before `before`, or at the tail when it is null; `before` is not in the
    // run. Nothing is allocated.
    void Splice(Node* first, Node* last, Node* before) {
        if (last->next == before) return;
        (first->previous ? first->previous->next : head_) = last->next;
        (last->next ? last->next->previous : tail_) = first->previous;
        Node* after = before ? before->previous : tail_;
        first->previous = after;
        last->next = before;
        (after ? after->next : head_) = first;
        (before ? before->previous : tail_) = last;
    }

    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }

    // Range-for over the elements, head to tail.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        Iterator() = default;
        explicit Iterator(Node* node) : node_(node) {}
        T& operator*() const { return node_->element; }
        T* operator->() const { return &node_->element; }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            node_ = node_->next;
            return before;
        }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }
    private:
        Node* node_ = nullptr;
    };
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }

protected:
    // Unlinks every node and frees it; head, tail and count become empty.
    void FreeNodes() {
        Node* node = head_;
        head_ = tail_ = nullptr;
        count_ = 0;
        while (node) {
            Node* next = node->next;
            delete node;
            node = next;
        }
    }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int32_t count_ = 0;
};

// A list that owns its elements: they are deleted with the list (through their
// own virtual destructors), by DeleteAll and by RemoveAndDelete.
template <class T>
class COwningList : public CList<T*> {
public:
    using Node = typename CList<T*>::Node;

    ~COwningList() override { DeleteAll(); }

    // Deletes every element and frees every node (through Clear, so that a
    // list that keeps an index of its nodes empties it too).
    void DeleteAll() {
        this->ForEach([](T*& element) { delete element; });
        this->Clear();
    }
    // Removes the first node holding element and deletes the element; false
    // when the element is not in the list (it is then left alone).
    bool RemoveAndDelete(T* element) {
        Node* node = this->Find(element);
        if (!node) return false;
        T* found = node->element;
        this->RemoveNode(node);
        delete found;
        return true;
    }
};

// A pair of a 16-bit kind and a 32-bit value, as read by the kind lists.
struct KindValue {
    uint16_t kind = 0;
    int32_t value = 0;
    bool operator==(const KindValue&) const = default;
};

using CIntList = CList<int32_t>;
using CFloatList = CList<float>;     // numeric comparison
using CKindList = CList<KindValue>;  // both members compared
