#pragma once
// Typed ids: how scenario objects name one another. Countries and provinces
// have fixed ids from their tables; everything else that a scenario creates
// (leaders, monarchs, alliances, wars, units, loans) takes its id from the
// document's id counter or keeps the one its file gives, and is entered in a
// registry so that it can be found by that id again.
//
// A type is fixed when it is not 7 and is below 4712; every other type is
// dynamic. Leaders and the records built on them carry a CObjectId (object
// registry, dynamic types only, clashes reported); alliances, wars, units and
// loans a CRecordId (record registry, every type, no clash test); countries and
// selectable nations a CFixedId (no registry).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/TypedId.h"

class CParser;
class CListValue;
class CReferenceValue;
class CLeader;
class CObjectId;
class CRecordId;

inline constexpr uint16_t kTypedIdProvince = 4;
inline constexpr uint16_t kTypedIdFlags = 8;
inline constexpr uint16_t kTypedIdCounter = 4712;
inline constexpr uint16_t kTypedIdEditorTreaty = 9423;
inline constexpr uint16_t kTypedIdEditorWar = 9430;
inline constexpr uint16_t kTypedIdEditorUnit = 10000;  // plus the country number
inline constexpr uint16_t kTypedIdUnregistered = 65534;
inline constexpr int kCollectedIdTypes = 4711;  // types 4712 to 9422

inline bool IsFixedIdType(uint16_t type) { return type != 7 && type < kTypedIdCounter; }

// A table from typed ids to the id parts of objects. Several parts may stand
// under one id; the one inserted last is found first. A part's id does not
// change while it stands in the table (SetId and Unregister take it out
// first), so its entry is filed under that id, with the other parts of the
// same id from the newest to the oldest; and the part keeps its entry, so that
// it leaves without a search. Finding and leaving take time in log n whatever
// ids a file gives, also many parts under one id or ids that a hash would
// gather in one chain.
template <class Part>
class CIdRegistry {
public:
    // A part's place in the table, from Insert to Remove.
    struct Entry {
        Part* part;
        uint64_t key;
        Entry* newer;
        Entry* older;
    };

    CIdRegistry() = default;
    ~CIdRegistry() { Clear(); }
    CIdRegistry(const CIdRegistry&) = delete;
    CIdRegistry& operator=(const CIdRegistry&) = delete;

    Entry* Insert(Part* part) {
        const uint64_t key = KeyOf(part->Id());
        Entry*& newest = newest_[key];
        auto* entry = new Entry{part, key, nullptr, newest};
        if (newest) newest->newer = entry;
        newest = entry;
        ++count_;
        return entry;
    }
    Part* Find(TypedId id) const {
        const auto found = newest_.find(KeyOf(id));
        return found == newest_.end() ? nullptr : found->second->part;
    }
    // Takes out an entry that Insert gave and frees it.
    void Remove(Entry* entry) {
        if (entry->older) entry->older->newer = entry->newer;
        if (entry->newer) {
            entry->newer->older = entry->older;
        } else if (entry->older) {
            newest_[entry->key] = entry->older;
        } else {
            newest_.erase(entry->key);
        }
        delete entry;
        --count_;
    }
    // Frees every entry; the parts are not touched.
    void Clear() {
        for (const auto& [key, newest] : newest_) {
            for (Entry* entry = newest; entry;) {
                Entry* older = entry->older;
                delete entry;
                entry = older;
            }
        }
        newest_.clear();
        count_ = 0;
    }
    uint32_t Count() const { return count_; }
    // Every part, in no particular order.
    void ForEach(const std::function<void(Part*)>& visit) const {
        for (const auto& [key, newest] : newest_) {
            for (const Entry* entry = newest; entry; entry = entry->older) visit(entry->part);
        }
    }

private:
    static uint64_t KeyOf(TypedId id) { return static_cast<uint64_t>(id.type) << 32 | id.id; }

    std::map<uint64_t, Entry*> newest_;  // an ordered map: no input makes its searches slow
    uint32_t count_ = 0;
};

// The document's id counter and its two registries. The registries exist from
// the reset at an open to the next clear; the counter is (4712, last id
// issued) while they exist and the empty id otherwise.
class CTypedIds {
public:
    CTypedIds();
    ~CTypedIds();
    CTypedIds(const CTypedIds&) = delete;
    CTypedIds& operator=(const CTypedIds&) = delete;

    // The next id of the counter. It is not compared with the registries.
    TypedId NewTypedId();
    // The next id of the counter under another type, skipping ids of that type
    // in use: a saved file keeps only the highest id of the counter's own
    // type, so after an open or an undo the counter may stand below ids the
    // editor gave its own types before.
    TypedId NewIdOfType(uint16_t type);
    // With the empty id: empties the registries and sets the counter to
    // (4712, 0), as at an open. Creates the registries when they do not exist.
    // An id of the counter's type sets the counter's id (also to a lower one).
    void ResetTypedIds(TypedId id);
    // Forgets both registries (the registered objects are not touched) and
    // makes the counter the empty id.
    void ClearTypedIds();
    bool RegistriesExist() const { return exist_; }
    TypedId Counter() const { return counter_; }

