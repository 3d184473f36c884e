/*
 * Keeps the view of the world map (centre, zoom, bounds, wrap mode), colours the provinces for the
 * present map mode, and has the renderer bring a back buffer up to date for the display. Setters
 * change the state and at most request a redraw; pixels follow when Draw is called with layer 0,
 * which compares the present origin with the last drawn one. World tables load on a second thread,
 * one step after another, and WaitForTables must run before the decoder or the shading grid is
 * read. Map modes write colour codes and shades into the province records, which the renderer
 * reads at the next redraw.
 */
#include "map/Map.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/MapThemes.h"
#include "platform/HugePages.h"
#include "platform/Trace.h"

namespace {

constexpr int64_t kHalfWorld = kWorldWidth / 2;

// Saturates instead of wrapping, so a sum beyond 32 bits ends at the nearest limit and keeps its
// sign.
int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Integer division rounds toward zero, so negative values need the extra step down: -5 with step
// 32 gives quotient 0, then -1, and the result is -32. Origins above the world's first row depend
// on this.
int64_t FloorToMultiple(int64_t value, int64_t step) {
    int64_t quotient = value / step;
    if (quotient * step > value) --quotient;
    return quotient * step;
}

// Clamped into [low, high]; when the range is empty the low end wins.
int64_t ClampTo(int64_t value, int64_t low, int64_t high) { return std::max(low, std::min(value, high)); }

bool IsSea(int terrain) { return terrain == kSeaTerrain || terrain == kInlandWaterTerrain; }

}  // namespace

CMap::CMap(CDisplay& display, GameData& game)
    : display_(display),
      game_(game),
      renderer_(decoder_, shading_, colours_, game.Provinces()) {
    FitView();
    // Read by the first reader of the shading grid, or on the other thread
    // with the rest of the map tables when InitMap comes first.
    neighbourhoodRoot_ = game.Root();
    decoder_.SetBorderSource(this);
    pictures_.resize(kProvinceSlots);
}

// The steps on the other thread work on this object's members, so they must end before the members
// go.
CMap::~CMap() { WaitForTables(); }

// Each new step takes over the previous future and waits for it first, so steps run in the order
// given and tables_ stands for all of them. Moving the old future into the task also keeps the
// assignment from blocking, as destroying an unfinished std::async future would. If an earlier
// step throws, its exception passes through get() and the later step does not run.
void CMap::SetUpBeside(std::function<void()> step) {
    tables_ = std::async(std::launch::async, [previous = std::move(tables_), step = std::move(step)]() mutable {
        if (previous.valid()) previous.get();
        step();
    });
}

// Cheap to call again: get() leaves the future invalid, and the exchange empties
// neighbourhoodRoot_, so the neighbourhood is loaded at most once, either here or by the step that
// InitMap starts.
void CMap::WaitForTables() {
    if (tables_.valid()) tables_.get();
    if (neighbourhoodRoot_) shading_.LoadNeighbourhood(*std::exchange(neighbourhoodRoot_, std::nullopt));
}

// Rounds up to whole tiles and gives at least one: 600 becomes 608, 0 becomes 32.
int32_t CMap::CoveringSize(int32_t pixels) {
    const int64_t tiles = (std::max<int64_t>(pixels, 1) + kTileSize - 1) / kTileSize;
    return static_cast<int32_t>(tiles * kTileSize);
}

void CMap::FitView() {
    // The view takes whole tiles across and enough tiles to cover the height.
    const int32_t width = std::max(display_.Width(), 0) / kTileSize * kTileSize;
    // The width rounds down and the height up: a 1366 x 600 display gets a view of 1344 x 608. The
    // last rows can thus lie below the display, which is why PictureClip cuts to the smaller of
    // the two.
    const int32_t height = (std::max(display_.Height(), 0) + kTileSize - 1) / kTileSize * kTileSize;
    view_ = ImageRect{0, 0, width & ~15, height & ~15};
    // A fresh ring: its scroll origin starts again at the top-left corner.
    backBuffer_ = std::make_unique<CImageBase>(display_);
    // A display without a usable size leaves the buffer object uncreated and the dirty grid
    // without tiles.
    if (view_.right > 0 && view_.bottom > 0)
        backBuffer_->CreateSized(view_.right - view_.left, view_.bottom - view_.top, 16, kStorageMemory);
    dirty_.Resize((view_.right - view_.left) / kTileSize, (view_.bottom - view_.top) / kTileSize);
}

