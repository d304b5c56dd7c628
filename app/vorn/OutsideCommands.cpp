/*
 * Answers for the outside sign-in and payment apps, so that a run can finish what the app asked of
 * them. Each command looks up the app's latest request in the matching Local service, marks it as
 * answered, builds the return URL from it and hands that to openInApp. The marks sit in one static
 * record which both commands share and registration resets. The form checks settle the number and
 * choice of words, and the command functions index the words on the strength of that. openInApp
 * compares the screen before and after the link, and adds a note when nothing moved.
 */
#include "vorn/OutsideCommands.h"

#include <memory>
#include <optional>
#include <vector>

#include "foundation/app/AppLinks.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/URL.h"
#include "platform/drive/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/QQ.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "vorn/AppHost.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// What each outside app has answered already: it answers a request once, as the real one does.
struct Answered {
  // State of the last WeChat request answered; a request counts as new when its state differs from
  // this one.
  std::string weChatState;
  // How many sendAuthorizeRequest calls were on record at the last answer; only a higher count
  // means a new request.
  std::size_t weiboRequests = 0;
  // The same kind of mark for payOrder calls. QQ has none, because its service tells by itself
  // whether it waits.
  std::size_t alipayOrders = 0;
};

// One record for the whole process, made on first use, so marks outlast the command that set them.
Answered& answered() {
  static Answered state;
  return state;
}

std::string deploy(const char* key) { return platform::DeploySettings::shared()->string(key); }

// "http://HOST:PORT" of the marketplace the app runs against.
std::string marketplaceOrigin() {
  const std::string address = deploy("server.baseAddress");
  const auto scheme = address.find("://");
  // An address without a scheme gives an empty origin, which noticeMarketplace reports as an
  // unknown address.
  if (scheme == std::string::npos) return {};
  const auto path = address.find('/', scheme + 3);
  return path == std::string::npos ? address : address.substr(0, path);
}

std::size_t countCalls(const std::vector<std::string>& calls, const std::string& name) {
  std::size_t n = 0;
  for (const auto& call : calls) n += call == name ? 1 : 0;
  return n;
}

// The return URL by which the sign-in service answers the app's request, as that app would open
// it; empty, with the reason, when the service was asked nothing (or answered already).
std::string signInReturn(const std::string& service, const std::string& answer, std::string& error) {
  // These two words are outcomes; with any other word the sign-in succeeds and the word is the
  // account.
  const bool cancel = answer == "cancel";
  const bool deny = answer == "deny";
  if (service == "wechat") {
    auto wechat = platform::outside::LocalWeChatApi::installed();
    // Refused when no local WeChat is installed, when it holds no request, or when the state it
    // holds is the one answered last. The null test has to come first.
    if (!wechat || wechat->lastAuthState().empty() || wechat->lastAuthState() == answered().weChatState) {
      error = "WeChat was asked for no sign-in (tap the WeChat button of the login screen first)";
      return {};
    }
    // Marked before the URL is opened, so the request counts as answered even if the app then does
    // not take the URL.
    answered().weChatState = wechat->lastAuthState();
    // WeChat's codes: -2 the user cancelled, -4 the user refused.
    return platform::outside::LocalWeChatApi::authURL(wechat->appId(), cancel || deny ? "" : answer,
                                                      wechat->lastAuthState(), cancel ? -2 : deny ? -4 : 0);
  }
  if (service == "qq") {
    auto qq = platform::outside::LocalQQService::installed();
    if (!qq || !qq->waiting()) {
      error = "QQ was asked for no sign-in (tap the QQ button of the login screen first)";
      return {};
    }
    const std::string appId = deploy("outside.qqAppId");
    if (cancel) return platform::outside::LocalQQService::failureURL(appId, "cancel");
    if (deny) return platform::outside::LocalQQService::failureURL(appId, "denied");
    // The token is made from the account: QQ-OPEN-10001 gets "qq-token-QQ-OPEN-10001", so the same
    // account gets the same token in every run.
    return platform::outside::LocalQQService::loginURL(appId, answer, "qq-token-" + answer);
  }
  if (service == "weibo") {
    auto weibo = platform::outside::LocalWeiboApi::installed();
    // Without a local Weibo the count is 0, which is never above the recorded one, so the test
    // below also keeps a null pointer from the code after it.
    const std::size_t asked = weibo ? countCalls(weibo->calls(), "sendAuthorizeRequest") : 0;
    if (asked <= answered().weiboRequests) {
      error = "Weibo was asked for no sign-in (tap the Weibo button of the login screen first)";
      return {};
    }
    // Takes the whole count, not one more: after two requests in a row the mark becomes 2, one
    // answer covers both, and only a third request can be answered next.
    answered().weiboRequests = asked;
    // Weibo's codes: -1 the user cancelled, -3 the user refused.
    return platform::outside::LocalWeiboApi::authorizeURL(weibo->appKey(), cancel ? -1 : deny ? -3 : 0,
                                                          cancel || deny ? "" : answer,
                                                          cancel || deny ? "" : "weibo-token-" + answer);
  }
  return {};  // signInForm admits no other service
}

