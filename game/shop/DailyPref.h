// The store key of the daily coin-video allowance.
#pragma once

namespace DailyPref {

inline constexpr const char* SHOP_COIN_RV = "ShopCoinRVCount";  // coin videos watched in the shop today

}  // namespace DailyPref
