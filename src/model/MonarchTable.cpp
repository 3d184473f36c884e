/*
 * Reads a block of historical monarchs into an owning list and writes them back in list order.
 */
#include "model/MonarchTable.h"

#include "model/ValueBuilder.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int CMonarchTable::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        if (parser.Left().id != K_historicalmonarch) {
            parser.ReportError("Monarchtable : Unexpected field");
            return -2;
        }
        auto* monarch = new CHistoricalMonarch;
        // The list owns the record before its block is read, so it is freed with the table however
        // that read ends.
        Append(monarch);
        monarch->Read(parser);
        return kReadOn;
    });
    return result == -1 ? 0 : result;
}

CListValue* CMonarchTable::ToValue() const {
    auto* list = new CListValue;
    AddPairRun(*list, K_historicalmonarch, *this, [](const CHistoricalMonarch& monarch) { return monarch.ToValue(); });
    return list;
}
