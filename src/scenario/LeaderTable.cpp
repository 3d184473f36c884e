/*
 * Reads a country's historicalleader blocks into an owning list and writes them back in list order
 * under the same keyword.
 */
#include "scenario/LeaderTable.h"

#include "model/ValueBuilder.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int CLeaderTable::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        if (parser.Left().id != K_historicalleader) {
            parser.ReportError("LeaderTable : unexpected field");
            return -2;
        }
        auto* leader = new CHistoricalLeader;
        // Appending before reading makes the list the owner whatever the block turns out to
        // contain.
        Append(leader);
        leader->Read(parser);
        return kReadOn;
    });
    return result == -1 ? 0 : result;
}

CListValue* CLeaderTable::ToValue() const {
    auto* list = new CListValue;
    AddPairRun(*list, K_historicalleader, *this, [](const CHistoricalLeader& leader) { return leader.ToValue(); });
    return list;
}
