/*
 * Turns a tree of values into tokens for a CWriter and keeps the reference counts that decide when
 * each node dies. Writing walks down from the root: lists and pairs call Write on their children,
 * and the first non-zero status travels back up unchanged. Changing a tree goes through Assign,
 * which copies content between values of one kind, or through the holders, which count a value
 * before storing it. Runs join the walk by producing their values during it.
 */
#include "model/Value.h"

#include "text/Token.h"
#include "text/Writer.h"

namespace {
const std::string kEmptyText;
const std::string kIdentifierText = "identifier";
constexpr int kKeywordType = 114;
constexpr int kKeywordId = 556;

// A value's writer returns the first non-zero status and emits nothing after it.
#define WRITE_OR_RETURN(expression)        \
    do {                                   \
        if (int status_ = (expression)) return status_; \
    } while (0)

int WriteLineBreak(CWriter& writer, int indent) { return writer.WriteLineBreak(indent); }
}  // namespace

// Returned by reference, so the fallback must be an object that outlives the call.
const std::string& CValue::AsText() const { return kEmptyText; }

const std::string& CValue::Name() const {
    const CIdentifierValue* identifier = AsIdentifier();
    return identifier ? identifier->Name() : kEmptyText;
}

// An integer is refused, not converted: its AsNumber is the base class's 0, so without the check
// an integer 5 would be stored as 0.0. The refusal makes CPairValue::SetValue swap in the new
// object instead.
bool CNumberValue::Assign(const CValue& other) {
    if (other.TypeCode() != kValueNumber) return false;
    value_ = other.AsNumber();
    return true;
}

int CNumberValue::Write(CWriter& writer, int) const { return writer.WriteFloat(value_); }

bool CIntegerValue::Assign(const CValue& other) {
    if (other.TypeCode() != kValueInteger) return false;
    value_ = other.AsInteger();
    return true;
}

int CIntegerValue::Write(CWriter& writer, int) const { return writer.WriteInt(value_); }

bool CBoolValue::Assign(const CValue& other) {
    if (other.TypeCode() != kValueBool) return false;
    value_ = other.AsBool();
    return true;
}

int CBoolValue::Write(CWriter& writer, int) const { return writer.WriteToken(TOKEN_BOOL, value_ ? "yes" : "no"); }

bool CTextValue::Assign(const CValue& other) {
    if (other.TypeCode() != kValueText) return false;
    if (&other != this) text_ = other.AsText();
    return true;
}

int CTextValue::Write(CWriter& writer, int) const { return WriteQuoted(writer, text_); }

int WriteQuoted(CWriter& writer, const std::string& text) {
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_QUOTE));
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_NAME, text));
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_QUOTE));
    return writer.WriteToken(TOKEN_SPACE);
}

CIdentifierValue::CIdentifierValue(int keywordId)
    : CPlainValue(kValueIdentifier), keywordId_(keywordId), text_(kIdentifierText) {}

CIdentifierValue::CIdentifierValue(std::string word)
    : CPlainValue(kValueIdentifier), keywordId_(0), text_(std::move(word)) {}

// The id decides which constructor is used, because a keyword's text is only the shared
// placeholder and would be written as a free word.
CIdentifierValue* CIdentifierValue::Clone() const {
    return keywordId_ != 0 ? new CIdentifierValue(keywordId_) : new CIdentifierValue(text_);
}

int CIdentifierValue::Write(CWriter& writer, int) const {
    if (keywordId_ != 0) return WriteWord(writer, keywordId_);
    return writer.WriteWord(text_);
}

int WriteWord(CWriter& writer, int keywordId) {
    return writer.WriteKeyword(keywordId);
}

CReferenceValue::CReferenceValue(TypedId id) : CIdentifierValue(kKeywordId), id_(id) {}

// References share their type code with plain identifiers, so only the dynamic type tells them
// apart. A plain identifier would yield the empty id here.
bool CReferenceValue::Assign(const CValue& other) {
    if (!dynamic_cast<const CReferenceValue*>(&other)) return false;
    id_ = other.AsTypedId();
    return true;
}

int CReferenceValue::Write(CWriter& writer, int) const { return WriteReference(writer, id_); }

int WriteReference(CWriter& writer, TypedId id) {
    if (id.type == kTypedIdCountry) return writer.WriteWord(writer.IdToTag(static_cast<int>(id.id)));
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_LBRACE));
    WRITE_OR_RETURN(writer.WriteToken(kKeywordType));
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_EQUALS));
    WRITE_OR_RETURN(writer.WriteInt(id.type));
    WRITE_OR_RETURN(writer.WriteToken(kKeywordId));
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_EQUALS));
    WRITE_OR_RETURN(writer.WriteInt(static_cast<int>(id.id)));
    return writer.WriteToken(TOKEN_RBRACE);
}

CListValue::~CListValue() {
    elements_.ForEach([](CValue*& element) { CValue::Release(element); });
}

void CListValue::Append(CValue* value) {
    if (!value || value == this) return;
    value->AddRef();
    elements_.Append(value);
}

// The release may delete the value, so a caller that goes on using it needs its own reference.
void CListValue::Remove(CValue* value) {
    if (elements_.Remove(value)) Release(value);
}

