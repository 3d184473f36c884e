#pragma once
// CValue and its subclasses: the reference-counted value tree that scenario
// objects build (for the diff, and for saving the records that do not write
// their pairs straight, see PairSink.h) and that writes itself through a CWriter.
//
// A holder (a list value, a pair, a statement) counts the values it stores and
// releases them when it drops them; a value is deleted once its count falls
// below 1. A new value has the count 0, so the root of a tree, held by nobody,
// is deleted directly by whoever built it (or held in a CValueRef).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "model/List.h"
#include "model/TypedId.h"

class CWriter;
class CListValueBase;
class CListValue;
class CIdentifierValue;
class CPairValue;
class CValueRun;
class CStatement;

enum ValueType : int {
    kValueList = 2,
    kValueInteger = 4,
    kValueNumber = 5,
    kValueBool = 6,
    kValueText = 7,
    kValueIdentifier = 10,
    kValuePair = 13,
    kValueAssignment = 15,
};

class CValue {
public:
    explicit CValue(int typeCode = 0) : typeCode_(typeCode) {}
    virtual ~CValue() = default;
    CValue(const CValue&) = delete;
    CValue& operator=(const CValue&) = delete;

    int TypeCode() const { return typeCode_; }
    int RefCount() const { return refCount_; }
    void AddRef() { ++refCount_; }
    // Drops one holder's reference; deletes the value once none is left.
    static void Release(CValue* value) {
        if (value && --value->refCount_ < 1) delete value;
    }

    virtual int KeywordId() const { return 0; }
    virtual int AsInteger() const { return 0; }
    virtual float AsNumber() const { return 0.0f; }
    virtual bool AsBool() const { return false; }
    virtual const std::string& AsText() const;
    virtual CListValueBase* AsListBase() { return nullptr; }
    virtual CListValue* AsList() { return nullptr; }
    virtual CIdentifierValue* AsIdentifier() { return nullptr; }
    virtual const CIdentifierValue* AsIdentifier() const { return nullptr; }
    // The name of the identifier this value stands for; empty when none.
    virtual const std::string& Name() const;
    virtual TypedId AsTypedId() const { return kEmptyTypedId; }
    virtual CValue* Value() { return this; }
    // Pairs replace their value (see CPairValue); others do nothing.
    virtual CValue* SetValue(CValue*) { return nullptr; }
    // Takes the content of another value of the same kind; false when this
    // value cannot take it.
    virtual bool Assign(const CValue&) { return false; }
    virtual bool IsValue() const { return false; }
    virtual bool IsPair() const { return false; }
    virtual bool IsStatement() const { return false; }
    virtual CValue* AsValue() { return nullptr; }
    virtual CPairValue* AsPair() { return nullptr; }
    virtual CStatement* AsStatement() { return nullptr; }
    virtual const CValueRun* AsValueRun() const { return nullptr; }
    // Emits the value's tokens; 0, or the first non-zero status of the writer.
    virtual int Write(CWriter&, int /*depth*/) const { return 0; }
    // A new value (count 0) with the same content.
    virtual CValue* Clone() const { return new CValue(typeCode_); }

protected:
    void SetTypeCode(int typeCode) { typeCode_ = typeCode; }

private:
    int32_t typeCode_;
    int32_t refCount_ = 0;
};

