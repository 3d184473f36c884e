/*
 * Carries the window's and the map's state between the live objects and QSettings, with
 * WindowState as the value in between. Of takes a snapshot for Save to write. Load starts from the
 * defaults and overwrites a numeric field only when the stored value passes its check, so the two
 * ApplyTo overloads do not check again. The keys lie under a group derived from the game folder,
 * which keeps the folders apart.
 */
#include "shell/WindowSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "map/Map.h"
#include "shell/RecentFiles.h"

namespace {

// A missing key yields an invalid QVariant, whose toInt clears ok just as unreadable text does, so
// both come back as no value.
std::optional<int> ReadInt(const QSettings& settings, const QString& key) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

WindowState::WindowState() : centreX(CMap::kStartCentreX), centreY(CMap::kStartCentreY) {}

WindowState WindowState::Of(const QWidget& window, const CMap& map, bool overviewShown) {
    WindowState state;
    // A maximised window is remembered with the place it goes back to.
    state.maximised = window.isMaximized();
    const QRect normal = state.maximised ? window.normalGeometry() : window.geometry();
    if (normal.isValid()) {
        state.position = normal.topLeft();
        state.size = normal.size();
    }
    state.centreX = map.CentreX();
    state.centreY = map.CentreY();
    state.zoom = map.Zoom();
    state.heldMode = map.HeldMapMode();
    state.overviewShown = overviewShown;
    return state;
}

// The normal geometry is set before the maximised state, so that the window has a place to return
// to when it is restored.
void WindowState::ApplyTo(QWidget& window) const {
    if (size)
        window.setGeometry(QRect(position.value_or(window.geometry().topLeft()), *size));
    else if (position)
        window.move(*position);  // the size the window takes by itself
    if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowState::ApplyTo(CMap& map) const {
    // A higher zoom number is further out: going from 0 to 2 takes two ZoomOut calls. A false
    // answer ends the loop, so a level the map refuses cannot keep it spinning.
    while (map.Zoom() < zoom && map.ZoomOut()) {
    }
    while (map.Zoom() > zoom && map.ZoomIn()) {
    }
    map.SetViewCentre(centreX, centreY);
    if (heldMode)
        map.HoldMapMode(heldMode);
    else
        map.ReleaseHeldMapMode();
}

bool SizeFitsScreens(QSize size, QSize minimum) {
    if (size.width() < minimum.width() || size.height() < minimum.height()) return false;
    // Width and height grow separately: screens of 1920x1080 and 1200x1920 give a limit of
    // 1920x1920.
    QSize largest = minimum;
    for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->size());
    return size.width() <= largest.width() && size.height() <= largest.height();
}

// Both margins must be met on one and the same screen. On a single screen starting at x 0, a
// window 800 wide at x -752 still shows 48 columns and passes; at -760 it shows 40 and fails.
bool PlaceFitsScreens(QPoint position, QSize size) {
    const QRect window(position, size);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = window.intersected(screen->availableGeometry());
        if (seen.width() >= CWindowSettings::kVisibleMargin && seen.height() >= CWindowSettings::kVisibleMargin)
            return true;
    }
    return false;
}

CWindowSettings::CWindowSettings(const std::string& gameRoot) : group_(GameSettingsGroup(gameRoot) + "/window/") {}

WindowState CWindowSettings::Load(QSize minimum) const {
    const QSettings settings;
    WindowState state;
    const auto width = ReadInt(settings, group_ + "width");
    const auto height = ReadInt(settings, group_ + "height");
    if (width && height && SizeFitsScreens(QSize(*width, *height), minimum)) state.size = QSize(*width, *height);
    const auto x = ReadInt(settings, group_ + "x");
    const auto y = ReadInt(settings, group_ + "y");
    // The place is judged with the size the window will have, or with the minimum when the stored
    // size was missing or rejected. x and y count only as a pair, as do width and height.
    if (x && y && PlaceFitsScreens(QPoint(*x, *y), state.size.value_or(minimum))) state.position = QPoint(*x, *y);
    state.maximised = settings.value(group_ + "maximised", false).toBool();

    const auto centreX = ReadInt(settings, group_ + "centreX");
    const auto centreY = ReadInt(settings, group_ + "centreY");
    if (centreX && centreY && *centreX >= 0 && *centreX < kWorldWidth && *centreY >= 0 && *centreY < kWorldHeight) {
        state.centreX = *centreX;
        state.centreY = *centreY;
    }
    const auto zoom = ReadInt(settings, group_ + "zoom");
    if (zoom && *zoom >= 0 && *zoom <= CMap::kMaxZoom) state.zoom = *zoom;
    const auto mode = ReadInt(settings, group_ + "mode");
    if (mode && IsMapMode(*mode)) state.heldMode = *mode;
    state.overviewShown = settings.value(group_ + "overview", true).toBool();
    return state;
}

void CWindowSettings::Save(const WindowState& state) const {
    QSettings settings;
    // Removing the group without its trailing slash drops every key below it. Otherwise a state
    // without size or position would leave the older values to be loaded next time.
    settings.remove(group_.chopped(1));
    if (state.size) {
        settings.setValue(group_ + "width", state.size->width());
        settings.setValue(group_ + "height", state.size->height());
    }
    if (state.position) {
        settings.setValue(group_ + "x", state.position->x());
        settings.setValue(group_ + "y", state.position->y());
    }
    settings.setValue(group_ + "maximised", state.maximised);
    settings.setValue(group_ + "centreX", state.centreX);
    settings.setValue(group_ + "centreY", state.centreY);
    settings.setValue(group_ + "zoom", state.zoom);
    settings.setValue(group_ + "mode", state.heldMode);
    settings.setValue(group_ + "overview", state.overviewShown);
}
