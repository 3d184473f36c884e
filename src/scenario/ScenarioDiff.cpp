/*
 * Turns each of two scenarios into lists of flat text records and reports where the texts differ.
 * CompareScenarios runs Collect on both sides; Collect takes provinces and events straight from
 * the model and has the other objects written as value trees, which Flattener breaks into entries
 * with a path and a value, plus groups for sub-records. CompareKind then pairs the records of one
 * kind by key, and CompareFlat compares the two halves of a pair, both adding to one shared result
 * list. Texts stay in Windows-1252 until DifferenceLine, DifferenceJson and JsonString convert
 * them to UTF-8.
 */
#include "scenario/ScenarioDiff.h"

#include <array>
#include <cstdio>
#include <optional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "gamedb/Cultures.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "model/Value.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"
#include "text/Keywords.h"
#include "text/Utf8.h"

namespace {

// One field of a record as text. A member belongs to a set: its path may
// repeat, and what counts is whether the value is there.
struct Entry {
    std::string path;
    std::string value;
    int group = -1;  // the innermost sub-record holding it
    bool member = false;
};

// A sub-record (a relation, a merchant, an alliance): it comes and goes whole.
struct Group {
    std::string path;
    std::string summary;
    // Index into Flat::groups, -1 at the top level. A parent is stored before its children, so
    // following the indexes upward comes to an end.
    int parent = -1;
};

// Entries point at groups by index into the vector of the same Flat, so groups may be appended but
// not reordered or erased.
struct Flat {
    std::vector<Entry> entries;
    std::vector<Group> groups;
};

struct Record {
    // Pairs the record with its counterpart in the same kind. The label is for display, so a
    // renamed unit is still found by its typed id.
    std::string key;
    std::string label;
    std::string summary;  // what an added or removed record is, e.g. "in 473"
    Flat flat;
};

// Lists of plain values whose order says nothing.
const std::set<std::string> kSetKeys = {"knownprovinces", "nationalprovinces", "selectable", "participant"};

std::string Join(const std::string& prefix, const std::string& key) { return prefix.empty() ? key : prefix + " " + key; }

// Rounds to three decimals, then drops trailing zeros and a bare point: 1.500 gives "1.5", and
// 100.000 gives "100" because the loop stops at the point. A tiny negative such as -0.0001 becomes
// "-0" and then "0". Values that round to the same text count as equal.
std::string NumberText(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

// Months count from 0, so year 1492, month 0, day 3 gives "3 january 1492". A month outside 0 to
// 11 prints as "?" instead of reading past the table.
std::string DateText(const Date& date) {
    if (date.year == 0 && date.month == 0 && date.day == 0) return "none";
    static const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
    const char* month = date.month >= 0 && date.month < 12 ? kMonths[date.month] : "?";
    return std::to_string(date.day) + " " + month + " " + std::to_string(date.year);
}

// Walks a tree of CValue: pairs become entries named by their path, and lists are either written
// as one value or opened into further entries. It holds only a reference to the tag resolver,
// which must outlive it and belong to the scenario the tree came from.
class Flattener {
public:
    explicit Flattener(const CTagResolver& tags) : tags_(tags) {}

    // The record's list; keys in skip are left out at its top level.
    Flat Record(const CValue& list, const std::set<std::string>& skip = {}) {
        Flat flat;
        // Const is cast away because Elements takes a non-const value. The Flat returned holds
        // copies of the texts and no pointer into the tree.
        List(Elements(const_cast<CValue&>(list)), "", -1, flat, skip);
        return flat;
    }

    std::string KeyText(const CValue& pair) const {
        const CIdentifierValue* key = pair.AsIdentifier();
        if (!key) return "?";
        return IdentifierText(*key);
    }

    // Texts get quotes and identifiers none, so the text "yes" and the flag yes remain different
    // values. Leaf and ListLeaf call each other, so nested lists end up in a single string.
    std::string Leaf(const CValue& value) const {
        switch (value.TypeCode()) {
        case kValueInteger: return std::to_string(value.AsInteger());
        case kValueNumber: return NumberText(value.AsNumber());
        case kValueBool: return value.AsBool() ? "yes" : "no";
        case kValueText: return "\"" + value.AsText() + "\"";
        default: break;
        }
        if (const CIdentifierValue* identifier = value.AsIdentifier()) return IdentifierText(*identifier);
        if (value.AsValueRun() || value.TypeCode() == kValueList) return ListLeaf(Elements(const_cast<CValue&>(value)));
        return "?";
    }

    // A list written as one value: a date, a typed id, or its values in braces.
    std::string ListLeaf(const std::vector<CValueRef<CValue>>& elements) const {
        // The short forms are tried first: type 4 and id 12 become "4/12". Other lists keep their
        // order in braces, as in "{ 5 9 }", so a changed order counts as a change; an empty list
        // gives "{ }".
        if (const auto date = AsDate(elements)) return *date;
        if (const auto id = AsTypedIdText(elements)) return *id;
        std::string text = "{";
        for (const CValueRef<CValue>& element : elements) {
            text += " ";
            if (element->IsPair()) text += KeyText(*element) + " = " + Leaf(*element->Value());
            else text += Leaf(*element);
        }
        return text + " }";
    }

private:
    std::string IdentifierText(const CIdentifierValue& identifier) const {
        // Country references are compared as tags, so the same country is equal on both sides even
        // when its number differs between the scenarios.
        if (dynamic_cast<const CReferenceValue*>(&identifier)) {
            const TypedId id = identifier.AsTypedId();
            if (id.type == kTypedIdCountry) return tags_.IdToTag(static_cast<int>(id.id));
            return std::to_string(id.type) + "/" + std::to_string(id.id);
        }
        if (identifier.KeywordId() != 0) {
            const std::string_view text = TokenTextView(identifier.KeywordId());
            if (!text.empty()) return std::string(text);
        }
        return identifier.Name();
    }

    // The elements of a list, runs opened up; each held while the list is looked at.
    static std::vector<CValueRef<CValue>> Elements(CValue& list) {
        // A run inside the list is replaced in place by its values, so a run of three beside one
        // pair gives four elements. A value that is neither list nor run gives an empty vector.
        std::vector<CValueRef<CValue>> elements;
        const auto add = [&](CValue& element) {
            if (const CValueRun* run = element.AsValueRun()) {
                run->ForEachValue([&](CValue& value) { elements.emplace_back(&value); });
            } else {
                elements.emplace_back(&element);
            }
        };
        if (const CValueRun* run = list.AsValueRun()) {
            run->ForEachValue([&](CValue& value) { elements.emplace_back(&value); });
        } else if (CListValue* values = list.AsList()) {
            for (CValue* element : values->Elements()) add(*element);
        }
        return elements;
    }

    static bool IsList(CValue& value) { return value.AsList() != nullptr || value.AsValueRun() != nullptr; }

    // The pair's value when the list holds a pair of that key.
    CValue* Field(const std::vector<CValueRef<CValue>>& elements, const char* key) const {
        // The first match wins. The pointer is borrowed and must not be used after the caller lets
        // go of the elements it searched.
        for (const CValueRef<CValue>& element : elements) {
            if (element->IsPair() && KeyText(*element) == key) return element->Value();
        }
        return nullptr;
    }

    std::optional<std::string> AsDate(const std::vector<CValueRef<CValue>>& elements) const {
        // Exactly these three keys, in any order; one more field makes it an ordinary list. The
        // month goes through Leaf because it is needed as a name, not as a number.
        if (elements.size() != 3 || !Field(elements, "year") || !Field(elements, "month") || !Field(elements, "day")) {
            return std::nullopt;
        }
        const int year = Field(elements, "year")->AsInteger();
        const std::string month = Leaf(*Field(elements, "month"));
        const int day = Field(elements, "day")->AsInteger();
        if (year == 0 && day == 0 && month == "january") return std::string("none");
        return std::to_string(day) + " " + month + " " + std::to_string(year);
    }

    std::optional<std::string> AsTypedIdText(const std::vector<CValueRef<CValue>>& elements) const {
        // The size test matters: a sub-record with a type, an id and further fields has to be
        // opened up, not shortened to its id.
        if (elements.size() != 2 || !Field(elements, "type") || !Field(elements, "id")) return std::nullopt;
        return std::to_string(Field(elements, "type")->AsInteger()) + "/" + std::to_string(Field(elements, "id")->AsInteger());
    }

    // What identifies a sub-record among those of the same key.
    std::string Identity(const std::vector<CValueRef<CValue>>& elements) const {
        // Tried in this order, so a sub-record with both an id and a tag goes by its id. An empty
        // result tells List that there is no identity to name it by.
        for (const char* key : {"id", "tag", "location"}) {
            if (CValue* value = Field(elements, key)) return Leaf(*value);
        }
        return "";
    }

    // Works in two passes: the first reads keys, sub-lists and identities into vectors indexed
    // like elements, the second names and writes them. The whole list must be known first, since
    // the first of several equal keys already gets "#1". The group is the index of the enclosing
    // group or -1, and skip holds for this level alone, as the nested calls pass an empty set.
    void List(const std::vector<CValueRef<CValue>>& elements, const std::string& prefix, int group, Flat& flat,
              const std::set<std::string>& skip) {
        // How often each key occurs, and whether its sub-records' identities are unique.
        std::unordered_map<std::string, int> counts;
        std::unordered_map<std::string, std::vector<std::string>> identities;
        std::vector<std::string> keys(elements.size());
        std::vector<std::string> ids(elements.size());
        std::vector<std::vector<CValueRef<CValue>>> lists(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            if (!elements[i]->IsPair()) continue;
            keys[i] = KeyText(*elements[i]);
            ++counts[keys[i]];
            CValue* value = elements[i]->Value();
            if (IsList(*value)) {
                lists[i] = Elements(*value);
                ids[i] = Identity(lists[i]);
            }
            // A plain value adds an empty identity, so a key used for both plain values and
            // sub-records is numbered, not named by identity.
            identities[keys[i]].push_back(ids[i]);
        }
        std::unordered_set<std::string> identified;
        for (const auto& [key, list] : identities) {
            std::set<std::string> distinct(list.begin(), list.end());
            // Ids 3, 7 and 9 name their sub-records; 3, 3 and 9 are only two distinct values out
            // of three, so that key falls back to "#1", "#2" and "#3". A lone sub-record with an
            // identity is named by it too, which keeps its path the same when a second one joins
            // it.
            if (distinct.size() == list.size() && !distinct.count("")) identified.insert(key);
        }
        std::unordered_map<std::string, int> seen;
        for (size_t i = 0; i < elements.size(); ++i) {
            CValue& element = *elements[i];
            if (!element.IsPair()) {
                // A value without a key is known by its position, counted from 1 over all
                // elements, pairs included.
                flat.entries.push_back({Join(prefix, "[" + std::to_string(i + 1) + "]"), Leaf(element), group, false});
                continue;
            }
            const std::string& key = keys[i];
            if (skip.count(key)) continue;
            const int occurrence = ++seen[key];
            const bool repeated = counts[key] > 1;
            CValue& value = *element.Value();
            if (!IsList(value)) {
                const std::string path = Join(prefix, repeated ? key + " #" + std::to_string(occurrence) : key);
                flat.entries.push_back({PlainPath(prefix, key, path, group, flat), Leaf(value), group, false});
                continue;
            }
            const std::vector<CValueRef<CValue>>& inner = lists[i];
            bool plain = true;
            for (const CValueRef<CValue>& v : inner) plain = plain && !v->IsPair() && !IsList(*v);
            // Each value becomes a member under one shared path, not numbered even when the key
            // repeats, so two lists of that key merge into one set. An empty list leaves no entry
            // and thus equals a missing one.
            if (plain && kSetKeys.count(key)) {
                const std::string path = Join(prefix, key);
                for (const CValueRef<CValue>& v : inner) flat.entries.push_back({path, Leaf(*v), group, true});
                continue;
            }
            if (plain || AsDate(inner) || AsTypedIdText(inner)) {
                const std::string path = Join(prefix, repeated ? key + " #" + std::to_string(occurrence) : key);
                flat.entries.push_back({path, ListLeaf(inner), group, false});
                continue;
            }
            // The diplomacy block is only the relations' frame.
            if (key == "diplomacy") {
                List(inner, prefix, group, flat, {});
                continue;
            }
            std::string name;
            if (identified.count(key)) name = key == "relation" ? "relation with " + ids[i] : key + " " + ids[i];
            else if (repeated) name = key + " #" + std::to_string(occurrence);
            // A key that occurs once and has no identity is not a group: its fields are compared
            // one by one, even when the other side lacks the whole block.
            if (name.empty()) {
                List(inner, Join(prefix, key), group, flat, {});
                continue;
            }
            Group sub;
            sub.path = Join(prefix, name);
            sub.parent = group;
            if (CValue* label = Field(inner, "name")) {
                if (!label->AsText().empty()) sub.summary = Leaf(*label);
            }
            // Stored before its contents are walked, so that they can refer to it by index. An
            // index also stays valid when the vector grows, which a pointer would not.
            flat.groups.push_back(sub);
            List(inner, sub.path, static_cast<int>(flat.groups.size()) - 1, flat, {});
        }
    }

    // A relation's opinion reads best as the relation itself.
    std::string PlainPath(const std::string& prefix, const std::string& key, const std::string& path, int group,
                          const Flat& flat) const {
        // Gives lines such as "relation with FRA 50 -> 100", without a trailing "value". The
        // group's path must equal the prefix, so a value field in a block deeper within the
        // relation keeps its full path.
        if (key == "value" && group >= 0 && flat.groups[group].path == prefix &&
            prefix.find("relation with ") != std::string::npos) {
            return prefix;
        }
        return path;
    }

    const CTagResolver& tags_;
};

std::string TagOf(const CCountry* country) { return country ? country->tag : "none"; }

std::string ReligionText(int religion) {
    const int keyword = ReligionKeyword(religion);
    if (keyword < 0) return std::to_string(religion);
    return std::string(TokenTextView(keyword));
}

void Add(Flat& flat, const std::string& path, std::string value) { flat.entries.push_back({path, std::move(value), -1, false}); }

Flat ProvinceFields(const CProvince& province) {
    Flat flat;
    Add(flat, "owner", TagOf(province.owner));
    Add(flat, "controller", TagOf(province.controller));
    Add(flat, "culture", CultureName(province.culture));
    Add(flat, "religion", ReligionText(province.religion));
    Add(flat, "income", std::to_string(province.income));
    Add(flat, "manpower", std::to_string(province.manpower));
    Add(flat, "mine", std::to_string(province.mine));
    Add(flat, "natives", std::to_string(province.natives));
    Add(flat, "max natives", std::to_string(province.maxNatives));
    Add(flat, "revolt risk", std::to_string(province.revoltRisk));
    Add(flat, "discovered", province.whiteman ? "yes" : "no");
    // The date is shown only for a looted province, so a leftover date on one that is not looted
    // makes no difference.
    Add(flat, "looted", province.looted ? "on " + DateText(province.lootingDate) : "no");
    Add(flat, "winter", province.winter ? "yes" : "no");
    Add(flat, "storm", province.storm ? "yes" : "no");
    Add(flat, "control date", DateText(province.controlDate));
    Add(flat, "nationalism", DateText(province.nationalismDate));
    return flat;
}

// The order here is the order of the report. kKinds must stay last, as it sizes Records and ends
// the loop in CompareScenarios.
enum Kind { kHeader, kGlobal, kProvinces, kCentres, kCountries, kCities, kPosts, kUnits, kEvents, kKinds };
using Records = std::array<std::vector<Record>, kKinds>;

template <class T>
CValueRef<CValue> Held(T* value) {
    // The temporary lives to the end of the full expression it is used in, so the tree is held
    // until Record has finished reading it.
    return CValueRef<CValue>(value);
}

std::string UnitLabel(const CUnit& unit) {
    std::string label = unit.IsFleet() ? "fleet " : "army ";
    label += unit.name.empty() ? std::to_string(unit.Id().type) + "/" + std::to_string(unit.Id().id)
                               : "\"" + unit.name + "\"";
    return label + " of " + TagOf(unit.Owner());
}

Records Collect(const CScenario& scenario) {
    Flattener flattener(scenario.Tags());
    Records records;
    if (const CScenarioHeader* header = scenario.Header()) {
        // The header's id is the next free typed id: bookkeeping that moves with every new unit.
        records[kHeader].push_back({"header", "header", "", flattener.Record(*Held(header->ToValue(&scenario)), {"id"})});
    }
    records[kGlobal].push_back({"global", "global data", "", flattener.Record(*Held(scenario.Global().ToValue(scenario)))});
    for (int id = 1; id < kScenarioProvinceCount; ++id) {
        if (const CProvince* province = scenario.Province(id)) {
            records[kProvinces].push_back({std::to_string(id), "province " + std::to_string(id), "", ProvinceFields(*province)});
        }
    }
    if (const CTradeCentreTable* centres = scenario.TradeCentres()) {
        for (int i = 0; i < centres->Count(); ++i) {
            const CTradeCentre* centre = centres->At(i);
            // The location is the key and is therefore skipped among the fields. A centre that
            // moves shows as one removed and one added.
            const std::string where = std::to_string(centre->location);
            records[kCentres].push_back(
                {where, "centre of trade in " + where, "", flattener.Record(*Held(centre->ToValue()), {"location"})});
        }
    }
    // Ownership and control are compared as province fields, and cities, posts and units as kinds
    // of their own; left in, the same change would be reported more than once.
    const std::set<std::string> countrySkip = {"tag", "ownedprovinces", "controlledprovinces", "city", "tradingpost",
                                               "landunit", "navalunit"};
    for (int number = 0; number < kScenarioCountrySlots; ++number) {
        const CCountry* country = scenario.Country(number);
        if (!country) continue;
        records[kCountries].push_back(
            {country->tag, "country " + country->tag, "", flattener.Record(*Held(country->ToValue()), countrySkip)});
        for (const CCity* city : country->cities) {
            // Keyed by the province alone, so a city listed under another country is still the
            // same record. The country stands in the summary, which is read only when a record is
            // added or removed.
            const std::string where = std::to_string(city->province);
            records[kCities].push_back({where, "city in " + where, "\"" + city->name + "\" of " + country->tag,
                                        flattener.Record(*Held(city->ToValue()), {"location"})});
        }
        for (const CTradingPost* post : country->tradingPosts) {
            const std::string where = std::to_string(post->province);
            records[kPosts].push_back({where, "trading post in " + where, "of " + country->tag,
                                       flattener.Record(*Held(post->ToValue()), {"location"})});
        }
        for (const COwningList<CUnit>* list : {&country->unitsInService, &country->unitsInDevelopment}) {
            for (const CUnit* unit : *list) {
                // A carried army is part of its fleet's record.
                if (const CArmy* army = const_cast<CUnit*>(unit)->AsArmy(); army && army->carrier) continue;
                Record record{std::to_string(unit->Id().type) + "/" + std::to_string(unit->Id().id), UnitLabel(*unit),
                              "in " + std::to_string(unit->location), flattener.Record(*Held(unit->ToValue()), {"id"})};
                // The key does not hold the owner, so a unit that passes to another country is one
                // changed field. Inserting at the front moves entries only; their group indexes
                // stay right.
                record.flat.entries.insert(record.flat.entries.begin(), Entry{"owner", country->tag, -1, false});
                records[kUnits].push_back(std::move(record));
            }
        }
    }
    Record events{"events", "events", "", {}};
    if (const CScenarioEvents* list = scenario.Events()) {
        // Event files are set members, so their order does not count, while the history is one
        // string whose order does. The record is made even without an event list, so both sides
        // have one to compare.
        for (const std::string& name : list->eventFiles) events.flat.entries.push_back({"event", "\"" + name + "\"", -1, true});
        std::string history;
        for (const KindValue& entry : list->history) history += (history.empty() ? "" : " ") + std::to_string(entry.value);
        Add(events.flat, "history", "{ " + history + (history.empty() ? "}" : " }"));
    }
    records[kEvents].push_back(std::move(events));
    return records;
}

using Differences = std::vector<ScenarioDifference>;

void Emit(Differences& out, ScenarioDifference::Change change, const std::string& record, const std::string& field,
          const std::string& before, const std::string& after) {
    out.push_back({change, record, field, before, after});
}

// The groups that only one side has, by path.
std::set<std::string> OneSided(const Flat& mine, const Flat& theirs) {
    std::unordered_set<std::string> other;
    for (const Group& group : theirs.groups) other.insert(group.path);
    std::set<std::string> only;
    for (const Group& group : mine.groups) {
        if (!other.count(group.path)) only.insert(group.path);
    }
    return only;
}

// Whether the entry stands in a group that only its side has.
bool InOneSided(const Entry& entry, const Flat& flat, const std::set<std::string>& only) {
    // Climbs from the innermost group to the top, so an entry deep inside a lost sub-record counts
    // as lost with it.
    for (int group = entry.group; group >= 0; group = flat.groups[group].parent) {
        if (only.count(flat.groups[group].path)) return true;
    }
    return false;
}

bool GroupInOneSided(const Group& group, const Flat& flat, const std::set<std::string>& only) {
    // Starts at the parent, not at the group itself, so that of nested one-sided groups the
    // outermost is still reported and those inside it are not.
    for (int parent = group.parent; parent >= 0; parent = flat.groups[parent].parent) {
        if (only.count(flat.groups[parent].path)) return true;
    }
    return false;
}

// Reports removed groups first, then changed fields, fields that only the second side has, set
// members and added groups. Entries inside one-sided groups are passed over, since the line for
// the group stands for them.
void CompareFlat(const std::string& label, const Flat& before, const Flat& after, Differences& out) {
    using Change = ScenarioDifference::Change;
    const std::set<std::string> gone = OneSided(before, after);
    const std::set<std::string> come = OneSided(after, before);
    for (const Group& group : before.groups) {
        if (gone.count(group.path) && !GroupInOneSided(group, before, gone)) {
            Emit(out, Change::Removed, label, group.path, group.summary, "");
        }
    }
    // Plain fields by path; set members by path and value.
    std::unordered_map<std::string, const Entry*> afterFields;
    std::unordered_map<std::string, std::multiset<std::string>> afterMembers;
    for (const Entry& entry : after.entries) {
        if (InOneSided(entry, after, come)) continue;
        if (entry.member) afterMembers[entry.path].insert(entry.value);
        else afterFields[entry.path] = &entry;
    }
    std::unordered_map<std::string, std::multiset<std::string>> beforeMembers;
    std::unordered_set<std::string> beforeFields;
    std::vector<std::string> memberOrder;
    for (const Entry& entry : before.entries) {
        if (InOneSided(entry, before, gone)) continue;
        if (entry.member) {
            if (!beforeMembers.count(entry.path)) memberOrder.push_back(entry.path);
            beforeMembers[entry.path].insert(entry.value);
            continue;
        }
        beforeFields.insert(entry.path);
        const auto found = afterFields.find(entry.path);
        const std::string now = found == afterFields.end() ? "(none)" : found->second->value;
        if (now != entry.value) Emit(out, Change::Changed, label, entry.path, entry.value, now);
    }
    for (const Entry& entry : after.entries) {
        if (entry.member && !beforeMembers.count(entry.path) && !InOneSided(entry, after, come)) {
            // Creates an empty set as a mark, so further new members of this path do not put it
            // into memberOrder again and get reported twice.
            beforeMembers[entry.path];
            memberOrder.push_back(entry.path);
        }
        if (!entry.member && !beforeFields.count(entry.path) && !InOneSided(entry, after, come)) {
            Emit(out, Change::Changed, label, entry.path, "(none)", entry.value);
        }
    }
    // Set members in the order of the first side, the new ones in the second's.
    for (const std::string& path : memberOrder) {
        // Working copies from which each match takes one value, so duplicates count. With 1, 2, 2
        // before and 2, 3 after, the 1 and the second 2 are removed and the 3 is added.
        std::multiset<std::string> was = beforeMembers[path];
        std::multiset<std::string> is = afterMembers[path];
        for (const Entry& entry : before.entries) {
            if (!entry.member || entry.path != path) continue;
            if (const auto it = is.find(entry.value); it != is.end()) is.erase(it);
            else Emit(out, Change::Removed, label, path, entry.value, "");
        }
        for (const Entry& entry : after.entries) {
            if (!entry.member || entry.path != path) continue;
            if (const auto it = was.find(entry.value); it != was.end()) was.erase(it);
            else Emit(out, Change::Added, label, path, "", entry.value);
        }
    }
    for (const Group& group : after.groups) {
        if (come.count(group.path) && !GroupInOneSided(group, after, come)) {
            Emit(out, Change::Added, label, group.path, "", group.summary);
        }
    }
}

void CompareKind(const std::vector<Record>& before, const std::vector<Record>& after, Differences& out) {
    using Change = ScenarioDifference::Change;
    std::unordered_map<std::string, const Record*> afterByKey;
    // emplace keeps the first record of a key, matching the loop below, which also uses the first.
    for (const Record& record : after) afterByKey.emplace(record.key, &record);
    std::unordered_set<std::string> beforeKeys;
    for (const Record& record : before) {
        if (!beforeKeys.insert(record.key).second) continue;  // a second record of one key is not told apart
        const auto found = afterByKey.find(record.key);
        if (found == afterByKey.end()) {
            Emit(out, Change::Removed, record.label, "", record.summary, "");
            continue;
        }
        // The label is the second side's, so a renamed army is listed under its new name.
        CompareFlat(found->second->label, record.flat, found->second->flat, out);
    }
    for (const Record& record : after) {
        if (!beforeKeys.count(record.key)) {
            beforeKeys.insert(record.key);
            Emit(out, Change::Added, record.label, "", "", record.summary);
        }
    }
}

std::string Text(const std::string& windows1252) { return Windows1252ToUtf8(windows1252); }

}  // namespace

std::vector<ScenarioDifference> CompareScenarios(const CScenario& before, const CScenario& after) {
    const Records was = Collect(before);
    const Records is = Collect(after);
    Differences out;
    for (int kind = 0; kind < kKinds; ++kind) CompareKind(was[kind], is[kind], out);
    return out;
}

std::string DifferenceLine(const ScenarioDifference& difference) {
    using Change = ScenarioDifference::Change;
    // The parts are still Windows-1252 here and the joined line is converted once; converting a
    // part earlier would encode it twice.
    const std::string where = difference.field.empty() ? difference.record : difference.record + ": " + difference.field;
    switch (difference.change) {
    case Change::Changed: return Text(where + " " + difference.before + " -> " + difference.after);
    case Change::Added: return Text("+ " + where + (difference.after.empty() ? "" : " " + difference.after));
    case Change::Removed: return Text("- " + where + (difference.before.empty() ? "" : " " + difference.before));
    }
    return "";
}

std::string JsonString(const std::string& windows1252) {
    std::string out = "\"";
    // Escaping follows the conversion. Bytes of multi-byte UTF-8 characters are 0x80 or above, so
    // none is mistaken for a quote or backslash.
    for (const char c : Windows1252ToUtf8(windows1252)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
            // character without the cast. A real one, 0x01, becomes a backslash and u0001, which
            // fits the buffer with its final zero.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string DifferenceJson(const ScenarioDifference& difference) {
    using Change = ScenarioDifference::Change;
    const char* change = difference.change == Change::Changed ? "changed"
                         : difference.change == Change::Added ? "added"
                                                              : "removed";
    // All five keys are written whatever the change is, with an empty string for a side that has
    // nothing.
    return std::string("{\"change\":\"") + change + "\",\"record\":" + JsonString(difference.record) +
           ",\"field\":" + JsonString(difference.field) + ",\"before\":" + JsonString(difference.before) +
           ",\"after\":" + JsonString(difference.after) + "}";
}
