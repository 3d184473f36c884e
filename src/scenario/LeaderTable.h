#pragma once
// A country's table of historical leaders, in the order read.
#include "model/Leader.h"
#include "model/List.h"

class CParser;
class CListValue;
class CPairSink;

class CLeaderTable : public COwningList<CHistoricalLeader> {
public:
    // historicalleader = { ... } statements; each appends a leader that reads
    // its block. 0 at the "}" and also at the end of input; -2 at any other
    // keyword.
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;
};
