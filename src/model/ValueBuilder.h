#pragma once
// Shorthands for the value trees that records build for saving: each appends
// one pair keyword = value to a list value.
#include <string>

#include "model/TypedId.h"
#include "model/Value.h"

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
// TAG as an element of a list of countries; left out for no country.
inline void AppendCountry(CListValue& list, int32_t countryNumber) {
    if (!IsCountryReference(countryNumber)) return;
    list.Append(new CReferenceValue(TypedId{kTypedIdCountry, static_cast<uint32_t>(countryNumber)}));
}
// TAG = value, the key written as the country's tag; for no country the value
// is released unwritten.
inline void AddCountryKeyed(CListValue& list, int32_t countryNumber, CValue* value) {
    if (!IsCountryReference(countryNumber)) {
        value->AddRef();
        CValue::Release(value);
        return;
    }
    list.Append(new CPairValue(new CReferenceValue(TypedId{kTypedIdCountry, static_cast<uint32_t>(countryNumber)}),
                               value));
}

// A real cut toward zero and held to the 32-bit range (NaN gives 0).
inline int32_t TruncToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// Cuts a text to a fixed limit.
inline std::string Cut(const std::string& text, size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }
inline constexpr size_t kNameLimit = 255;
inline constexpr size_t kLongTextLimit = 1023;