// The view's size enters the clip rectangles, the allowed zoom and the origin, so all three are
// worked out again after FitView. Once ShutdownMap has dropped the back buffer this does nothing,
// so a late resize does not bring it back.
void CMap::DisplayResized() {
    if (!backBuffer_) return;
    FitView();
    const ImageRect clip = PictureClip();
    for (auto& list : pictures_) {
        for (auto& picture : list) picture->SetClipRect(clip);
    }
    // A zoom at which the view would be as wide as the bounds or wider is one
    // that zooming out refuses: the view takes the nearest one allowed.
    const int64_t boundsWidth = int64_t{bounds_.right} - bounds_.left;
    while (zoom_ > 0 && (boundsWidth >> zoom_) <= view_.right - view_.left) --zoom_;
    // The centre stays; the origin follows the new half width and height.
    RequestRedraw();
    MoveView(0, 0);
}

ImageRect CMap::PictureClip() const {
    return ImageRect{view_.left, view_.top, std::min(view_.right, display_.Width()),
                     std::min(view_.bottom, display_.Height())};
}

// An id out of range yields record 0, so callers always get a valid reference; a write through it
// then lands in record 0.
CProvince& CMap::Province(int32_t id) {
    return game_.ProvinceById(id >= 0 && id < kProvinceSlots ? id : 0);
}

// Starts the slow table loading beside this thread and meanwhile prepares colours, records and the
// first view here. The order matters: boxes and adjacency are read before the facts are copied,
// and the view centre is set before the start tiles are queued, because their origin is taken by
// value.
bool CMap::InitMap(ProvinceTable table) {
    CProvinceDatabase& provinces = game_.Provinces();
    const std::string& root = game_.Root();
    // Fresh records: the reveals below see them before the province table is
    // read. This is the one read of the province database at start-up.
    provinces.Reset();
    provinces.Open(game_.GamePath(kProvinceTableFile), game_.GamePath(kAdjacencyFile),
                   game_.GamePath(kBoundingBoxFile));
    provinces.LoadBoundingBoxes();
    provinces.LoadAdjacency();
    // The reveals shade the world from the records as they are now; the other
    // thread works from what the shading needs of them while this one reads
    // the province table into them.
    std::vector<ShadingFacts> revealed(kProvinceSlots);
    for (int32_t id = 0; id < kProvinceSlots; ++id) {
        const CProvince& province = provinces.ProvinceById(id);
        revealed[id] = ShadingFacts{province.terrain, province.revealed, province.boundingBox};
    }
    // The exchange runs on this thread while the step is being made, so a later WaitForTables
    // finds no root left and does not load the neighbourhood a second time.
    SetUpBeside([this, root, revealed = std::move(revealed),
                 neighbourhood = std::exchange(neighbourhoodRoot_, std::nullopt)] {
        AdviseHugePagesForThreadHeap();
        if (neighbourhood) shading_.LoadNeighbourhood(*neighbourhood);
        decoder_.LoadIdGrid(root);
        decoder_.LoadLightmaps(root);
        CLandscapeRenderer::ShadeAsRevealedInTurn(decoder_, shading_, revealed);
    });
    colours_.Load(root);
    // Only the flags are set here; the shading that these reveals would produce comes from
    // ShadeAsRevealedInTurn on the other thread, which works from its own copy of the facts.
    for (int32_t id = 0; id < kProvinceRows; ++id) Province(id).revealed = true;
    RequestRedraw();
    if (table == ProvinceTable::ReadHere) game_.ReadProvinceTableAtStart();
    SetViewCentre(kStartCentreX, kStartCentreY);
    // The start view's tiles are decoded beside this thread too, with a margin
    // for the larger view that the window's first show usually makes.
    const int32_t tile = kTileSize << zoom_;
    // Origin, zoom and size are copied because this thread may change them while the step runs.
    // The step queues behind the table loading, since it needs the lightmaps.
    SetUpBeside([this, x = originX_ - kKeptMargin * tile, y = originY_ - kKeptMargin * tile, zoom = zoom_,
                 columns = (view_.right - view_.left) / kTileSize + 2 * kKeptMargin,
                 rows = (view_.bottom - view_.top) / kTileSize + 2 * kKeptMargin] {
        // The kept tiles hold the province lists as stored: the decoder
        // resolves no borders here, so that this thread reads nothing of the
        // records or the map mode, which the start-up changes meanwhile.
        decoder_.SetBorderSource(nullptr);
        renderer_.KeepTiles(x, y, zoom, columns, rows);
        decoder_.SetBorderSource(this);
    });
    if (table == ProvinceTable::ReadHere) PaintStartMode();
    BuildColourTable();
    return true;
}

