// What the marketplace serves beside its endpoints: the messaging and feedback services, the
// pictures (the login captcha's among them), its site, Alipay's notice, the SMS inbox and the
// captcha's text.
#include "sim/Marketplace.h"

#include <fstream>
#include <sstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "sim/CaptchaPicture.h"
#include "sim/MarketplaceImpl.h"
#include "sim/methods/ChatService.h"
#include "sim/methods/FeedbackService.h"
#include "sim/methods/LoginCaptcha.h"
#include "sim/methods/PaymentMethods.h"
#include "sim/methods/SmsInbox.h"
#include "sim/methods/WebMethods.h"

namespace vorn::sim {

namespace {

using marketplace_detail::shutDownConnection;

// A picture's file name: letters, digits, '-', '_' and '.', not starting with '.' and with no
// "..", so that no name reaches outside the pictures' folder; the type by its extension.
std::optional<std::string> pictureType(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return std::nullopt;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!ok) return std::nullopt;
  }
  if (name.find("..") != std::string::npos) return std::nullopt;
  auto dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (extension == "png") return std::string("image/png");
  if (extension == "jpg" || extension == "jpeg") return std::string("image/jpeg");
  if (extension == "gif") return std::string("image/gif");
  return std::nullopt;
}

}  // namespace

// A service beside the marketplace: its traffic is not in the request log, and only a fault
// switched on for its exact path ("/im/send") touches it: a dropped connection, or an HTTP code
// (a redirect with the fault's Location). A hold of that path keeps the reply made as the request
// came back until it is let go: as it is, dropped, or refused with an HTTP code (what the request
// did taken back).
void Marketplace::Impl::serveService(const httplib::Request& req, httplib::Response& res,
                                     const std::function<void(httplib::Response&)>& answer) {
  auto fault = takeFault(req.path, false);
  HeldRequest held = holdBack(req.path);
  MarketplaceState::Journal journal;
  const bool faulted = fault && (fault->dropConnection || fault->httpStatus);
  if (!faulted) {
    JournalScope scope(held ? &journal : nullptr);
    answer(res);
  }
  if (const LetGo letGo = held.park(req.remote_port); letGo.way == LetGo::Way::HttpStatus) {
    StateHold hold(*this);
    state.takeBack(journal);
    fault = Fault{};
    fault->httpStatus = letGo.code;
  } else if (letGo.way == LetGo::Way::Drop) {
    fault = Fault{};
    fault->dropConnection = true;
  }
  if (fault && fault->dropConnection) {
    shutDownConnection(req);
    res.status = 500;
    return;
  }
  if (fault && fault->httpStatus) {
    res.status = *fault->httpStatus;
    res.headers.clear();
    res.body.clear();
    if (fault->location) {
      // A redirect, as a hostile or misconfigured host answers: the address and no words.
      res.set_header("Location", *fault->location);
    } else {
      res.set_content(R"({"error":"the service failed"})", "application/json");
    }
  }
}

// The messaging service beside the marketplace (sim/methods/ChatService.h).
void Marketplace::Impl::serveChat(const httplib::Request& req, httplib::Response& res) {
  serveService(req, res, [this, &req](httplib::Response& out) {
    chat::Answer answer;
    {
      StateHold hold(*this);
      answer = chat::serve(state, settings.chatPath, req.method, req.path.substr(settings.chatPath.size()), req.body,
                           req.get_header_value("Authorization"), now());
    }
    out.status = answer.httpStatus;
    if (answer.bytes) {
      out.set_content(*answer.bytes, answer.contentType.c_str());
    } else {
      out.set_content(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                      answer.contentType.c_str());
    }
  });
}

