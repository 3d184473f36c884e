#pragma once
// CMap: the world map as the user sees it. A rectangle of the display shows
// part of the wrapped world at one of three zoom levels, painted in one of
// the map modes, with one province selected. The map initialises the map
// tables and the province records at start-up, answers the coordinate and
// picking questions of the window and the panels, keeps a back buffer of the
// visible landscape that is redrawn tile by tile, and draws itself in layers
// that the frame loop calls every frame: 0 (render the changed tiles), 2 (copy
// the back buffer to the display and add the landscape pictures), 4 (province
// objects) and 3 (close the frame).
//
// World points are world pixels: x wraps at 18944, rows run from 0 to 7295. A
// screen pixel is 2^zoom world pixels.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/ImageBase.h"
#include "gfx/Sprite.h"
#include "map/ColourScales.h"
#include "map/LandscapePicture.h"
#include "map/LandscapeRenderer.h"
#include "map/MapModeSource.h"
#include "map/ShadingGrid.h"
#include "map/TileDecoder.h"
#include "model/Province.h"

class CDisplay;
class GameData;

enum MapMode : int32_t {
    kTerrainMode = 1,
    kKnownMode = 2,
    kControlledMode = 3,
    kOwnedMode = 4,
    kNationalMode = 5,
    // The whole world at a glance: owners in their colours, and the themes.
    kPoliticalMode = 6,
    kReligionMode = 7,
    kCultureMode = 8,
    kGoodsMode = 9,
    kAreaMode = 10,
    kRegionMode = 11,
    kContinentMode = 12,
};
inline constexpr int32_t kFirstMapMode = kTerrainMode;
inline constexpr int32_t kLastMapMode = kContinentMode;
inline constexpr bool IsMapMode(int32_t mode) { return mode >= kFirstMapMode && mode <= kLastMapMode; }

// A point on the display or in the view, and whether it lies on it.
struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool inside = false;
};

struct MapBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = kWorldWidth - 1;
    int32_t bottom = kWorldHeight - 1;
};

class CMap : public CSpriteView, private CProvinceBorderSource {
public:
    static constexpr int32_t kStartCentreX = 11000;
    static constexpr int32_t kStartCentreY = 2300;
    static constexpr int32_t kMaxZoom = 2;
    static constexpr uint32_t kShowLandscapePictures = 0x2;
    static constexpr uint32_t kShowOwnerBorders = 0x4000;
    static constexpr uint32_t kTerrainModeFlags = 0x243FF;
    static constexpr int32_t kDefaultShade = 15;
    static constexpr int32_t kSelectionShade = 16;
    // Moves of this many screen pixels or more are not scrolled but redrawn.
    static constexpr int32_t kLargestScroll = 128;
    // Tiles decoded at start-up all round the start view.
    static constexpr int32_t kKeptMargin = 2;

    // Colour codes of the map modes (colour scales of the colour table).
    enum Colour : int32_t {
        kBlack = 0,
        kGreen = 1,
        kOrange = 2,
        kYellow = 7,
        kGray = 10,
        kDarkGreen = 11,
        kLightGreen = 17,
        kDarkOrange = 22,
        kSeaColour = 23,
    };

    // The display and the game data must outlive the map. The game data must be
    // loaded (its root is where the map tables are read from); the neighbourhood
    // grid is read before the shading grid is first used.
    CMap(CDisplay& display, GameData& game);
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // The start-up sequence: fresh province records, bounding boxes, adjacency,
    // id grid, lightmaps and colour scales; every province revealed in id order
    // (which fills the shading grid); the province table; the start centre, the
    // terrain mode and the colour table. Always true.
    //
    // The id grid, the lightmaps and the shading grid are set up on another
    // thread (the shading from what it needs of the records as the reveals
    // find them) while this one goes on; whatever reads them (drawing, the
    // province at a point, Decoder, Shading, Renderer) waits until they are
    // complete. The tiles of the start view and around it are decoded there
    // too, after them. Their readers show no messages, so the messages come
    // as before. The landscape pictures of a province are made when it is
    // first drawn or asked for.
    //
    // With ProvinceTable::ReadByCaller the province table is left out and the
    // terrain mode not yet painted: the caller reads the table (GameData::
    // ReadProvinceTableAtStart, on another thread while this one goes on) and
    // then calls PaintStartMode before the map is used.
    enum class ProvinceTable { ReadHere, ReadByCaller };
    bool InitMap(ProvinceTable table = ProvinceTable::ReadHere);
    void PaintStartMode() { SetMapMode(0, kTerrainMode); }
    // The display was made again at another size: the view, the back buffer
    // and the dirty grid follow it, and the whole view is drawn again around
    // the same centre, zoomed in as far as needed to keep the view narrower
    // than the world.
    void DisplayResized();
    // The smallest size of whole tiles that covers this many pixels (at least
    // one tile): a display of that size is covered by the view exactly.
    static int32_t CoveringSize(int32_t pixels);
    // Frees the lightmaps, the landscape pictures and the back buffer; the map
    // draws nothing afterwards. (The province records belong to the game data.)
    void ShutdownMap();

