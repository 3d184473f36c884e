/*
 * Checks the tree of values that the writer turns into text: how the kinds print, when a list
 * breaks its lines, and who keeps a value alive. Values are reference counted; a list, a pair or a
 * CValueRef holds a reference, and releasing the last one deletes the value and what it holds.
 * Written sends a value through a real file, so the expected strings are the exact bytes on disk.
 * A CValueRun makes its values during writing, and its output is compared with that of a list
 * holding the same values outright.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/Value.h"
#include "platform/CriticalError.h"
#include "support/TestSupport.h"
#include "text/Writer.h"

namespace {

// Number 5 is the one country with a tag here; other numbers give an empty string.
class FakeTags : public CTagResolver {
public:
    int TagToId(const std::string&) const override { return 0; }
    std::string IdToTag(int id) const override { return id == 5 ? "SPA" : ""; }
};

// Writes the value at the given depth and returns the file's bytes.
std::string Written(const CValue& value, int depth = 0) {
    TempDir dir;
    std::string path = dir.Path() + "/v.txt";
    FakeTags tags;
    CWriter writer(path);
    writer.SetTagResolver(&tags);
    // Depth 0 goes through the writer's own entry, while a deeper value is written as if it stood
    // inside other lists. The file is closed before its bytes are read back.
    EXPECT_EQ(depth == 0 ? writer.WriteValue(value) : value.Write(writer, depth), 0);
    EXPECT_TRUE(writer.Close());
    return ReadBytes(path);
}

// A list of pairs named a, b, c, ... holding the integers 1, 2, 3, ...
CValueRef<CListValue> Pairs(int count) {
    auto list = MakeValue<CListValue>();
    for (int i = 0; i < count; ++i)
        list->Append(new CPairValue(new CIdentifierValue(std::string(1, static_cast<char>('a' + i))),
                                    new CIntegerValue(i + 1)));
    return list;
}

// Counts its own deletion.
class CProbeValue : public CIntegerValue {
public:
    CProbeValue(int value, int* deaths) : CIntegerValue(value), deaths_(deaths) {}
    ~CProbeValue() override { ++*deaths_; }
private:
    int* deaths_;
};

}  // namespace

TEST(Value, PlainValuesWrite) {
    struct Case { const char* name; std::function<CValue*()> make; const char* written; };
    // Written values end with a space, which later serves as separator. A reference of type 3
    // prints the country's tag; the other references here print type and id in braces.
    const Case cases[] = {
        {"number", [] { return new CNumberValue(1.5f); }, "1.500 "},
        {"integer", [] { return new CIntegerValue(-5); }, "-5 "},
        {"bool", [] { return new CBoolValue(false); }, "no "},
        {"text", [] { return new CTextValue("Spain"); }, "\"Spain\" "},
        {"keyword identifier", [] { return new CIdentifierValue(29); }, "country "},
        {"word identifier", [] { return new CIdentifierValue(std::string("T_NAME")); }, "T_NAME "},
        {"country reference", [] { return new CReferenceValue({3, 5}); }, "SPA "},
        {"empty reference", [] { return new CReferenceValue({}); }, "{ type = 0 id = 0 } "},
        {"issued reference", [] { return new CReferenceValue({4712, 9}); }, "{ type = 4712 id = 9 } "},
        {"pair", [] { return new CPairValue(25, new CTextValue("x")); }, "name = \"x\" "},
        {"empty list", [] { return new CListValue; }, "{ } "},
        {"plain CValue", [] { return new CValue(3); }, ""},
    };
    for (const Case& c : cases) {
        CValueRef<CValue> value(c.make());
        EXPECT_EQ(Written(*value), c.written) << c.name;
    }
}

TEST(Value, ListLayout) {
    // Three elements stay on one line, but four pairs break it at depths 0 and 2. Elements and
    // closing brace are indented by four spaces per level, counted one deeper than the list: depth
    // 2 gives 12.
    const std::string three = "{ a = 1 b = 2 c = 3 } ";
    EXPECT_EQ(Written(*Pairs(3)), three);
    EXPECT_EQ(Written(*Pairs(3), 1), three);
    EXPECT_EQ(Written(*Pairs(4)),
              "{ \r\n    a = 1 \r\n    b = 2 \r\n    c = 3 \r\n    d = 4 \r\n    } ");
    const std::string in3 = std::string(12, ' ');
    EXPECT_EQ(Written(*Pairs(4), 2), "{ \r\n" + in3 + "a = 1 \r\n" + in3 + "b = 2 \r\n" + in3 + "c = 3 \r\n" +
                                         in3 + "d = 4 \r\n" + in3 + "} ");
    // From depth 3 on, nothing is broken, not even five pairs.
    EXPECT_EQ(Written(*Pairs(4), 3), "{ a = 1 b = 2 c = 3 d = 4 } ");
    EXPECT_EQ(Written(*Pairs(5), 4), "{ a = 1 b = 2 c = 3 d = 4 e = 5 } ");

    // Plain values stay on one line however many there are.
    auto numbers = MakeValue<CListValue>();
    for (float v : {1.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.25f}) numbers->Append(new CNumberValue(v));
    EXPECT_EQ(Written(*numbers), "{ 1.000 2.500 3.000 4.000 5.000 6.000 7.250 } ");

    // The first element decides: a pair after a plain value does not break lines.
    auto mixed = Pairs(4);
    auto plainFirst = MakeValue<CListValue>();
    plainFirst->Append(new CIntegerValue(0));
    plainFirst->Absorb(mixed.get());
    EXPECT_EQ(Written(*plainFirst), "{ 0 a = 1 b = 2 c = 3 d = 4 } ");

    // Nesting: the inner list is written one level deeper.
    auto outer = Pairs(2);
    // The outer list has three pairs and stays on one line; the inner one has four at depth 1 and
    // breaks with 8 spaces. The pair holds its own reference before the temporary one ends with
    // the statement.
    outer->Append(new CPairValue(29, Pairs(4).get()));
    EXPECT_EQ(Written(*outer), "{ a = 1 b = 2 country = { \r\n        a = 1 \r\n        b = 2 \r\n"
                               "        c = 3 \r\n        d = 4 \r\n        } } ");
}

TEST(Value, WriteFailureIsPassedUp) {
    CRecordingErrorHandler recorder;
    // The recorder is in place before the writer meets the bad path, so error reports go to it.
    // The -2 must come up unchanged through lists, single values and runs.
    CScopedErrorHandler scope(&recorder);
    CWriter writer("/nonexistent/folder/v.txt");
    EXPECT_EQ(writer.WriteValue(*Pairs(4)), -2);
    EXPECT_EQ(writer.WriteValue(CTextValue("x")), -2);
    EXPECT_EQ(writer.WriteValue(CReferenceValue({0, 1})), -2);
    CListValue withRun;
    withRun.Append(new CValueRun(2, true, [](const CValueRun::Emit& emit) {
        emit(new CIntegerValue(1));
        emit(new CIntegerValue(2));
    }));
    EXPECT_EQ(writer.WriteValue(withRun), -2);
}

TEST(Value, QueriesByKind) {
    CValueRef<CPairValue> pair(new CPairValue(29, new CIntegerValue(4)));
    EXPECT_EQ(pair->KeywordId(), 29);
    // An identifier made from a keyword number answers with this general word, not with the
    // keyword's spelling, which is used when writing.
    EXPECT_EQ(pair->Name(), "identifier");
    EXPECT_EQ(pair->AsIdentifier()->KeywordId(), 29);
    EXPECT_EQ(pair->Value()->AsInteger(), 4);
    EXPECT_TRUE(pair->IsPair());
    EXPECT_FALSE(pair->IsValue());
    EXPECT_EQ(pair->AsValue(), nullptr);

    CIdentifierValue word(std::string("Spain"));
    EXPECT_EQ(word.Name(), "Spain");
    EXPECT_EQ(word.KeywordId(), 0);
    CReferenceValue reference({3, 5});
    EXPECT_EQ(reference.KeywordId(), 556);
    EXPECT_EQ(reference.AsTypedId(), (TypedId{3, 5}));
    EXPECT_EQ(CIntegerValue(1).AsTypedId(), kEmptyTypedId);
    EXPECT_EQ(CIntegerValue(1).Name(), "");  // no identifier behind it
    EXPECT_EQ(CTextValue("t").AsText(), "t");
    EXPECT_EQ(CIntegerValue(1).AsText(), "");

    // These objects live on the stack, so the test never hands them to a holder, whose release
    // would delete them.
    CListValue list;
    CAssignment statement(nullptr, nullptr);
    for (CValue* plain : {static_cast<CValue*>(&word), static_cast<CValue*>(&reference),
                          static_cast<CValue*>(&list)}) {
        EXPECT_TRUE(plain->IsValue());
        EXPECT_EQ(plain->AsValue(), plain);
    }
    EXPECT_EQ(list.AsList(), &list);
    EXPECT_EQ(list.AsListBase(), &list);
    EXPECT_EQ(list.TypeCode(), kValueList);
    EXPECT_TRUE(statement.IsStatement());
    EXPECT_FALSE(statement.IsValue());
    EXPECT_EQ(statement.TypeCode(), kValueAssignment);
}

TEST(Value, ReferenceCounting) {
    int deaths = 0;
    {
        CValueRef<CProbeValue> held(new CProbeValue(1, &deaths));
        {
            auto list = MakeValue<CListValue>();
            list->Append(held);
            list->Append(held);  // the same value twice: two references
            // One reference is the test's and two are the list's, one per entry. Remove takes out
            // a single entry and gives back a single reference, so the second entry survives the
            // first call.
            EXPECT_EQ(held->RefCount(), 3);
            list->Remove(held.get());
            EXPECT_EQ(held->RefCount(), 2);
            EXPECT_EQ(list->Count(), 1);
            CIntegerValue stranger(0);
            list->Remove(&stranger);  // not in the list: left alone
            EXPECT_EQ(list->Count(), 1);
            EXPECT_EQ(stranger.RefCount(), 0);
            list->Remove(held.get());
            EXPECT_EQ(list->Count(), 0);
            list->Append(new CProbeValue(2, &deaths));
            // Had the list taken a reference to itself, its count could never reach 0, and the
            // probe in it would not die at the end of this block.
            list->Append(list.get());  // a list never holds itself
            EXPECT_EQ(list->Count(), 1);
        }
        EXPECT_EQ(deaths, 1);  // the list's own probe went with it
        EXPECT_EQ(held->RefCount(), 1);
    }
    EXPECT_EQ(deaths, 2);

    // A root held by nobody is deleted directly; the deletion cascades.
    deaths = 0;
    // Nothing holds the root, so its count is 0 and delete is allowed. The list releases the pair,
    // and the pair releases the probe.
    auto* root = new CListValue;
    root->Append(new CPairValue(25, new CProbeValue(3, &deaths)));
    delete root;
    EXPECT_EQ(deaths, 1);
}

TEST(Value, AbsorbMovesElements) {
    int deaths = 0;
    auto target = MakeValue<CListValue>();
    // A list fresh from new has no holder, so Absorb deletes it and source must not be used
    // afterwards. The probe stays valid because its reference moved to the target.
    auto* source = new CListValue;
    auto* probe = new CProbeValue(7, &deaths);
    source->Append(probe);
    source->Append(new CIntegerValue(8));
    target->Absorb(source);  // the fresh source list is released and deleted
    EXPECT_EQ(target->Count(), 2);
    EXPECT_EQ(probe->RefCount(), 1);
    EXPECT_EQ(deaths, 0);
    target->Absorb(new CIntegerValue(9));  // not a list: appended
    EXPECT_EQ(Written(*target), "{ 7 8 9 } ");

    // A list that someone else still holds is emptied but stays alive.
    auto shared = Pairs(2);
    target->Absorb(shared.get());
    EXPECT_EQ(shared->Count(), 0);
    EXPECT_EQ(shared->RefCount(), 1);
    EXPECT_EQ(target->Count(), 5);
}

TEST(Value, CloneAndSetValue) {
    auto list = Pairs(2);
    CValueRef<CValue> copy(list->Clone());
    ASSERT_NE(copy->AsList(), nullptr);
    // Cloning a list copies the list but shares its elements, hence the count of 2. Cloning a
    // pair, below, copies both its halves.
    EXPECT_EQ(copy->AsList()->Elements().Head()->element, list->Elements().Head()->element);
    EXPECT_EQ(list->Elements().Head()->element->RefCount(), 2);

    CPairValue* pair = list->Elements().Head()->element->AsPair();
    CValueRef<CValue> pairCopy(pair->Clone());
    EXPECT_NE(pairCopy->Value(), pair->Value());
    EXPECT_NE(pairCopy->AsIdentifier(), pair->AsIdentifier());
    EXPECT_EQ(Written(*pairCopy), "a = 1 ");
    CValueRef<CValue> keyword(CIdentifierValue(29).Clone());
    EXPECT_EQ(keyword->KeywordId(), 29);
    CValueRef<CValue> reference(CReferenceValue({9, 2}).Clone());
    EXPECT_EQ(reference->AsTypedId(), (TypedId{9, 2}));
    CValueRef<CValue> plain(CAssignment(nullptr, nullptr).Clone());
    EXPECT_EQ(plain->TypeCode(), kValueAssignment);

    // The same kind is taken in place; another kind replaces the value.
    CValue* before = pair->Value();
    // The integer 42 is copied into the value already there, so the old pointer stays good and is
    // returned.
    EXPECT_EQ(pair->SetValue(new CIntegerValue(42)), before);
    EXPECT_EQ(Written(*pair), "a = 42 ");
    // A different kind takes the old value's place, so before may dangle and is merely compared.
    // The addresses differ because the new value was made before the old one was released.
    CValue* replaced = pair->SetValue(new CNumberValue(2.5f));
    EXPECT_NE(replaced, before);
    EXPECT_EQ(Written(*pair), "a = 2.500 ");
    pair->SetValue(new CTextValue("t"));
    EXPECT_EQ(pair->SetValue(new CTextValue("u"))->AsText(), "u");
    CValueRef<CReferenceValue> ref(new CReferenceValue({3, 1}));
    EXPECT_TRUE(ref->Assign(CReferenceValue({3, 5})));
    // Assign refuses another kind by returning false and leaves the target as it was, still SPA.
    EXPECT_FALSE(ref->Assign(CIdentifierValue(29)));
    EXPECT_EQ(Written(*ref), "SPA ");
    EXPECT_FALSE(CIntegerValue(1).Assign(CNumberValue(2.0f)));
}

namespace {
// Element i of a test list: the integer i, or the pair x<i> = i.
CValue* Element(int i, bool plain) {
    if (plain) return new CIntegerValue(i);
    return new CPairValue(new CIdentifierValue("x" + std::to_string(i)), new CIntegerValue(i));
}
}  // namespace

TEST(Value, RunsWriteAsTheValuesTheyMakeWould) {
    struct Case {
        int before, run, after;  // elements held before the run, made by it, held after it
        bool plain;
    };
    // Around the layout's limit of three elements, a run at the head (also an
    // empty one in front of plain values) and a run in the middle.
    const Case cases[] = {{0, 0, 0, false}, {0, 3, 0, false}, {0, 4, 0, false}, {3, 0, 0, false},
                          {2, 2, 0, false}, {1, 1, 1, false}, {0, 0, 5, true},  {0, 5, 0, true},
                          {2, 3, 2, false}, {0, 2, 2, false}, {3, 1, 0, true}};
    // The run must count as its values, not as one element. In {2, 2, 0} the lazy list has three
    // entries but must break its lines like four pairs; in {3, 0, 0} it has four but must stay on
    // one line.
    for (const Case& c : cases) {
        auto eager = MakeValue<CListValue>();
        auto lazy = MakeValue<CListValue>();
        int next = 0;
        for (; next < c.before; ++next) eager->Append(Element(next, c.plain)), lazy->Append(Element(next, c.plain));
        const int first = next;
        for (; next < first + c.run; ++next) eager->Append(Element(next, c.plain));
        // The function is called later, during writing, when next has moved on. So first is
        // captured by value, while c may be a reference because the table outlives the list.
        lazy->Append(new CValueRun(c.run, c.plain, [&c, first](const CValueRun::Emit& emit) {
            for (int i = first; i < first + c.run; ++i) emit(Element(i, c.plain));
        }));
        for (; next < first + c.run + c.after; ++next)
            eager->Append(Element(next, c.plain)), lazy->Append(Element(next, c.plain));
        const std::string name = std::to_string(c.before) + "/" + std::to_string(c.run) + "/" + std::to_string(c.after);
        for (int depth : {0, 2, 3}) EXPECT_EQ(Written(*lazy, depth), Written(*eager, depth)) << name << " at " << depth;

        // Moved into another list, the run still counts as its values.
        auto outer = MakeValue<CListValue>();
        // The clone shares the run with lazy, and Absorb empties the clone alone. The run is then
        // called once more to make its values for the new list.
        outer->Absorb(lazy->Clone());
        EXPECT_EQ(Written(*outer), Written(*eager)) << name << " absorbed";
    }
}

TEST(Value, ARunLetsEachValueGoBeforeMakingTheNext) {
    int deaths = 0;
    int made = 0;
    auto list = MakeValue<CListValue>();
    list->Append(new CValueRun(4, true, [&](const CValueRun::Emit& emit) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(deaths, made) << "value " << i << " is made while another is held";
            ++made;
            // The value is written and released before emit returns, so the maker must not touch
            // it afterwards. This keeps a long run from holding more than one value at a time.
            emit(new CProbeValue(i, &deaths));
        }
    }));
    EXPECT_EQ(Written(*list), "{ 0 1 2 3 } ");
    EXPECT_EQ(deaths, 4);
    // Written again, the run makes its values again.
    EXPECT_EQ(Written(*list), "{ 0 1 2 3 } ");
    EXPECT_EQ(deaths, 8);
}
