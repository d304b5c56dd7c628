/*
 * Lets a script answer a user's feedback as the service desk would. The text is taken from the raw
 * command line, posted as JSON to the local feedback service and its reply awaited on the run
 * loop. Nothing is pushed to the app, which sees the answer only when it next fetches the thread.
 */
#include "vorn/FeedbackCommand.h"

#include <cmath>
#include <optional>

#include "platform/core/Date.h"
#include "platform/core/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/http/JsonReply.h"
#include "platform/outside/Feedback.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// Runs before the handler, so feedbackCommand can count on the word reply with at least one word
// after it.
bool feedbackForm(const Interpreter::Call& call, std::string& error) {
  if (call.words.size() >= 2 && call.words[0] == "reply") return true;
  error = "usage: feedback reply TEXT";
  return false;
}

// Works from call.rest rather than call.words, because splitting would lose the spacing between
// the words of the text.
bool feedbackCommand(Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
  // What follows "reply", as typed (one quoted word unquoted).
  std::string content = call.rest.substr(call.rest.find("reply") + 5);
  // A text of blanks only gives npos, which the min turns into the length, so the result is an
  // empty string and not an exception.
  content = content.substr(std::min(content.find_first_not_of(" \t"), content.size()));
  std::vector<std::string> words;
  // Quotes are taken off only when they enclose the whole text; with anything more after the
  // closing quote the text stays as typed.
  if (!content.empty() && (content.front() == '"' || content.front() == '\'') &&
      Interpreter::splitWords(content, words) && words.size() == 1)
    content = words.front();

  platform::http::HttpRequest post;
  post.method = platform::http::HttpRequest::Method::Post;
  post.url = platform::outside::LocalFeedbackService::serviceAddress() + "reply";
  post.headers = {{"Content-Type", "application/json"}};
  // Stamped on the app's clock, so that a script shows the same rows on every run.
  post.body = platform::jsonText(
      {{"content", content}, {"time", static_cast<long long>(std::floor(platform::Date::now().seconds * 1000))}});
  std::optional<platform::http::HttpResponse> answer;
  platform::http::HttpClient::shared()->send(std::move(post),
                                             [&answer](const platform::http::HttpResponse& response) { answer = response; });
  // Runs the loop until the reply has come; the callback above fills the answer from there.
  interpreter.awaitIdle();
  if (answer && answer->isSuccessStatus()) return true;
  // Falls back from the service's own "error" string to the HTTP status, and to "no answer" when
  // no reply came at all.
  std::string reason = answer ? "HTTP " + std::to_string(answer->statusCode) : "no answer";
  if (answer)
    if (auto body = platform::http::parseJson(answer->body))
      if (auto text = (*body)["error"].string()) reason = *text;
  error = "the feedback service refused the reply: " + reason;
  return false;
}

}  // namespace

void registerFeedbackCommand() {
  Interpreter::registerCommand(
      "feedback", feedbackCommand,
      {"feedback reply TEXT",
       "The marketplace's service desk answers the feedback thread a user wrote to last, stamped on the\n"
       "app's clock; the app shows the answer when its feedback screen next fetches the thread (every\n"
       "5 seconds while it shows: wait 5)."},
      false, feedbackForm);
}

}  // namespace vorn::cli
