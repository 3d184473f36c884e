/*
 * Reads repeated monarch blocks into an owning list and writes them back through a sink as one
 * run, in list order.
 */
#include "model/MonarchTable.h"

#include "model/PairSink.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int CMonarchTable::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        if (parser.Left().id != K_historicalmonarch) {
            parser.ReportError("Monarchtable : Unexpected field");
            return -2;
        }
        auto* monarch = new CHistoricalMonarch;
        // The list owns the record before its block is read.
        Append(monarch);
        monarch->Read(parser);
        return kReadOn;
    });
    return result == -1 ? 0 : result;
}

CListValue* CMonarchTable::ToValue() const { return PairList(*this); }

void CMonarchTable::WritePairs(CPairSink& sink) const { sink.BlockRun(K_historicalmonarch, *this); }
