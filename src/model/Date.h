#pragma once
// Date: the calendar value of every dated field. Twelve months of thirty days;
// year 0 means that the date is empty.
#include <cstdint>

class CParser;
class CListValue;
class CPairSink;

inline constexpr int kDaysPerMonth = 30;
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kDaysPerYear = kDaysPerMonth * kMonthsPerYear;

struct Date {
    int8_t day = 0;    // 0 to 29
    int8_t month = 0;  // 0 (January) to 11
    int16_t year = 0;

    bool IsEmpty() const { return year == 0; }
    bool operator==(const Date&) const = default;

    // Reads { year = Y month = M day = D } (the "{" has been read).
    int Read(CParser& parser);
    // { year = Y month = M day = D }, always on one line.
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    // Strictly later: years, then months, then days.
    bool IsLaterThan(const Date& other) const;
    int ToDays() const { return day + kDaysPerMonth * (kMonthsPerYear * year + month); }
    void SetFromDays(int days);
    void AddDays(int days) { SetFromDays(ToDays() + days); }
};
