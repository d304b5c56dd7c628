#include "messages/records/MessageDataModel.h"

#include <cmath>

#include "messages/records/MessageTimes.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/PropertyList.h"

namespace vorn {

namespace {

using platform::Json;
using platform::Value;

constexpr long long kOrderAssistant = 5;

// A key of a dictionary; nil when absent, null or when `object` is no dictionary.
Value member(const Value& object, const char* key) {
  const Value value = object[key];
  return value.isNull() ? Value() : value;
}

// A category as the server sends it: a number, or a text read by its leading digits.
std::optional<long long> categoryOf(const Value& value) {
  if (value.isInteger() || value.isString()) return value.intValue();
  if (value.isNumber()) return platform::wholeNumber(value.doubleValue());
  return std::nullopt;
}

// An id: a text, or a whole number written out.
std::optional<std::string> idOf(const Value& value) {
  if (value.isString() || value.isInteger()) return value.stringValue();
  return std::nullopt;
}

std::optional<std::string> textOf(const Value& value) { return value.string(); }

std::optional<platform::Date> timeOf(const Value& value) {
  auto text = textOf(value);
  if (!text) return std::nullopt;
  return MessageTimes::dateFromText(*text);
}

// The JSON text of a message's parameters as stored, "inEffect": true added for the order
// assistant's (given as they came otherwise, without copying them).
std::string parametersText(const Value& parameters, long long category) {
  if (category != kOrderAssistant) return parameters.jsonText();
  Value withEffect = parameters;
  withEffect.mutableJson()["inEffect"] = true;
  return withEffect.jsonText();
}

// The record's owner: the user the message names, who must be the one logged in; a message that
// names nobody belongs to whoever is logged in. False when the message is someone else's.
bool fillOwner(Json& record, const Value& parameters, const std::optional<std::string>& loginUserID) {
  if (const Value userId = member(parameters, "userId"); !userId.isNil()) {
    auto uid = idOf(userId);
    if (!uid || !loginUserID || *uid != *loginUserID) return false;
    record["uid"] = *uid;
  } else if (loginUserID) {
    record["uid"] = *loginUserID;
  }
  return true;
}

// Title, content and id of a message as the server lists it; false when one is missing.
bool fillListedMessage(Json& record, const Value& message) {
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

platform::Value MessageDataModel::tranformWithRemoteNotificationInfo(const platform::Value& payload,
                                                                     const std::optional<std::string>& loginUserID) {
  if (payload.isNil()) return {};
  const Value aps = member(payload, "aps");
  if (!aps.isObject()) return platform::Value(Json::object());
  const Value alert = member(aps, "alert");
  if (!alert.isObject()) return {};

  const auto category = categoryOf(member(payload, "msgCategory"));
  if (!category) return {};
  Json record = Json::object();
  record["msgCategory"] = *category;

  // Every key but "aps", kept as JSON text.
  Value parameters = payload;
  parameters.mutableJson().erase("aps");
  if (*category == kOrderAssistant) parameters.mutableJson()["inEffect"] = true;
  record["parmeters"] = parameters.jsonText();

  if (!fillOwner(record, payload, loginUserID)) return {};

  auto body = textOf(member(alert, "body"));
  if (!body) return {};
  record["content"] = *body;
  auto title = textOf(member(alert, "title"));
  if (!title) return {};
  record["title"] = *title;

  auto iD = idOf(member(payload, "msgId"));
  if (!iD) return {};
  record["iD"] = *iD;
  if (auto pushid = idOf(member(payload, "pushid"))) record["pushid"] = *pushid;

  if (const Value updateTime = member(payload, "updateTime"); !updateTime.isNil()) {
    auto time = timeOf(updateTime);
    if (!time) return {};
    record["time"] = platform::PropertyList::dateJson(*time);
  } else {
    record["time"] = platform::PropertyList::dateJson(platform::Date::now());
  }
  return platform::Value(std::move(record));
}

platform::Value MessageDataModel::tranformWithUserInfoDict(const platform::Value& message,
                                                           const std::optional<std::string>& loginUserID) {
  const Value parameters = member(message, "Parmeters");
  if (!parameters.isObject()) return {};

  const auto category = categoryOf(member(parameters, "msgCategory"));
  if (!category) return {};
  Json record = Json::object();
  record["msgCategory"] = *category;

  if (!fillOwner(record, parameters, loginUserID)) return {};

  auto time = timeOf(member(parameters, "updateTime"));
  if (!time) return {};
  record["time"] = platform::PropertyList::dateJson(*time);
  record["parmeters"] = parametersText(parameters, *category);

  if (auto pushid = idOf(member(parameters, "pushid"))) record["pushid"] = *pushid;
  if (!fillListedMessage(record, message)) return {};
  return platform::Value(std::move(record));
}

platform::Value MessageDataModel::tranformWithBoardCastDict(const platform::Value& message) {
  const Value parameters = member(message, "Parmeters");
  if (!parameters.isObject()) return {};

  const auto category = categoryOf(member(parameters, "msgCategory"));
  if (!category) return {};
  Json record = Json::object();
  record["msgCategory"] = *category;
  if (auto pushid = idOf(member(parameters, "pushid"))) record["pushid"] = *pushid;
  record["parmeters"] = parameters.jsonText();

  auto time = timeOf(member(message, "Time"));
  if (!time) return {};
  record["time"] = platform::PropertyList::dateJson(*time);

  if (!fillListedMessage(record, message)) return {};
  return platform::Value(std::move(record));
}

}  // namespace vorn
