/*
 * Fills the province records from a semicolon-separated table and two binary files, and writes
 * edited table fields back. The bounding boxes must be loaded before the table, because a row
 * position of (0, 0) takes the centre of its box. A table load reads the rows, groups the records,
 * derives area neighbours from the adjacency still in the records, then reloads the adjacency,
 * which needs the new terrain, and adds the crossings. Edits live in a map laid over every load.
 * Saving walks the text as the reader does and replaces just the fields whose value changed.
 */
#include "gamedb/ProvinceDatabase.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "gamedb/Cultures.h"
#include "gamedb/Goods.h"
#include "gamedb/Religions.h"
#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "platform/Trace.h"
#include "text/BinaryFile.h"
#include "text/Convert.h"
#include "text/CsvReader.h"

namespace {

// Province id owns the entries from index[id] up to, but not including, index[id + 1]. The last
// world province, 1614, therefore needs index 1615, which is also the total number of entries.
constexpr int kAdjacencyIndexCount = 1616;
// Three little-endian 32-bit integers, in the order of AdjacencyEntry's members.
constexpr int kAdjacencyEntrySize = 12;
constexpr int kBoundingBoxSize = 16;

// Sea crossings that the adjacency file does not carry; added in both directions.
constexpr int kCrossings[][2] = {
    {307, 309}, {93, 95}, {357, 477}, {357, 478}, {394, 395},
    {479, 359}, {464, 465}, {686, 687}, {337, 339},
};

// Colours of the pseudo-provinces; the dark ones use the dark half of the scales.
struct PseudoColour {
    int id;
    int colour;
    bool dark;
};
constexpr PseudoColour kPseudoColours[] = {
    {0, 0, true}, {1615, 24, false}, {1616, 25, false}, {1617, 24, true}, {1618, 25, true},
};
// Added to the colour of a dark entry: 1617 has colour 24 and gets code 24 + 32 = 56.
constexpr int kDarkHalf = 32;

// Puts the bytes together by shifting, so the result does not depend on the machine's byte order.
// The work is done unsigned because the top byte reaches the sign bit; FF FF FF FF gives -1.
int32_t DecodeInt32(const unsigned char* bytes) {
    uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

// Reads the columns of one row in order. Once the table has ended every
// further read reports failure and changes nothing, so a row cut short by the
// end of the file keeps what it had.
class CRowReader {
public:
    // Make one reader per row: the end state is kept here and not in the CSV reader, which is held
    // by reference and must outlive this object.
    explicit CRowReader(CCsvReader& csv) : csv_(csv) {}
    bool Ended() const { return ended_; }

    bool Text(std::string& text, size_t limit = kProvinceNameLimit) {
        if (ended_) return false;
        // A last field ended by the end of the file still counts.
        if (!csv_.ReadField(text, limit)) ended_ = true;
        return true;
    }
    // Unlike Text, a number that meets the end of the table counts as not read. Callers copy the
    // value into its base field only on true.
    bool Int(int32_t& value) {
        if (ended_) return false;
        if (!csv_.ReadInt(value)) ended_ = true;
        return !ended_;
    }
    bool Float(float& value) {
        if (ended_) return false;
        if (!csv_.ReadFloat(value)) ended_ = true;
        return !ended_;
    }
    void Ignore(int count) {
        std::string unused;
        for (int i = 0; i < count && !ended_; ++i) Text(unused);
    }
    void Point(WorldPoint& point) {
        Int(point.x);
        Int(point.y);
    }

private:
    CCsvReader& csv_;
    bool ended_ = false;
};

// Columns of the edited values, counted from 1.
constexpr int kTerrainColumn = 14;
// These columns follow the order of the reads in ReadProvinceRow, starting with the id as column
// 1. Adding or removing a read there moves them.
constexpr int kGoodsColumn = 17;
constexpr int kToleranceColumn = 25;
// After the tolerance come four positions and the sea zone (26 to 34), four landscape pictures of
// three numbers (35 to 46), four texts (47 to 50) and the linked ids. The walk must stop where the
// reader stops, or the line skip that follows would start elsewhere.
constexpr int kLastReadColumn = 53;

ProvinceTableValues ValuesOf(const CProvince& record) { return {record.terrain, record.goods, record.tolerance}; }

void Apply(CProvince& record, const ProvinceTableValues& values) {
    record.terrain = values.terrain;
    record.goods = values.goods;
    record.tolerance = values.tolerance;
}

// The table's word for a goods code; code 0 is "NOTHING".
std::string GoodsWord(int code) { return code >= 1 && code < kGoodsCount ? GoodsKey(code) : "NOTHING"; }

// A field of the text as the reader sees it: [begin, end), separator excluded.
struct FieldSpan {
    // Offsets into the text with its line ends already converted, not into the raw file;
    // SaveTableEdits translates them.
    size_t begin = 0;
    size_t end = 0;
};
// A field stays empty when the table ended before it or when the row's id is too large to be read.
struct RowSpans {
    std::optional<FieldSpan> terrain, goods, tolerance;
};

// The walk the reader makes through the table (LoadProvinceDatabase and
// ReadProvinceRow), keeping where each row's edited fields lie in the text:
// row n is record n, as for the reader.
class CTableWalk {
public:
    // Keeps a reference to the text, which must outlive the walk.
    explicit CTableWalk(const std::string& text) : text_(text) {}

    // Can be called once per object, as the position is not rewound. Rows are numbered by their
    // order in the table; the id in the first column does not choose the slot.
    std::vector<RowSpans> Rows() {
        std::vector<RowSpans> rows(kProvinceRowCount);
        SkipLine();  // the header
        for (RowSpans& row : rows) {
            const FieldSpan id = Next();
            if (ended_) break;  // the table has ended: no further row is read
            // The reader skips such a row after its id but still uses up a record for it, so the
            // slot is used up here too.
            if (TextToInt(Text(id)) >= kProvinceRowCount) {
                SkipLine();
                continue;
            }
            for (int column = 2; column <= kLastReadColumn && !ended_; ++column) {
                const FieldSpan field = Next();
                // A number cut short by the end of the file is not read; a text is.
                const bool read = !ended_ || column == kGoodsColumn;
                if (!read) break;
                if (column == kTerrainColumn) row.terrain = field;
                if (column == kGoodsColumn) row.goods = field;
                if (column == kToleranceColumn) row.tolerance = field;
            }
            // Done even when column 53 itself ended at the line feed. The following line is then
            // swallowed, exactly as it is by the reader, and the row numbers stay in step.
            if (!ended_) SkipLine();
        }
        return rows;
    }
    std::string Text(const FieldSpan& span) const { return text_.substr(span.begin, span.end - span.begin); }

private:
    // A line feed ends a field just as a semicolon does, so a row with too few fields runs on into
    // the next line. A field that reaches the end of the text sets ended_, even if it is empty.
    FieldSpan Next() {
        const size_t begin = position_;
        while (position_ < text_.size() && text_[position_] != ';' && text_[position_] != '\n') ++position_;
        const FieldSpan span{begin, position_};
        if (position_ < text_.size()) {
            ++position_;
        } else {
            ended_ = true;
        }
        return span;
    }
    // As CCsvReader::SkipLines(1).
    void SkipLine() {
        // Does not set ended_ at the end of the text. The next call of Next does that, so a final
        // line feed adds no row.
        if (position_ >= text_.size()) return;
        if (text_[position_++] == '\n') return;
        while (position_ < text_.size() && text_[position_++] != '\n') {
        }
    }

    const std::string& text_;
    size_t position_ = 0;
    bool ended_ = false;
};

// Binary mode keeps carriage returns and every other byte as they are, which lets the save copy
// unedited parts exactly. The bytes are appended, so the caller passes an empty string.
bool ReadRawFile(const std::string& path, std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteRawFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk as late as the flush or the close, so both results
    // count. Each call stands before "&& ok" so that it runs even after an earlier failure.
    ok = std::fflush(file) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

// Writes the bytes to a temporary file beside the path, which then replaces it.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".saving";
    if (WriteRawFile(temporary, bytes) && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    // Reached after a failed write or a failed rename, so that no half-finished temporary file is
    // left behind.
    std::remove(temporary.c_str());
    return false;
}

}  // namespace

// The group lists hold pointers into records_, so it gets its full size here. fileValues_ covers
// just the ids that have a table row.
CProvinceDatabase::CProvinceDatabase() : records_(kProvinceSlotCount), fileValues_(kProvinceRowCount) {}

// Defined here because the header only declares CCsvReader, and destroying the unique_ptr needs
// the complete type.
CProvinceDatabase::~CProvinceDatabase() = default;

// Assigns to the records in place, so their addresses stay valid. The bounding boxes are cleared
// with them and must be loaded again before the next table load. Dropping the reader makes that
// load open the table anew.
void CProvinceDatabase::Reset() {
    for (CProvince& record : records_) record = CProvince();
    tableEdits_.clear();
    fileValues_.assign(kProvinceRowCount, ProvinceTableValues{});
    ClearGroups();
    table_.reset();
    tablePath_.clear();
    adjacencyPath_.clear();
    boundingBoxPath_.clear();
}

// Opens nothing yet. A reader that is already open is left as it is; Reset drops it so that the
// next load uses the new path.
void CProvinceDatabase::Open(const std::string& tablePath, const std::string& adjacencyPath,
                             const std::string& boundingBoxPath) {
    tablePath_ = tablePath;
    adjacencyPath_ = adjacencyPath;
    boundingBoxPath_ = boundingBoxPath;
}

bool CProvinceDatabase::LoadBoundingBoxes() {
    CBinaryFile file;
    // Open returns true on failure, the reverse of Read below.
    if (file.Open(boundingBoxPath_)) {
        CriticalError("Could not open file %s!\n", kBoundingBoxFile);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(kProvinceRowCount) * kBoundingBoxSize);
    int32_t available = std::min<int32_t>(file.Size(), static_cast<int32_t>(bytes.size()));
    // Only whole boxes count: a file of 100 bytes gives 6, and the 4 bytes left over are ignored.
    int boxes = available / kBoundingBoxSize;
    // After a failed read no box is stored, so the zeros in the buffer do not overwrite the
    // records.
    if (!file.Read(bytes.data(), static_cast<size_t>(boxes) * kBoundingBoxSize)) boxes = 0;
    for (int id = 0; id < boxes; ++id) {
        const unsigned char* box = bytes.data() + id * kBoundingBoxSize;
        records_[id].boundingBox = {DecodeInt32(box), DecodeInt32(box + 4), DecodeInt32(box + 8),
                                    DecodeInt32(box + 12)};
    }
    // The boxes that were present have been stored by now and stay, although the result is false.
    if (boxes < kProvinceRowCount) {
        CriticalError("%s holds %d of %d bounding boxes\n", kBoundingBoxFile, boxes, kProvinceRowCount);
        return false;
    }
    return true;
}

WorldPoint CProvinceDatabase::ProvinceCentre(int id) const {
    if (id == -1) id = 1;
    if (!IsSlot(id)) return {};
    const BoundingBox& box = records_[id].boundingBox;
    // Wide arithmetic: a corrupt box must not overflow; the result lies between
    // the two edges, so it fits again.
    auto middle = [](int64_t low, int64_t high) { return static_cast<int32_t>(low + (high - low) / 2); };
    // The half is cut towards the first edge: 10 and 15 give 10 + 5 / 2 = 12. Swapped edges, 15
    // and 10, give 15 - 2 = 13.
    return {middle(box.left, box.right), middle(box.top, box.bottom)};
}

// Must run before the rows are read: ReadProvinceRow appends to the lists, so a second load would
// otherwise list every province twice.
void CProvinceDatabase::ClearGroups() {
    for (auto& list : continents_) list.clear();
    for (auto& list : regions_) list.clear();
    for (auto& list : areas_) list.clear();
    for (auto& list : areaNeighbours_) list.clear();
}

// The result is true in every case. A short table or a faulty adjacency file is reported on the
// way, and the result of LoadAdjacency is not passed on.
bool CProvinceDatabase::LoadProvinceDatabase() {
    ClearGroups();
    // The first load opens the reader that stays open. Every later one opens the
    // table once more only so that a missing table is shown at every load; the
    // rows come through the reader that stays open.
    std::unique_ptr<CCsvReader> check;
    if (table_) check = std::make_unique<CCsvReader>(tablePath_);
    else table_ = std::make_unique<CCsvReader>(tablePath_);
    table_->Rewind();
    table_->SkipLines(1);
    int rows = 0;
    // Row n fills record n, whatever id the row carries. An edit or a saved field is found by the
    // same number.
    for (int id = 0; id < kProvinceRowCount; ++id) {
        CProvince& record = records_[id];
        record.ResetScenarioState();
        record.ClearKnowledge();
        if (ReadProvinceRow(record, *table_)) ++rows;
        // Taken before the edit is laid over the record. In the other order FileValues would
        // return the edit, and HasUnsavedTableEdits could not see a difference.
        fileValues_[id] = ValuesOf(record);
        if (const auto edit = tableEdits_.find(id); edit != tableEdits_.end()) Apply(record, edit->second);
    }
    // A table that could not be opened is not also reported as short.
    if (table_->IsOpen() && rows < kProvinceRowCount) {
        CriticalError("%s holds %d of %d province rows\n", kProvinceTableFile, rows, kProvinceRowCount);
    }

    // Mixes the areas just read with the neighbours left from before this load, since
    // LoadAdjacency runs further down. With no adjacency loaded earlier, the area lists stay
    // empty.
    BuildAreaNeighbours();

    records_[0].revealed = false;
    for (const PseudoColour& pseudo : kPseudoColours) {
        CProvince& record = records_[pseudo.id];
        record.colourCode = pseudo.colour + (pseudo.dark ? kDarkHalf : 0);
        record.lit = !pseudo.dark;
    }
    // These slots have no table row, so their type and id are set here.
    for (int id = kProvinceRowCount; id < kProvinceSlotCount; ++id) {
        records_[id].typeCode = kProvinceTypeCode;
        records_[id].typedId = static_cast<uint32_t>(id);
    }

    // Needs the terrain read above to tell which neighbours are inland water. It also empties the
    // neighbour lists, so the crossings have to be added after it.
    LoadAdjacency();
    AddCrossings();
    return true;
}

// Each read takes the next field, so the order of the calls is the column layout. A read added or
// dropped here shifts everything after it, and CTableWalk with its column constants must change as
// well.
bool CProvinceDatabase::ReadProvinceRow(CProvince& record, CCsvReader& table) {
    CRowReader row(table);
    int32_t id = 0;
    if (!row.Int(id)) return false;
    // The row is passed over but counts as read, and the record keeps the values it had.
    if (id >= kProvinceRowCount) {
        table.SkipLines(1);
        return true;
    }
    record.id = id;
    record.typeCode = kProvinceTypeCode;
    record.typedId = static_cast<uint32_t>(id);

    std::string text;
    row.Text(record.name);
    row.Ignore(1);
    // Current and base value start out equal. When the table has ended, both keep what they had.
    if (row.Text(text)) record.religion = record.baseReligion = ProvinceReligionCode(text);
    if (row.Text(text)) record.culture = record.baseCulture = CultureIndex(text);
    row.Ignore(6);
    if (row.Int(record.manpower)) record.baseManpower = record.manpower;
    if (row.Int(record.income)) record.baseIncome = record.income;
    row.Int(record.terrain);
    row.Ignore(1);
    if (row.Int(record.mine)) record.baseMine = record.mine;
    if (row.Text(text)) record.goods = GoodsCode(text);
    row.Ignore(2);
    row.Int(record.wilderness);
    if (row.Int(record.natives)) record.maxNatives = record.natives;
    row.Float(record.ferocity);
    row.Float(record.efficiency);
    row.Int(record.negotiation);
    row.Int(record.tolerance);

    // A position of (0, 0) stands for the centre of the province's box.
    WorldPoint centre = ProvinceCentre(id);
    WorldPoint none;
    row.Point(record.centrePosition);
    if (record.centrePosition == none) record.centrePosition = centre;
    row.Point(record.armyPosition);
    if (record.armyPosition == none) record.armyPosition = centre;
    // The fleet position alone has no fallback: (0, 0) stays (0, 0).
    row.Point(record.fleetPosition);
    // Read into a local first, because the check below must still see that the table gave (0, 0)
    // after the record has received the centre.
    WorldPoint port;
    row.Point(port);
    record.portPosition = port == none ? centre : port;
    row.Int(record.portSeaZone);
    if (record.portSeaZone != 0 && port == none) {
        Trace("Missing coordinates for port in %d (%s)  Seazone should be in %d\n", id,
              record.name.c_str(), record.portSeaZone);
    }

    for (int i = 0; i < 4; ++i) {
        LandscapePlacement picture;
        row.Int(picture.x);
        row.Int(picture.y);
        if (!row.Int(picture.number)) break;
        picture.terrain = record.terrain;
        // A negative x marks an unused picture. Its three columns are read all the same, so that
        // the next field lines up.
        if (picture.x >= 0) record.landscapePictures.push_back(picture);
    }

    if (row.Text(text)) {
        record.area = AreaIndex(text);
        // A name found in no list gives index 0, so such provinces gather in list 0. The same
        // holds for regions and continents.
        areas_[record.area].push_back(&record);
    }
    if (row.Text(text)) {
        record.region = RegionIndex(text);
        regions_[record.region].push_back(&record);
    }
    if (row.Text(text)) {
        record.continent = ContinentIndex(text);
        continents_[record.continent].push_back(&record);
    }
    if (row.Text(text)) record.cityName = EqualsNoCase(text, "#N/A") ? record.name : text;
    for (int32_t& linked : record.linkedProvinces) {
        if (!row.Int(linked)) break;
        if (!IsSlot(linked)) {
            Trace("Province %d links to %d, which is no province\n", id, linked);
            // 0 means no link, and MarkKnown passes over it.
            linked = 0;
        }
    }
    // The rest of the row is skipped; rows carry a field after the last linked
    // id, or this skip swallows the next row.
    if (!row.Ended()) table.SkipLines(1);
    return true;
}

ProvinceTableValues CProvinceDatabase::TableValues(int id) const { return ValuesOf(records_.at(id)); }

// The record changes at once and the edit is kept for later loads. An id outside the slots throws
// in at() before the map is touched.
void CProvinceDatabase::SetTableValues(int id, const ProvinceTableValues& values) {
    Apply(records_.at(id), values);
    tableEdits_[id] = values;
}

// A slot without a table row answers with its current values.
ProvinceTableValues CProvinceDatabase::FileValues(int id) const {
    return id >= 0 && id < kProvinceRowCount ? fileValues_[id] : TableValues(id);
}

// Compares values instead of asking whether the map is empty: an edit set back to the file's value
// does not count, nor do edits already saved, which stay in the map.
bool CProvinceDatabase::HasUnsavedTableEdits() const {
    return std::any_of(tableEdits_.begin(), tableEdits_.end(),
                       [this](const auto& edit) { return !(edit.second == FileValues(edit.first)); });
}

// Works in two stages: first every edit is matched to its fields, then the files are written. An
// edit whose row is missing therefore ends the save before anything on disk has changed.
bool CProvinceDatabase::SaveTableEdits() {
    std::string raw;
    if (tablePath_.empty() || !ReadRawFile(tablePath_, raw)) return false;
    // The file in text mode, as the reader sees it, and where each of its
    // characters lies in the file.
    std::string text;
    // rawAt[i] is the raw offset of text[i]. The raw text "1;A\r\n2" becomes "1;A\n2" with offsets
    // 0, 1, 2, 4, 5.
    std::vector<size_t> rawAt;
    // On Windows, reading in text mode stops at the character 0x1A, so no field is looked for
    // behind it. Without that character, min turns npos into the full size.
    const size_t rawEnd = std::min(raw.find('\x1A'), raw.size());
    for (size_t i = 0; i < rawEnd; ++i) {
        if (raw[i] == '\r' && i + 1 < rawEnd && raw[i + 1] == '\n') continue;
        text.push_back(raw[i]);
        rawAt.push_back(i);
    }
    CTableWalk walk(text);
    const std::vector<RowSpans> rows = walk.Rows();

    struct Replacement {
        size_t begin, end;
        std::string text;
    };
    std::vector<Replacement> replacements;
    // A field is replaced only where its value changes. The bytes of a field
    // run from just after the separator before it: an empty field before a
    // carriage return and line feed takes its value before the carriage return.
    const auto replace = [&](const std::optional<FieldSpan>& span, bool changed, const std::string& value) {
        if (!changed) return true;
        // A missing field is always passed in as changed, so a row that the file lacks makes the
        // save fail here.
        if (!span) return false;
        const size_t begin = span->begin == 0 ? 0 : rawAt[span->begin - 1] + 1;
        // Counts from the last character of the field, not from its separator, so a carriage
        // return stays outside. In "7;12\r\n" the second field ends at raw offset 4, just before
        // the carriage return.
        const size_t end = span->end == span->begin ? begin : rawAt[span->end - 1] + 1;
        replacements.push_back({begin, end, value});
        return true;
    };
    for (const auto& [id, values] : tableEdits_) {
        if (id < 0 || id >= kProvinceRowCount) return false;
        const RowSpans& row = rows[id];
        const auto number = [&](const std::optional<FieldSpan>& span) { return span ? TextToInt(walk.Text(*span)) : 0; };
        // Values are compared, not spellings: a goods word in other letter case, or an unknown
        // word where the edit has code 0, stays as it is in the file.
        const bool complete =
            replace(row.terrain, !row.terrain || number(row.terrain) != values.terrain,
                    std::to_string(values.terrain)) &&
            replace(row.goods, !row.goods || GoodsCode(walk.Text(*row.goods)) != values.goods,
                    GoodsWord(values.goods)) &&
            replace(row.tolerance, !row.tolerance || number(row.tolerance) != values.tolerance,
                    std::to_string(values.tolerance));
        if (!complete) return false;  // the file has no row for the edit
    }
    if (!replacements.empty()) {
        // The copy below only moves forward, so the replacements must be in order of their offset.
        std::sort(replacements.begin(), replacements.end(),
                  [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
        std::string written;
        written.reserve(raw.size() + 64);
        size_t copied = 0;
        for (const Replacement& replacement : replacements) {
            // With raw "1;3;4" and [2, 3) replaced by "12", this copies "1;", then "12" follows
            // and copied becomes 3. The tail ";4" completes "1;12;4".
            written.append(raw, copied, replacement.begin - copied);
            written += replacement.text;
            copied = replacement.end;
        }
        written.append(raw, copied, std::string::npos);
        // The backup comes first; if it fails, the table file is not touched.
        if (!ReplaceFile(BackupPath(), raw) || !ReplaceFile(tablePath_, written)) return false;
        // Later loads read the file as it is now.
        table_ = std::make_unique<CCsvReader>(tablePath_);
    }
    // Also reached when no field had to change. The edits stay in the map but now equal the file's
    // values, so they no longer count as unsaved.
    for (const auto& [id, values] : tableEdits_) fileValues_[id] = values;
    return true;
}

// Looks from each province outwards only, so an area is listed for its neighbour when a province
// of that neighbour has the entry itself.
void CProvinceDatabase::BuildAreaNeighbours() {
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince& province = records_[id];
        if (!province.IsLand() || province.area == 0 || province.area == kSeaArea) continue;
        std::vector<int32_t>& bordering = areaNeighbours_[province.area];
        // The passable neighbours stand at the front of the list, so the count is also the end of
        // the loop. The clamp keeps it within the list.
        int passable = std::clamp(province.passableNeighbourCount, 0, province.NeighbourCount());
        for (int i = 0; i < passable; ++i) {
            const CProvince& neighbour = records_[province.neighbours[i].neighbour];
            if (!neighbour.IsLand() || neighbour.area == province.area) continue;
            // A linear search, which avoids duplicates and keeps the order in which the areas were
            // found.
            if (std::find(bordering.begin(), bordering.end(), neighbour.area) == bordering.end()) {
                bordering.push_back(neighbour.area);
            }
        }
    }
}

// If the file is missing or its index cannot be read, the index stays all zeros and the loop below
// still runs. World provinces then end with empty neighbour lists instead of old ones.
bool CProvinceDatabase::LoadAdjacency() {
    std::vector<AdjacencyEntry> entries;
    std::vector<int32_t> index(kAdjacencyIndexCount, 0);
    int64_t total = 0;
    bool complete = false;
    CBinaryFile file;
    if (file.Open(adjacencyPath_)) {
        CriticalError("Could not open file %s!\n", kAdjacencyFile);
    } else {
        std::vector<unsigned char> bytes(kAdjacencyIndexCount * 4);
        if (!file.Read(bytes.data(), bytes.size())) {
            CriticalError(" Error reading file %s (%s)!\n", kAdjacencyFile, "end of file");
        } else {
            for (int i = 0; i < kAdjacencyIndexCount; ++i) index[i] = DecodeInt32(&bytes[i * 4]);
            // Read no more entries than the file holds, whatever the index claims.
            total = std::max<int32_t>(index[kAdjacencyIndexCount - 1], 0);
            int64_t present = (file.Size() - file.Position()) / kAdjacencyEntrySize;
            int64_t count = std::min(total, present);
            bytes.resize(static_cast<size_t>(count) * kAdjacencyEntrySize);
            if (count > 0 && file.Read(bytes.data(), bytes.size())) {
                entries.resize(static_cast<size_t>(count));
                for (int64_t i = 0; i < count; ++i) {
                    const unsigned char* entry = &bytes[static_cast<size_t>(i) * kAdjacencyEntrySize];
                    entries[i] = {DecodeInt32(entry), DecodeInt32(entry + 4), DecodeInt32(entry + 8)};
                }
            }
            if (count < total) {
                CriticalError(" Error reading file %s (%s)!\n", kAdjacencyFile, "end of file");
            } else {
                complete = true;
            }
        }
    }

    const int64_t entryCount = static_cast<int64_t>(entries.size());
    int skipped = 0;
    int badRanges = 0;
    records_[0].ClearNeighbours();
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        CProvince& province = records_[id];
        province.ClearNeighbours();
        int64_t first = index[id];
        int64_t last = index[id + 1];
        // Checked against the total that the index claims, not against the entries read. A file
        // that is merely cut short is thus reported once and not again for each province.
        if (first < 0 || last < first || last > total) {
            Trace("Adjacency index of province %d is out of range\n", id);
            ++badRanges;
            continue;
        }
        // Entries the file did not hold stay away.
        first = std::min(first, entryCount);
        // With 905 entries present, a range of 900 to 910 shrinks to 900 to 905, and one that
        // starts behind the end becomes empty.
        last = std::min(last, entryCount);
        bool passable = true;
        for (int64_t i = first; i < last; ++i) {
            const AdjacencyEntry& entry = entries[static_cast<size_t>(i)];
            if (!IsSlot(entry.neighbour)) {
                Trace("Adjacency entry %lld of province %d names %d\n", static_cast<long long>(i), id,
                      entry.neighbour);
                ++skipped;
                continue;
            }
            const CProvince& neighbour = records_[entry.neighbour];
            // Stays false for the rest of the list once an inland water neighbour appears, so the
            // count is the length of the leading run. If the third of five neighbours is inland
            // water, it is 2.
            if (neighbour.terrain == kInlandWaterTerrain) passable = false;
            province.neighbours.push_back(entry);
            if (passable) ++province.passableNeighbourCount;
            province.NoteNeighbour(entry, neighbour);
        }
    }
    if (badRanges > 0) {
        CriticalError("%s: the index of %d provinces is out of range\n", kAdjacencyFile, badRanges);
        complete = false;
    }
    if (skipped > 0) {
        CriticalError("%s: %d entries name no province and were skipped\n", kAdjacencyFile, skipped);
        complete = false;
    }
    return complete;
}

void CProvinceDatabase::AddNeighbour(int provinceId, const AdjacencyEntry& entry) {
    if (!IsSlot(provinceId) || !IsSlot(entry.neighbour)) return;
    records_[provinceId].AddNeighbour(entry, records_[entry.neighbour]);
}

// Run this after LoadAdjacency, which would otherwise clear the crossings again.
void CProvinceDatabase::AddCrossings() {
    for (const auto& pair : kCrossings) {
        AddNeighbour(pair[0], {pair[1], kCrossingKind, 0});
        AddNeighbour(pair[1], {pair[0], kCrossingKind, 0});
    }
}

void CProvinceDatabase::MarkKnown(int provinceId, int countryIndex) {
    if (!IsSlot(provinceId) || countryIndex < 0 || countryIndex >= kKnownByCount) return;
    // Knowledge runs along chains of linked terrain-6 provinces; a work list
    // instead of recursion keeps long chains off the stack. A province known
    // already has passed its knowledge on (a set may name it many times).
    if (records_[provinceId].knownBy[countryIndex]) {
        records_[provinceId].knownByAnyone = true;
        bool chainKnown = true;
        for (int32_t linked : records_[provinceId].linkedProvinces) {
            // Looks one link ahead. If a linked inland water province is still unknown, the full
            // walk below runs although this province is known already.
            if (linked != 0 && IsSlot(linked) && !records_[linked].knownBy[countryIndex] &&
                records_[linked].terrain == kInlandWaterTerrain) {
                chainKnown = false;
            }
        }
        if (chainKnown) return;
    }
    std::vector<int> pending{provinceId};
    while (!pending.empty()) {
        CProvince& province = records_[pending.back()];
        pending.pop_back();
        province.knownByAnyone = true;
        // Marked when taken from the list, and only unknown provinces are put on it, so links that
        // form a ring come to an end. The starting province is marked whatever its terrain; beyond
        // it, only inland water passes the knowledge on.
        province.knownBy[countryIndex] = true;
        for (int32_t linked : province.linkedProvinces) {
            if (linked == 0 || !IsSlot(linked)) continue;
            const CProvince& other = records_[linked];
            if (!other.knownBy[countryIndex] && other.terrain == kInlandWaterTerrain) {
                pending.push_back(linked);
            }
        }
    }
}
