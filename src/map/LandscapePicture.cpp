#include "map/LandscapePicture.h"

#include "gfx/DirectDraw.h"
#include "model/Province.h"

bool CLandscapePicture::LoadLandscapePicture(int terrain) {
    terrain_ = terrain;
    const std::string file = LandscapePictureFile(terrain, number_);
    if (file.empty()) {
        // No family: the picture shows nothing rather than the default image.
        Release();
        return false;
    }
    const bool loaded = Load(file);
    if (Image()) Image()->SetPalette(display_.GetPalette(kPalette));
    return loaded;
}
