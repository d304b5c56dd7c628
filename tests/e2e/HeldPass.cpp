#include "HeldPass.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "ScreenText.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

namespace {

const std::string kIncludes = std::string(VORN_SCRIPTS) + "/scripts/include/";

// The acts after which the user is still on the screen that made the request.
bool staysOnTheScreen(Act act) { return act == Act::Again || act == Act::Quick || act == Act::Background; }

// The screen's first line ("screen: CLASS").
std::string screenLine(const std::string& shown) { return shown.substr(0, shown.find('\n')); }

// The lines of the screen (gone ones too) that a pass or activity shows: a spinner or an indicator
// turning, a warning, a toast.
std::vector<std::string> linesWith(const std::string& shown, const std::vector<std::string>& marks) {
  std::vector<std::string> found;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    for (const auto& mark : marks) {
      if (line.find(mark) == std::string::npos) continue;
      found.push_back(line);
      break;
    }
  }
  return found;
}

// The shared overlay's line shows no spinner: it waits unless it tells a success or an error.
bool isActivity(const std::string& line) {
  return line.rfind("(gone)", 0) != 0 &&
         ((line.find("Overlay") != std::string::npos && has(line, " spinner")) ||
          (line.rfind("overlay:", 0) == 0 && !has(line, "overlay: success") && !has(line, "overlay: error")) ||
          (has(line, "ActivityIndicator") && has(line, " animating")));
}

// The request layer's notice of a failed transfer, which it shows wherever the user is: no result
// of the request.
bool isTransferNotice(const std::string& line) {
  for (const char* text : {"无网络连接", "网络异常", "网络无响应", "网络未允许", "无法访问", "网络超时!", "抱歉服务器异常",
                           "操作过于频繁，请稍后再试", "啊哦，出错了，请稍后再试"})
    if (has(line, std::string("warning: \"") + text + "\"")) return true;
  return false;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "; ") + line;
  return text;
}

}  // namespace

void HeldPassTest::SetUp() {
  RunningAppTest::SetUp();
  startClock_ = clock().now();
  // Kept frozen: each case's start shares them and copies only the collections its road reaches.
  marketplace->withState([this](sim::MarketplaceState& state) { startData_ = state.freeze(); });
}

void HeldPassTest::freshStart(Login login) {
  if (app) quit();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(home(), ignored)) std::filesystem::remove_all(entry, ignored);
  // The marketplace as at the start: its data, and its clock with the app's.
  marketplace->withState([this](sim::MarketplaceState& state) {
    const auto names = state.collectionNames();
    state.share(startData_, state.dataFolder());
    for (const auto& name : names)
      if (!startData_.count(name)) state.setCollection(name, nlohmann::json::array());
  });
  clock().set(startClock_);
  marketplace->setClock(startClock_);
  launch();
  attempt("include " + kIncludes + "first-run.vorn");
  if (login == Login::Buyer) attempt("tab 我的; include " + kIncludes + "buyer-login.vorn; tab 首页");
  if (login == Login::Seller) attempt("tab 我的; include " + kIncludes + "seller-login.vorn; tab 首页");
}

bool HeldPassTest::attempt(const std::string& line) { return RunningAppTest::attempt(line, failure_); }

std::size_t HeldPassTest::posts(const HeldRoad& road) {
  if (road.posts) return road.posts(*marketplace);
  std::size_t count = 0;
  for (const auto& record : marketplace->requestLog()) count += record.method == road.method;
  return count;
}

