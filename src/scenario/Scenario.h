#pragma once
// CScenario: the document. It owns everything a scenario file fills (global
// data with header, alliances and wars; countries; centres of trade; events;
// the typed id registries) and works on the game tables it is given. It
// remembers its file name, opens a file into a cleared model, reads the
// top-level statements and hands each to its object's reader, checks the
// result, and saves the model in a fixed order.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedb/TextLookup.h"
#include "model/List.h"
#include "model/TradeCentre.h"
#include "scenario/GlobalData.h"
#include "scenario/TypedIds.h"
#include "text/TagResolver.h"

class GameData;
class CCountry;
class CParser;
class CProvince;
class CWriter;

inline constexpr int kScenarioCountrySlots = 238;
inline constexpr int kScenarioProvinceCount = 1615;  // ids 0 to 1614
inline constexpr int kMaxIncludeDepth = 16;
inline constexpr int kMaxIncludes = 1024;  // files included by one load
inline constexpr const char* kScenarioTemplate = "Scenarios\\Scenario Template";
inline constexpr uint16_t kHistoryKind = 7;

// The event file names and the history entries of a scenario.
struct CScenarioEvents {
    CList<std::string> eventFiles;
    CKindList history;
};

class CScenario {
public:
    explicit CScenario(GameData& game);
    ~CScenario();
    CScenario(const CScenario&) = delete;
    CScenario& operator=(const CScenario&) = delete;

    // Empties the model: countries and provinces reset, events, centres of
    // trade, header, flags, alliances, wars and countries gone, registries gone.
    void ClearScenario();
    void SetFileName(const std::string& path);
    const std::string& FileName() const { return fileName_; }
    // Loads the file named by the file name into a cleared model (run
    // ClearScenario and SetFileName first). Always true: problems are shown
    // on the way.
    bool OpenScenario();
    // The same with the file's text read already (in text mode), so that it
    // is not read twice.
    bool OpenScenarioText(std::string text);
    // Reads one file's statements and runs the consistency check.
    bool LoadScenarioFile(const std::string& path);
    // Empties the model and reads it from bytes that a save wrote, the way
    // OpenScenario reads a file with those bytes; the file name stays.
    bool ReopenFromBytes(const std::string& fileBytes);
    // Reads top-level objects until the end of the file or an error that
    // stops it. Always 0.
    int ReadStatements(CParser& parser);
    // Reads and handles one top-level statement: 0 to go on, -1 at the end of
    // input, -2 when the rest of the file is not read.
    int ReadTopLevelObject(CParser& parser);
    // Writes the whole model; 0 or the first failing status.
    int WriteScenario(CWriter& writer);
    int WritePiece(CWriter& writer, int piece);
    // Writes the model to a temporary file beside path and puts it in the
    // place of path only when every write succeeded; the previous file is
    // untouched otherwise. True on success.
    bool SaveScenarioAs(const std::string& path);
    bool SaveScenario() { return SaveScenarioAs(fileName_); }
    // The bytes SaveScenarioAs would write.
    std::string SaveToBytes();

    // The saved text is made of pieces, written one after another: the
    // header, the global data, one piece per province id (empty for a province
    // without anything to save), the centres of trade, one per country slot
    // (empty for a free one) and the tail (history and events). A piece
    // depends only on its own records, so an edit of a few records changes
    // only their pieces (see EditScope).
    static constexpr int kHeaderPiece = 0;
    static constexpr int kGlobalPiece = 1;
    static constexpr int kFirstProvincePiece = 2;
    static constexpr int kCentresPiece = kFirstProvincePiece + kScenarioProvinceCount;
    static constexpr int kFirstCountryPiece = kCentresPiece + 1;
    static constexpr int kTailPiece = kFirstCountryPiece + kScenarioCountrySlots;
    static constexpr int kPieceCount = kTailPiece + 1;
    // The bytes SaveScenarioAs writes for one piece.
    std::string PieceBytes(int piece);
    // Whether reading the piece's bytes back gives the records they were
    // written from. A province with a full city keeps no natives when read
    // (see CheckConsistency), so one that has them now is written with
    // natives that reading takes out.
    bool PieceReadsBack(int piece) const;
    // Links every province to its settlements again, reports ownership,
    // control and settlement conflicts in one box and takes the natives out of
    // provinces with a full city.
    void CheckConsistency();
    // What the consistency check finds wrong with ownership, control and
    // settlements, one message per finding, in its order.
    struct ConsistencyFinding {
        int province;
        std::string message;
    };
    std::vector<ConsistencyFinding> ConsistencyFindings() const;

    bool IsLoaded() const { return loaded_; }