    // The scenario's side of the map modes (not owned); none paints every
    // province as unowned, uncontrolled and not national.
    void SetModeSource(const CMapModeSource* source) { source_ = source; }

    bool SetViewCentre(int32_t x, int32_t y);
    bool MoveView(int32_t dx, int32_t dy);
    // One tile in the direction of the sign of each argument.
    bool Scroll(int32_t dx, int32_t dy);
    bool ZoomIn();
    bool ZoomOut();
    // One zoom level in or out, keeping the world point under the screen point
    // where it is (to within a tile, as the view's origin snaps to whole tiles)
    // as far as the scroll limits allow. False when there is no further level.
    bool ZoomAround(int32_t x, int32_t y, bool zoomIn);
    // The world follows a drag of the mouse by dx, dy screen pixels.
    bool DragView(int32_t dx, int32_t dy);

    WorldPoint ScreenToWorld(int32_t x, int32_t y) const;
    ViewPoint WorldToScreen(int32_t x, int32_t y) const;
    ViewPoint WorldToView(int32_t x, int32_t y) const;
    // 0 outside the world.
    int32_t ProvinceAtWorld(int32_t x, int32_t y);
    // The province under a screen point, through the same cached look-up; 0 on
    // rows above or below the world.
    int32_t ProvinceAtScreen(int32_t x, int32_t y);
    bool SelectAtScreen(int32_t x, int32_t y);
    bool SelectProvince(int32_t id);
    void RequestRedraw() { redrawRequested_ = true; }
    // The provinces of a selection of many, drawn hatched in every mode and
    // at every zoom (the one selected province is drawn darker); the map is
    // drawn again.
    void SetMarkedProvinces(const std::vector<int32_t>& ids);
    bool IsMarked(int32_t id) const { return id >= 0 && id < static_cast<int32_t>(marked_.size()) && marked_[id]; }
    bool IsProvinceOnScreen(int32_t id) const;
    // Paints every province for the map mode as seen by the country (an index
    // of the scenario's country array) and requests a redraw. While a mode is
    // held, the country and mode are kept as the panels' wish and the held mode
    // is painted (as seen by that country).
    void SetMapMode(int32_t country, int32_t mode);
    // The user's choice of mode (View menu) holds until it is released: then the
    // panels' last wish shows again. Modes outside 1 to 12 are refused.
    bool HoldMapMode(int32_t mode);
    void ReleaseHeldMapMode();
    // The held mode, 0 when none.
    int32_t HeldMapMode() const { return heldMode_; }
    // The mode the map shows: the held one, else the panels' last.
    int32_t ShownMapMode() const { return heldMode_ ? heldMode_ : mapMode_; }
    // Called after every repaint of the modes (the View menu shows the mode).
    void SetMapModeListener(std::function<void()> listener) { modeListener_ = std::move(listener); }
    // One layer of the frame; always 0.
    int32_t Draw(int32_t layer);

    // Landscape.
    void Reveal(int32_t id);
    // Makes the landscape pictures of every province from its placements now.
    // Drawing and LandscapePictures make those of a province that has none yet
    // or whose placements changed (the province table's reload replaces them).
    void LoadLandscapePictures();
    void DrawLandscapePictures(int32_t id);
    void BuildColourTable();

