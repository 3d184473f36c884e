/*
 * Keeps the centres of trade, their merchants and the links from provinces to centres. The table
 * owns the centres in a gapless run of slots, and a centre owns its merchant entries, indexed by
 * country number. Provinces only point back at a centre, so moving or deleting one has to clear
 * those pointers through the scenario. The merchant total is not updated by reading or by
 * SetMerchant; Add counts it once, and later changes need RecountMerchants.
 */
#include "model/TradeCentre.h"

#include "model/Province.h"
#include "model/ValueBuilder.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int CMerchantExtra::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_country:
            if (right.id == TOKEN_NAME) country = parser.TagToId(right.text);
            return kReadOn;
        case K_location:
            if (right.id == TOKEN_NUMBER) location = CParser::AsInt(right);
            return kReadOn;
        case K_date:
            date.Read(parser);
            return kReadOn;
        case K_success:
            success = right.id == K_yes;
            return kReadOn;
        default:
            parser.ReportError("Unexpected Field");
            return -2;
        }
    });
}

CListValue* CMerchantExtra::ToValue() const {
    auto* list = new CListValue;
    AddCountry(*list, K_country, country);
    AddPair(*list, K_date, date.ToValue());
    AddInt(*list, K_location, location);
    AddBool(*list, K_success, success);
    return list;
}

// Overwrites the country of the extras present at this moment. While reading, an extra that comes
// before the tag therefore takes the entry's country, and one that comes after it keeps what its
// own block gave.
void CMerchantEntry::SetCountry(int32_t number) {
    country = number;
    for (CMerchantExtra* extra : extras) extra->country = number;
}

int CMerchantEntry::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_tag:
            if (right.id == TOKEN_NAME) SetCountry(parser.TagToId(right.text));
            return kReadOn;
        case K_level:
            if (right.id == TOKEN_NUMBER) SetLevel(CParser::AsFloat(right));
            return kReadOn;
        case K_value:
            if (right.id == TOKEN_NUMBER) value = CParser::AsFloat(right);
            return kReadOn;
        case K_extra: {
            auto* extra = new CMerchantExtra;
            // The list takes the extra before it is read, so it has an owner even when its block
            // ends early.
            extras.Append(extra);
            extra->Read(parser);
            return kReadOn;
        }
        default:
            parser.ReportError("Unexpected Field");
            return -2;
        }
    });
}

CListValue* CMerchantEntry::ToValue() const {
    auto* list = new CListValue;
    AddCountry(*list, K_tag, country);
    AddNumber(*list, K_level, level);
    AddNumber(*list, K_value, value);
    for (const CMerchantExtra* extra : extras) AddPair(*list, K_extra, extra->ToValue());
    return list;
}

CTradeCentre::~CTradeCentre() {
    // Every province that belongs to the centre, not only its own, lets go of it.
    if (!scenario_) return;
    // A centre that never was in the table (one over the limit of a file that
    // may hold any number) can be linked from its own province only.
    if (tableIndex < 0) {
        CProvince* province = scenario_->Province(location);
        if (province && province->tradeCentre == this) province->tradeCentre = nullptr;
        return;
    }
    // The link is compared with this centre first, because other provinces may belong to other
    // centres and must keep their links.
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        CProvince* province = scenario_->Province(id);
        if (province && province->tradeCentre == this) province->tradeCentre = nullptr;
    }
}

// The old link is cleared before the new one is set, so moving a centre to the province it is
// already in ends with the link in place. The old province is left alone when it points to another
// centre.
void CTradeCentre::SetLocation(int32_t province) {
    CProvince* previous = scenario_ ? scenario_->Province(location) : nullptr;
    if (previous && previous->tradeCentre == this) previous->tradeCentre = nullptr;
    location = province;
    if (CProvince* record = scenario_ ? scenario_->Province(province) : nullptr) record->tradeCentre = this;
}

// Null means either an empty slot or a country number outside 0 to 237.
CMerchantEntry* CTradeCentre::Merchant(int country) const {
    return country >= 0 && country < kMerchantSlots ? merchants_[country].get() : nullptr;
}