    // Countries
    CCountry* Country(int number) const;
    COwningList<CCountry>& CountryList() { return countries_; }
    const COwningList<CCountry>& CountryList() const { return countries_; }
    // Makes the record of a country, with what the tables give it.
    CCountry* CreateCountry(int number);
    // Unhooks the country from the rest of the model; the caller deletes it.
    // Nothing happens for the rebels (237) or a country without a record.
    bool RemoveCountry(int number);
    // RemoveCountry, then deletes the record and empties its slot.
    void DropCountry(int number);
    // Gives every country the capital a reading of the saved file would give
    // it: a file keeps only the cities' capital marks, so a country whose
    // capital was unmarked or painted away would come back with its most
    // populous city as capital.
    void SettleCapitals();
    // A province with a full city (no colony) has no natives: reading its file
    // takes them and their maximum away, so an edit does the same at once.
    void SettleNatives();
    std::string CountryTag(int number) const;
    std::string CountryName(int number) const;

    // Provinces (ids outside the table give nothing)
    CProvince* Province(int id) const;
    CCountry* ProvinceOwner(int id) const;
    int ProvinceContinent(int id) const;
    int ProvinceReligion(int id) const;
    void MarkKnown(int province, int country);
    void SetOwner(int province, CCountry* country);
    void SetController(int province, CCountry* country);

    // Religion heads (in the game's religion table)
    int32_t ReligionHead(int religion) const;
    void SetReligionHead(int religion, int32_t country);

    bool IsFlagSet(int index) const;
    const Date& StartDate() const { return global_.startDate; }

    GameData& Game() { return game_; }
    const GameData& Game() const { return game_; }
    CGlobalData& Global() { return global_; }
    const CGlobalData& Global() const { return global_; }
    CScenarioHeader* Header() const { return global_.header.get(); }
    CTypedIds& Ids() { return ids_; }
    const CTypedIds& Ids() const { return ids_; }
    CTradeCentreTable* TradeCentres() const { return tradeCentres_.get(); }
    CScenarioEvents* Events() const { return events_.get(); }
    const CTagResolver& Tags() const { return *tags_; }

    // Localised texts (country names); without one the tag is the name.
    void SetTextLookup(TextLookup lookup) { textLookup_ = std::move(lookup); }
    // Called where an open loads the map palette; the display sets it.
    void SetPaletteHook(std::function<void()> hook) { paletteHook_ = std::move(hook); }
    // Replaces the reload of the religion and province tables at every open
    // (a fuzz target restores a copy of them instead of reading the files).
    void SetTableReload(std::function<void()> reload) { tableReload_ = std::move(reload); }

private:
    // Each province holds the city and trading post a saved file lists last
    // there, which is what that file reads back.
    void LinkSettlements();
    // OpenScenario's work around the load of the statements.
    void OpenWith(const std::function<void()>& load);
    void LoadStatements(CParser& parser);
    void ReadInclude(CParser& parser);
    void PrepareParser(CParser& parser);

    GameData& game_;
    std::unique_ptr<CTagResolver> tags_;
    TextLookup textLookup_;
    std::function<void()> paletteHook_;
    std::function<void()> tableReload_;
    CGlobalData global_;
    CTypedIds ids_;
    std::array<CCountry*, kScenarioCountrySlots> slots_{};  // not owning
    COwningList<CCountry> countries_;
    std::unique_ptr<CTradeCentreTable> tradeCentres_;
    std::unique_ptr<CScenarioEvents> events_;
    std::string fileName_;
    bool loaded_ = false;
    int includeDepth_ = 0;
    int includeCount_ = 0;
    bool depthShown_ = false;
    // The id parts by which typed ids of type 4 find provinces.
    std::vector<std::unique_ptr<CObjectId>> provinceIdParts_;
};

// Whether the file at path may be opened as a scenario, before anything of the
// open document is let go. A file whose text (read as the lexer reads it, so
// up to the end-of-text byte 0x1A) holds a byte that no scenario text holds is
// no scenario (a program, a picture, random bytes): it is refused with a
// message, and the result is false. A file that cannot be read passes; opening
// it reports that.
bool MayOpenScenarioFile(const std::string& path);
// The same test on the text already read from path in text mode.
bool MayOpenScenarioText(const std::string& path, const std::string& text);
// Opens the file at path as the document, as the Open command does: the text
// is read once and tested as above; a refused file leaves the document as it
// was and gives false. Otherwise the country table is read again, letGo runs
// (whoever keeps records of the document lets them go), and the document is
// cleared, named and read from the text (or, when it could not be read, from
// the file by its name, which reports the problem); the result is true.
bool OpenScenarioPath(CScenario& scenario, const std::string& path, const std::function<void()>& letGo);
// The same with the file's text already read in text mode (none: the file
// could not be read).
bool OpenScenarioFromText(CScenario& scenario, const std::string& path, std::optional<std::string> text,
                          const std::function<void()>& letGo);

// The readers of the top-level country = { ... } and province = { ... }
// statements, called after the "{".
int ReadCountryBlock(CScenario& scenario, CParser& parser);
int ReadProvinceBlock(CScenario& scenario, CParser& parser);
