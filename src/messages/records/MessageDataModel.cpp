#include "messages/records/MessageDataModel.h"

#include <cmath>

#include "messages/records/MessageTimes.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/PropertyList.h"

namespace vorn {

namespace {

using platform::Json;

constexpr long long kOrderAssistant = 5;

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// A category as the server sends it: a number, or a text read by its leading digits.
std::optional<long long> categoryOf(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return value->get<long long>();
  if (value->is_number_float()) return platform::wholeNumber(value->get<double>());
  if (value->is_string()) return platform::Value(*value).intValue();
  return std::nullopt;
}

// An id: a text, or a whole number written out.
std::optional<std::string> idOf(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number_integer()) return platform::Value(*value).stringValue();
  return std::nullopt;
}

std::optional<std::string> textOf(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<platform::Date> timeOf(const Json* value) {
  auto text = textOf(value);
  if (!text) return std::nullopt;
  return MessageTimes::dateFromText(*text);
}

// The record's owner: the user the message names, who must be the one logged in; a message that
// names nobody belongs to whoever is logged in. False when the message is someone else's.
bool fillOwner(Json& record, const Json& parameters, const std::optional<std::string>& loginUserID) {
  if (const Json* userId = member(parameters, "userId")) {
    auto uid = idOf(userId);
    if (!uid || !loginUserID || *uid != *loginUserID) return false;
    record["uid"] = *uid;
  } else if (loginUserID) {
    record["uid"] = *loginUserID;
  }
  return true;
}

// Title, content and id of a message as the server lists it; false when one is missing.
bool fillListedMessage(Json& record, const Json& message) {
  auto title = textOf(member(message, "Title"));
  if (!title) return false;
  record["title"] = *title;
  auto content = textOf(member(message, "Content"));
  if (!content) return false;
  record["content"] = *content;
  auto iD = idOf(member(message, "Id"));
  if (!iD) return false;
  record["iD"] = *iD;
  return true;
}

}  // namespace

platform::Value MessageDataModel::tranformWithRemoteNotificationInfo(const platform::Value& info,
                                                                     const std::optional<std::string>& loginUserID) {
  if (info.isNil()) return {};
  const Json& payload = info.json();
  const Json* aps = member(payload, "aps");
  if (!aps || !aps->is_object()) return platform::Value(Json::object());
  const Json* alert = member(*aps, "alert");
  if (!alert || !alert->is_object()) return {};

  const auto category = categoryOf(member(payload, "msgCategory"));
  if (!category) return {};
  Json record = Json::object();
  record["msgCategory"] = *category;

  Json parameters = payload;
  parameters.erase("aps");
  if (*category == kOrderAssistant) parameters["inEffect"] = true;
  record["parmeters"] = platform::jsonText(parameters);

  if (!fillOwner(record, payload, loginUserID)) return {};

  auto body = textOf(member(*alert, "body"));
  if (!body) return {};
  record["content"] = *body;
  auto title = textOf(member(*alert, "title"));
  if (!title) return {};
  record["title"] = *title;

  auto iD = idOf(member(payload, "msgId"));
  if (!iD) return {};
  record["iD"] = *iD;
  if (auto pushid = idOf(member(payload, "pushid"))) record["pushid"] = *pushid;

  if (const Json* updateTime = member(payload, "updateTime")) {
    auto time = timeOf(updateTime);
    if (!time) return {};
    record["time"] = platform::PropertyList::dateJson(*time);
  } else {
    record["time"] = platform::PropertyList::dateJson(platform::Date::now());
  }
  return platform::Value(std::move(record));
}

platform::Value MessageDataModel::tranformWithUserInfoDict(const platform::Value& dict,
                                                           const std::optional<std::string>& loginUserID) {
  const Json& message = dict.json();
  const Json* given = member(message, "Parmeters");
  if (!given || !given->is_object()) return {};
  Json parameters = *given;

  const auto category = categoryOf(member(parameters, "msgCategory"));
  if (!category) return {};
  Json record = Json::object();
  record["msgCategory"] = *category;
  if (*category == kOrderAssistant) parameters["inEffect"] = true;

  if (!fillOwner(record, parameters, loginUserID)) return {};

  auto time = timeOf(member(parameters, "updateTime"));
  if (!time) return {};
  record["time"] = platform::PropertyList::dateJson(*time);
  record["parmeters"] = platform::jsonText(parameters);

  if (auto pushid = idOf(member(parameters, "pushid"))) record["pushid"] = *pushid;
  if (!fillListedMessage(record, message)) return {};
  return platform::Value(std::move(record));
}

platform::Value MessageDataModel::tranformWithBoardCastDict(const platform::Value& dict) {
  const Json& message = dict.json();
  const Json* parameters = member(message, "Parmeters");
  if (!parameters || !parameters->is_object()) return {};

  const auto category = categoryOf(member(*parameters, "msgCategory"));
  if (!category) return {};
  Json record = Json::object();
  record["msgCategory"] = *category;
  if (auto pushid = idOf(member(*parameters, "pushid"))) record["pushid"] = *pushid;
  record["parmeters"] = platform::jsonText(*parameters);

  auto time = timeOf(member(message, "Time"));
  if (!time) return {};
  record["time"] = platform::PropertyList::dateJson(*time);

  if (!fillListedMessage(record, message)) return {};
  return platform::Value(std::move(record));
}

}  // namespace vorn
