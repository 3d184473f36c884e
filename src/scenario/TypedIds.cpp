#include "scenario/TypedIds.h"

#include "model/Value.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

CTypedIds::CTypedIds() = default;

CTypedIds::~CTypedIds() { ClearTypedIds(); }

TypedId CTypedIds::NewTypedId() {
    ++counter_.id;
    return counter_;
}

void CTypedIds::ResetTypedIds(TypedId id) {
    if (id == kEmptyTypedId) {
        if (RegistriesExist()) ClearTypedIds();
        counter_ = TypedId{kTypedIdCounter, 0};
    }
    if (!RegistriesExist()) {
        objects_ = std::make_unique<CIdRegistry<CObjectId>>();
        records_ = std::make_unique<CIdRegistry<CRecordId>>();
    }
    if (id.type == counter_.type) counter_.id = id.id;
}

void CTypedIds::ClearTypedIds() {
    // The objects stay; they only learn that they are in no registry any more.
    if (objects_) objects_->ForEach([](CObjectId* part) { part->registry_ = nullptr; });
    if (records_) records_->ForEach([](CRecordId* part) { part->registry_ = nullptr; });
    objects_.reset();
    records_.reset();
    counter_ = kEmptyTypedId;
}

CObjectId* CTypedIds::FindObject(TypedId id) const {
    if (id.type == kTypedIdProvince) return provinceLookup_ ? provinceLookup_(id.id) : nullptr;
    if (IsFixedIdType(id.type) || !objects_) return nullptr;
    return objects_->Find(id);
}

CRecordId* CTypedIds::FindRecord(TypedId id) const { return records_ ? records_->Find(id) : nullptr; }

void CTypedIds::CollectMaxIds(TypedId* table, int count) const {
    for (int i = 0; i < count; ++i) table[i] = TypedId{static_cast<uint16_t>(kTypedIdCounter + i), 0};
    auto note = [&](const TypedId& id) {
        if (id.type < kTypedIdCounter || id.type >= kTypedIdCounter + count) return;
        TypedId& entry = table[id.type - kTypedIdCounter];
        if (id.id > entry.id) entry.id = id.id;
    };
    if (objects_) objects_->ForEach([&](CObjectId* part) { note(part->Id()); });
    if (records_) records_->ForEach([&](CRecordId* part) { note(part->Id()); });
}

uint32_t CTypedIds::ObjectCount() const { return objects_ ? objects_->Count() : 0; }

uint32_t CTypedIds::RecordCount() const { return records_ ? records_->Count() : 0; }

bool CObjectId::SetId(CTypedIds* ids, TypedId id) {
    if (IsFixedIdType(id.type)) {
        // A part that stood under a dynamic id leaves that registry first, so
        // that no entry outlives the object.
        if (registry_) {
            registry_->objects_->Remove(this, id_);
            registry_ = nullptr;
        }
        id_ = id;
        return true;
    }
    if (ids && ids->FindObject(id)) CriticalError("Database Mismatch");
    if (id_ != kEmptyTypedId && id_.type != kTypedIdUnregistered) Unregister();
    id_ = id;
    if (ids && ids->RegistriesExist()) {
        ids->objects_->Insert(this);
        registry_ = ids;
    }
    return true;
}

bool CObjectId::Unregister() {
    if (IsFixedIdType(id_.type)) {
        id_.type = kTypedIdUnregistered;
        return true;
    }
    if (!registry_ || id_ == kEmptyTypedId || id_.type == kTypedIdUnregistered) return false;
    registry_->objects_->Remove(this, id_);
    registry_ = nullptr;
    id_.type = kTypedIdUnregistered;
    return true;
}

bool CRecordId::SetId(CTypedIds* ids, TypedId id) {
    if (id_ != kEmptyTypedId && id_.type != kTypedIdUnregistered) Unregister();
    id_ = id;
    if (ids && ids->RegistriesExist()) {
        ids->records_->Insert(this);
        registry_ = ids;
    }
    return true;
}

bool CRecordId::Unregister() {
    if (!registry_ || id_ == kEmptyTypedId || id_.type == kTypedIdUnregistered) return false;
    registry_->records_->Remove(this, id_);
    registry_ = nullptr;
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

CReferenceValue* TypedIdValue(TypedId id) { return new CReferenceValue(id); }
