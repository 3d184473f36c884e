/*
 * Reads and writes a country's ledger, made of income and expense tables with two monthly totals,
 * and single loans with their lender, terms and expiry. The six tables share one reader and one
 * writer that work by position, so the order of the numbers carries their meaning. A loan names
 * its lender by a typed id in which the bank has a reserved number, and that case is turned to and
 * from its own keyword.
 */
#include "model/Ledger.h"

#include "model/ValueBuilder.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

namespace {
// Reads numbers (commas allowed) up to "}" into the first positions of a table.
template <size_t N>
void ReadLedgerTable(CParser& parser, std::array<float, N>& table) {
    CLexer& lexer = parser.Lexer();
    // Counts the places filled so far. A list shorter than the table leaves the remaining entries
    // as they were, and an empty list changes nothing.
    size_t stored = 0;
    for (;;) {
        const Token& next = lexer.PeekToken();
        if (next.id == TOKEN_RBRACE) {
            lexer.ReadToken();
            return;
        }
        // Commas are skipped wherever they stand. Any other token is reported but only peeked at,
        // so it is still there for the caller to read.
        if (next.id != TOKEN_NUMBER) {
            if (next.id == TOKEN_COMMA) {
                lexer.ReadToken();
                continue;
            }
            parser.ReportError("ledger-table: Unexpected field");
            return;
        }
        lexer.ReadToken();
        // Tested after the number is taken: in a table of N places, number N + 1 is consumed and
        // dropped, and whatever follows it stays unread.
        if (stored == N) {
            parser.ReportError("Too many values for ledger-table");
            return;
        }
        table[stored++] = CParser::AsFloat(lexer.Current());
    }
}

// Writes the full table, zeros included, because leaving one out would shift the later values to
// other positions on reading.
template <size_t N>
CListValue* TableValue(const std::array<float, N>& table) {
    auto* list = new CListValue;
    for (float value : table) list->Append(new CNumberValue(value));
    return list;
}
}  // namespace

// The table keywords let ReadLedgerTable consume the list up to its closing brace; the two totals
// are single numbers, and another kind of token leaves them unchanged.
int CLedger::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        switch (parser.Left().id) {
        case K_income: ReadLedgerTable(parser, income); return kReadOn;
        case K_thismonthincome: ReadLedgerTable(parser, thisMonthIncome); return kReadOn;
        case K_lastyearincome: ReadLedgerTable(parser, lastYearIncome); return kReadOn;
        case K_expense: ReadLedgerTable(parser, expense); return kReadOn;
        case K_thismonthexpense: ReadLedgerTable(parser, thisMonthExpense); return kReadOn;
        case K_lastyearexpense: ReadLedgerTable(parser, lastYearExpense); return kReadOn;
        case K_lastmonthincome:
            if (RightIsNumber(parser)) lastMonthIncome = CParser::AsFloat(parser.Right());
            return kReadOn;
        case K_lastmonthexpense:
            if (RightIsNumber(parser)) lastMonthExpense = CParser::AsFloat(parser.Right());
            return kReadOn;
        default:
            parser.ReportError("Ledger : Unexpected field");
            return -2;
        }
    });
}

// Each income table is followed by its expense counterpart. Reading goes by keyword and does not
// depend on this order.
CListValue* CLedger::ToValue() const {
    auto* list = new CListValue;
    AddPair(*list, K_income, TableValue(income));
    AddPair(*list, K_expense, TableValue(expense));
    AddPair(*list, K_thismonthincome, TableValue(thisMonthIncome));
    AddPair(*list, K_thismonthexpense, TableValue(thisMonthExpense));
    AddPair(*list, K_lastyearincome, TableValue(lastYearIncome));
    AddPair(*list, K_lastyearexpense, TableValue(lastYearExpense));
    AddNumber(*list, K_lastmonthincome, lastMonthIncome);
    AddNumber(*list, K_lastmonthexpense, lastMonthExpense);
    return list;
}

int CLoan::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_interest:
            if (right.id == TOKEN_NUMBER) interest = CParser::AsInt(right);
            // The limits are reported, not enforced: an interest of 1500 stays 1500. The test
            // looks at the field itself, so it also runs when the statement held no number.
            if (interest < 1 || interest > 1000) parser.ReportError("interest cant be below 1 or > 1000 \n");
            return kReadOn;
        case K_amount:
            if (right.id == TOKEN_NUMBER) amount = CParser::AsInt(right);
            if (amount < 1) parser.ReportError("amount cant be below 1 $");
            return kReadOn;
        case K_id: {
            TypedId readId;
            if (ReadIdStatement(parser, readId)) SetId(IdsOf(parser), readId);
            return kReadOn;
        }
        case K_tag:
            // The bank has a keyword instead of a country tag, so it gets its reserved number
            // directly; other names are looked up as tags.
            if (right.id == K_bank) {
                lender = TypedId{kTypedIdCountry, static_cast<uint32_t>(kBankLender)};
            } else if (right.id == TOKEN_NAME) {
                lender = TypedId{kTypedIdCountry, static_cast<uint32_t>(parser.TagToId(right.text))};
            }
            return kReadOn;
        case K_expirydate:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No left curly");
            } else {
                expiryDate.Read(parser);
            }
            return kReadOn;
        default:
            // Unknown keywords are passed over in silence here, whereas the ledger ends its block
            // with -2.
            return kReadOn;
        }
    });
    if (result != 0) return result;
    // Only the end of the block can show that no lender was given, since "tag" may stand anywhere
    // in it. The report does not fail the loan, which still returns 0.
    if (lender == TypedId{kTypedIdCountry, 0}) parser.ReportError("Must specify an owner of a loan \n");
    return 0;
}

CListValue* CLoan::ToValue() const {
    auto* list = new CListValue;
    AddPair(*list, K_id, TypedIdValue(Id()));
    // The bank is tested first so that it is written as its keyword and not as a country
    // reference.
    if (lender == TypedId{kTypedIdCountry, static_cast<uint32_t>(kBankLender)}) {
        AddKeyword(*list, K_tag, K_bank);
    } else if (lender != TypedId{kTypedIdCountry, 0}) {
        AddReference(*list, K_tag, lender);
    }
    // A loan without lender is saved without "tag": the tag of country 0 would
    // read back as the bank's.
    AddInt(*list, K_interest, interest);
    AddInt(*list, K_amount, amount);
    AddPair(*list, K_expirydate, expiryDate.ToValue());
    return list;
}
