#pragma once
// A picture of the whole world as the terrain map mode shows it: provinces
// coloured by terrain through the colour table, relief spread across every
// quadtree leaf, and owner borders drawn as if every land province had its own
// owner. Everything is read back from the game folder, so the picture shows
// what the editor will find there.
#include <string>

struct PreviewOptions {
    int zoom = 2;
    int shrink = 1;  // average blocks of shrink x shrink pixels
    // A part of the world in pixels of the zoom level; all of it when width is 0.
    int left = 0, top = 0, width = 0, height = 0;
};

bool WriteWorldPreview(const std::string& gameDir, const std::string& pngPath, const PreviewOptions& options,
                       std::string& error);
