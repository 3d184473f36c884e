/*
 * Loads a scenario from text into provinces, countries, global data, trade centres and events, and
 * writes it back piece by piece. The ways to open it meet in OpenWith, which resets shared state,
 * runs the loader and then settles what depends on the whole text; ReadStatements takes one top
 * level object at a time and reads includes with parsers of their own. WritePiece does the
 * writing, for a whole file or for one piece in memory. Provinces belong to the game data and
 * outlast a scenario, while countries are owned here, so ClearScenario resets the provinces before
 * it deletes the countries.
 */
#include "scenario/Scenario.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "gamedb/GameData.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/PairSink.h"
#include "model/Value.h"
#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "platform/TextFile.h"
#include "platform/Trace.h"
#include "scenario/Diplomacy.h"
#include "scenario/Unit.h"
#include "text/KeywordIds.h"
#include "text/Parser.h"
#include "text/Writer.h"

namespace {
// Gives parsers and writers the game's mapping between tags and country numbers. It holds a
// reference, so the game data must outlive the scenario.
class CCountryTags : public CTagResolver {
public:
    explicit CCountryTags(const GameData& game) : game_(game) {}
    int TagToId(const std::string& tag) const override { return game_.TagToId(tag); }
    std::string IdToTag(int id) const override { return game_.IdToTag(id); }
private:
    const GameData& game_;
};

bool ValidSlot(int number) { return number >= 0 && number < kScenarioCountrySlots; }
bool ValidProvince(int id) { return id >= 0 && id < kScenarioProvinceCount; }

// Writes keyword = value at depth 0 and lets the value go.
int WritePair(CWriter& writer, int keyword, CValue* value) {
    CValueRef<CPairValue> pair(new CPairValue(keyword, value));
    return writer.WriteValue(*pair);
}

int WriteLineBreaks(CWriter& writer, int count) { return writer.WriteTokenRepeated(TOKEN_NEWLINE, count); }
}  // namespace

bool MayOpenScenarioFile(const std::string& path) {
    std::string text;
    // A file that can't be read passes this check; the failure is left to the opening itself.
    return !ReadTextFile(path, text) || MayOpenScenarioText(path, text);
}

bool MayOpenScenarioText(const std::string& path, const std::string& text) {
    const size_t at = CLexer::FindForeignByte(text);
    if (at == std::string::npos) return true;
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    // Without the cast to unsigned char, a byte such as 0xE9 could be widened as a negative number
    // and printed as FFFFFFE9.
    CriticalError("Not a scenario file (byte 0x%02X in line %ld), not opened:%s\n",
                  static_cast<unsigned char>(text[at]), line, path.c_str());
    return false;
}

bool OpenScenarioPath(CScenario& scenario, const std::string& path, const std::function<void()>& letGo) {
    std::string text;
    // Without a text the scenario is opened by its file name, so an unreadable file takes the same
    // path as any other open.
    if (!ReadTextFile(path, text)) return OpenScenarioFromText(scenario, path, std::nullopt, letGo);
    return OpenScenarioFromText(scenario, path, std::move(text), letGo);
}

// The text is checked first, so a refusal returns false with the open scenario untouched. letGo
// runs while the old objects still exist, which is the last moment to drop pointers to them. True
// means the open was carried out, not that the text was free of errors.
bool OpenScenarioFromText(CScenario& scenario, const std::string& path, std::optional<std::string> text,
                          const std::function<void()>& letGo) {
    if (text && !MayOpenScenarioText(path, *text)) return false;
    scenario.Game().ReloadCountryDatabase();
    if (letGo) letGo();
    scenario.ClearScenario();
    scenario.SetFileName(path);
    // A name cut to the longest file name is opened (and fails) by that name.
    if (text && scenario.FileName() == path) {
        scenario.OpenScenarioText(std::move(*text));
    } else {
        scenario.OpenScenario();
    }
    return true;
}

