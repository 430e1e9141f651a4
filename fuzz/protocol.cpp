// The wire records on any text: the first byte picks a record type (every request and answer of
// the game server's endpoints), the rest is read as that record. A text that maps is written out,
// read again and written again: both writings must be the same text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "protocol/ProtocolJson.h"
#include "protocol/ServerEndpoints.h"

namespace {

template <class T>
void RoundTrip(std::string_view text) {
    T record;
    std::string error;
    if (!FromJson(text, record, error)) return;
    const std::string first = ToJson(record);
    T again;
    if (!FromJson(first, again, error)) {
        std::fprintf(stderr, "a written record does not read again: %s\n%s\n", error.c_str(), first.c_str());
        std::abort();
    }
    const std::string second = ToJson(again);
    if (first != second) {
        std::fprintf(stderr, "a record changed on its way through the wire:\n%s\n%s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
}

using Check = void (*)(std::string_view);

constexpr Check kRecords[] = {
    RoundTrip<ClientVersionResponse>,
    RoundTrip<ConnectRequest>,
    RoundTrip<ConnectResponse>,
    RoundTrip<ContentResponse>,
    RoundTrip<ProfileResponse>,
    RoundTrip<VoidResponse>,
    RoundTrip<BaseRequest>,
    RoundTrip<StartMatchRequest>,
    RoundTrip<OpenHintRequest>,
    RoundTrip<PayMissPenaltyRequest>,
    RoundTrip<FinishPictureRequest>,
    RoundTrip<CompleteMatchRequest>,
    RoundTrip<UpgradeVanityRequest>,
    RoundTrip<SelectVanityRequest>,
    RoundTrip<TakeVideoRewardRequest>,
    RoundTrip<TakeRewardRequest>,
    RoundTrip<TakeQuestRewardRequest>,
    RoundTrip<TakeQuestRewardResponse>,
    RoundTrip<UpdateQuestGoalRequest>,
    RoundTrip<CompleteTutorialStepRequest>,
    RoundTrip<ServerChangeShowRateUsRequest>,
    RoundTrip<ChangeProfileDataRequest>,
    RoundTrip<ServerSendEmailRequest>,
    RoundTrip<IncrementServerTimeRequest>,
    RoundTrip<ServerAnalyticRequest>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kRecords[data[0] % std::size(kRecords)](fuzz::Text(data + 1, size - 1));
    return 0;
}