// The feedback service beside the marketplace (sim/methods/FeedbackService.h).
void Marketplace::Impl::serveFeedback(const httplib::Request& req, httplib::Response& res) {
  serveService(req, res, [this, &req](httplib::Response& out) {
    feedback::Answer answer;
    {
      StateHold hold(*this);
      answer = feedback::serve(state, req.path.substr(settings.feedbackPath.size()), req.body, now());
    }
    out.status = answer.httpStatus;
    out.set_content(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
  });
}

// GET /images/NAME: a picture of the data folder's images/ (the start-up advertisement's).
void Marketplace::Impl::servePicture(const httplib::Request& req, httplib::Response& res) {
  static const std::string kPrefix = "/images/";
  res.status = 404;
  if (req.path.rfind(kPrefix, 0) != 0) return;
  const std::string name = req.path.substr(kPrefix.size());
  auto type = pictureType(name);
  if (!type) return;
  if (auto number = captcha::numberOfPicture(name)) {
    serveCaptchaPicture(*number, res);
    return;
  }
  std::shared_ptr<const std::string> served;
  {
    std::lock_guard lock(mutex);
    if (auto it = servedPictures.find(name); it != servedPictures.end()) served = it->second;
  }
  if (served) {
    res.status = 200;
    res.set_content_provider(served->size(), type->c_str(),
                             [served](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(served->data() + offset, length);
                             });
    return;
  }
  std::ifstream in(options.dataDir / "images" / name, std::ios::binary);
  if (!in) return;
  std::stringstream bytes;
  bytes << in.rdbuf();
  res.status = 200;
  res.set_content(bytes.str(), type->c_str());
}

// The picture of the login captcha of that number while its token stands (404 otherwise), drawn
// as it is asked for.
void Marketplace::Impl::serveCaptchaPicture(const std::string& number, httplib::Response& res) {
  std::optional<std::string> digits;
  {
    StateHold hold(*this);
    digits = captcha::digitsOf(state, number, now());
  }
  if (!digits) return;
  std::string error;
  std::string bytes = captchaPicture(*digits, number, error);
  if (bytes.empty()) {
    res.status = 500;
    res.set_content(error, "text/plain; charset=utf-8");
    return;
  }
  res.status = 200;
  res.set_content(std::move(bytes), "image/png");
}

// GET /captcha/NUMBER: what the login captcha of that number reads, as a person reads it off its
// picture ({"Number", "Captcha"}), while its token stands; 404 otherwise. vorn's `captcha` reads it.
void Marketplace::Impl::serveCaptchaText(const httplib::Request& req, httplib::Response& res) {
  const std::string number = req.path.substr(std::string("/captcha/").size());
  std::optional<std::string> digits;
  {
    StateHold hold(*this);
    digits = captcha::digitsOf(state, number, now());
  }
  if (!digits) {
    res.status = 404;
    return;
  }
  res.status = 200;
  res.set_content(nlohmann::json{{"Number", number}, {"Captcha", *digits}}.dump(), "text/json");
}

void Marketplace::servePicture(const std::string& name, std::shared_ptr<const std::string> bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->servedPictures[name] = std::move(bytes);
}

// The marketplace's site: its seeded pages, and the pages of the printed payment codes.
void Marketplace::Impl::serveWebPage(const httplib::Request& req, httplib::Response& res) {
  web::PageAnswer page;
  {
    StateHold hold(*this);
    page = web::pageAt(state, req.target.empty() ? req.path : req.target);
  }
  res.status = page.status;
  if (!page.location.empty()) res.set_header("Location", page.location);
  if (!page.html.empty()) res.set_content(page.html, "text/html; charset=utf-8");
}

// Alipay's notice that the buyer paid (the body: the signed order string the app handed to
// Alipay): the order is paid, as Alipay's server tells the marketplace's.
void Marketplace::Impl::serveAlipayNotice(const httplib::Request& req, httplib::Response& res) {
  std::string orderId;
  std::string error;
  StateHold hold(*this);
  if (payment::settleAlipay(state, req.body, now(), orderId, error)) {
    res.status = 200;
    res.set_content(nlohmann::json{{"orderId", orderId}}.dump(), "application/json");
  } else {
    res.status = 400;
    res.set_content(nlohmann::json{{"error", error}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
  }
}

// What the phone of that number has received: the newest code the marketplace sent it, whatever
// service sent it, as the user reads it off the phone ({"Phone", "Code", "SentAt"}), or 404.
void Marketplace::Impl::serveSmsInbox(const httplib::Request& req, httplib::Response& res) {
  const std::string phone = req.path.substr(5);
  std::optional<nlohmann::json> message;
  {
    StateHold hold(*this);
    message = sms::newestMessage(state, phone);
  }
  if (!message) {
    res.status = 404;
    return;
  }
  res.status = 200;
  res.set_content(message->dump(), "text/json");
}

}  // namespace vorn::sim
