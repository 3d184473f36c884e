/*
 * Converts a date between its text block, its three fields and a plain count of days in a calendar
 * of 360-day years. Statements may come in any order, and a field without a usable statement keeps
 * the value it had.
 */
#include "model/Date.h"

#include "model/PairSink.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int Date::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        switch (parser.Left().id) {
        case K_year:
            if (RightIsNumber(parser)) year = static_cast<int16_t>(CParser::AsInt(parser.Right()));
            return kReadOn;
        case K_month: {
            const int id = parser.Right().id;
            // The range test and the subtraction rely on the twelve month keywords having
            // consecutive ids.
            if (id >= K_january && id <= K_december) {
                month = static_cast<int8_t>(id - K_january);
            } else {
                parser.ReportError("Unknown month");
            }
            return kReadOn;
        }
        case K_day:
            if (RightIsNumber(parser)) day = static_cast<int8_t>(CParser::AsInt(parser.Right()));
            // Days count from 0, so 30 becomes 29.
            if (day >= kDaysPerMonth) day = kDaysPerMonth - 1;
            if (day < 0) day = 0;
            return kReadOn;
        default:
            parser.ReportError("Date : Unexpected field");
            return -2;
        }
    });
}

CListValue* Date::ToValue() const { return PairList(*this); }

void Date::WritePairs(CPairSink& sink) const {
    sink.Int(K_year, year);
    // A month outside 0 to 11 would name an unrelated keyword, so January is written instead.
    sink.Keyword(K_month, (month >= 0 && month < kMonthsPerYear) ? K_january + month : K_january);
    sink.Int(K_day, day);
}

bool Date::IsLaterThan(const Date& other) const {
    if (year != other.year) return year > other.year;
    if (month != other.month) return month > other.month;
    return day > other.day;
}

// Undoes ToDays: 537249 gives year 1492 with 129 days left, which is month 4 (May) and day 9.
void Date::SetFromDays(int days) {
    year = static_cast<int16_t>(days / kDaysPerYear);
    const int rest = days % kDaysPerYear;
    month = static_cast<int8_t>(rest / kDaysPerMonth);
    day = static_cast<int8_t>(rest % kDaysPerMonth);
}