// Waits first, as a running step may still be filling the decoder. The decoder is assigned in
// place, so the renderer's reference to it stays valid, but the fresh one has lost its border
// source and gets it again. Without a back buffer, Draw returns at once.
void CMap::ShutdownMap() {
    WaitForTables();
    decoder_ = CTileDecoder();
    decoder_.SetBorderSource(this);
    for (auto& list : pictures_) list.clear();
    backBuffer_.reset();
}

// The colours go through the display's MakeColour, so pixels already in the back buffer belong to
// the old table and have to be drawn again.
void CMap::BuildColourTable() {
    colours_.BuildColourTable([this](int red, int green, int blue) { return display_.MakeColour(red, green, blue); });
    RequestRedraw();
}

// Moving by nothing applies the new mode's limits to the present centre.
void CMap::SetWrapMode(uint8_t mode) {
    wrapMode_ = mode;
    MoveView(0, 0);
}

void CMap::SetBounds(const MapBounds& bounds) {
    bounds_ = bounds;
    MoveView(0, 0);
}

// Mode 0 keeps the whole view inside the bounds, mode 1 wraps x and clamps the centre's y, and
// other modes clamp just the centre. For bounds 0 to 10000 and a view 800 wide at zoom 1, half the
// view is 800 world units, so mode 0 allows centres from 800 to 9200. Bounds narrower than the
// view put its left edge on the left bound.
bool CMap::SetViewCentre(int32_t x, int32_t y) {
    const int64_t halfWidth = int64_t{(view_.right - view_.left) / 2} << zoom_;
    const int64_t halfHeight = int64_t{(view_.bottom - view_.top) / 2} << zoom_;
    int64_t cx = x;
    int64_t cy = y;
    if (wrapMode_ == 1) {
        cx = Wrapped(cx);
    } else if (wrapMode_ == 0) {
        cx = ClampTo(cx, bounds_.left + halfWidth, bounds_.right - halfWidth);
    } else {
        cx = ClampTo(cx, bounds_.left, bounds_.right);
    }
    if (wrapMode_ == 0) {
        cy = ClampTo(cy, bounds_.top + halfHeight, bounds_.bottom - halfHeight);
    } else {
        cy = ClampTo(cy, bounds_.top, bounds_.bottom);
    }
    centreX_ = ToInt32(cx);
    centreY_ = ToInt32(cy);
    const int64_t tile = int64_t{kTileSize} << zoom_;
    // The origin snaps down to a whole tile while the centre keeps its exact place. With centre
    // 1000 and half width 800, the left edge 200 becomes 192 at zoom 1, where a tile spans 64
    // units. The y origin is not wrapped and may be negative.
    originX_ = ToInt32(FloorToMultiple(Wrapped(cx - halfWidth), tile));
    originY_ = ToInt32(FloorToMultiple(cy - halfHeight, tile));
    return true;
}

bool CMap::MoveView(int32_t dx, int32_t dy) {
    const int64_t x = int64_t{centreX_} + dx;
    const int64_t y = int64_t{centreY_} + dy;
    // Beyond the world either way the centre is clamped or wrapped anyway.
    return SetViewCentre(wrapMode_ == 1 ? Wrapped(x) : ToInt32(x), ToInt32(y));
}

// Only the signs count. Moving the centre by exactly one tile moves the snapped origin by one tile
// too, unless a limit stops it, and that is the step Draw can serve by scrolling the ring.
bool CMap::Scroll(int32_t dx, int32_t dy) {
    const int32_t tile = kTileSize << zoom_;
    return MoveView(dx > 0 ? tile : dx < 0 ? -tile : 0, dy > 0 ? tile : dy < 0 ? -tile : 0);
}

