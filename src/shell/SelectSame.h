#pragma once
// Edit > Select Same ...: the land provinces that share a value with a province.
#include <cstdint>
#include <vector>

struct CEditorContext;

enum class SameAs { Area, Region, Continent, Owner, Culture, Religion };

// Land provinces of the world with the same value as the province, the
// province among them; none for a province that is no land province. A
// province without owner is like the others without owner.
std::vector<int32_t> ProvincesLike(const CEditorContext& context, int province, SameAs what);

// The land provinces of a group of the province table (Go To an area,
// region or continent).
std::vector<int32_t> ProvincesOfGroup(const CEditorContext& context, SameAs group, int index);
