#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn::sim {

class MarketplaceState;

// How much longer the marketplace makes the free texts it serves (`--long-texts`), so that a
// screen meets the texts a real server may send: none; a little longer than the seed (about one
// line more on the widest phone); very long (many lines on any screen).
enum class LongTexts { None, Little, Very };

// "little" or "very"; none for any other name.
std::optional<LongTexts> longTextsNamed(std::string_view name);

namespace longtexts {

// Why a string field of the seed is, or is not, a free text. Only Free is lengthened; the other
// kinds say why a field keeps its text.
enum class TextKind {
  Free,        // a name, title, key, explanation, question, answer, value, status or message
  Id,          // an identifier, a user name, a key an index is built from
  Number,      // a number, price or phone number written as text
  Time,        // a moment or a span of time
  Address,     // an address of a page or a link
  Picture,     // a picture's name or address
  Vocabulary,  // one of a fixed set of words (units, types, face values, channels, categories)
  Matched,     // a text the app (or the marketplace) matches against another reply's or its own
  Secret,      // a password, an answer to a security question, a key
  Settings,    // settings the app reads, written as JSON
};

// One string field of a seeded collection: `path` names it inside the collection, by the keys
// from its top separated by '/'; "*" stands for any element of an array or any key of an object
// whose keys are data ("Faces/*/*/Name"), and "*[KEY=TEXT]" for one whose KEY holds TEXT. For a
// string, the first entry of its collection whose path matches decides.
struct SeedField {
  const char* collection;
  const char* path;
  TextKind kind;
};
const std::vector<SeedField>& seedFields();

// The words the handlers write in replies of their own (a refusal's reason, a result's
// description, an order's new status): paths as above, matched against the end of a string's
// path in the reply ("message" is any key "message", at any depth).
const std::vector<const char*>& replyWords();

// One step of a string's path inside its collection.
struct Step {
  std::string key;                       // an object's key; empty for an array's element
  const nlohmann::json* node = nullptr;  // the value at this step, for "*[KEY=TEXT]" to look into
};
// The entry of seedFields() that decides the string at `path` of a collection; nullptr when none
// covers it.
const SeedField* seedFieldOf(const std::string& collection, const std::vector<Step>& path);
// The path as the tables write it ("*/Areas/*/Name"; an object's keys as they are).
std::string pathText(const std::vector<Step>& path);

// Calls `visit` with each string inside `value` and its path.
void forEachString(nlohmann::json& value, const std::function<void(const std::vector<Step>&, nlohmann::json&)>& visit);

// The rule: the text lengthened by `size`, its start kept, the same for the same text wherever it
// stands. Each line (between "\n", or the two characters "\n" that release notes carry) gets a
// continuation of its own script (Chinese words after Chinese, Latin words after Latin); a text
// that is JSON has the strings inside it lengthened and stays JSON; an empty text and one without
// letters (a number, a date) stay as they are. A text the rule made already comes back as it is.
std::string lengthened(std::string_view text, LongTexts size);

// Lengthens every free field of the seeded collections held (as the marketplace does when it
// makes its state from the seed).
void lengthenSeed(MarketplaceState& state, LongTexts size);
// Lengthens the handlers' own words in a reply (replyWords()): only texts in words, with a
// Chinese character in them, so that a token or a number sent under the same key stays.
void lengthenReplyWords(nlohmann::json& reply, LongTexts size);

}  // namespace longtexts
}  // namespace vorn::sim