bool CMap::ZoomIn() {
    if (zoom_ == 0) return false;
    --zoom_;
    RequestRedraw();
    MoveView(0, 0);
    return true;
}

// Refuses a zoom at which the bounds would no longer be wider than the view: with bounds 16384
// wide and a view of 4096, zoom 1 shows 8192 and is allowed, zoom 2 shows 4096 and is not.
bool CMap::ZoomOut() {
    const int64_t boundsWidth = int64_t{bounds_.right} - bounds_.left;
    if (zoom_ >= kMaxZoom || (boundsWidth >> (zoom_ + 1)) <= view_.right - view_.left) return false;
    ++zoom_;
    RequestRedraw();
    MoveView(0, 0);
    return true;
}

// Keeps the world point under (x, y) in place, to within the tile snapping. That point must be
// taken before ZoomIn or ZoomOut, which change zoom_ and the origin. The code multiplies by the
// scale because the offsets can be negative.
bool CMap::ZoomAround(int32_t x, int32_t y, bool zoomIn) {
    const int64_t offsetX = int64_t{x} - view_.left;
    const int64_t offsetY = int64_t{y} - view_.top;
    const int64_t worldX = offsetX * (int64_t{1} << zoom_) + originX_;
    const int64_t worldY = offsetY * (int64_t{1} << zoom_) + originY_;
    if (!(zoomIn ? ZoomIn() : ZoomOut())) return false;
    const int64_t halfWidth = int64_t{(view_.right - view_.left) / 2} << zoom_;
    const int64_t halfHeight = int64_t{(view_.bottom - view_.top) / 2} << zoom_;
    // The origin snaps down to a whole tile: half a tile more halves the error.
    const int64_t halfTile = (int64_t{kTileSize} << zoom_) / 2;
    const int64_t scale = int64_t{1} << zoom_;
    // Say x is 320, the view 800 wide and the origin 640 at zoom 1: worldX is 1280. At zoom 0 the
    // wanted origin is 1280 - 320 = 960, so the centre is 960 + 400 + 16 = 1376, and SetViewCentre
    // snaps 976 back down to 960.
    const int64_t centreX = worldX - offsetX * scale + halfWidth + halfTile;
    const int64_t centreY = worldY - offsetY * scale + halfHeight + halfTile;
    SetViewCentre(wrapMode_ == 1 ? Wrapped(centreX) : ToInt32(centreX), ToInt32(centreY));
    return true;
}

// The view moves against the drag, so the land follows the pointer. Drags shorter than a tile are
// not lost: they add up in the centre until the origin passes the next tile edge.
bool CMap::DragView(int32_t dx, int32_t dy) {
    const int64_t scale = int64_t{1} << zoom_;
    return MoveView(ToInt32(-dx * scale), ToInt32(-dy * scale));
}

WorldPoint CMap::ScreenToWorld(int32_t x, int32_t y) const {
    const int64_t scale = int64_t{1} << zoom_;
    const int64_t worldX = (int64_t{x} - view_.left) * scale + originX_;
    int64_t worldY = (int64_t{y} - view_.top) * scale + originY_;
    // Rows past the world's last one become 7296, where nothing is picked.
    worldY = std::clamp<int64_t>(worldY, 0, kWorldHeight);
    return WorldPoint{Wrapped(worldX), static_cast<int32_t>(worldY)};
}

ViewPoint CMap::WorldToView(int32_t x, int32_t y) const {
    // East of the origin, round the world, except where the picture is cut:
    // halfway through the part of the world that the view does not show, so
    // that a view wider than half the world (zoom 2 on a large display) still
    // finds every point it shows, and a point just west of it stays west.
    const int64_t span = int64_t{view_.right - view_.left} << zoom_;
    int64_t distance = (int64_t{x} - originX_) % kWorldWidth;
    // The remainder takes the sign of the dividend, so points west of the origin come out negative
    // and are first brought round to the east.
    if (distance < 0) distance += kWorldWidth;
    // In a world 20000 wide with a view spanning 4000, the cut lies at 12000: a distance of 19990
    // becomes -10, just west of the view, while 11000 stays east.
    if (distance >= (span + kWorldWidth) / 2) distance -= kWorldWidth;
    // The shift rounds down where a division would round toward zero: -1 at zoom 1 stays -1 and so
    // outside the view, instead of becoming 0.
    const int64_t viewX = distance >> zoom_;
    const int64_t viewY = (int64_t{y} - originY_) >> zoom_;
    ViewPoint point{ToInt32(viewX), ToInt32(viewY), false};
    point.inside = viewX >= 0 && viewY >= 0 && viewX < view_.right - view_.left && viewY < view_.bottom - view_.top;
    return point;
}