    // CSpriteView: where sprites of the world appear on the display.
    void WorldToScreen(int32_t worldX, int32_t worldY, int32_t& screenX, int32_t& screenY) const override;
    int32_t Zoom() const override { return zoom_; }
    ImageRect ViewRect() const override { return view_; }

    int32_t CentreX() const { return centreX_; }
    int32_t CentreY() const { return centreY_; }
    int32_t OriginX() const { return originX_; }
    int32_t OriginY() const { return originY_; }
    int32_t SelectedProvince() const { return selected_; }
    // The last arguments of SetMapMode: what the panels want shown.
    int32_t CurrentMapMode() const { return mapMode_; }
    int32_t MapCountry() const { return mapCountry_; }
    uint32_t DisplayFlags() const { return displayFlags_; }
    bool RedrawRequested() const { return redrawRequested_; }
    void SetWrapMode(uint8_t mode);
    void SetBounds(const MapBounds& bounds);

    // Waits until the map tables set up on the other thread are complete (and
    // reads the neighbourhood grid if nothing has yet); every reader of the
    // decoder, the shading grid or the renderer comes through here first.
    void WaitForTables();

    CImageBase& BackBuffer() { return *backBuffer_; }
    // What sprites of the world are drawn on.
    CDisplay& Display() { return display_; }
    CDirtyGrid& DirtyGrid() { return dirty_; }
    CTileDecoder& Decoder() {
        WaitForTables();
        return decoder_;
    }
    CShadingGrid& Shading() {
        WaitForTables();
        return shading_;
    }
    CColourScales& ColourScales() { return colours_; }
    CLandscapeRenderer& Renderer() {
        WaitForTables();
        return renderer_;
    }
    CProvince& Province(int32_t id);
    // The province's pictures, made now if it has none yet for its placements.
    const std::vector<std::unique_ptr<CLandscapePicture>>& LandscapePictures(int32_t id);

private:
    // CProvinceBorderSource: how the decoder resolves owner borders.
    bool OwnerBordersShown() const override { return (displayFlags_ & kShowOwnerBorders) != 0; }
    int OwnerOf(int province) const override;
    bool IsLit(int province) const override;
    int NeighbourAt(int province, int slot) const override;

    // The view, the back buffer and the dirty grid for the display's size.
    void FitView();
    // Where landscape pictures may draw: the view as far as the display reaches.
    ImageRect PictureClip() const;
    void SetColour(CProvince& province, int32_t colour);
    // Colours every province for the mode as seen by the country.
    void Paint(int32_t country, int32_t mode);
    void PaintThemes(int32_t mode);
    // Colour 1 of the country table's row of the country.
    int32_t CountryColour(int32_t country) const;
    // The slot is the province's id (a record's id field is what its table row said).
    void PaintProvince(int32_t id, int32_t mode, int32_t country);
    bool PicturesMatch(int32_t id) const;
    void MakePictures(int32_t id);
    int32_t Wrapped(int64_t x) const { return WrapWorldX(x); }
    // Runs the step on another thread once the steps given before it are done.
    void SetUpBeside(std::function<void()> step);

    CDisplay& display_;
    GameData& game_;
    const CMapModeSource* source_ = nullptr;

    ImageRect view_;
    MapBounds bounds_;
    uint8_t wrapMode_ = 1;
    int32_t centreX_ = 0;
    int32_t centreY_ = 0;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t lastDrawnX_ = -1;
    int32_t lastDrawnY_ = -1;
    int32_t zoom_ = 0;
    bool redrawRequested_ = true;
    int32_t selected_ = 1;
    std::vector<bool> marked_;  // by province id; empty when nothing is marked
    int32_t mapMode_ = 0;
    int32_t mapCountry_ = 0;
    int32_t heldMode_ = 0;
    std::function<void()> modeListener_;
    uint32_t displayFlags_ = 0;

    std::unique_ptr<CImageBase> backBuffer_;
    CDirtyGrid dirty_;
    CTileDecoder decoder_;
    CShadingGrid shading_;
    CColourScales colours_;
    CLandscapeRenderer renderer_;
    std::vector<std::vector<std::unique_ptr<CLandscapePicture>>> pictures_;
    // The game folder whose neighbourhood grid is still to be read.
    std::optional<std::string> neighbourhoodRoot_;
    // The set-up steps running on the other thread; invalid once waited for.
    std::future<void> tables_;
};