// Holds one counted reference to a value.
template <class T>
class CValueRef {
public:
    CValueRef() = default;
    CValueRef(T* value) : value_(value) {  // NOLINT: implicit from a fresh value
        if (value_) value_->AddRef();
    }
    CValueRef(const CValueRef& other) : CValueRef(other.value_) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    CValueRef(const CValueRef<U>& other) : CValueRef(other.get()) {}  // NOLINT: upcast
    CValueRef(CValueRef&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    CValueRef& operator=(CValueRef other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    ~CValueRef() { CValue::Release(value_); }

    T* get() const { return value_; }
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }
    explicit operator bool() const { return value_ != nullptr; }
    void reset(T* value = nullptr) { *this = CValueRef(value); }

private:
    T* value_ = nullptr;
};

template <class T, class... Args>
CValueRef<T> MakeValue(Args&&... args) {
    return CValueRef<T>(new T(std::forward<Args>(args)...));
}

// The kinds that are plain values (numbers, texts, identifiers, lists).
class CPlainValue : public CValue {
public:
    using CValue::CValue;
    bool IsValue() const override { return true; }
    CValue* AsValue() override { return this; }
};

class CNumberValue : public CPlainValue {
public:
    explicit CNumberValue(float value) : CPlainValue(kValueNumber), value_(value) {}
    float AsNumber() const override { return value_; }
    bool Assign(const CValue& other) override;
    int Write(CWriter& writer, int depth) const override;
    CValue* Clone() const override { return new CNumberValue(value_); }
private:
    float value_;
};

class CIntegerValue : public CPlainValue {
public:
    explicit CIntegerValue(int32_t value) : CPlainValue(kValueInteger), value_(value) {}
    int AsInteger() const override { return value_; }
    bool Assign(const CValue& other) override;
    int Write(CWriter& writer, int depth) const override;
    CValue* Clone() const override { return new CIntegerValue(value_); }
private:
    int32_t value_;
};

class CBoolValue : public CPlainValue {
public:
    explicit CBoolValue(bool value) : CPlainValue(kValueBool), value_(value) {}
    bool AsBool() const override { return value_; }
    bool Assign(const CValue& other) override;
    int Write(CWriter& writer, int depth) const override;
    CValue* Clone() const override { return new CBoolValue(value_); }
private:
    bool value_;
};

class CTextValue : public CPlainValue {
public:
    explicit CTextValue(std::string text) : CPlainValue(kValueText), text_(std::move(text)) {}
    const std::string& AsText() const override { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool Assign(const CValue& other) override;
    // Written in double quotes with one blank after the closing quote.
    int Write(CWriter& writer, int depth) const override;
    CValue* Clone() const override { return new CTextValue(text_); }
private:
    std::string text_;
};

// A keyword of the language (its text is then "identifier") or a free word
// (keyword id 0, the text is the word).
class CIdentifierValue : public CPlainValue {
public:
    explicit CIdentifierValue(int keywordId);
    explicit CIdentifierValue(std::string word);
    int KeywordId() const override { return keywordId_; }
    CIdentifierValue* AsIdentifier() override { return this; }
    const CIdentifierValue* AsIdentifier() const override { return this; }
    const std::string& Name() const override { return text_; }
    int Write(CWriter& writer, int depth) const override;
    CIdentifierValue* Clone() const override;
private:
    int keywordId_;
    std::string text_;
};

// A reference to another object: a country (type 3) is written by its tag,
// anything else as the block { type = T id = I }.
class CReferenceValue : public CIdentifierValue {
public:
    explicit CReferenceValue(TypedId id);
    TypedId AsTypedId() const override { return id_; }
    bool Assign(const CValue& other) override;
    int Write(CWriter& writer, int depth) const override;
    CReferenceValue* Clone() const override { return new CReferenceValue(id_); }
private:
    TypedId id_;
};

class CTypedValue : public CPlainValue {
public:
    using CPlainValue::CPlainValue;
};

class CListValueBase : public CTypedValue {
public:
    CListValueBase() : CTypedValue(kValueList) {}
    CListValueBase* AsListBase() override { return this; }
};

// A brace list of values, each held by a counted reference. Written on several
// lines (a line break and an indent per level after the brace and after every
// element) when the depth is below 3, it has more than 3 elements and its first
// element is not a plain value; otherwise on one line. A run (see CValueRun)
// counts as its values, written in its place.
class CListValue : public CListValueBase {
public:
    CListValue() = default;
    ~CListValue() override;
    CListValue* AsList() override { return this; }