ViewPoint CMap::WorldToScreen(int32_t x, int32_t y) const {
    const ViewPoint view = WorldToView(x, y);
    const int64_t screenX = int64_t{view.x} + view_.left;
    const int64_t screenY = int64_t{view.y} + view_.top;
    ViewPoint point{ToInt32(screenX), ToInt32(screenY), false};
    // Here inside refers to the display, not the view as in WorldToView; the two differ where the
    // view is narrower or taller than the display.
    point.inside = screenX >= 0 && screenY >= 0 && screenX < display_.Width() && screenY < display_.Height();
    return point;
}

void CMap::WorldToScreen(int32_t worldX, int32_t worldY, int32_t& screenX, int32_t& screenY) const {
    const ViewPoint point = WorldToScreen(worldX, worldY);
    screenX = point.x;
    screenY = point.y;
}

int32_t CMap::ProvinceAtWorld(int32_t x, int32_t y) {
    if (x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight) return 0;
    // The decoder's tables may still be loading on the other thread.
    WaitForTables();
    return decoder_.ProvinceAt(x, y, zoom_);
}

// The row is tested before conversion because ScreenToWorld clamps rows above the world to row 0,
// which would then report a province there.
int32_t CMap::ProvinceAtScreen(int32_t x, int32_t y) {
    const int64_t worldY = (int64_t{y} - view_.top) * (int64_t{1} << zoom_) + originY_;
    if (worldY < 0 || worldY >= kWorldHeight) return 0;
    const WorldPoint point = ScreenToWorld(x, y);
    return ProvinceAtWorld(point.x, point.y);
}

bool CMap::SelectAtScreen(int32_t x, int32_t y) {
    const WorldPoint point = ScreenToWorld(x, y);
    return SelectProvince(ProvinceAtWorld(point.x, point.y));
}

bool CMap::SelectProvince(int32_t id) {
    // Pseudo-provinces (borders, no province) have no record to show or edit.
    if (id < 1 || id >= kProvinceRows || id == selected_ || Province(id).terrain == kUnselectableTerrain)
        return false;
    selected_ = id;
    // Painting the present mode again resets every shade, which removes the mark of the former
    // selection, and then shades the new one.
    SetMapMode(mapCountry_, mapMode_);
    RequestRedraw();
    return true;
}

// Tests the bounding box, not the province's shape, and counts a box that just touches the
// display's edge, so it can say yes for a province with no visible pixel.
bool CMap::IsProvinceOnScreen(int32_t id) const {
    if (id < 0 || id >= kProvinceSlots) return false;
    const BoundingBox& box = game_.ProvinceById(id).boundingBox;
    const ViewPoint topLeft = WorldToScreen(box.left, box.top);
    const ViewPoint bottomRight = WorldToScreen(box.right, box.bottom);
    return !(topLeft.x > display_.Width() || topLeft.y > display_.Height() || bottomRight.x < 0 ||
             bottomRight.y < 0);
}

// An unlit province uses the dark half of the colour codes. Paint takes the same offset off again
// when it lights the province, so both must use kDarkHalf.
void CMap::SetColour(CProvince& province, int32_t colour) {
    province.colourCode = colour + (province.lit ? 0 : CColourScales::kDarkHalf);
}

// A country without a slot, or with a colour outside the scales, gets the default, so the code
// always names an existing scale.
int32_t CMap::CountryColour(int32_t country) const {
    const CountrySlot* slot = game_.Countries().CountryData(country);
    const int32_t colour = slot ? slot->colour1 : kDefaultColour;
    return colour >= 0 && colour < CColourScales::kScales ? colour : kDefaultColour;
}

