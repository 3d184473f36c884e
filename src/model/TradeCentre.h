#pragma once
// Centres of trade: provinces where countries keep merchants. The scenario
// holds at most 57; each has at most one merchant entry per country, and each
// province links to the centre it belongs to.
#include <array>
#include <cstdint>
#include <memory>

#include "model/Date.h"
#include "model/List.h"

class CParser;
class CListValue;
class CScenario;

inline constexpr int kMaxTradeCentres = 57;
inline constexpr int kMerchantSlots = 238;
inline constexpr float kMaxMerchantLevel = 6;

class CMerchantExtra {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;

    int32_t location = 0;
    int32_t country = 0;
    bool success = false;
    Date date;
};

class CMerchantEntry {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;

    // Above 6 becomes 6; there is no lower limit.
    void SetLevel(float value) { level = value > kMaxMerchantLevel ? kMaxMerchantLevel : value; }
    // Sets the entry's country and that of every extra entry.
    void SetCountry(int32_t number);

    float level = 0;
    int32_t country = 0;
    float value = 0;
    COwningList<CMerchantExtra> extras;
};

class CTradeCentre {
public:
    explicit CTradeCentre(CScenario* scenario) : scenario_(scenario) {}
    ~CTradeCentre();
    CTradeCentre(const CTradeCentre&) = delete;
    CTradeCentre& operator=(const CTradeCentre&) = delete;

    int Read(CParser& parser);
    CListValue* ToValue() const;

    // Moves the centre; the new province links to it, the old one no longer does.
    void SetLocation(int32_t province);
    void RecountMerchants();
    CMerchantEntry* Merchant(int country) const;
    // Takes the entry into the country's slot, replacing the one there.
    void SetMerchant(int country, std::unique_ptr<CMerchantEntry> entry);
    void RemoveMerchant(int country);

    int32_t location = 0;
    int32_t tableIndex = -1;
    int32_t totalMerchants = 0;

private:
    CScenario* scenario_;  // not owned
    std::array<std::unique_ptr<CMerchantEntry>, kMerchantSlots> merchants_;
};

class CTradeCentreTable {
public:
    explicit CTradeCentreTable(CScenario* scenario) : scenario_(scenario) {}
    ~CTradeCentreTable();
    CTradeCentreTable(const CTradeCentreTable&) = delete;
    CTradeCentreTable& operator=(const CTradeCentreTable&) = delete;

    // Takes the centre into the next slot; false (and the centre is deleted)
    // when the table is full.
    bool Add(std::unique_ptr<CTradeCentre> centre);
    // Deletes the centre; the last centre moves into its slot.
    void Remove(CTradeCentre* centre);
    bool IsTradeCentreLocation(int32_t province) const;
    bool CanHaveTradeCentre(int32_t province) const;
    // An owned land province that is no centre itself belongs to the last centre.
    void AssignTradeCentre(int32_t province);

    int Count() const { return count_; }
    CTradeCentre* At(int index) const { return index >= 0 && index < count_ ? slots_[index].get() : nullptr; }

private:
    CScenario* scenario_;  // not owned
    std::array<std::unique_ptr<CTradeCentre>, kMaxTradeCentres> slots_;
    int count_ = 0;
};