// Each province number gets an id object of its own, apart from the CProvince record, so a typed
// id can be looked up by number alone. The lookup holds this, so the scenario must stay at its
// address while ids_ is in use.
CScenario::CScenario(GameData& game)
    : game_(game), tags_(std::make_unique<CCountryTags>(game)), provinceIdParts_(kScenarioProvinceCount) {
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        provinceIdParts_[id] = std::make_unique<CObjectId>();
        provinceIdParts_[id]->SetId(nullptr, TypedId{kTypedIdProvince, static_cast<uint32_t>(id)});
    }
    ids_.SetProvinceLookup([this](uint32_t id) -> CObjectId* {
        return id < provinceIdParts_.size() ? provinceIdParts_[id].get() : nullptr;
    });
    global_.Init();
}

CScenario::~CScenario() { ClearScenario(); }

// References go before the objects they point to: provinces and slots_ only point at countries,
// while countries_ owns them. Afterwards header and flags are null, and code that may run before
// the next open has to test for that.
void CScenario::ClearScenario() {
    loaded_ = false;
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        if (CProvince* province = Province(id)) province->ResetScenarioState();
    }
    events_.reset();
    tradeCentres_.reset();
    global_.header.reset();
    global_.flags.reset();
    global_.alliances.DeleteAll();
    global_.wars.DeleteAll();
    slots_.fill(nullptr);
    countries_.DeleteAll();
    ids_.ClearTypedIds();
}

// Keeps the first 255 characters. OpenScenarioFromText compares the result with the full path to
// notice a cut.
void CScenario::SetFileName(const std::string& path) { fileName_ = path.substr(0, 255); }

// The result is true whatever the load finds; errors are reported along the way.
bool CScenario::OpenScenario() {
    OpenWith([this] { LoadScenarioFile(fileName_); });
    return true;
}

bool CScenario::OpenScenarioText(std::string text) {
    OpenWith([&] {
        CParser parser(CLexer::FromText(fileName_, std::move(text)));
        LoadStatements(parser);
    });
    return true;
}

// Clears the scenario itself, unlike OpenScenarioText, and turns the file's bytes into text first.
// The file name and the country database stay as they are.
bool CScenario::ReopenFromBytes(const std::string& fileBytes) {
    ClearScenario();
    OpenWith([&] {
        CParser parser(CLexer::FromText(fileName_, TextModeFromBytes(fileBytes.data(), fileBytes.size())));
        LoadStatements(parser);
    });
    return true;
}

// Expects a scenario that has just been cleared: slots_ is emptied here but countries_ is not, so
// old countries would otherwise stay in the list. The resets come before load(), and the steps
// that need every statement come after it.
void CScenario::OpenWith(const std::function<void()>& load) {
    ids_.ResetTypedIds(kEmptyTypedId);
    if (paletteHook_) paletteHook_();
    tradeCentres_.reset();
    tradeCentres_ = std::make_unique<CTradeCentreTable>(this);
    slots_.fill(nullptr);
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        if (CProvince* province = Province(id)) province->ClearKnowledge();
    }
    global_.flags = std::make_unique<CScenarioFlags>();
    events_ = std::make_unique<CScenarioEvents>();
    global_.ResetForOpen();
    // The tables are reloaded before the file is read, so that its values go on top of fresh ones.
    // A hook, when set, replaces the game's own reload.
    if (tableReload_) {
        tableReload_();
    } else {
        game_.ReloadScenarioTables();
    }
    // Taken between the table reload and the load, so it keeps the table's figure and not one
    // changed by reading the scenario.
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        if (CProvince* province = Province(id)) province->baseMaxNatives = province->maxNatives;
    }
    load();
    // Saving and the properties dialog need a header; a file without one gets
    // the defaults.
    if (!global_.header) global_.header = std::make_unique<CScenarioHeader>();
    // A header read after a country's block makes the country major as well,
    // as the saved file (header first) will on the next load; and a country
    // whose capital city went over to another country later in the file
    // chooses its capital again among the cities it has kept.
    for (CCountry* country : countries_) {
        // Only sets the mark: a country the header doesn't name keeps what it already has.
        if (global_.header->Nation(country->Number())) country->major = true;
        country->ChooseCapital();
    }
    // Has to wait for the whole text, because a saved file puts alliances and wars before the
    // countries they name.
    ResolveDiplomacy(*this);
    // Centres follow the provinces in a saved file, so provinces can be assigned only when all
    // centres are read.
    for (int id = 0; id < kScenarioProvinceCount; ++id) tradeCentres_->AssignTradeCentre(id);
    loaded_ = true;
}