void CMap::PaintProvince(int32_t id, int32_t mode, int32_t country) {
    CProvince& province = Province(id);
    const bool sea = IsSea(province.terrain);
    if (mode == kKnownMode) {
        const bool known = country >= 0 && country < kKnownByCount && province.knownBy[country];
        if (known) {
            SetColour(province, sea ? kSeaColour : kOrange);
        } else {
            SetColour(province, kGray);
            // A smaller shade raises the pixel level, so unknown land is drawn lighter than the
            // default shade that Paint has just set.
            province.shade = 0;
        }
        return;
    }
    if (sea) {
        SetColour(province, kSeaColour);
        return;
    }
    const int owner = source_ ? source_->OwnerOf(id) : 0;
    const int controller = source_ ? source_->ControllerOf(id) : 0;
    switch (mode) {
    case kControlledMode:
        // The first match wins. For country 3, a province it owns but country 5 controls is dark
        // green here and green in the owned mode; one it controls but 5 owns is the reverse.
        // Controller 0 is tested before any country.
        SetColour(province, controller == 0         ? kOrange
                            : controller == country ? kGreen
                            : owner == country      ? kDarkGreen
                                                    : kGray);
        break;
    case kOwnedMode:
        SetColour(province, owner == 0              ? kOrange
                            : owner == country      ? kGreen
                            : controller == country ? kDarkGreen
                                                    : kGray);
        break;
    case kNationalMode:
        SetColour(province, country >= 0 && source_ && source_->IsNational(id, country) ? kGreen : kOrange);
        break;
    case kPoliticalMode:
        SetColour(province, owner == 0 ? kOrange : CountryColour(owner));
        break;
    default:
        break;
    }
}

void CMap::SetMapMode(int32_t country, int32_t mode) {
    mapCountry_ = country;
    mapMode_ = mode;
    Paint(country, ShownMapMode());
}

// Paints another mode without touching mapMode_, so ReleaseHeldMapMode can go back to it. A
// heldMode_ of 0 means that nothing is held.
bool CMap::HoldMapMode(int32_t mode) {
    if (!IsMapMode(mode)) return false;
    heldMode_ = mode;
    Paint(mapCountry_, mode);
    return true;
}

void CMap::ReleaseHeldMapMode() {
    if (!heldMode_) return;
    heldMode_ = 0;
    Paint(mapCountry_, mapMode_);
}

// Works in a fixed order: shades and lighting are reset, the mode's colours are set, the selection
// is shaded, and the listener is called last, when the records are complete. Because each call
// starts from the default shade, the selection's change does not add up over repeated paints.
void CMap::Paint(int32_t country, int32_t mode) {
    RequestRedraw();
    for (int32_t id = 0; id < kProvinceRows; ++id) {
        CProvince& province = Province(id);
        province.shade = kDefaultShade;
        if (!province.lit) {
            province.lit = true;
            if (province.colourCode >= CColourScales::kDarkHalf) province.colourCode -= CColourScales::kDarkHalf;
        }
    }
    // The country as the modes see it: -1 when the scenario has none there, so
    // that it matches no owner or controller.
    const int32_t seenBy = source_ && country > 0 && source_->HasCountry(country) ? country : -1;
    if (mode == kTerrainMode) {
        // Indexed by terrain code, so it needs an entry for every code up to kInlandWaterTerrain,
        // the limit tested below.
        static constexpr int32_t kTerrainColours[] = {kOrange, kGreen, kDarkOrange, kYellow, kLightGreen,
                                                      kSeaColour, kSeaColour};
        for (int32_t id = 0; id < kProvinceRows; ++id) {
            CProvince& province = Province(id);
            const int32_t terrain = province.terrain;
            if (terrain >= 0 && terrain <= kInlandWaterTerrain) {
                SetColour(province, kTerrainColours[terrain]);
            } else {
                if (terrain != kUnselectableTerrain) Trace("Invalid terrain type!");
                SetColour(province, kBlack);
            }
        }
        // This replaces all display flags, while the political mode below only adds its own.
        displayFlags_ = kTerrainModeFlags;
    } else if (mode >= kKnownMode && mode <= kPoliticalMode) {
        for (int32_t id = 1; id < kProvinceRows; ++id) PaintProvince(id, mode, seenBy);
        if (mode == kPoliticalMode) displayFlags_ |= kShowOwnerBorders;
    } else if (IsMapMode(mode)) {
        PaintThemes(mode);
    } else {
        Trace("Illegal color code!");
    }
    if (selected_ > 0 && mode != kKnownMode) {
        CProvince& selected = Province(selected_);
        // The result is kept within 0 to 31, the range of shades the renderer allows for.
        selected.shade = std::clamp(selected.shade - kSelectionShade, 0, CLandscapeRenderer::kMaxShade);
    }
    if (modeListener_) modeListener_();
}