bool signInForm(const Interpreter::Call& call, std::string& error) {
  const auto& w = call.words;
  if (w.size() == 2 && (w[0] == "wechat" || w[0] == "qq" || w[0] == "weibo")) return true;
  error = "usage: signin wechat|qq|weibo ACCOUNT|cancel|deny";
  return false;
}

// An empty URL means that signInReturn found nothing to answer and has already set the error.
bool signInCommand(Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
  const std::string url = signInReturn(call.words[0], call.words[1], error);
  return !url.empty() && openInApp(interpreter, url, error);
}

// Tells the marketplace that Alipay took the money for the order string (Alipay's server does).
bool noticeMarketplace(Interpreter& interpreter, const std::string& orderString, std::string& error) {
  const std::string origin = marketplaceOrigin();
  if (origin.empty()) {
    error = "no marketplace address is known";
    return false;
  }
  platform::http::HttpRequest post;
  post.method = platform::http::HttpRequest::Method::Post;
  // The origin ends before any slash, so the path can be added as it is.
  post.url = origin + "/alipay/notify";
  post.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
  post.body = orderString;
  post.timeout = 10;
  // Shared with the callback, which keeps its own reference: a reply that comes after this
  // function has given up still has a place to be written.
  auto answer = std::make_shared<std::optional<platform::http::HttpResponse>>();
  platform::http::HttpClient::shared()->send(std::move(post),
                                             [answer](const platform::http::HttpResponse& response) { *answer = response; });
  // The order matters: the app must settle, then a response must exist, and only then can it be
  // asked whether anything was received.
  if (!interpreter.awaitIdle() || !*answer || !(*answer)->received()) {
    error = "the marketplace did not take Alipay's notice of the payment";
    return false;
  }
  // A reply did come here, so the marketplace's own words in the body are given as the reason.
  if (!(*answer)->isSuccessStatus()) {
    error = "the marketplace refused Alipay's notice of the payment: " + (*answer)->body;
    return false;
  }
  return true;
}

// Admits three results only, which lets payCommand treat whatever is neither success nor cancel as
// a failure.
bool payForm(const Interpreter::Call& call, std::string& error) {
  const auto& w = call.words;
  if (w.size() == 2 && w[0] == "alipay" && (w[1] == "success" || w[1] == "fail" || w[1] == "cancel")) return true;
  error = "usage: pay alipay success|fail|cancel";
  return false;
}

bool payCommand(Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
  const std::string& result = call.words[1];
  auto alipay = platform::outside::LocalAlipay::installed();
  std::vector<const platform::outside::LocalAlipay::Call*> orders;
  if (alipay)
    for (const auto& c : alipay->calls())
      if (c.name == "payOrder") orders.push_back(&c);
  // With no order at all this compares 0 with 0 or more and returns, so orders.back() below always
  // has an element.
  if (orders.size() <= answered().alipayOrders) {
    error = "Alipay was asked to pay no order (choose Alipay on the payment sheet first)";
    return false;
  }
  // Marked before the notice is sent: the order counts as answered even when the marketplace does
  // not take the notice. Only the latest order is answered, and earlier ones still open are passed
  // over with it.
  answered().alipayOrders = orders.size();
  const std::string orderString = orders.back()->url;
  // The recorded result of the call carries the URL scheme by which the app is to be opened again.
  const std::string scheme = orders.back()->result.stringValue();
  // The marketplace is told before the app is, so the app returns to an order already reported as
  // paid. If the notice fails, the app gets no return at all. A failed or cancelled payment sends
  // no notice.
  if (result == "success" && !noticeMarketplace(interpreter, orderString, error)) return false;
  // Alipay's result codes: 9000 paid, 6001 cancelled by the user, 4000 failed.
  const std::string url =
      result == "success" ? platform::outside::LocalAlipay::returnURL(scheme, "safepay", "9000", "",
                                                                      orderString + "&success=\"true\"")
      : result == "cancel" ? platform::outside::LocalAlipay::returnURL(scheme, "safepay", "6001", "用户中途取消", orderString)
                           : platform::outside::LocalAlipay::returnURL(scheme, "safepay", "4000", "支付失败", orderString);
  return openInApp(interpreter, url, error);
}

