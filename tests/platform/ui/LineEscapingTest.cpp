// What the screen's lines and show --json print of a text from outside: every character that would
// act on a terminal (a control, or one that reorders the line) as its escape, everything else as
// it came.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

std::string utf8(char32_t c) {
  std::string out;
  platform::text::appendUtf8(out, c);
  return out;
}

std::string escapeOf(char32_t c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
  return buffer;
}

// The characters that would act on a terminal: the controls (C0, DEL, C1), the bidirectional
// controls and the line and paragraph separators.
std::vector<char32_t> actingCharacters() {
  std::vector<char32_t> all;
  for (char32_t c = 0; c < 0x20; ++c) all.push_back(c);
  for (char32_t c = 0x7F; c <= 0x9F; ++c) all.push_back(c);
  for (char32_t c : {0x061C, 0x200E, 0x200F}) all.push_back(c);
  for (char32_t c = 0x2028; c <= 0x202E; ++c) all.push_back(c);
  for (char32_t c = 0x2066; c <= 0x2069; ++c) all.push_back(c);
  return all;
}

TEST(LineEscaping, EveryCharacterThatWouldActOnATerminalIsEscapedAndItsNeighboursAreNot) {
  const std::map<char32_t, std::string> shortForms = {
      {'\b', "\\b"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\f', "\\f"}, {'\r', "\\r"}};
  for (const char32_t c : actingCharacters()) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const auto shortForm = shortForms.find(c);
    const std::string escape = shortForm != shortForms.end() ? shortForm->second : escapeOf(c);
    EXPECT_EQ(ui::oneLine("a" + utf8(c) + "b"), "a" + escape + "b");
    EXPECT_EQ(ui::quoted(utf8(c)), "\"" + escape + "\"");
  }
  // Printable characters beside them, the no-break space, joiners, a real replacement character,
  // Chinese and an emoji stay as they are.
  for (const char32_t c : {0x20, 0x7E, 0xA0, 0x061B, 0x061D, 0x200B, 0x200D, 0x2010, 0x2027, 0x202F, 0x2065, 0x206A,
                           0xFFFD, 0x91D1, 0x1F600}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_EQ(ui::oneLine(utf8(c)), utf8(c));
  }
}

TEST(LineEscaping, BytesInNoWholeSequenceAreKeptButForC1ControlsAndQuotesOnlyWithinQuotes) {
  struct Case {
    std::string text;
    std::string line;    // oneLine
    std::string quoted;  // within quoted's quotes
  };
  const Case cases[] = {
      {"\x85", "\\u0085", "\\u0085"},                          // a C1 control to an 8-bit terminal
      {"\xa0z", "\xa0z", "\xa0z"},                             // not a control there
      {"\xe2\x80" "a", "\xe2\\u0080a", "\xe2\\u0080a"},         // a sequence cut short
      {"\xe2\x80\xae", "\\u202e", "\\u202e"},                  // whole: the right-to-left override
      {"说\"是\"\\n", "说\"是\"\\n", "说\\\"是\\\"\\\\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ui::oneLine(c.text), c.line);
    EXPECT_EQ(ui::quoted(c.text), "\"" + c.quoted + "\"");
  }
}

class LineEscapingOnScreen : public AppTest {};

// A seller's title that holds every such character: show's line and show --json print none of them,
// and the JSON reads back as the title.
TEST_F(LineEscapingOnScreen, ShowAndItsJsonPrintNoCharacterThatActsAndTheJsonReadsBackWhole) {
  std::string title = "卖家";
  for (const char32_t c : actingCharacters()) title += utf8(c) + "x";
  auto window = std::make_shared<ui::Window>();
  auto screen = std::make_shared<ui::ViewController>();
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 100, 320, 30});
  label->setName("title");
  label->setText(title);
  screen->view()->addSubview(label);
  runPending();

  const auto acts = [](const std::string& printed) {
    const auto acting = actingCharacters();
    for (std::size_t i = 0; i < printed.size();) {
      const char32_t c = platform::text::nextCodePoint(printed, i);
      if (std::find(acting.begin(), acting.end(), c) != acting.end()) return true;
    }
    return false;
  };
  std::string lines;
  for (const auto& line : ui::Renderer::renderLines()) lines += line;
  EXPECT_FALSE(acts(lines)) << lines;
  EXPECT_NE(lines.find("Label title " + ui::quoted(title)), std::string::npos) << lines;

  const std::string printed = ui::Renderer::renderJson();
  EXPECT_FALSE(acts(printed)) << printed;
  const auto screenJson = nlohmann::json::parse(printed, nullptr, false);
  ASSERT_FALSE(screenJson.is_discarded()) << printed;
  EXPECT_EQ(screenJson["views"][0]["children"][0]["text"], title);
}

}  // namespace
}  // namespace vorn::test