void CListValue::Absorb(CValue* value) {
    if (!value || value == this) return;
    if (value->TypeCode() != kValueList || !value->AsList()) {
        Append(value);
        return;
    }
    CListValue* other = value->AsList();
    // Copied without AddRef: the count each element had from the other list now belongs to this
    // one. Clearing the other list keeps its destructor from releasing them too.
    for (CValue* element : other->elements_) elements_.Append(element);
    other->elements_.Clear();
    // Deleted only when nobody else holds the emptied list.
    other->AddRef();
    // With the AddRef before it, a list of count 0 goes to 1 and back to 0 and is deleted, while
    // one held elsewhere goes from 1 to 2 and back to 1 and survives empty.
    Release(other);
}

int CListValue::Write(CWriter& writer, int depth) const {
    // Four pairs at depth 0 are broken over lines with indent 1; three pairs, four integers, or
    // any list at depth 3 stay on one line.
    const bool multiLine = depth < 3 && WritesMoreThan(3) && !FirstIsPlain();
    const int indent = depth + 1;
    const auto separate = [&] { return multiLine ? WriteLineBreak(writer, indent) : 0; };
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_LBRACE));
    WRITE_OR_RETURN(separate());
    for (const CValue* element : elements_) {
        if (const CValueRun* run = element->AsValueRun()) {
            WRITE_OR_RETURN(run->WriteEach(writer, indent, separate));
            continue;
        }
        WRITE_OR_RETURN(element->Write(writer, indent));
        WRITE_OR_RETURN(separate());
    }
    return writer.WriteToken(TOKEN_RBRACE);
}

// Uses a run's declared count, so no value is made just to choose the layout.
bool CListValue::WritesMoreThan(int limit) const {
    int count = 0;
    for (const CValue* element : elements_) {
        const CValueRun* run = element->AsValueRun();
        count += run ? run->Count() : 1;
        if (count > limit) return true;
    }
    return false;
}

bool CListValue::FirstIsPlain() const {
    for (const CValue* element : elements_) {
        const CValueRun* run = element->AsValueRun();
        if (!run) return element->IsValue();
        // An empty run writes nothing, so the next element decides.
        if (run->Count() > 0) return run->Plain();
    }
    return false;
}

void CValueRun::ForEachValue(const std::function<void(CValue&)>& visit) const {
    produce_([&](CValue* value) {
        // Raises the new value's count from 0 to 1 and deletes it after the visit, unless the
        // visitor added a reference of its own.
        CValueRef<CValue> held(value);
        visit(*value);
    });
}

int CValueRun::WriteEach(CWriter& writer, int depth, const std::function<int()>& afterEach) const {
    int status = 0;
    produce_([&](CValue* value) {
        CValueRef<CValue> held(value);
        // A failure cannot stop the producer: later values are still made and freed, but not
        // written.
        if (status == 0) status = value->Write(writer, depth);
        if (status == 0) status = afterEach();
    });
    return status;
}

int CValueRun::Write(CWriter& writer, int depth) const {
    return WriteEach(writer, depth, [] { return 0; });
}

// Shallow: the elements are shared and gain one count each, so changing one shows in both lists.
CValue* CListValue::Clone() const {
    auto* copy = new CListValue;
    for (CValue* element : elements_) copy->Append(element);
    return copy;
}

CPairValue::CPairValue(int keywordId, CValue* value) : CPairValue(new CIdentifierValue(keywordId), value) {}

CPairValue::CPairValue(CIdentifierValue* key, CValue* value) : CValue(kValuePair), key_(key), value_(value) {
    if (key_) key_->AddRef();
    if (value_) value_->AddRef();
}

CPairValue::~CPairValue() {
    Release(key_);
    Release(value_);
}

const std::string& CPairValue::Name() const { return key_ ? key_->Name() : CValue::Name(); }

CValue* CPairValue::SetValue(CValue* value) {
    if (!value) return value_;
    CValueRef<CValue> incoming(value);  // keeps it alive through Assign
    // For a held integer 5 and a new integer 7, the old object takes the 7 and is returned, and
    // the new one is deleted on return if nobody else holds it. Callers should therefore use the
    // result, not the pointer they passed.
    if (value_ && value_->Assign(*value)) return value_;
    // Counted before the old value is released, so passing the value already held cannot delete
    // it.
    value->AddRef();
    Release(value_);
    value_ = value;
    return value_;
}

int CPairValue::Write(CWriter& writer, int depth) const {
    // The temporary statement counts key and value and releases them again, leaving the pair's own
    // references as they were.
    CAssignment assignment(key_, value_);
    return assignment.Write(writer, depth);
}

// Key and value are cloned, yet a list value's clone still shares its elements.
CValue* CPairValue::Clone() const {
    return new CPairValue(key_ ? key_->Clone() : nullptr, value_ ? value_->Clone() : nullptr);
}

CBinaryStatement::CBinaryStatement(int typeCode, CValue* left, CValue* right)
    : CStatement(typeCode), left_(left), right_(right) {
    if (left_) left_->AddRef();
    if (right_) right_->AddRef();
}

CBinaryStatement::~CBinaryStatement() {
    Release(left_);
    Release(right_);
}

int CAssignment::Write(CWriter& writer, int depth) const {
    // A missing side is skipped, but the equals sign is written regardless.
    if (Left()) WRITE_OR_RETURN(Left()->Write(writer, depth));
    WRITE_OR_RETURN(writer.WriteToken(TOKEN_EQUALS));
    return Right() ? Right()->Write(writer, depth) : 0;
}