// Needed for included files' parsers too: CGlobalData::Read, for one, drops religion heads when
// its parser has no scenario.
void CScenario::PrepareParser(CParser& parser) {
    parser.SetScenario(this);
    parser.SetTagResolver(tags_.get());
}

bool CScenario::LoadScenarioFile(const std::string& path) {
    CParser parser(path);
    LoadStatements(parser);
    return true;
}

// The include limits are reset here and not in ReadStatements, which runs again for each include.
// The consistency check likewise runs once, after the main text and its includes.
void CScenario::LoadStatements(CParser& parser) {
    includeCount_ = 0;
    depthShown_ = false;
    PrepareParser(parser);
    ReadStatements(parser);
    CheckConsistency();
}

// Both the end of input and an illegal object end this file with 0, so a bad included file stops
// early while the file that includes it is read on.
int CScenario::ReadStatements(CParser& parser) {
    for (;;) {
        const int result = ReadTopLevelObject(parser);
        if (result == -1 || result == -2) return 0;
    }
}

void CScenario::ReadInclude(CParser& parser) {
    const std::string& name = parser.Right().text;
    // Each limit is shown once per load; further refused includes are skipped.
    if (includeDepth_ >= kMaxIncludeDepth) {
        if (!depthShown_) CriticalError("Includes nested too deeply, not read:%s\n", name.c_str());
        depthShown_ = true;
        return;
    }
    // Files that include each other more than once would be read a number of
    // times that grows with every level: one load reads a bounded number.
    if (includeCount_ >= kMaxIncludes) {
        // Counting on at a refusal moves the count past the limit, so the message appears for the
        // first refused include and not for later ones.
        if (includeCount_++ == kMaxIncludes) CriticalError("Too many includes, not read:%s\n", name.c_str());
        return;
    }
    ++includeCount_;
    // The name is resolved from the game's root, not from the folder of the including file.
    CParser included(ResolveGamePath(game_.Root(), name));
    PrepareParser(included);
    // Depth counts the includes open at once, includeCount_ all of them in a load: three side by
    // side reach depth 1 but count 3.
    ++includeDepth_;
    ReadStatements(included);
    --includeDepth_;
}

// Gives 0 to read on and -1 or -2 to end the file. Without a left brace, country and province are
// passed over silently, while globaldata, header and cot are reported.
int CScenario::ReadTopLevelObject(CParser& parser) {
    // A top level statement belongs to no country, so one set during an earlier block must not
    // carry over.
    parser.SetCurrentCountry(nullptr);
    const int status = parser.ReadStatement();
    if (status == -1 || status == -2) return status;
    if (status == 0) {
        // Takes one token so that the loop in ReadStatements moves on instead of meeting the same
        // one again.
        parser.Lexer().ReadToken();
        return 0;
    }
    const bool block = parser.Right().id == TOKEN_LBRACE;
    switch (parser.Left().id) {
    case K_country:
        if (block) ReadCountryBlock(*this, parser);
        return 0;
    case K_province:
        if (block) ReadProvinceBlock(*this, parser);
        return 0;
    case K_globaldata:
        if (!block) {
            parser.ReportError("No left curly");
            return 0;
        }
        return global_.Read(parser);
    case K_header:
        if (!block) {
            parser.ReportError("No left curly");
            return 0;
        }
        // A second header replaces the first; the two aren't merged.
        global_.header = std::make_unique<CScenarioHeader>();
        return global_.header->Read(parser);
    case K_cot: {
        if (!block) {
            parser.ReportError("No left curly");
            return 0;
        }
        auto centre = std::make_unique<CTradeCentre>(this);
        // Read even when there is no table to take the centre, so that the parser gets past the
        // block.
        centre->Read(parser);
        if (tradeCentres_) tradeCentres_->Add(std::move(centre));
        return 0;
    }
    case K_include:
        ReadInclude(parser);
        return 0;
    case K_event:
        // Only the name is kept for saving; the event file isn't opened here.
        if (events_) events_->eventFiles.Append(parser.Right().text);
        return 0;
    case K_history:
        if (events_) parser.ReadKindList(events_->history, kHistoryKind);
        return 0;
    default:
        parser.ReportError("Illegal top level object");
        return -2;
    }
}

