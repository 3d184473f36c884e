#pragma once
// A country's monarch table: its historical monarchs in the order read.
#include "model/Leader.h"
#include "model/List.h"

class CParser;
class CListValue;
class CPairSink;

class CMonarchTable : public COwningList<CHistoricalMonarch> {
public:
    // historicalmonarch = { ... } statements; each appends a record that reads
    // its block. 0 at the "}" and at the end of input, -2 at any other keyword.
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;
};
