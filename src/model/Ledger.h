#pragma once
// A country's finances: the ledger of monthly and yearly figures, kept by
// position, and its loans.
#include <array>
#include <cstdint>

#include "model/Date.h"
#include "scenario/TypedIds.h"

class CParser;
class CListValue;

inline constexpr int kIncomePositions = 12;
inline constexpr int kExpensePositions = 16;
inline constexpr int32_t kBankLender = 12;

class CLedger {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;

    std::array<float, kIncomePositions> income{};
    std::array<float, kExpensePositions> expense{};
    std::array<float, kIncomePositions> thisMonthIncome{};
    std::array<float, kExpensePositions> thisMonthExpense{};
    std::array<float, kIncomePositions> lastYearIncome{};
    std::array<float, kExpensePositions> lastYearExpense{};
    float lastMonthIncome = 0;
    float lastMonthExpense = 0;
};

class CLoan : public CRecordId {
public:
    // Loans keep the id their block gives; a loan without one keeps the empty id.
    int Read(CParser& parser);
    CListValue* ToValue() const;

    int32_t interest = 0;
    int32_t amount = 0;
    Date expiryDate;
    TypedId lender{kTypedIdCountry, 0};  // (3, 12) is the bank
    TypedId borrower;
};
