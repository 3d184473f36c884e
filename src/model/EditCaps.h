#pragma once
// The limits within which the editor takes a typed or chosen value: a value
// beyond a limit becomes the limit. The panels and the table import share them.
#include <array>
#include <cstdint>

inline constexpr int32_t kMaxBadboy = 100;
inline constexpr int32_t kMaxAgents = 6;  // merchants, colonists, diplomats, missionaries
inline constexpr int32_t kMaxPolicyValue = 10;
inline constexpr int32_t kMinStability = -3;
inline constexpr int32_t kMaxStability = 3;
inline constexpr int32_t kMaxLandTechnology = 60;
inline constexpr int32_t kMaxNavalTechnology = 60;
inline constexpr int32_t kMaxTradeTechnology = 10;
inline constexpr int32_t kMaxInfrastructure = 10;
inline constexpr int32_t kMinPopulation = 1;
inline constexpr int32_t kMaxFortressLevel = 6;
inline constexpr int32_t kMaxTradingPostLevel = 6;
inline constexpr int32_t kMaxNativeAggressiveness = 9;
// The religions a province may be given (counter-reformed only follows catholic).
inline constexpr std::array<int, 10> kProvinceReligions = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