// An entry for a country out of range is deleted on return, since the parameter owns it. A null
// entry empties the slot, which is how RemoveMerchant works.
void CTradeCentre::SetMerchant(int country, std::unique_ptr<CMerchantEntry> entry) {
    if (country >= 0 && country < kMerchantSlots) merchants_[country] = std::move(entry);
}

void CTradeCentre::RemoveMerchant(int country) { SetMerchant(country, nullptr); }

void CTradeCentre::RecountMerchants() {
    totalMerchants = 0;
    for (const auto& entry : merchants_) {
        // Each level is cut to a whole number before it is added: 2.5 and 1.5 make 3, not 4.
        if (entry) totalMerchants += TruncToInt(entry->level);
    }
}

int CTradeCentre::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_location:
            if (right.id == TOKEN_NUMBER) SetLocation(CParser::AsInt(right));
            return kReadOn;
        case K_merchant: {
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No left curly");
                return kReadOn;
            }
            auto entry = std::make_unique<CMerchantEntry>();
            entry->Read(parser);
            // The number is copied out because the entry pointer is empty once moved. Country 0
            // counts as no tag and the entry is dropped; a second entry for the same country
            // replaces the first.
            const int32_t country = entry->country;
            if (country == 0) {
                parser.ReportError("COT Merchant needs to have a countrytag");
            } else {
                SetMerchant(country, std::move(entry));
            }
            return kReadOn;
        }
        default:
            parser.ReportError("COT : Unexpected field");
            return -2;
        }
    });
}

CListValue* CTradeCentre::ToValue() const {
    auto* list = new CListValue;
    AddInt(*list, K_location, location);
    // Merchants are written in ascending country number, whatever order they were read in.
    for (int country = 0; country < kMerchantSlots; ++country) {
        if (merchants_[country]) AddPair(*list, K_merchant, merchants_[country]->ToValue());
    }
    return list;
}

// Each centre's destructor looks up provinces through the scenario, so the scenario's provinces
// must still exist when the table goes.
CTradeCentreTable::~CTradeCentreTable() {
    for (auto& slot : slots_) slot.reset();
}

bool CTradeCentreTable::Add(std::unique_ptr<CTradeCentre> centre) {
    if (!centre || count_ >= kMaxTradeCentres) return false;  // the refused centre goes, with its links
    centre->tableIndex = count_;
    // The plain pointer is kept because the unique_ptr is empty after the move into the slot.
    CTradeCentre* added = centre.get();
    slots_[count_++] = std::move(centre);
    if (CProvince* province = scenario_ ? scenario_->Province(added->location) : nullptr) {
        province->tradeCentre = added;
    }
    added->RecountMerchants();
    return true;
}

// Deleting the centre clears its province links before the gap is filled. With five centres,
// removing index 1 moves index 4 there and leaves a count of 4, so indexes held elsewhere may no
// longer fit.
void CTradeCentreTable::Remove(CTradeCentre* centre) {
    for (int i = 0; i < count_; ++i) {
        if (slots_[i].get() != centre) continue;
        slots_[i].reset();
        if (i != count_ - 1) {
            slots_[i] = std::move(slots_[count_ - 1]);
            // The moved centre must learn its new slot, so that tableIndex keeps matching its
            // position.
            slots_[i]->tableIndex = i;
        }
        --count_;
        return;
    }
}

// A province that merely belongs to a centre also has a link, so the centre's location must be
// this province too.
bool CTradeCentreTable::IsTradeCentreLocation(int32_t province) const {
    const CProvince* record = scenario_ ? scenario_->Province(province) : nullptr;
    return record && record->tradeCentre && record->tradeCentre->location == province;
}

bool CTradeCentreTable::CanHaveTradeCentre(int32_t province) const {
    const CProvince* record = scenario_ ? scenario_->Province(province) : nullptr;
    return record && record->terrain < 5 && record->owner;
}

void CTradeCentreTable::AssignTradeCentre(int32_t province) {
    // CanHaveTradeCentre has already proved that the scenario and the province exist, so the next
    // line can use both unchecked. With no centres the province's link becomes null.
    if (!CanHaveTradeCentre(province) || IsTradeCentreLocation(province)) return;
    scenario_->Province(province)->tradeCentre = count_ > 0 ? slots_[count_ - 1].get() : nullptr;
}