// The order of the piece numbers is the order of the file. The first nonzero status stops the
// writing.
int CScenario::WriteScenario(CWriter& writer) {
    writer.SetTagResolver(tags_.get());
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (int status = WritePiece(writer, piece)) return status;
    }
    return 0;
}

// The caller must have set the writer's tag resolver. Provinces and countries each have a range of
// numbers, and the offset from its start is the province id or country slot: kFirstCountryPiece +
// 8 is slot 8. A number outside the known pieces writes nothing and gives 0.
int CScenario::WritePiece(CWriter& writer, int piece) {
    if (piece == kHeaderPiece) {
        // Stands in when there is no header, as after ClearScenario.
        CScenarioHeader defaults;
        const CScenarioHeader& header = global_.header ? *global_.header : defaults;
        if (int status = WritePair(writer, K_header, header.ToValue(this))) return status;
        return WriteLineBreaks(writer, 2);
    }
    if (piece == kGlobalPiece) {
        CTextSink sink(writer);
        sink.OpenBlock(K_globaldata);
        global_.WritePairs(sink, *this);
        sink.CloseBlock();
        return writer.Status();
    }
    if (piece >= kFirstProvincePiece && piece < kCentresPiece) {
        const CProvince* province = Province(piece - kFirstProvincePiece);
        // Tested before the line breaks, so a province with nothing to save leaves no gap in the
        // file.
        if (!province || !province->HasScenarioContent()) return 0;
        if (int status = WriteLineBreaks(writer, 2)) return status;
        return WritePair(writer, K_province, province->ToValue());
    }
    if (piece == kCentresPiece) {
        if (tradeCentres_) {
            for (int i = 0; i < tradeCentres_->Count(); ++i) {
                if (int status = WriteLineBreaks(writer, 2)) return status;
                if (int status = WritePair(writer, K_cot, tradeCentres_->At(i)->ToValue())) return status;
            }
        }
        // Written even when there are no centres.
        return WriteLineBreaks(writer, 1);
    }
    if (piece >= kFirstCountryPiece && piece < kTailPiece) {
        const CCountry* country = slots_[static_cast<size_t>(piece - kFirstCountryPiece)];
        if (!country) return 0;
        if (int status = WriteLineBreaks(writer, 2)) return status;
        CTextSink sink(writer);
        sink.Block(K_country, *country);
        return writer.Status();
    }
    if (piece != kTailPiece) return 0;
    if (int status = WriteLineBreaks(writer, 2)) return status;
    // The history statement is written even when it is empty, unlike the events, which need at
    // least one entry.
    auto* history = new CListValue;
    if (events_) {
        for (const KindValue& entry : events_->history) history->Append(new CIntegerValue(entry.value));
    }
    if (int status = WritePair(writer, K_history, history)) return status;
    int status = 0;
    if (events_) {
        for (const std::string& event : events_->eventFiles) status = WritePair(writer, K_event, new CTextValue(event));
    }
    return status;
}