void CMap::SetMarkedProvinces(const std::vector<int32_t>& ids) {
    // Stays empty until a valid id turns up, so a list of nothing but invalid ids equals no marks
    // and causes no needless redraw. Duplicates set the same flag twice.
    std::vector<bool> marked;
    for (int32_t id : ids) {
        if (id < 1 || id >= kProvinceRows) continue;
        if (marked.empty()) marked.assign(kProvinceRows, false);
        marked[id] = true;
    }
    if (marked == marked_) return;
    marked_ = std::move(marked);
    // The renderer keeps this pointer without owning the vector, so later changes to marked_ reach
    // it at the next redraw.
    renderer_.SetMarks(&marked_);
    RequestRedraw();
}

void CMap::PaintThemes(int32_t mode) {
    // Must follow the order of the map modes from kReligionMode on, as the mode's distance from it
    // is the index.
    static constexpr ProvinceTheme kThemes[] = {ProvinceTheme::Religion, ProvinceTheme::Culture,
                                                ProvinceTheme::Goods,    ProvinceTheme::Area,
                                                ProvinceTheme::Region,   ProvinceTheme::Continent};
    const ProvinceTheme theme = kThemes[mode - kReligionMode];
    const std::vector<int32_t> codes = ThemeColours(game_.Provinces(), colours_, theme);
    for (int32_t id = 1; id < kProvinceRows; ++id) {
        CProvince& province = Province(id);
        SetColour(province, IsSea(province.terrain) ? kSeaColour : codes[ThemeValue(province, theme)]);
    }
}

// One frame calls for layer 0 first, which updates the back buffer, then layer 2, which copies it
// out, then layer 3, which records the origin as drawn. Layer 3 has to follow a scroll before
// layer 0 comes again: otherwise the same difference would be found and the ring moved a second
// time.
int32_t CMap::Draw(int32_t layer) {
    if (!backBuffer_) return 0;
    WaitForTables();
    MoveView(0, 0);
    const int64_t tile = int64_t{kTileSize} << zoom_;
    // The shortest way round the world from the last drawn origin.
    int64_t dx = (int64_t{originX_} - lastDrawnX_) % kWorldWidth;
    if (dx < -kHalfWorld) dx += kWorldWidth;
    if (dx > kHalfWorld) dx -= kWorldWidth;
    const int64_t dy = int64_t{originY_} - lastDrawnY_;
    const bool moved = dx != 0 || dy != 0;

    if (redrawRequested_) {
        dirty_.MarkAll();
        if (layer == 0) {
            renderer_.RedrawTiles(*backBuffer_, dirty_, originX_, originY_, zoom_);
            return 0;
        }
    } else if (moved && layer == 0) {
        // Diagonal steps qualify too, since the ring can move one column and one row at once.
        const bool oneTile = (dx == 0 || dx == tile || dx == -tile) && (dy == 0 || dy == tile || dy == -tile);
        if (oneTile) {
            renderer_.ScrollBackBuffer(*backBuffer_, dirty_, static_cast<int>(dx >> zoom_),
                                       static_cast<int>(dy >> zoom_), originX_, originY_, zoom_);
        } else {
            // A jump that nobody asked to redraw would leave the old picture
            // shifted by one tile; it is drawn anew instead.
            dirty_.MarkAll();
            renderer_.RedrawTiles(*backBuffer_, dirty_, originX_, originY_, zoom_);
        }
        return 0;
    }

    switch (layer) {
    case 2: {
        CImageBase* target = display_.DrawingImage();
        if (target && backBuffer_->BitsPerPixel() == 16) backBuffer_->CopyRingTo(view_.left, view_.top, *target);
        // The pictures come after the copy so that they lie on top of the land.
        for (int32_t id = 1; id < kProvinceRows; ++id) {
            if (IsProvinceOnScreen(id)) DrawLandscapePictures(id);
        }
        break;
    }
    case 4:
        // The provinces draw nothing of their own; the map paints them.
        break;
    case 3:
        lastDrawnX_ = originX_;
        lastDrawnY_ = originY_;
        redrawRequested_ = false;
        break;
    default:
        break;
    }
    return 0;
}

