#pragma once
// The download half of the bundle facilities: fetches bundle addresses over HTTP(S) through the
// engine's HTTP client, as binary answers without a size limit. The client polls the exchanges
// (once per frame on the frame loop); a request reports done in the poll after the answer arrives,
// and its progress is the share of the announced length received so far.
//
//   engine::BundleLoader loader(cacheDir, engine::MakeHttpFetcher(http));
//
// The client must outlive the fetches it makes; dropping a fetch (BundleRequest::Abandon, or the
// request itself) cancels its exchange.

#include "engine/bundle/BundleLoader.h"
#include "engine/net/HttpClient.h"

namespace engine {

BundleFetcher MakeHttpFetcher(HttpClient& http);

}  // namespace engine
