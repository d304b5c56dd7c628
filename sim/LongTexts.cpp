// The rule of --long-texts: how a free text is lengthened, and where the marketplace applies it.
#include "sim/LongTexts.h"

#include <cstdint>
#include <iterator>

#include "sim/MarketplaceState.h"

namespace vorn::sim {

std::optional<LongTexts> longTextsNamed(std::string_view name) {
  if (name == "little") return LongTexts::Little;
  if (name == "very") return LongTexts::Very;
  return std::nullopt;
}

namespace longtexts {

namespace {

// What a line is continued with: clauses of twelve Chinese characters (each three bytes of
// UTF-8) after a line in Chinese, words of six letters after a Latin one, so that every
// continuation of a size has one length and a text the rule made is known again.
constexpr const char* kClauses[] = {
    "原服与邻近三服合并而成，", "请在交易前核对区服角色，", "活动期间每日登录领好礼，", "卖家承诺半小时上线发货，",
    "如有疑问请联系在线客服，", "付款后请留意游戏内邮件，", "由平台担保交易资金安全，", "雨天改在灯塔大厅内交易，",
    "新版本开放跨服战场副本，", "超时未处理订单自动取消。", "详情请见活动页面与公告。", "交易完成请及时确认收货。",
    "本服为老玩家怀旧纪念服，", "限时开放期间玩家可加入，", "属性截图装备详情已上传，", "款项原路退回支付帐户中。",
};
constexpr std::size_t kClauseBytes = 36;
constexpr const char* kWords[] = {"anchor", "harbor", "beacon", "lagoon", "meadow", "copper", "silver", "timber",
                                  "island", "valley", "summit", "forest", "breeze", "voyage", "marina", "pebble"};
constexpr std::size_t kWordBytes = 7;  // with the character before it

// About one line more on the widest phone (24 characters, or 49 Latin ones, of some 16 points
// and 8 a character in 384 points); many lines on any (7 or more at 320 points, 6 at 414).
int clausesOf(LongTexts size) { return size == LongTexts::Very ? 12 : 2; }
int wordsOf(LongTexts size) { return size == LongTexts::Very ? 42 : 7; }

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Whether the text holds a character of the Chinese ranges (CJK, full-width forms, their
// punctuation), read from its UTF-8.
bool holdsChinese(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0xE0 || c >= 0xF0 || i + 2 >= text.size()) continue;
    const unsigned code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    if (code >= 0x2E80 && code < 0xA000) return true;
    if (code >= 0xAC00 && code < 0xD7A4) return true;
    if (code >= 0xFF00 && code < 0xFFF0) return true;
  }
  return false;
}

// A letter of any script: an ASCII letter or any character beyond ASCII.
bool holdsLetters(std::string_view text) {
  for (const unsigned char c : text)
    if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

// The continuation of a line, drawn from its own hash: a walk through the clauses (or words) from
// a place and by a step of its own, so that none comes twice before all have come.
std::string continuationOf(std::string_view line, LongTexts size) {
  const std::uint64_t hash = fnv1a(line);
  const std::size_t first = hash % 16;
  const std::size_t step = 2 * ((hash >> 8) % 8) + 1;  // odd: it reaches each of the 16
  static_assert(std::size(kClauses) == 16 && std::size(kWords) == 16);
  std::string out;
  if (holdsChinese(line)) {
    for (int i = 0; i < clausesOf(size); ++i) out += kClauses[(first + step * static_cast<std::size_t>(i)) % 16];
  } else {
    const char separator = line.find(' ') != std::string_view::npos ? ' ' : '.';
    for (int i = 0; i < wordsOf(size); ++i) {
      out += separator;
      out += kWords[(first + step * static_cast<std::size_t>(i)) % 16];
    }
  }
  return out;
}

std::size_t continuationBytes(std::string_view line, LongTexts size) {
  return holdsChinese(line) ? kClauseBytes * static_cast<std::size_t>(clausesOf(size))
                            : kWordBytes * static_cast<std::size_t>(wordsOf(size));
}

std::string lengthenedLine(std::string_view line, LongTexts size) {
  if (line.empty() || !holdsLetters(line)) return std::string(line);
  // Made by the rule already: its start's continuation ends it.
  for (const std::size_t tail : {kClauseBytes * static_cast<std::size_t>(clausesOf(size)),
                                 kWordBytes * static_cast<std::size_t>(wordsOf(size))}) {
    if (line.size() <= tail) continue;
    const auto start = line.substr(0, line.size() - tail);
    if (continuationBytes(start, size) == tail && continuationOf(start, size) == line.substr(start.size()))
      return std::string(line);
  }
  return std::string(line) + continuationOf(line, size);
}

void lengthenStrings(nlohmann::json& value, LongTexts size) {
  if (value.is_string()) {
    value = lengthened(value.get_ref<const std::string&>(), size);
  } else if (value.is_structured()) {
    for (auto& child : value) lengthenStrings(child, size);
  }
}

bool stepMatches(std::string_view pattern, const Step& step) {
  if (pattern == "*") return true;
  if (pattern.rfind("*[", 0) == 0 && pattern.back() == ']') {
    const auto inside = pattern.substr(2, pattern.size() - 3);
    const auto equals = inside.find('=');
    if (equals == std::string_view::npos || !step.node || !step.node->is_object()) return false;
    const auto it = step.node->find(std::string(inside.substr(0, equals)));
    return it != step.node->end() && it->is_string() && it->get_ref<const std::string&>() == inside.substr(equals + 1);
  }
  return !step.key.empty() && pattern == step.key;
}

std::vector<std::string_view> stepsOf(std::string_view path) {
  std::vector<std::string_view> steps;
  while (true) {
    const auto slash = path.find('/');
    steps.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return steps;
    path = path.substr(slash + 1);
  }
}

// Whether the pattern's steps match the path's last steps (all of them, when `whole`).
bool pathMatches(std::string_view pattern, const std::vector<Step>& path, bool whole) {
  const auto steps = stepsOf(pattern);
  if (steps.size() > path.size() || (whole && steps.size() != path.size())) return false;
  const std::size_t offset = path.size() - steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (!stepMatches(steps[i], path[offset + i])) return false;
  return true;
}

void visitStrings(nlohmann::json& value, std::vector<Step>& path,
                  const std::function<void(const std::vector<Step>&, nlohmann::json&)>& visit) {
  if (value.is_string()) {
    visit(path, value);
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      path.push_back({it.key(), &*it});
      visitStrings(*it, path, visit);
      path.pop_back();
    }
  } else if (value.is_array()) {
    for (auto& child : value) {
      path.push_back({"", &child});
      visitStrings(child, path, visit);
      path.pop_back();
    }
  }
}

}  // namespace

const SeedField* seedFieldOf(const std::string& collection, const std::vector<Step>& path) {
  for (const auto& field : seedFields())
    if (field.collection == collection && pathMatches(field.path, path, true)) return &field;
  return nullptr;
}

std::string pathText(const std::vector<Step>& path) {
  std::string text;
  for (const auto& step : path) {
    if (!text.empty()) text += '/';
    text += step.key.empty() ? "*" : step.key;
  }
  return text;
}

void forEachString(nlohmann::json& value, const std::function<void(const std::vector<Step>&, nlohmann::json&)>& visit) {
  std::vector<Step> path;
  visitStrings(value, path, visit);
}

std::string lengthened(std::string_view text, LongTexts size) {
  if (size == LongTexts::None || text.empty()) return std::string(text);
  // JSON kept in a text stays JSON: the texts inside it are lengthened.
  if (const auto first = text.find_first_not_of(" \t\r\n");
      first != std::string_view::npos && (text[first] == '{' || text[first] == '[')) {
    auto inside = nlohmann::json::parse(text, nullptr, false);
    if (!inside.is_discarded() && inside.is_structured()) {
      lengthenStrings(inside, size);
      return inside.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  // Each line of its own, the breaks kept: a real one, or "\" and "n" as release notes have them.
  std::string out;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t breakLength = text[i] == '\n' ? 1 : text.compare(i, 2, "\\n") == 0 ? 2 : 0;
    if (breakLength == 0) {
      ++i;
      continue;
    }
    out += lengthenedLine(text.substr(start, i - start), size);
    out += text.substr(i, breakLength);
    i += breakLength;
    start = i;
  }
  out += lengthenedLine(text.substr(start), size);
  return out;
}

void lengthenSeed(MarketplaceState& state, LongTexts size) {
  if (size == LongTexts::None) return;
  for (const auto& name : state.collectionNames()) {
    forEachString(state.collection(name), [&](const std::vector<Step>& path, nlohmann::json& text) {
      const auto* field = seedFieldOf(name, path);
      if (field && field->kind == TextKind::Free) text = lengthened(text.get_ref<const std::string&>(), size);
    });
  }
}

void lengthenReplyWords(nlohmann::json& reply, LongTexts size) {
  if (size == LongTexts::None) return;
  forEachString(reply, [&](const std::vector<Step>& path, nlohmann::json& text) {
    const auto& words = text.get_ref<const std::string&>();
    if (!holdsChinese(words)) return;
    for (const char* pattern : replyWords()) {
      if (!pathMatches(pattern, path, false)) continue;
      text = lengthened(words, size);
      return;
    }
  });
}

}  // namespace longtexts
}  // namespace vorn::sim
