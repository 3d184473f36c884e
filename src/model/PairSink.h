#pragma once
// CPairSink: what a record puts the pairs it saves into, keyword = value one
// after the other. CValueTreeSink builds the value tree of the pairs (for the
// diff and ToValue); CTextSink writes their text straight to a CWriter, the
// bytes the tree would write, without making the tree, so that a save does
// not allocate for every pair.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/List.h"
#include "model/TypedId.h"
#include "model/Value.h"
#include "model/ValueBuilder.h"

class CWriter;

class CPairSink {
public:
    virtual ~CPairSink() = default;

    virtual void Int(int keyword, int32_t value) = 0;
    virtual void Number(int keyword, float value) = 0;
    virtual void Bool(int keyword, bool value) = 0;
    // keyword = "text"
    virtual void Text(int keyword, const std::string& text) = 0;
    // keyword = word, the word being a keyword itself (month, category, type ...).
    virtual void Keyword(int keyword, int valueKeyword) = 0;
    // keyword = a reference: a country's tag for type 3, else { type = T id = N }.
    virtual void Reference(int keyword, TypedId id) = 0;
    // keyword = a value tree; the sink takes the new value (count 0) over.
    virtual void Pair(int keyword, CValue* value) = 0;
    // keyword = { ... }: what goes in until the matching CloseBlock is inside the braces.
    virtual void OpenBlock(int keyword) = 0;
    // TAG = { ... }, keyed by a country (a number above 0), closed by CloseBlock.
    virtual void OpenCountryBlock(int32_t countryNumber) = 0;
    virtual void CloseBlock() = 0;
    // TAG = value, keyed by a country (a number above 0).
    virtual void CountryInt(int32_t countryNumber, int32_t value) = 0;
    // The TAG of each country of the list, as plain elements; entries of no country are left out.
    virtual void Countries(const CIntList& countries) = 0;
    // keyword = { N N ... }, one integer for each of the list.
    virtual void Ints(int keyword, const CIntList& values) = 0;
    // count pairs that produce puts into the sink it is given (exactly count:
    // a tree lays its list out by it). A tree makes them only while it is
    // written (see CValueRun), so a long run is never held whole; the text is
    // written at once.
    using Producer = std::function<void(CPairSink&)>;
    virtual void Run(int count, Producer produce) = 0;

    // keyword = TAG; left out for no country.
    void Country(int keyword, int32_t countryNumber) {
        if (IsCountryReference(countryNumber))
            Reference(keyword, TypedId{kTypedIdCountry, static_cast<uint32_t>(countryNumber)});
    }
    // keyword = { the record's pairs }
    template <class Record>
    void Block(int keyword, const Record& record) {
        OpenBlock(keyword);
        record.WritePairs(*this);
        CloseBlock();
    }
    // keyword = { the record's pairs } for each record of a container that
    // outlives the sink's tree.
    template <class Records>
    void BlockRun(int keyword, const Records& records) {
        Run(records.Count(), [&records, keyword](CPairSink& sink) {
            for (const auto* record : records) sink.Block(keyword, *record);
        });
    }
    // keyword = the record's value tree, for each record of such a container.
    template <class Records>
    void ValueRun(int keyword, const Records& records) {
        Run(records.Count(), [&records, keyword](CPairSink& sink) {
            for (const auto* record : records) sink.Pair(keyword, record->ToValue());
        });
    }
};

class CValueTreeSink : public CPairSink {
public:
    // The pairs are appended to list.
    explicit CValueTreeSink(CListValue& list) : list_(&list) {}
    // Each pair is handed to emit instead (the values of a run).
    explicit CValueTreeSink(const CValueRun::Emit& emit) : emit_(&emit) {}
    ~CValueTreeSink() override;

    void Int(int keyword, int32_t value) override { Add(new CPairValue(keyword, new CIntegerValue(value))); }
    void Number(int keyword, float value) override { Add(new CPairValue(keyword, new CNumberValue(value))); }
    void Bool(int keyword, bool value) override { Add(new CPairValue(keyword, new CBoolValue(value))); }
    void Text(int keyword, const std::string& text) override { Add(new CPairValue(keyword, new CTextValue(text))); }
    void Keyword(int keyword, int valueKeyword) override {
        Add(new CPairValue(keyword, new CIdentifierValue(valueKeyword)));
    }
    void Reference(int keyword, TypedId id) override { Add(new CPairValue(keyword, new CReferenceValue(id))); }
    void Pair(int keyword, CValue* value) override { Add(new CPairValue(keyword, value)); }
    void OpenBlock(int keyword) override { Open(new CIdentifierValue(keyword)); }
    void OpenCountryBlock(int32_t countryNumber) override { Open(CountryReference(countryNumber)); }
    void CloseBlock() override;
    void CountryInt(int32_t countryNumber, int32_t value) override {
        Add(new CPairValue(CountryReference(countryNumber), new CIntegerValue(value)));
    }
    void Countries(const CIntList& countries) override { AppendCountries(Innermost(), countries); }
    void Ints(int keyword, const CIntList& values) override;
    void Run(int count, Producer produce) override;

private:
    void Add(CValue* value);
    void Open(CIdentifierValue* key);
    CListValue& Innermost() { return open_.empty() ? *list_ : *open_.back().second; }

    CListValue* list_ = nullptr;
    const CValueRun::Emit* emit_ = nullptr;
    std::vector<std::pair<CIdentifierValue*, CListValue*>> open_;  // the blocks not yet closed, with their keys
};

class CTextSink : public CPairSink {
public:
    // Pairs outside any block are written at depth 0, as a pair the scenario writes.
    explicit CTextSink(CWriter& writer) : writer_(writer) {}

    void Int(int keyword, int32_t value) override;
    void Number(int keyword, float value) override;
    void Bool(int keyword, bool value) override;
    void Text(int keyword, const std::string& text) override;
    void Keyword(int keyword, int valueKeyword) override;
    void Reference(int keyword, TypedId id) override;
    void Pair(int keyword, CValue* value) override;
    void OpenBlock(int keyword) override;
    void OpenCountryBlock(int32_t countryNumber) override;
    void CloseBlock() override;
    void CountryInt(int32_t countryNumber, int32_t value) override;
    void Countries(const CIntList& countries) override;
    void Ints(int keyword, const CIntList& values) override;
    void Run(int, Producer produce) override { produce(*this); }

private:
    // keyword = (or TAG =) as an element of the innermost open list.
    void StartPair(int keyword);
    void StartCountryPair(int32_t countryNumber);
    void EndPair();
    void OpenList();

    CWriter& writer_;
    int openLists_ = 0;  // also the depth of the pairs written now
};

// The value tree of a record's pairs: a new list (count 0).
template <class Record>
CListValue* PairList(const Record& record) {
    auto* list = new CListValue;
    CValueTreeSink sink(*list);
    record.WritePairs(sink);
    return list;
}
