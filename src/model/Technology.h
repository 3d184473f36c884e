#pragma once
// A country's technology: its levels in land, naval, trade and infrastructure,
// its stability (an area of its own kind, limited to -3..3) and its group.
#include <cstdint>

#include "model/Date.h"

class CCountry;
class CParser;
class CListValue;

enum TechGroup : int32_t { kTechLatin = 0, kTechOrthodox, kTechMuslim, kTechChina, kTechExotic };
// Not localised: the game's own names of its technology groups, by group.
inline constexpr const char* kTechGroupNames[] = {"Latin", "Orthodox", "Muslim", "China", "Exotic"};

class CTechArea {
public:
    explicit CTechArea(bool stability = false) : stability_(stability) {}

    int Read(CParser& parser);
    CListValue* ToValue() const;

    bool CanAdvance() const { return !stability_ || level_ < 3; }
    void Advance() { ++level_; }
    int32_t AdvanceCost() const;
    // Adds progress points and advances one level when they reach the cost.
    bool AddProgress(int32_t points);
    void SetLevel(int32_t level);
    int32_t Level() const { return level_; }
    int32_t Value() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }

    Date date;
    CCountry* country = nullptr;  // not owned

private:
    bool stability_;
    int32_t level_ = 0;
    int32_t value_ = 0;
};

class CTechnology {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void SetCountry(CCountry* owner);

    CTechArea land;
    CTechArea naval;
    CTechArea infra;
    CTechArea trade;
    CTechArea stability{true};
    int32_t group = kTechLatin;
    CCountry* country = nullptr;  // not owned
};
