#pragma once
// Shorthands for the value trees that records build for saving: each appends
// one pair keyword = value to a list value.
#include <string>

#include "model/TypedId.h"
#include "model/Value.h"
#include "model/Whole.h"

inline void AddPair(CListValue& list, int keyword, CValue* value) { list.Append(new CPairValue(keyword, value)); }
inline void AddInt(CListValue& list, int keyword, int32_t value) { AddPair(list, keyword, new CIntegerValue(value)); }
inline void AddNumber(CListValue& list, int keyword, float value) { AddPair(list, keyword, new CNumberValue(value)); }
inline void AddBool(CListValue& list, int keyword, bool value) { AddPair(list, keyword, new CBoolValue(value)); }
inline void AddText(CListValue& list, int keyword, const std::string& text) {
    AddPair(list, keyword, new CTextValue(text));
}
// keyword = word, the word being a keyword itself (month, category, type ...).
inline void AddKeyword(CListValue& list, int keyword, int valueKeyword) {
    AddPair(list, keyword, new CIdentifierValue(valueKeyword));
}
// keyword = a reference: a country's tag for type 3, else { type = T id = N }.
inline void AddReference(CListValue& list, int keyword, TypedId id) {
    AddPair(list, keyword, new CReferenceValue(id));
}

// Country 0 and below are no country: their tag would be another country's
// ("MIN" is country 12), so nothing is written for them.
inline bool IsCountryReference(int32_t countryNumber) { return countryNumber > 0; }
// keyword = TAG; left out for no country.
inline void AddCountry(CListValue& list, int keyword, int32_t countryNumber) {
    if (!IsCountryReference(countryNumber)) return;
    AddReference(list, keyword, TypedId{kTypedIdCountry, static_cast<uint32_t>(countryNumber)});
}
inline CReferenceValue* CountryReference(int32_t countryNumber) {
    return new CReferenceValue(TypedId{kTypedIdCountry, static_cast<uint32_t>(countryNumber)});
}
// TAG as an element of a list of countries; left out for no country.
inline void AppendCountry(CListValue& list, int32_t countryNumber) {
    if (IsCountryReference(countryNumber)) list.Append(CountryReference(countryNumber));
}
// How many entries of a list of country numbers are countries.
template <class CountryNumbers>
int CountCountryReferences(const CountryNumbers& countries) {
    int count = 0;
    for (int32_t country : countries) count += IsCountryReference(country) ? 1 : 0;
    return count;
}
// The TAG of each country of a list that outlives the value, made while the
// value is written (a war may list millions); entries of no country are left out.
template <class CountryNumbers>
void AppendCountries(CListValue& list, const CountryNumbers& countries) {
    list.Append(new CValueRun(CountCountryReferences(countries), true, [&countries](const CValueRun::Emit& emit) {
        for (int32_t country : countries) {
            if (IsCountryReference(country)) emit(CountryReference(country));
        }
    }));
}
// TAG = value, the key written as the country's tag; for no country the value
// is released unwritten.
inline void AddCountryKeyed(CListValue& list, int32_t countryNumber, CValue* value) {
    if (!IsCountryReference(countryNumber)) {
        value->AddRef();
        CValue::Release(value);
        return;
    }
    list.Append(new CPairValue(CountryReference(countryNumber), value));
}

// Cuts a text to a fixed limit.
inline std::string Cut(const std::string& text, size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }
inline constexpr size_t kNameLimit = 255;
inline constexpr size_t kLongTextLimit = 1023;
