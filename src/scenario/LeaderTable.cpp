/*
 * Reads and writes a country's leaders as a run of historicalleader statements, appending each
 * leader to the owning list before its block is read.
 */
#include "scenario/LeaderTable.h"

#include "model/PairSink.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int CLeaderTable::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        if (parser.Left().id != K_historicalleader) {
            parser.ReportError("LeaderTable : unexpected field");
            return -2;
        }
        auto* leader = new CHistoricalLeader;
        Append(leader);
        leader->Read(parser);
        return kReadOn;
    });
    // The end of input counts as a normal end of the table; -2 is passed on.
    return result == -1 ? 0 : result;
}

CListValue* CLeaderTable::ToValue() const { return PairList(*this); }

void CLeaderTable::WritePairs(CPairSink& sink) const { sink.BlockRun(K_historicalleader, *this); }
