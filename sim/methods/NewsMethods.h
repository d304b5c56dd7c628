#pragma once

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// News: the news pushes that news messages announce (zamet.mobileservice.news.getpush, by id)
// and the versioned channel list (zamet.mobileservice.news.getchannel). Both need no login and
// answer {"code", "message", "Response"}. Seeded records:
//   newspushes: {"pushid", "PushedAt" (seconds since 1970), "list": [{"title", "direction",
//               "picurl", "linkurl"}]}, sent as {"pushid", "pushtime", "list"}, a "picurl" of the
//               marketplace's own pictures ("images/news-1.jpg") as an address on it
//   news:       {"version": n, "channel": [{"id", "name", "url"}]}; a client that sends the
//               current version gets an empty channel list, any other version the whole list.
void registerNewsMethods(Marketplace& marketplace);

namespace news {

// Test hooks, for use inside Marketplace::withState.
long long channelVersion(MarketplaceState& state);
void setChannelVersion(MarketplaceState& state, long long version);

}  // namespace news
}  // namespace vorn::sim