void CMap::Reveal(int32_t id) {
    if (id < 0 || id >= kProvinceSlots) return;
    // The flag is set before UpdateShading, which shades the cells around the province as the
    // records then stand. The wait comes before it too, as the other thread may still be filling
    // the shading grid.
    Province(id).revealed = true;
    WaitForTables();
    renderer_.UpdateShading(id);
    RequestRedraw();
}

// Compares the loaded pictures with the placements in order, so any change to a province's
// placements is noticed at the next use and MakePictures builds the list anew. The id must already
// be in range.
bool CMap::PicturesMatch(int32_t id) const {
    const auto& placements = game_.ProvinceById(id).landscapePictures;
    const auto& pictures = pictures_[id];
    if (placements.size() != pictures.size()) return false;
    for (size_t i = 0; i < placements.size(); ++i) {
        const CLandscapePicture& picture = *pictures[i];
        if (picture.WorldX() != placements[i].x || picture.WorldY() != placements[i].y ||
            picture.Number() != placements[i].number || picture.Terrain() != placements[i].terrain)
            return false;
    }
    return true;
}

void CMap::MakePictures(int32_t id) {
    auto& pictures = pictures_[id];
    pictures.clear();
    for (const LandscapePlacement& placement : game_.ProvinceById(id).landscapePictures) {
        auto picture = std::make_unique<CLandscapePicture>(display_, placement.number);
        picture->SetView(this);
        picture->SetWorldPosition(placement.x, placement.y);
        picture->SetClipRect(PictureClip());
        picture->LoadLandscapePicture(placement.terrain);
        pictures.push_back(std::move(picture));
    }
}

void CMap::LoadLandscapePictures() {
    for (int32_t id = 0; id < kProvinceRows; ++id) MakePictures(id);
}

// The pictures in the list last only until a later call finds the placements changed and rebuilds
// them. An id out of range gives the list of province 0.
const std::vector<std::unique_ptr<CLandscapePicture>>& CMap::LandscapePictures(int32_t id) {
    if (id < 0 || id >= kProvinceSlots) id = 0;
    if (!PicturesMatch(id)) MakePictures(id);
    return pictures_[id];
}

void CMap::DrawLandscapePictures(int32_t id) {
    if (id < 0 || id >= kProvinceSlots) return;
    const CProvince& province = Province(id);
    if (!province.revealed || !(displayFlags_ & kShowLandscapePictures)) return;
    if (!PicturesMatch(id)) MakePictures(id);
    const bool winter = source_ && source_->HasWinter(id);
    const ImageRect clip = PictureClip();
    for (auto& picture : pictures_[id]) {
        picture->SetFrameCount(2);
        picture->SetFrame(winter ? 1 : 0);
        picture->SetDrawMode(0);
        // The hot spot is taken off in world units, so its offset shrinks with the zoom: 40 units
        // are 10 pixels at zoom 2.
        const ViewPoint at =
            WorldToView(picture->WorldX() - picture->HotSpotX(), picture->WorldY() - picture->HotSpotY());
        picture->DrawFrame(at.x + view_.left, at.y + view_.top, std::min(zoom_, CImageBase::kMaxZoomReduction),
                           clip);
    }
}

// CMap is the decoder's own border source. Without a game source, or for ids that are no real
// province, the answer is 0, the value PaintProvince treats as no owner.
int CMap::OwnerOf(int province) const {
    if (!source_ || province < 1 || province >= kProvinceRows) return 0;
    return source_->OwnerOf(province);
}

bool CMap::IsLit(int province) const {
    return province >= 0 && province < kProvinceSlots && game_.ProvinceById(province).lit;
}

// Returns -1 for a slot past the end of the list or a bad province id, so callers can probe slots
// without knowing how many there are.
int CMap::NeighbourAt(int province, int slot) const {
    if (province < 0 || province >= kProvinceSlots) return -1;
    const auto& neighbours = game_.ProvinceById(province).neighbours;
    return slot >= 0 && slot < static_cast<int>(neighbours.size()) ? neighbours[slot].neighbour : -1;
}
