#pragma once
// The reference by which scenario objects name one another: a type code and an id.
#include <cstdint>

struct TypedId {
    uint16_t type = 0;
    uint32_t id = 0;
    bool operator==(const TypedId&) const = default;
};

inline constexpr uint16_t kTypedIdCountry = 3;  // the id is the country's number
inline constexpr TypedId kEmptyTypedId{};