std::string CScenario::PieceBytes(int piece) {
    std::string bytes;
    CWriter writer(&bytes);
    // WritePiece leaves the resolver to its caller; for a whole file WriteScenario sets it.
    writer.SetTagResolver(tags_.get());
    WritePiece(writer, piece);
    writer.Close();
    return bytes;
}

// Asks whether the text of a piece would load as what is in memory now. The exception is a
// province with natives that SettleNatives would clear on loading: its text can be written, but
// the natives wouldn't come back.
bool CScenario::PieceReadsBack(int piece) const {
    if (piece < kFirstProvincePiece || piece >= kCentresPiece) return true;
    const CProvince* province = Province(piece - kFirstProvincePiece);
    return !province || !province->HasNativesItsFileDrops();
}

// The text goes to a second file beside the target and takes its name only when complete, so a
// failed write leaves an existing file at path as it was. The scenario takes the new file name
// even when saving fails.
bool CScenario::SaveScenarioAs(const std::string& path) {
    SetFileName(path);
    const std::string temporary = path + ".saving";
    bool written = false;
    {
        CWriter writer(temporary, path);
        if (writer.IsOpen()) {
            const int status = WriteScenario(writer);
            // Close stands first so that it runs whatever the status; a failure in either keeps
            // the file from being renamed.
            written = writer.Close() && status == 0;
        }
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (written) CriticalError("Couldn't replace file:%s\n", path.c_str());
    // Reached on each failure, so no partial file is left behind. The message above is only for a
    // complete file that couldn't be renamed.
    std::remove(temporary.c_str());
    return false;
}

std::string CScenario::SaveToBytes() {
    std::string bytes;
    CWriter writer(&bytes);
    WriteScenario(writer);
    writer.Close();
    return bytes;
}

// A broken file may place two cities (or trading posts) in one province, and
// one of them may move on while it is read, leaving the province empty; the
// links are made again from the settlements once everything is read.
void CScenario::LinkSettlements() {
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        if (CProvince* province = Province(id)) {
            province->city = nullptr;
            province->tradingPost = nullptr;
        }
    }
    // Slots are walked in rising order and a later settlement overwrites an earlier link: with
    // cities of slots 3 and 7 in one province, the link ends at the city of slot 7.
    for (CCountry* country : slots_) {
        if (!country) continue;
        for (CCity* city : country->cities) {
            if (CProvince* province = city->Province()) province->city = city;
        }
        for (CTradingPost* post : country->tradingPosts) {
            if (CProvince* province = post->Province()) province->tradingPost = post;
        }
    }
}

// Changes nothing, and relies on the links made by LinkSettlements. One province can give two
// findings, for example when it has an owner but neither a settlement nor a controller.
std::vector<CScenario::ConsistencyFinding> CScenario::ConsistencyFindings() const {
    std::vector<ConsistencyFinding> findings;
    char text[256];
    // Stores what text holds at the moment of the call, so each message must be formatted just
    // before it. Longer messages are cut to 255 characters.
    const auto add = [&](int province) { findings.push_back({province, text}); };
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        const CProvince* province = Province(id);
        if (!province) continue;
        if (province->owner) {
            if (!province->city && !province->tradingPost) {
                std::snprintf(text, sizeof text, "Province %d is specififed as owned by %s but without a settlement", id,
                              province->owner->tag.c_str());
                add(id);
            }
            if (!province->controller) {
                std::snprintf(text, sizeof text,
                              "Province %d is specififed as owned by %s but nobody is specified as controller", id,
                              province->owner->tag.c_str());
                add(id);
            }
        }
        if (province->controller && !province->owner) {
            std::snprintf(text, sizeof text, "Province %d is specififed as controlled by %s but nobody is specified as owner",
                          id, province->controller->tag.c_str());
            add(id);
        }
    }
    if (tradeCentres_) {
        for (int i = 0; i < tradeCentres_->Count(); ++i) {
            const int location = tradeCentres_->At(i)->location;
            // A location that is no valid province has no owner either and is reported in the same
            // way.
            if (!ProvinceOwner(location)) {
                std::snprintf(text, sizeof text, "COT specified at %d but no owner of province", location);
                add(location);
            }
        }
    }
    return findings;
}

