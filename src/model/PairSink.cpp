/*
 * Turns the pairs a record saves into either a value tree or text. The tree sink keeps a stack of
 * open blocks and hands each finished pair to the innermost one, or at the top level to its list
 * or emitter. The text sink keeps only a depth count, which decides whether a pair is framed as a
 * list element. Both need blocks closed in nesting order.
 */
#include "model/PairSink.h"

#include "text/Token.h"
#include "text/Writer.h"

CValueTreeSink::~CValueTreeSink() {
    // Blocks left open by a writer that stopped early are let go.
    for (auto& [key, list] : open_) {
        delete key;
        delete list;
    }
}

void CValueTreeSink::Add(CValue* value) {
    // Only pairs outside every block reach the emitter; one inside a block goes into that block's
    // list and leaves with it.
    if (open_.empty() && emit_) {
        (*emit_)(value);
        return;
    }
    Innermost().Append(value);
}

void CValueTreeSink::Open(CIdentifierValue* key) { open_.emplace_back(key, new CListValue); }

void CValueTreeSink::CloseBlock() {
    const auto [key, list] = open_.back();
    // Popped before Add, so the finished pair lands in the enclosing block and not in its own
    // list. The stack must not be empty here.
    open_.pop_back();
    Add(new CPairValue(key, list));
}

void CValueTreeSink::Ints(int keyword, const CIntList& values) {
    auto* list = new CListValue;
    for (int32_t value : values) list->Append(new CIntegerValue(value));
    Add(new CPairValue(keyword, list));
}

void CValueTreeSink::Run(int count, Producer produce) {
    // The producer is kept and called when the run emits, so whatever it refers to must still
    // exist then.
    Add(new CValueRun(count, false, [produce = std::move(produce)](const CValueRun::Emit& emit) {
        CValueTreeSink sink(emit);
        produce(sink);
    }));
}

void CTextSink::StartPair(int keyword) {
    if (openLists_ > 0) writer_.StartElement(false);
    writer_.WriteKey(keyword);
}

void CTextSink::StartCountryPair(int32_t countryNumber) {
    if (openLists_ > 0) writer_.StartElement(false);
    WriteReference(writer_, TypedId{kTypedIdCountry, static_cast<uint32_t>(countryNumber)});
    writer_.WriteToken(TOKEN_EQUALS);
}

void CTextSink::EndPair() {
    if (openLists_ > 0) writer_.EndElement();
}

void CTextSink::Int(int keyword, int32_t value) {
    StartPair(keyword);
    writer_.WriteInt(value);
    EndPair();
}

void CTextSink::Number(int keyword, float value) {
    StartPair(keyword);
    writer_.WriteFloat(value);
    EndPair();
}

void CTextSink::Bool(int keyword, bool value) {
    StartPair(keyword);
    writer_.WriteToken(TOKEN_BOOL, value ? "yes" : "no");
    EndPair();
}

void CTextSink::Text(int keyword, const std::string& text) {
    StartPair(keyword);
    WriteQuoted(writer_, text);
    EndPair();
}

void CTextSink::Keyword(int keyword, int valueKeyword) {
    StartPair(keyword);
    WriteWord(writer_, valueKeyword);
    EndPair();
}

void CTextSink::Reference(int keyword, TypedId id) {
    StartPair(keyword);
    WriteReference(writer_, id);
    EndPair();
}

void CTextSink::Pair(int keyword, CValue* value) {
    // Takes over a new value of count 0 and lets it go on return.
    CValueRef<CValue> held(value);
    StartPair(keyword);
    if (value) value->Write(writer_, openLists_);
    EndPair();
}

void CTextSink::OpenBlock(int keyword) {
    StartPair(keyword);
    OpenList();
}

void CTextSink::OpenCountryBlock(int32_t countryNumber) {
    StartCountryPair(countryNumber);
    OpenList();
}

void CTextSink::OpenList() {
    writer_.OpenList(openLists_);
    ++openLists_;
}

void CTextSink::CountryInt(int32_t countryNumber, int32_t value) {
    StartCountryPair(countryNumber);
    writer_.WriteInt(value);
    EndPair();
}

void CTextSink::CloseBlock() {
    // Lowered first, so EndPair sees the depth StartPair saw: closing an outermost block goes from
    // 1 to 0 and ends no element.
    --openLists_;
    writer_.CloseList();
    EndPair();
}

void CTextSink::Countries(const CIntList& countries) {
    for (int32_t country : countries) {
        if (!IsCountryReference(country)) continue;
        writer_.StartElement(true);
        WriteReference(writer_, TypedId{kTypedIdCountry, static_cast<uint32_t>(country)});
        writer_.EndElement();
    }
}

void CTextSink::Ints(int keyword, const CIntList& values) {
    OpenBlock(keyword);
    for (int32_t value : values) {
        writer_.StartElement(true);
        writer_.WriteInt(value);
        writer_.EndElement();
    }
    CloseBlock();
}