    // Province ids (type 4) find the province's id part through this lookup;
    // other fixed types find nothing.
    void SetProvinceLookup(std::function<CObjectId*(uint32_t id)> lookup) { provinceLookup_ = std::move(lookup); }

    CObjectId* FindObject(TypedId id) const;
    CRecordId* FindRecord(TypedId id) const;
    // Entry i becomes (4712 + i, highest id in use of that type, or 0).
    void CollectMaxIds(TypedId* table, int count) const;
    // The entries of CollectMaxIds whose id is not 0, in type order.
    std::vector<TypedId> MaxIdsInUse(int count) const;

    uint32_t ObjectCount() const;
    uint32_t RecordCount() const;

private:
    friend class CObjectId;
    friend class CRecordId;

    // Allocated once and kept: a clear empties them, an open uses them again.
    std::unique_ptr<CIdRegistry<CObjectId>> objects_;
    std::unique_ptr<CIdRegistry<CRecordId>> records_;
    bool exist_ = false;
    TypedId counter_;
    std::function<CObjectId*(uint32_t)> provinceLookup_;
};

// The id part of leaders, monarchs, provinces and the scenario flags.
class CObjectId {
public:
    CObjectId() = default;
    virtual ~CObjectId() { Unregister(); }
    CObjectId(const CObjectId&) = delete;
    CObjectId& operator=(const CObjectId&) = delete;

    // A fixed id is stored and nothing more. A dynamic one is entered in the
    // object registry (when it exists) after a clash test: an object already
    // found under the id, this one included, shows "Database Mismatch"; the
    // object is registered all the same.
    virtual bool SetId(CTypedIds* ids, TypedId id);
    bool SetId(CTypedIds* ids, uint16_t type, uint32_t id) { return SetId(ids, TypedId{type, id}); }
    bool AssignNewId(CTypedIds& ids) { return SetId(&ids, ids.NewTypedId()); }
    // Leaves the registry; the type becomes 65534 and the id stays. False for a
    // dynamic id that is not registered, the empty id and a second call.
    virtual bool Unregister();

    const TypedId& Id() const { return id_; }
    // The leader this part belongs to, if it belongs to one.
    virtual CLeader* AsLeader() { return nullptr; }

private:
    friend class CTypedIds;
    // Takes the part out of its registry, if it stands in one.
    void Leave();

    TypedId id_;
    CTypedIds* registry_ = nullptr;  // set while the part is in a registry
    CIdRegistry<CObjectId>::Entry* entry_ = nullptr;  // its entry there
};

// The id part of alliances, war sides, wars, units and loans.
class CRecordId {
public:
    CRecordId() = default;
    virtual ~CRecordId() { Unregister(); }
    CRecordId(const CRecordId&) = delete;
    CRecordId& operator=(const CRecordId&) = delete;

    // Stores the id and enters it in the record registry (when it exists).
    virtual bool SetId(CTypedIds* ids, TypedId id);
    bool AssignNewId(CTypedIds& ids) { return SetId(&ids, ids.NewTypedId()); }
    // Leaves the registry and makes the id the empty id. False when the part is
    // not registered, its id is empty or its type is 65534.
    virtual bool Unregister();

    const TypedId& Id() const { return id_; }

private:
    friend class CTypedIds;
    void Leave();

    TypedId id_;
    CTypedIds* registry_ = nullptr;
    CIdRegistry<CRecordId>::Entry* entry_ = nullptr;
};

// The id part of countries and selectable nations: type 3, never registered.
class CFixedId {
public:
    virtual ~CFixedId() { id_ = kEmptyTypedId; }
    virtual bool SetId(TypedId id) {
        id_ = id;
        return true;
    }
    virtual bool ClearId() {
        id_ = kEmptyTypedId;
        return true;
    }
    const TypedId& Id() const { return id_; }

private:
    TypedId id_;
};

// Reads the block { type = T id = N } (the "{" has been read). Fields the block
// does not give keep their values. Any other field goes to the trace and
// answers -2.
int ReadTypedId(CParser& parser, TypedId& id);
// Reads the right side of an "id" statement: a block, or a country's tag, which
// is how a typed id of type 3 is written. False (and the id unchanged) for any
// other token.
bool ReadIdStatement(CParser& parser, TypedId& id);
// The registries of the document the parser reads into, if any.
CTypedIds* IdsOf(const CParser& parser);
// A part read without an id (also from a block abandoned by an error) gets a new
// one, so that it is saved with an id and keeps it on the next open. Parts read
// outside a document have no id counter and keep the empty id.
template <class Part>
void EnsureIdAfterReading(const CParser& parser, Part& part) {
    if (part.Id() != kEmptyTypedId) return;
    if (CTypedIds* ids = IdsOf(parser)) part.AssignNewId(*ids);
}
// The value written for a typed id: a country's tag for type 3, else the block.
CReferenceValue* TypedIdValue(TypedId id);
