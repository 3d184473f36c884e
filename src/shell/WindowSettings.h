#pragma once
// What the editor remembers between runs for each game folder apart: the main
// window's place, size and maximised state, and the view of the map (centre,
// zoom, the mode chosen in the View menu, whether the world overview shows).
// Everything read back is checked on its own: a value that cannot be used (a
// window that would land on no screen, a zoom or mode that does not exist, a
// centre outside the world) is replaced by its default, the rest is kept.
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class CMap;
class QWidget;

struct WindowState {
    // The window's client area as shown when not maximised; none: as the window
    // system places it.
    std::optional<QPoint> position;
    std::optional<QSize> size;
    bool maximised = false;
    int32_t centreX;
    int32_t centreY;
    int32_t zoom = 0;
    // The mode held from the View menu; 0 when the panels choose it.
    int32_t heldMode = 0;
    bool overviewShown = true;

    WindowState();
    // The window's and the map's present state.
    static WindowState Of(const QWidget& window, const CMap& map, bool overviewShown);
    // Places, sizes and maximises the window (before it shows).
    void ApplyTo(QWidget& window) const;
    // Zooms the map, centres it and holds or releases the mode.
    void ApplyTo(CMap& map) const;
};

// A window of this size at this point can be seen and grabbed on one of the
// screens: at least the minimum size, no larger than the largest screen (or
// the minimum, where that is larger), and a corner of it on a screen.
bool SizeFitsScreens(QSize size, QSize minimum);
bool PlaceFitsScreens(QPoint position, QSize size);

class CWindowSettings {
public:
    // At least this much of a window, each way, must lie on a screen.
    static constexpr int kVisibleMargin = 48;

    explicit CWindowSettings(const std::string& gameRoot);

    // What was stored for the game folder, each value checked; the window's
    // minimum size bounds the size read back.
    WindowState Load(QSize minimum) const;
    void Save(const WindowState& state) const;

private:
    QString group_;
};
