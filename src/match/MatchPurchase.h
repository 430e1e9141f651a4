#pragma once
// The coin check of the match's purchases (hints, the miss penalty, the wait buy-off): true when
// the profile holds at least `cost` coins; otherwise the shop popup opens (data 2, weight 1) and
// the answer is false. The coins are not deducted here: the server does that.

namespace MatchPurchase {
bool TryPurchase(int cost);
}
