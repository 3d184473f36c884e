#pragma once
// The status line under the map: what the province under the mouse is in the
// open document. Texts are Windows-1252, like the document's.
#include <string>

struct CEditorContext;

// "Province 12 Name · Terrain · owner Name (TAG) · controller Name (TAG) ·
// city Name", with "sea zone", "inland water" or "no owner" where there is no
// owner to name. Empty for an id that is no province of the world.
std::string ProvinceStatus(const CEditorContext& context, int id);
