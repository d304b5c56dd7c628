/*
 * Serves short questionnaires to logged-in users and records one answer per user and question. The
 * list leaves out what the user has answered, and the post adds the record that takes a question
 * off that list; both decide this by the same look through the answers collection. Each handler
 * first checks the login, then that the user id sent is the session's own. Outcomes the client
 * should show come as a code inside a successful reply, while malformed input fails the call.
 */
#include "sim/methods/QuestionnaireMethods.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Params.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::sim {

using nlohmann::json;

namespace {

// Questions are only read by this code; answers are appended to their own collection.
constexpr const char* kQuestions = "questionnaires";
constexpr const char* kAnswers = "questionnaireanswers";
// A free-text opinion longer than this (in bytes) is refused.
constexpr std::size_t kMaxQuestionnaireOpinion = 2000;

// Makes the collection an array on first use, so that callers can loop over it and append without
// a check.
json& answers(MarketplaceState& state) {
  auto& list = state.collection(kAnswers);
  if (!list.is_array()) list = json::array();
  return list;
}

// Looks through all stored answers. An entry whose question id cannot be read equals no id and is
// passed over.
bool answered(MarketplaceState& state, const std::string& userId, long long questionId) {
  for (const auto& answer : answers(state))
    if (params::text(answer, "UserID") == userId && params::integer(answer, "InvestigationId") == questionId) return true;
  return false;
}

// The pointer leads into the stored questions and holds only while that collection is unchanged.
const json* questionById(MarketplaceState& state, long long id) {
  const json& questions = state.collection(kQuestions);
  if (!questions.is_array()) return nullptr;
  for (const auto& question : questions)
    if (params::integer(question, "Id") == id) return &question;
  return nullptr;
}

// The question as the client reads it.
json asListed(const json& question) {
  json items = json::array();
  // Only the id and the wording of an option are sent; other keys it may hold stay on the server.
  for (const auto& item : question.value("InvestigationItemInfos", json::array()))
    if (item.is_object()) items.push_back({{"Id", item.value("Id", json())}, {"Instruction", item.value("Instruction", json(""))}});
  return {{"Id", question.value("Id", json())},
          {"Name", question.value("Name", json(""))},
          {"Instruction", question.value("Instruction", json(""))},
          {"Categoryid", params::text(question, "CategoryId")},
          {"Createtime", question.value("Createtime", json(""))},
          {"InvestigationItemInfos", std::move(items)}};
}

json mismatch() { return {{"code", 1}, {"message", "用户信息不一致"}, {"Response", nullptr}}; }

// The category's questions the user has not answered, newest first; with investigationId only
// those newer than it.
Reply questionList(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  const std::string userId = params::text(*user, "UserID");
  if (params::text(call.paraInfo, "UId") != userId) return Reply::ok(mismatch());
  const auto category = params::integer(call.paraInfo, "CategoryId");
  if (!category) return Reply::failure(status::kBadField);
  // A missing or unreadable investigationId sets no lower bound, so it does not fail the call as a
  // bad category does.
  const auto after = params::integer(call.paraInfo, "investigationId");
  std::vector<const json*> open;
  const json& questions = call.state.collection(kQuestions);
  if (!questions.is_array()) return Reply::ok({{"code", 0}, {"message", ""}, {"Response", json::array()}});
  for (const auto& question : questions) {
    const auto id = params::integer(question, "Id");
    // A question without a readable id could not be answered, so it is not listed.
    if (!id || params::integer(question, "CategoryId") != category) continue;
    // With questions 3, 5 and 8 in the category, investigationId 3 and 5 already answered, only 8
    // is left.
    if ((after && *id <= *after) || answered(call.state, userId, *id)) continue;
    open.push_back(&question);
  }
  // Highest id first, as ids stand for age here; questions with equal ids keep their stored order.
  std::stable_sort(open.begin(), open.end(), [](const json* a, const json* b) {
    return params::integer(*a, "Id").value_or(0) > params::integer(*b, "Id").value_or(0);
  });
  json list = json::array();
  for (const json* question : open) list.push_back(asListed(*question));
  return Reply::ok({{"code", 0}, {"message", ""}, {"Response", std::move(list)}});
}

// One answer: the option must be one of the question's; a question is answered once.
Reply answerQuestions(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  const std::string userId = params::text(*user, "UserID");
  // The key is uId here but UId in the list call, and each must be read as spelled.
  if (params::text(call.paraInfo, "uId") != userId) return Reply::ok(mismatch());
  const auto questionId = params::integer(call.paraInfo, "InvestigationId");
  const auto itemId = params::integer(call.paraInfo, "InvestigationItemId");
  const json* question = questionId ? questionById(call.state, *questionId) : nullptr;
  // The option id must be present before the loop below: an empty one would equal the empty id of
  // an option that has none.
  if (!question || !itemId) return Reply::failure(status::kBadField);
  bool known = false;
  for (const auto& item : question->value("InvestigationItemInfos", json::array()))
    if (params::integer(item, "Id") == itemId) known = true;
  // The opinion may be left out and is then stored as null. The limit counts bytes, so at three
  // bytes for a common Chinese character in UTF-8 it allows about 666 of them.
  const json opinion = call.paraInfo.value("options", json());
  if (!known || (!opinion.is_null() && (!opinion.is_string() || opinion.get<std::string>().size() > kMaxQuestionnaireOpinion)))
    return Reply::failure(status::kBadField);
  // Tested after the input checks, so a repeated post with an unknown option fails as a bad field
  // and does not get code 2.
  if (answered(call.state, userId, *questionId))
    return Reply::ok({{"code", 2}, {"message", "您已回答过这个问题"}, {"Response", nullptr}});
  // answered() and answersOf() find the record by UserID and InvestigationId, so these keys must
  // stay the same in all three places.
  answers(call.state).push_back({{"UserID", userId},
                                 {"InvestigationId", *questionId},
                                 {"InvestigationItemId", *itemId},
                                 {"Options", opinion},
                                 {"At", call.now}});
  return Reply::ok({{"code", 0}, {"message", "提交成功"}, {"Response", true}});
}

}  // namespace

void registerQuestionnaireMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.investigation.infolist.get", "1.0", questionList);
  marketplace.registerMethod("zamet.mobileservice.investigation.create", "1.0", answerQuestions);
}

namespace questionnaire {

// Returns copies in the order the answers were given; a user without answers gets an empty array,
// not null.
json answersOf(MarketplaceState& state, const std::string& userId) {
  json mine = json::array();
  for (const auto& entry : answers(state))
    if (params::text(entry, "UserID") == userId) mine.push_back(entry);
  return mine;
}

}  // namespace questionnaire
}  // namespace vorn::sim
