/*
 * Issues ids from one counter per document and files the id parts of objects and records in two
 * registries, where they are found again by id. The registries take entries only between
 * ResetTypedIds and ClearTypedIds; outside that span SetId merely stores the id and lookups answer
 * null, apart from provinces, which go through their own callback. A registered part holds its
 * registry and its entry, and these two pointers are set and cleared together. A change of id
 * therefore has a fixed order: leave, store the new id, insert.
 */
#include "scenario/TypedIds.h"

#include <algorithm>

#include "model/Value.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"
#include "text/Parser.h"

CTypedIds::CTypedIds() = default;

CTypedIds::~CTypedIds() { ClearTypedIds(); }

TypedId CTypedIds::NewTypedId() {
    ++counter_.id;
    return counter_;
}

// Ids in use in either registry are stepped over, and the numbers tried are used up for the
// counter as well. With the counter at 5 and (10003, 6) taken, a call for type 10003 tries 6,
// returns (10003, 7) and leaves the counter at 7.
TypedId CTypedIds::NewIdOfType(uint16_t type) {
    TypedId id{type, NewTypedId().id};
    while (FindObject(id) || FindRecord(id)) id.id = NewTypedId().id;
    return id;
}

void CTypedIds::ResetTypedIds(TypedId id) {
    if (id == kEmptyTypedId) {
        // The clear must come before the counter is set, because it makes the counter empty. It
        // also drops exist_, so the block below brings the registries back into use.
        if (RegistriesExist()) ClearTypedIds();
        counter_ = TypedId{kTypedIdCounter, 0};
    }
    if (!exist_) {
        if (!objects_) objects_ = std::make_unique<CIdRegistry<CObjectId>>();
        if (!records_) records_ = std::make_unique<CIdRegistry<CRecordId>>();
        exist_ = true;
    }
    if (id.type == counter_.type) counter_.id = id.id;
}

void CTypedIds::ClearTypedIds() {
    // The objects stay; they only learn that they are in no registry any more.
    if (objects_) {
        // The back pointers go before Clear frees the entries; otherwise a part destroyed later
        // would hand a freed entry to Remove.
        objects_->ForEach([](CObjectId* part) {
            part->registry_ = nullptr;
            part->entry_ = nullptr;
        });
        objects_->Clear();
    }
    if (records_) {
        records_->ForEach([](CRecordId* part) {
            part->registry_ = nullptr;
            part->entry_ = nullptr;
        });
        records_->Clear();
    }
    exist_ = false;
    counter_ = kEmptyTypedId;
}

CObjectId* CTypedIds::FindObject(TypedId id) const {
    // This test precedes the one for fixed types because 4 is itself fixed, and it works without
    // registries.
    if (id.type == kTypedIdProvince) return provinceLookup_ ? provinceLookup_(id.id) : nullptr;
    if (IsFixedIdType(id.type) || !exist_) return nullptr;
    return objects_->Find(id);
}

CRecordId* CTypedIds::FindRecord(TypedId id) const { return exist_ ? records_->Find(id) : nullptr; }

// The table must have room for count entries. Objects and records share one maximum per type:
// objects (4713, 5) and (4713, 9) with record (4713, 7) leave (4713, 9) in table[1]. The entries
// are zeroed before exist_ is tested, so the table is filled in even without registries.
void CTypedIds::CollectMaxIds(TypedId* table, int count) const {
    for (int i = 0; i < count; ++i) table[i] = TypedId{static_cast<uint16_t>(kTypedIdCounter + i), 0};
    auto note = [&](const TypedId& id) {
        if (id.type < kTypedIdCounter || id.type >= kTypedIdCounter + count) return;
        TypedId& entry = table[id.type - kTypedIdCounter];
        if (id.id > entry.id) entry.id = id.id;
    };
    if (!exist_) return;
    objects_->ForEach([&](CObjectId* part) { note(part->Id()); });
    records_->ForEach([&](CRecordId* part) { note(part->Id()); });
}

