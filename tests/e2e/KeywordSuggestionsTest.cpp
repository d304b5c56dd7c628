// Typed with vorn as a finger types, key by key, each key of the keyword page asks the
// marketplace for its suggestions: three characters typed one after another send three requests,
// for each text in turn, however the run paces its commands, and the page shows the suggestions
// of the whole text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DrivenAppTest.h"
#include "platform/core/Date.h"

namespace vorn::test {
namespace {

struct Typing {
  const char* name;
  bool runAtOnce;       // vorn --at-once
  const char* command;  // the typing
};

void PrintTo(const Typing& typing, std::ostream* out) { *out << typing.name; }

class KeywordSuggestionsTest : public DrivenAppTest, public ::testing::WithParamInterface<Typing> {
 public:
  // The keywords the marketplace was asked to suggest for, in order.
  std::vector<std::string> askedFor() {
    std::vector<std::string> keywords;
    for (const auto& parameters : sent("zamet.mobileservice.search.get"))
      keywords.push_back(parameters.value("Keyword", std::string("(none)")));
    return keywords;
  }
};

TEST_P(KeywordSuggestionsTest, EachKeyAsksForTheSuggestionsOfTheTextTypedSoFar) {
  run("tap searchBar");
  ASSERT_TRUE(askedFor().empty());
  interpreter->setAtOnce(GetParam().runAtOnce);
  const double before = platform::clock().now();
  run(GetParam().command);
  EXPECT_EQ(askedFor(), (std::vector<std::string>{"九", "九霄", "九霄云"}));
  const std::string shown = show();
  EXPECT_NE(shown.find("TextField searchTextField \"九霄云\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("Row [0,0] \"九霄云梦录\""), std::string::npos) << shown;
  // At once, the clock stays where it was: between the keys only the replies arrive.
  if (GetParam().runAtOnce || std::string(GetParam().command).rfind("at-once", 0) == 0) {
    EXPECT_EQ(platform::clock().now(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Paces, KeywordSuggestionsTest,
                         ::testing::Values(Typing{"Settled", false, "type searchTextField 九霄云"},
                                           Typing{"AtOnce", false, "at-once type searchTextField 九霄云"},
                                           Typing{"TheRunAtOnce", true, "type searchTextField 九霄云"},
                                           Typing{"OneKeyACommand",
                                                  false,
                                                  "type searchTextField 九; type searchTextField 霄; type "
                                                  "searchTextField 云"}),
                         [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