std::vector<HeldMisfit> HeldPassTest::walk(const HeldCase& heldCase) {
  const HeldRoad& road = *heldCase.road;
  std::vector<HeldMisfit> found;
  freshStart(road.login);
  if (road.prepare) marketplace->withState(road.prepare);
  if (beforeRoad) beforeRoad();
  if (*road.to && !attempt(road.to)) return {{'r', "the road to the control: " + failure_}};
  out.str("");
  attempt("show");
  const std::string roadScreen = screenLine(out.str());
  marketplace->clearRequestLog();
  const std::size_t postsBefore = posts(road);
  const std::string method = road.method;
  if (!attempt("hold " + method + " every")) return {{'r', failure_}};

  // The tap, and what the finger does while its reply is held.
  const std::string again = road.again ? road.again : road.post;
  if (heldCase.act == Act::Quick) {
    attempt(road.quick ? road.quick : "at-once " + std::string(road.post) + "; " + again);
  } else if (!attempt(road.post)) {
    found.push_back({'r', "the tap that posts: " + failure_});
  } else {
    switch (heldCase.act) {
      case Act::Again: attempt(again); break;
      case Act::Leave: attempt(road.leave); break;
      case Act::Tab: attempt(road.tab); break;
      case Act::Relogin:
        // The logout leaves the login screen shown.
        if (!attempt(road.relogin ? road.relogin
                                  : std::string("tab 我的; select tableView 3 2; tap logOutBtn; include ") + kIncludes +
                                        (road.login == Login::Seller ? "buyer-login.vorn" : "seller-login.vorn")))
          found.push_back({'r', "the logout and login: " + failure_});
        break;
      case Act::Background: attempt("background; active"); break;
      case Act::Quick: break;
    }
  }
  out.str("");
  attempt("show");
  const std::string before = out.str();

  // The reply let go.
  out.str("");
  const char* how = heldCase.outcome == Outcome::Release ? "release " : heldCase.outcome == Outcome::Drop ? "drop " : "refuse ";
  std::string letGo = how + method;
  if (heldCase.outcome == Outcome::Refuse) letGo += std::string(" ") + road.refusal;
  if (!attempt(letGo)) found.push_back({'r', "letting it go: " + failure_});
  // What vorn said as the reply reached the app (an alert that came up), on its error stream.
  const std::string afterLetGo = err.str();
  out.str("");
  attempt("show");
  const std::string shown = out.str();
  const std::size_t posted = posts(road) - postsBefore;

  if (road.once && posted > 1)
    found.push_back({'p', "posted " + std::to_string(posted) + " times, " + actName(heldCase.act)});
  std::vector<std::string> activity;
  for (const auto& line : linesWith(shown, {"spinner", "animating", "overlay:"}))
    if (isActivity(line)) activity.push_back(line);
  if (!activity.empty()) found.push_back({'o', "left up: " + joined(activity)});

  bool paid = false;
  if (road.taken) marketplace->withState([&](sim::MarketplaceState& state) { paid = road.taken(state); });
  // A reply that came says the payment in its alert; a lost one cannot, but the order the buyer
  // looks at next is the one the marketplace holds.
  if (paid && heldCase.outcome == Outcome::Release && (!has(afterLetGo, "came up") || !has(afterLetGo, "\"支付成功\"")))
    found.push_back({'m', "the marketplace took the money; no alert said so:\n" + afterLetGo + shown});
  if (paid) {
    out.str("");
    if (has(shown, "alert: ")) attempt("alert 确定");
    attempt("wait 3; show");
    const std::string afterwards = out.str();
    if (has(afterwards, "等待付款") || has(afterwards, "立即支付"))
      found.push_back({'m', "the marketplace took the money; the order shows unpaid:\n" + afterwards});
  }
  // On another tab the screen that asked is still there, the user's own: what it shows is its own.
  if (heldCase.act == Act::Leave || heldCase.act == Act::Relogin) {
    std::vector<std::string> told;
    if (screenLine(shown) != screenLine(before)) told.push_back("the screen became " + screenLine(shown).substr(8));
    if (const auto said = afterLetGo.find("came up"); said != std::string::npos && !paid) {
      const auto line = afterLetGo.rfind('\n', said) + 1;  // 0 when it is the first
      told.push_back(afterLetGo.substr(line, afterLetGo.find('\n', said) - line));
    }
    for (const auto& line : linesWith(shown, {"warning: ", "toast: "}))
      if (!isTransferNotice(line)) told.push_back(line);
    if (!told.empty()) found.push_back({'s', "after the user " + std::string(actName(heldCase.act)) + ": " + joined(told)});
  }
  if (heldCase.act == Act::Relogin && road.mine && !attempt(road.mine))
    found.push_back({'u', "what the user logged in meanwhile finds: " + failure_});
  // A failed reply leaves the control to be used again, where the refusal is not a logout.
  const bool failed = heldCase.outcome != Outcome::Release;
  const bool loggedOut = heldCase.outcome == Outcome::Refuse && std::string(road.refusal) == "50";
  if (failed && !loggedOut && staysOnTheScreen(heldCase.act) && !paid && screenLine(shown) == roadScreen) {
    const std::size_t postsNow = posts(road);
    const std::string retry = road.retry ? road.retry : road.post;
    if (!attempt(retry)) {
      found.push_back({'c', failure_});
    } else if (posts(road) != postsNow + 1) {
      found.push_back({'c', "«" + retry + "» posted " + std::to_string(posts(road) - postsNow) + " times"});
    }
  }
  holdControl().answer("let-go " + method + " reply");  // whatever the case left held
  return found;
}

void HeldPassTest::walkAll(const std::vector<HeldCase>& cases) {
  for (const auto& heldCase : cases) {
    SCOPED_TRACE(std::string(heldCase.road->name) + ": the user " + actName(heldCase.act) + ", the reply " +
                 outcomeName(heldCase.outcome));
    for (const auto& misfit : walk(heldCase))
      ADD_FAILURE() << heldCase.road->name << " (" << heldCase.road->method << "), the user "
                    << actName(heldCase.act) << ", the reply " << outcomeName(heldCase.outcome) << ":\n  ("
                    << misfit.rule << ") " << misfit.what;
  }
}

}  // namespace vorn::test