std::vector<TypedId> CTypedIds::MaxIdsInUse(int count) const {
    std::vector<TypedId> inUse;
    auto note = [&](const TypedId& id) {
        if (id.type < kTypedIdCounter || id.type >= kTypedIdCounter + count || id.id == 0) return;
        // inUse stays sorted by type, which lower_bound depends on; an unseen type goes in at the
        // place found.
        auto at = std::lower_bound(inUse.begin(), inUse.end(), id,
                                   [](const TypedId& a, const TypedId& b) { return a.type < b.type; });
        if (at != inUse.end() && at->type == id.type) {
            if (id.id > at->id) at->id = id.id;
        } else {
            inUse.insert(at, id);
        }
    };
    if (!exist_) return inUse;
    objects_->ForEach([&](CObjectId* part) { note(part->Id()); });
    records_->ForEach([&](CRecordId* part) { note(part->Id()); });
    return inUse;
}

uint32_t CTypedIds::ObjectCount() const { return exist_ ? objects_->Count() : 0; }

uint32_t CTypedIds::RecordCount() const { return exist_ ? records_->Count() : 0; }

void CObjectId::Leave() {
    if (!registry_) return;
    registry_->objects_->Remove(entry_);
    registry_ = nullptr;
    entry_ = nullptr;
}

bool CObjectId::SetId(CTypedIds* ids, TypedId id) {
    if (IsFixedIdType(id.type)) {
        // A part that stood under a dynamic id leaves that registry first, so
        // that no entry outlives the object.
        Leave();
        id_ = id;
        return true;
    }
    if (ids && ids->FindObject(id)) CriticalError("Database Mismatch");
    // The part leaves the registry under its old id, whatever that id was.
    Leave();
    id_ = id;
    if (ids && ids->RegistriesExist()) {
        // Insert files the part under Id(), so id_ has to hold the new id by now.
        entry_ = ids->objects_->Insert(this);
        registry_ = ids;
    }
    return true;
}

bool CObjectId::Unregister() {
    // An object that stands in a registry always leaves it, also under an id
    // read from a file as (65534, n): no entry may outlive its object.
    const bool registered = registry_ != nullptr;
    Leave();
    // A fixed id has no entry but is marked as well: (4, 473) becomes (65534, 473) and answers
    // true, and a second call, now with a dynamic type, answers false.
    if (IsFixedIdType(id_.type)) {
        id_.type = kTypedIdUnregistered;
        return true;
    }
    if (!registered || id_ == kEmptyTypedId || id_.type == kTypedIdUnregistered) return false;
    id_.type = kTypedIdUnregistered;
    return true;
}

void CRecordId::Leave() {
    if (!registry_) return;
    registry_->records_->Remove(entry_);
    registry_ = nullptr;
    entry_ = nullptr;
}

bool CRecordId::SetId(CTypedIds* ids, TypedId id) {
    Leave();
    id_ = id;
    if (ids && ids->RegistriesExist()) {
        entry_ = ids->records_->Insert(this);
        registry_ = ids;
    }
    return true;
}

bool CRecordId::Unregister() {
    // A record registered under the empty id or (65534, n), as files may give
    // them, leaves the registry as well.
    const bool registered = registry_ != nullptr;
    Leave();
    // After ClearTypedIds the record stands in no registry, so the answer is false and its id
    // stays.
    if (!registered || id_ == kEmptyTypedId || id_.type == kTypedIdUnregistered) return false;
    id_ = kEmptyTypedId;
    return true;
}

int ReadTypedId(CParser& parser, TypedId& id) {
    return ReadBlock(parser, [&] {
        switch (parser.Left().id) {
        case K_type:
            id.type = static_cast<uint16_t>(CParser::AsInt(parser.Right()));
            return kReadOn;
        case K_id:
            id.id = static_cast<uint32_t>(CParser::AsInt(parser.Right()));
            return kReadOn;
        default:
            Trace("unexpected field %s found in an id at about line %d\n", parser.Left().text.c_str(),
                  parser.Lexer().LineCount() + 1);
            return -2;
        }
    });
}

bool ReadIdStatement(CParser& parser, TypedId& id) {
    if (parser.Right().id == TOKEN_LBRACE) {
        ReadTypedId(parser, id);
        return true;
    }
    const int country = parser.TagToId(parser.Right().text);
    if (country <= 0) return false;
    id = TypedId{kTypedIdCountry, static_cast<uint32_t>(country)};
    return true;
}

CReferenceValue* TypedIdValue(TypedId id) { return new CReferenceValue(id); }

// Null for a parser without a scenario; SetId then stores the id unregistered.
CTypedIds* IdsOf(const CParser& parser) { return parser.Scenario() ? &parser.Scenario()->Ids() : nullptr; }
