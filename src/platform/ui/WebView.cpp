/*
 * Loads web pages without rendering them, keeping address, title and back/forward history and
 * telling a delegate how a load goes. A navigation asks the delegate first, then on a later loop
 * turn arrive() answers from a registered page or over HTTP, and redirect() may send it round
 * again until finish() or fail(). The load's number, loadId_, is carried through these steps, and
 * a step whose number is no longer current does nothing. WebViewProgress can stand as that
 * delegate: it passes calls to its proxy and turns them into a progress value, which
 * WebViewProgressView can draw as a bar.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/ScrollView.h"

namespace ui {

namespace {

// State shared by all web views: pages by address, the addresses loads arrived at, and the origin
// mapping, which stays off while either origin is empty.
struct PageRegistry {
  std::map<std::string, WebPage> pages;
  std::vector<std::string> loaded;
  std::string siteOrigin;    // the origin a deployment names its site by
  std::string servedOrigin;  // where that site is served on this run
};

std::shared_ptr<PageRegistry> registry() { return platform::sharedInstance<PageRegistry>(); }

// The first address has hop count 0, so 20 redirects are followed and a 21st fails the load.
constexpr int kMaxRedirects = 20;

// The scheme in lower case, so "HTTPS:" compares equal to "https". Without a colon it is empty,
// which arrive() reports as an unsupported URL unless a page is registered there.
std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Semicolons are stripped along with white space, so " document.title; " matches the plain
// expression.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n;");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n;");
  return s.substr(b, e - b + 1);
}

// The text of the first <title> element (tags in any case).
std::optional<std::string> titleOf(const std::string& html) {
  std::string lower = html;
  // Lower-casing byte for byte keeps the length, so offsets found in the copy also hold in the
  // original, from which the title is taken with its case intact.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto open = lower.find("<title>");
  if (open == std::string::npos) return std::nullopt;
  auto close = lower.find("</title>", open);
  if (close == std::string::npos) return std::nullopt;
  // As document.title reads it: runs of white space are one space, none at either end.
  std::string title;
  // The 7 is the length of "<title>". For "<TITLE> A \n B </TITLE>" the leading space is dropped,
  // the three blanks between become one, and the last is popped below, giving "A B".
  for (char c : html.substr(open + 7, close - open - 7)) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (!space) {
      title.push_back(c);
    } else if (!title.empty() && title.back() != ' ') {
      title.push_back(' ');
    }
  }
  if (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

}  // namespace

// ---- WebPages ----

void WebPages::registerPage(const std::string& address, WebPage page) { registry()->pages[address] = std::move(page); }

void WebPages::unregisterPage(const std::string& address) { registry()->pages.erase(address); }

// An exact match wins, so a page registered with its query overrides the one registered without.
// The pointer leads into the map and dies when that entry is unregistered; copy the page to keep
// it over a loop turn.
const WebPage* WebPages::find(const std::string& address) {
  auto r = registry();
  if (auto it = r->pages.find(address); it != r->pages.end()) return &it->second;
  if (auto q = address.find('?'); q != std::string::npos) {
    if (auto it = r->pages.find(address.substr(0, q)); it != r->pages.end()) return &it->second;
  }
  return nullptr;
}

// A reference to the live list, which grows as loads go on, redirect targets included.
const std::vector<std::string>& WebPages::loaded() { return registry()->loaded; }

void WebPages::serveSiteFrom(const std::string& siteOrigin, const std::string& servedOrigin) {
  auto r = registry();
  r->siteOrigin = siteOrigin;
  r->servedOrigin = servedOrigin;
}

// With site origin S served from T, "S/x?y" becomes "T/x?y", and other addresses come back
// unchanged. Only the transfer uses the result; page address and history keep the original.
std::string WebPages::fetchAddressOf(const std::string& address) {
  auto r = registry();
  const std::string& from = r->siteOrigin;
  if (from.empty() || r->servedOrigin.empty() || address.compare(0, from.size(), from) != 0) return address;
  // Only the origin itself, not a longer port or host that begins alike.
  if (address.size() > from.size() && address[from.size()] != '/' && address[from.size()] != '?' &&
      address[from.size()] != '#')
    return address;
  return r->servedOrigin + address.substr(from.size());
}

// ---- WebView ----

WebView::WebView(const Rect& frame) : View(frame) {}

WebView::~WebView() {
  if (transfer_) transfer_->cancel();
}

// Made on first use, with the size the web view has at that moment.
std::shared_ptr<ScrollView> WebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<ScrollView>(bounds());
    addSubview(scrollView_);
  }
  return scrollView_;
}

void WebView::loadRequest(const URLRequest& request) { navigate(request, WebViewNavigationType::Other, -1); }

// Only the title is taken from the HTML. Start and finish are posted on separate turns, and an
// empty base address makes the page "about:blank", which is also what goes into the history.
void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  auto title = titleOf(html).value_or("");
  URLRequest request{baseURL.empty() ? std::string("about:blank") : baseURL};
  // Holds the view through the delegate call, which may drop its last owner.
  auto keep = weak_from_this().lock();
  if (auto d = delegate_.lock(); d && !d->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::Other))
    return;
  if (loading_) stopLoading();
  const long id = ++loadId_;
  loading_ = true;
  request_ = request;
  historyTarget_ = -1;
  std::weak_ptr<View> weak = weak_from_this();
  platform::RunLoop::main().post([weak, id, url = request.url, title] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || self->loadId_ != id) return;
    if (auto d = self->delegate_.lock()) d->webViewDidStartLoad(*self);
    platform::RunLoop::main().post([weak, id, url, title] {
      // No number check is needed here, since finish() makes it; the load may have been stopped
      // from the start call.
      auto again = std::static_pointer_cast<WebView>(weak.lock());
      if (again) again->finish(id, url, title);
    });
  });
}

// historyTarget is the entry to land on for back, forward and reload, or -1 for a new entry.
void WebView::navigate(const URLRequest& request, WebViewNavigationType type, long historyTarget) {
  auto keep = weak_from_this().lock();
  // Asked before anything changes, so a refusal leaves a load already running untouched.
  if (auto d = delegate_.lock(); d && !d->shouldStartLoadWithRequest(*this, request, type)) return;
  // Posts the old load's cancelled notice before the new load's start is posted.
  if (loading_) stopLoading();
  const long id = ++loadId_;
  loading_ = true;
  request_ = request;
  historyTarget_ = historyTarget;
  std::weak_ptr<View> weak = weak_from_this();
  platform::RunLoop::main().post([weak, id, url = request.url] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || self->loadId_ != id) return;
    if (auto d = self->delegate_.lock()) d->webViewDidStartLoad(*self);
    // The delegate may have stopped this load or begun another during the start call.
    if (self->loadId_ != id) return;
    self->arrive(url, id, 0);
  });
}

// Registered pages come before the network, whatever their scheme. An unregistered "about" address
// finishes as a blank page, http and https are fetched, and the rest fail.
void WebView::arrive(const std::string& url, long id, int hops) {
  registry()->loaded.push_back(url);
  const WebPage* page = WebPages::find(url);
  const std::string scheme = schemeOf(url);
  WebPage blank;
  if (!page) {
    if (scheme == "http" || scheme == "https") {
      fetch(url, id, hops);
      return;
    }
    if (scheme != "about") {
      fail(id, {WebError::kURLErrorDomain, WebError::kUnsupportedURL, "unsupported URL"});
      return;
    }
    page = &blank;
  }
  // The load stays in progress until it is stopped or another navigation replaces it.
  if (page->hangs) return;
  // The step runs on a later turn, when the registered page may be gone or, for the blank page,
  // this function's local no longer exists.
  const WebPage copy = *page;
  std::weak_ptr<View> weak = weak_from_this();
  auto step = [weak, id, url, hops, copy] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || self->loadId_ != id) return;
    if (copy.failure) {
      self->fail(id, *copy.failure);
      return;
    }
    if (!copy.redirect.empty()) {
      self->redirect(id, copy.redirect, hops);
      return;
    }
    self->finish(id, url, copy.title);
  };
  if (copy.delay > 0) {
    platform::RunLoop::main().post_delayed(copy.delay, step);
  } else {
    platform::RunLoop::main().post(step);
  }
}

// One GET, its redirect not followed by the transfer: the view follows it as a navigation.
void WebView::fetch(const std::string& url, long id, int hops) {
  platform::http::HttpRequest get;
  get.url = WebPages::fetchAddressOf(url);
  // Followed by the view instead, so that the delegate is asked about the new address, registered
  // pages can answer it and the hop is counted.
  get.followRedirects = false;
  get.timeout = request_.timeoutInterval;
  for (const auto& [name, value] : request_.headers) get.headers.emplace_back(name, value);
  std::weak_ptr<View> weak = weak_from_this();
  transfer_ = platform::http::HttpClient::shared()->send(
      std::move(get), [weak, id, url, hops](const platform::http::HttpResponse& response) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->loadId_ != id) return;
        // Dropped before going on, because a redirect may store a new transfer here that a later
        // reset would throw away.
        self->transfer_.reset();
        if (!response.received()) {
          self->fail(id, {WebError::kURLErrorDomain, WebError::kCannotConnectToHost, response.errorText});
          return;
        }
        if (response.statusCode >= 300 && response.statusCode < 400 && !response.location.empty()) {
          self->redirect(id, response.location, hops);
          return;
        }
        // The status is not looked at further: a 404 with a body finishes like a 200 and gives its
        // title.
        self->finish(id, url, titleOf(response.body).value_or(""));
      });
}

// The new request keeps the headers and timeout of the old one and changes only the address.
void WebView::redirect(long id, const std::string& next, int hops) {
  if (hops >= kMaxRedirects) {
    fail(id, {WebError::kURLErrorDomain, WebError::kHTTPTooManyRedirects, "too many HTTP redirects"});
    return;
  }
  auto keep = weak_from_this().lock();
  URLRequest request = request_;
  request.url = next;
  auto d = delegate_.lock();
  if (d && !d->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::Other)) {
    // If the delegate itself stopped the load or began another, the number has moved on and this
    // failure must not hit the newer load.
    if (loadId_ == id) fail(id, {WebError::kWebErrorDomain, WebError::kFrameLoadInterrupted, "Frame load interrupted"});
    return;
  }
  if (loadId_ != id) return;  // stopped from the delegate call
  request_ = request;
  arrive(request.url, id, hops + 1);
}

// State and history are settled before the delegate is told, so it sees the new page and may start
// another load from the call.
void WebView::finish(long id, const std::string& url, const std::string& title) {
  if (loadId_ != id) return;
  auto keep = weak_from_this().lock();
  loading_ = false;
  pageURL_ = url;
  pageTitle_ = title;
  // Back, forward and reload rewrite their entry in place, since a redirect may have changed its
  // address; entries after it stay.
  if (historyTarget_ >= 0) {
    historyIndex_ = historyTarget_;
    history_[static_cast<std::size_t>(historyIndex_)] = url;
  } else if (historyIndex_ >= 0 && history_[static_cast<std::size_t>(historyIndex_)] == url &&
             static_cast<long>(history_.size()) == historyIndex_ + 1) {
    // A reload of the page shown adds no entry.
  } else {
    // A new page drops the entries ahead: with A, B, C and B shown, loading D leaves A, B, D with
    // the index at 2.
    history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
    history_.push_back(url);
    historyIndex_ = static_cast<long>(history_.size()) - 1;
  }
  historyTarget_ = -1;
  if (auto d = delegate_.lock()) d->webViewDidFinishLoad(*this);
}

void WebView::fail(long id, const WebError& error) {
  if (loadId_ != id) return;
  auto keep = weak_from_this().lock();
  if (transfer_) transfer_->cancel();
  transfer_.reset();
  loading_ = false;
  historyTarget_ = -1;
  // Makes callbacks still pending for this load find a stale number.
  ++loadId_;
  if (auto d = delegate_.lock()) d->didFailLoadWithError(*this, error);
}

// Unlike fail(), this tells the delegate on a later turn, not from within the caller. The notice
// carries no number check, so it still goes out when a new load has begun.
void WebView::stopLoading() {
  if (!loading_) return;
  if (transfer_) transfer_->cancel();
  transfer_.reset();
  loading_ = false;
  ++loadId_;
  historyTarget_ = -1;
  std::weak_ptr<View> weak = weak_from_this();
  platform::RunLoop::main().post([weak] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self) return;
    if (auto d = self->delegate_.lock()) {
      d->didFailLoadWithError(*self, {WebError::kURLErrorDomain, WebError::kCancelled, "cancelled"});
    }
  });
}

// Reloads the last finished page, or the last requested address if none has finished. In that case
// the index is still -1 and finish() adds a first entry.
void WebView::reload() {
  if (pageURL_.empty() && request_.url.empty()) return;
  URLRequest request = request_;
  if (!pageURL_.empty()) request.url = pageURL_;
  navigate(request, WebViewNavigationType::Reload, historyIndex_);
}

// The index moves only in finish(), so a refused, failed or stopped step back leaves the history
// where it was.
void WebView::goBack() {
  if (!canGoBack()) return;
  navigate(URLRequest{history_[static_cast<std::size_t>(historyIndex_ - 1)]}, WebViewNavigationType::BackForward,
           historyIndex_ - 1);
}

void WebView::goForward() {
  if (!canGoForward()) return;
  navigate(URLRequest{history_[static_cast<std::size_t>(historyIndex_ + 1)]}, WebViewNavigationType::BackForward,
           historyIndex_ + 1);
}

void WebView::clickLink(const std::string& url) { navigate(URLRequest{url}, WebViewNavigationType::LinkClicked, -1); }

void WebView::submitForm(const URLRequest& request) { navigate(request, WebViewNavigationType::FormSubmitted, -1); }

// Runs no script: it answers a few known expressions, then looks the trimmed text up among the
// current page's registered scripts, and gives an empty string for the rest. During a load the
// answers are those of the last finished page.
std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  const std::string s = trim(script);
  if (s == "document.title") return pageTitle_;
  if (s == "document.location.href" || s == "window.location.href" || s == "location.href" || s == "document.URL") {
    return pageURL_;
  }
  if (const WebPage* page = WebPages::find(pageURL_)) {
    if (auto it = page->scripts.find(s); it != page->scripts.end()) return it->second;
  }
  return {};
}

void WebView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "WebView";
  d.text = pageTitle_;
  d.details.push_back("url " + quoted(loading_ ? request_.url : pageURL_));
  if (loading_) d.flags.push_back("loading");
  d.showSubviews = false;
}

// ---- WebViewProgress ----

void WebViewProgress::reset() { setProgress(0); }

// Progress only rises within a load; a lower value is ignored, except 0, which resets it.
void WebViewProgress::setProgress(double progress) {
  if (progress > progress_ || progress == 0) {
    progress_ = progress;
    if (auto p = progressDelegate_.lock()) p->updateProgress(*this, progress_);
  }
}

bool WebViewProgress::shouldStartLoadWithRequest(WebView& webView, const URLRequest& request,
                                                 WebViewNavigationType type) {
  // Keeps this object alive while the proxy runs; it must be owned by a shared_ptr, or
  // shared_from_this() throws.
  auto keep = shared_from_this();
  bool go = true;
  if (auto d = proxy_.lock()) go = d->shouldStartLoadWithRequest(webView, request, type);
  // Goes half the way to 0.9, so 0.5 becomes 0.7 and then 0.8, and redirects alone never bring it
  // to the end.
  if (go && webView.isLoading()) setProgress(progress_ + (0.9 - progress_) / 2);  // a redirect of the load
  return go;
}

void WebViewProgress::webViewDidStartLoad(WebView& webView) {
  auto keep = shared_from_this();
  if (auto d = proxy_.lock()) d->webViewDidStartLoad(webView);
  // Set directly, without telling the delegate, so that the initial value is not ignored as lower
  // than where the last load ended.
  progress_ = 0;
  setProgress(kInitialProgress);
}

void WebViewProgress::webViewDidFinishLoad(WebView& webView) {
  auto keep = shared_from_this();
  if (auto d = proxy_.lock()) d->webViewDidFinishLoad(webView);
  setProgress(kFinalProgress);
}

void WebViewProgress::didFailLoadWithError(WebView& webView, const WebError& error) {
  auto keep = shared_from_this();
  if (auto d = proxy_.lock()) d->didFailLoadWithError(webView, error);
  setProgress(kFinalProgress);
}

// ---- WebViewProgressView ----

WebViewProgressView::WebViewProgressView(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
  bar_ = std::make_shared<View>(Rect{0, 0, 0, frame.height()});
  bar_->setBackgroundColor(Color::rgba(22 / 255.0, 126 / 255.0, 251 / 255.0));
}

// The bar takes its width at once, 50 of 200 for 0.25; `animated` affects only the fade at the
// end.
void WebViewProgressView::setProgress(double progress, bool animated) {
  if (bar_->superview().get() != this) addSubview(bar_);
  // NaN is caught first because std::clamp would let it through into the frame.
  progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  bar_->setFrame({0, 0, bounds().width() * progress_, bounds().height()});
  // A full bar fades out, and a later lower value makes it visible again.
  if (progress_ >= 1.0) {
    View::animateWithDuration(
        animated ? 0.27 : 0, 0.1, AnimationOption::CurveEaseInOut, [this] { bar_->setAlpha(0); }, nullptr);
  } else {
    bar_->setAlpha(1);
  }
}

void WebViewProgressView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "WebProgress";
  // Rounded, not cut off: 0.29 * 100 is slightly under 29 in floating point and would otherwise
  // show as 28%.
  d.details.push_back(std::to_string(static_cast<int>(std::lround(progress_ * 100))) + "%");
  d.showSubviews = false;
}

}  // namespace ui