    // Counts the value and appends it; a list is never appended to itself.
    void Append(CValue* value);
    template <class T>
    void Append(const CValueRef<T>& value) {
        Append(static_cast<CValue*>(value.get()));
    }
    int Count() const { return elements_.Count(); }
    // Removes the first element identical to value and releases it; a value
    // not in the list is left alone.
    void Remove(CValue* value);
    bool Contains(CValue* value) const { return elements_.Contains(value); }
    // A list's elements move over in order (their references with them) and
    // the emptied list is released; any other value is appended.
    void Absorb(CValue* value);

    const CList<CValue*>& Elements() const { return elements_; }
    int Write(CWriter& writer, int depth) const override;
    // A new list holding the same element objects.
    CValue* Clone() const override;

private:
    // Whether more than limit values are written, runs counted as their values.
    bool WritesMoreThan(int limit) const;
    bool FirstIsPlain() const;

    CList<CValue*> elements_;
};

// Values that a list makes only while it is written: each is built, written
// and let go before the next is made, so that saving a very long run (a
// country's units, a table of thousands of leaders, a war's participants)
// never holds the whole tree at once. The list lays itself out as if it held
// the count values in the run's place; plain says whether they are plain
// values (see CPlainValue) or pairs.
class CValueRun : public CValue {
public:
    // Takes one new value (count 0): the run writes it and lets it go.
    using Emit = std::function<void(CValue*)>;
    using Producer = std::function<void(const Emit&)>;
    // produce calls emit once for each of the count values, in order.
    CValueRun(int count, bool plain, Producer produce) : count_(count), plain_(plain), produce_(std::move(produce)) {}

    int Count() const { return count_; }
    bool Plain() const { return plain_; }
    const CValueRun* AsValueRun() const override { return this; }
    // Writes every value at depth, each followed by what afterEach writes.
    int WriteEach(CWriter& writer, int depth, const std::function<int()>& afterEach) const;
    // Calls visit with every value of the run in order; each is let go after its call.
    void ForEachValue(const std::function<void(CValue&)>& visit) const;
    int Write(CWriter& writer, int depth) const override;
    CValue* Clone() const override { return new CValueRun(count_, plain_, produce_); }

private:
    int count_;
    bool plain_;
    Producer produce_;
};

// A key (an identifier) and a value, written key = value.
class CPairValue : public CValue {
public:
    CPairValue(int keywordId, CValue* value);
    CPairValue(CIdentifierValue* key, CValue* value);
    ~CPairValue() override;

    int KeywordId() const override { return key_ ? key_->KeywordId() : 0; }
    CIdentifierValue* AsIdentifier() override { return key_; }
    const CIdentifierValue* AsIdentifier() const override { return key_; }
    const std::string& Name() const override;
    CValue* Value() override { return value_; }
    // When the held value can Assign the new one, it stays (updated) and is the
    // result; otherwise the new value replaces it. A new value that ends up held
    // by nobody is deleted.
    CValue* SetValue(CValue* value) override;
    bool IsPair() const override { return true; }
    CPairValue* AsPair() override { return this; }
    int Write(CWriter& writer, int depth) const override;
    CValue* Clone() const override;

private:
    CIdentifierValue* key_ = nullptr;
    CValue* value_ = nullptr;
};

class CStatement : public CValue {
public:
    using CValue::CValue;
    bool IsStatement() const override { return true; }
    CStatement* AsStatement() override { return this; }
};

class CBinaryStatement : public CStatement {
public:
    CBinaryStatement(int typeCode, CValue* left, CValue* right);
    ~CBinaryStatement() override;
    CValue* Left() const { return left_; }
    CValue* Right() const { return right_; }
private:
    CValue* left_;
    CValue* right_;
};

// The texts the values above write, for writers that make no value: a keyword
// as an identifier writes it ("identifier" for an id without text), a text
// value writes it quoted, a reference value writes the tag or the id block.
int WriteWord(CWriter& writer, int keywordId);
int WriteQuoted(CWriter& writer, const std::string& text);
int WriteReference(CWriter& writer, TypedId id);

// left = right
class CAssignment : public CBinaryStatement {
public:
    CAssignment(CValue* left, CValue* right) : CBinaryStatement(kValueAssignment, left, right) {}
    int Write(CWriter& writer, int depth) const override;
};