// What the screen shows, to tell whether the app did anything with a link: the screen, the alert
// on top and every line show prints.
struct Shown {
  // The screen and the alert are held as bare addresses, compared for identity and never followed.
  const ui::ViewController* screen = nullptr;
  const ui::AlertBase* alert = nullptr;
  std::vector<std::string> lines;

  static Shown now() {
    return {ui::CurrentScreen::capture().controller.get(), ui::AlertStack::top().get(), ui::Renderer::renderLines()};
  }
  // Equal means the same screen object, the same alert object and the same lines in the same
  // order, so a changed text on the same screen counts as an action.
  bool operator==(const Shown&) const = default;
};

}  // namespace

bool openInApp(Interpreter& interpreter, const std::string& url, std::string& error) {
  // Has to be taken before openURL, which may already change the screen.
  const Shown before = Shown::now();
  if (!interpreter.app().openURL(url, error)) return false;
  // What the app does with a link is under way once it is idle: the screen it opens is presented,
  // an answer's requests have their replies. (A failure to become idle fails the command.)
  if (!interpreter.awaitIdle() || !(Shown::now() == before)) return true;
  // From here on the link was taken but nothing visible came of it; the rest looks for a reason to
  // add to the note, and any part that is missing leaves the reason empty.
  std::string why;
  const auto parsed = platform::URL::URLWithString(url);
  const auto window = ui::Window::keyWindow();
  const auto root = window ? window->rootViewController() : nullptr;
  const auto shown = ui::CurrentScreen::capture().controller;
  // The app presents a link's screen from the tabs, which cannot present a second screen.
  if (parsed && AppLinks::isAppLink(*parsed) && root && root->presentedViewController() && shown)
    why = " (" + shown->className() + " is shown over the tabs: close it first)";
  // A note and not an error: the app accepted the address, so the command still succeeds.
  interpreter.note("the app took no action on " + url + why);
  return true;
}

void registerOutsideCommands() {
  // Starts with nothing answered. A count kept from earlier, say 2, would make the first request
  // to a newly installed service, count 1, look answered.
  answered() = Answered{};
  // signInForm goes along as the check of the words; signInCommand reads words 0 and 1 without
  // testing that they are there.
  Interpreter::registerCommand(
      "signin", signInCommand,
      {"signin wechat|qq|weibo ACCOUNT|cancel|deny",
       "The sign-in service answers the sign-in the app asked of it, as that app returns to this one:\n"
       "signed in as ACCOUNT (WeChat: the account's code, such as WX-OPEN-10001; QQ: its open id,\n"
       "QQ-OPEN-10001; Weibo: its user id, 5800010001), or cancelled, or refused by the user. The\n"
       "app takes an answer only for a request it made and still waits for; the service answers a\n"
       "request once."},
      false, signInForm);
  Interpreter::registerCommand(
      "pay", payCommand,
      {"pay alipay success|fail|cancel",
       "Alipay answers the payment the app handed it, as the Alipay app returns to this one: paid (and\n"
       "Alipay tells the marketplace, which marks the order paid), failed, or cancelled by the user.\n"
       "The app takes the answer only for the payment it waits for; Alipay answers a payment once.\n"
       "Nothing changes on the screen until Alipay answers: after the payment sheet hands the order to\n"
       "Alipay (aLiPayButton), pay alipay tells how the payment went."},
      false, payForm);
}

}  // namespace vorn::cli