// The order matters: the links come first because the later steps look at a province's city, and
// natives are settled before anything is judged. Each finding goes to the trace, but the user sees
// one message for all of them.
void CScenario::CheckConsistency() {
    LinkSettlements();
    // The natives of a province with a full city are gone; that is a correction, no finding.
    SettleNatives();
    const std::vector<ConsistencyFinding> findings = ConsistencyFindings();
    for (const ConsistencyFinding& finding : findings) Trace("%s", finding.message.c_str());
    if (!findings.empty()) CriticalError("Scenario files had errors");
}

void CScenario::SettleNatives() {
    for (int id = 0; id < kScenarioProvinceCount; ++id) {
        CProvince* province = Province(id);
        // The same test as in PieceReadsBack, so a load applies the rule that saving is checked
        // against.
        if (province && province->HasNativesItsFileDrops()) province->ClearNatives();
    }
}

CCountry* CScenario::Country(int number) const { return ValidSlot(number) ? slots_[number] : nullptr; }

// Gives null for a number out of range and the existing country, unchanged, for a slot in use. A
// new one is owned by countries_; slots_ only points at it.
CCountry* CScenario::CreateCountry(int number) {
    if (!ValidSlot(number)) return nullptr;
    if (slots_[number]) return slots_[number];
    auto* country = new CCountry(this, number);
    slots_[number] = country;
    // Prepending makes countries_ run from newest to oldest, while saving goes through slots_ and
    // so by number.
    countries_.Prepend(country);
    country->tag = CountryTag(number);
    country->name = CountryName(number);
    // A number without data in the country database keeps the values the new country was
    // constructed with.
    if (const CountrySlot* data = game_.Countries().CountryData(number)) {
        for (int i = 0; i < kPolicyValues; ++i) country->policy.SetPolicyValue(i, data->policyDefaults[i]);
        country->technology.group = data->technologyGroup;
    }
    return country;
}

std::string CScenario::CountryTag(int number) const { return game_.IdToTag(number); }

std::string CScenario::CountryName(int number) const {
    const std::string tag = CountryTag(number);
    // Without a text lookup the tag itself serves as the name.
    return textLookup_ ? textLookup_(tag) : tag;
}

// Null both for an id out of range and for one the province table doesn't hold, so callers test
// one result for both.
CProvince* CScenario::Province(int id) const {
    return ValidProvince(id) ? game_.Provinces().FindProvince(id) : nullptr;
}

CCountry* CScenario::ProvinceOwner(int id) const {
    const CProvince* province = Province(id);
    return province ? province->owner : nullptr;
}

int CScenario::ProvinceContinent(int id) const {
    const CProvince* province = Province(id);
    return province ? province->continent : 0;
}

// A missing province gives -1 here but 0 in ProvinceContinent, so the two results can't be tested
// alike.
int CScenario::ProvinceReligion(int id) const {
    const CProvince* province = Province(id);
    return province ? province->religion : -1;
}

void CScenario::MarkKnown(int province, int country) {
    if (ValidProvince(province)) game_.Provinces().MarkKnown(province, country);
}

void CScenario::SetOwner(int province, CCountry* country) {
    if (CProvince* record = Province(province)) record->SetOwner(country);
}

void CScenario::SetController(int province, CCountry* country) {
    if (CProvince* record = Province(province)) record->SetController(country);
}

// Heads are kept in the game's religion table, so ClearScenario doesn't touch them.
int32_t CScenario::ReligionHead(int religion) const { return game_.Religions().ReligionHead(religion); }

void CScenario::SetReligionHead(int religion, int32_t country) { game_.Religions().SetReligionHead(religion, country); }

// Also false while there are no flags, as between ClearScenario and the next open.
bool CScenario::IsFlagSet(int index) const { return global_.flags && global_.flags->IsFlagSet(index, *this); }
