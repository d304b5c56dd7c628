/*
 * Scrolls the game table to match typed initials and floats the letter of the topmost section over
 * it. The first character typed picks a section and stores it in Indexsection; later characters
 * look for a row inside that section only. Growing and shrinking the letter share
 * isIndexShowAnimating, which admits one of them at a time. A hide asked for while the letter
 * still grows is kept in hideWhenShown_ and carried out when the growth ends.
 */
#include "search/filters/SearchOrderDetail2View.h"

// Jumping to a game by the initials typed, and the floating index letter.

#include <utility>

#include "foundation/PinyinInitials.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/records/SearchResultTermModel.h"

namespace vorn {

namespace {

using platform::Value;

}  // namespace

// ---- jumping by typed initials

void SearchOrderDetail2View::textFieldDidBeginEditing(ui::TextField&) { Indexsection = -1; }

bool SearchOrderDetail2View::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

// Once a section is picked, only characters added since the last change are searched: going from
// "zg" to "zgr" steps position 2 alone. Deleting characters scrolls nothing, and emptying the
// field gives up the section.
void SearchOrderDetail2View::textFieldEditingChanged(ui::TextField& textField) {
  const std::string text = textField.text();
  const std::size_t length = platform::text::length(text);
  if (text.empty()) {
    Indexsection = -1;
  } else if (Indexsection < 0) {
    getSearchTextResultWithSearchText(text);
  } else {
    const std::size_t before = platform::text::length(searchString);
    for (std::size_t i = before; i < length; ++i) stepSearch(i);
  }
  // Stored last, because the loop above measures the new text against the old one.
  searchString = text;
}

// Takes the whole text at once, so pasted text works too: the first character finds the section
// and the others step within it. If no section matches, Indexsection stays -1 and the next change
// starts again from the first character.
void SearchOrderDetail2View::getSearchTextResultWithSearchText(const std::string& text) {
  const std::u16string units = platform::text::toUtf16(text);
  for (std::size_t j = 0; j < units.size(); ++j) {
    if (j > 0) {
      if (Indexsection >= 0) stepSearch(j);
      continue;
    }
    const signed char c = initialLetterForCharacter(units[0]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Both cases map to the same group: 'q' and 'Q' give 16. Anything but a letter goes to the "#"
    // group.
    const long long wanted = letter ? (c >= 'a' ? c - 'a' : c - 'A') : chooser_page::kOtherGroup;
    for (std::size_t s = 0; s < gameArr.size(); ++s) {
      // Matched by the group stored in the games, not by position, so the index found may differ
      // from the group number.
      if (gameArr[s].empty() || gameArr[s].front()->section != wanted) continue;
      Indexsection = static_cast<long long>(s);
      if (auto table = tableView.lock())
        table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, static_cast<long>(s)),
                                      ui::TableViewScrollPosition::Top, true);
      break;
    }
  }
}

void SearchOrderDetail2View::stepSearch(std::size_t position) {
  auto field = searchBar.lock();
  if (!field || Indexsection < 0 || static_cast<std::size_t>(Indexsection) >= gameArr.size()) return;
  const std::u16string text = platform::text::toUtf16(field->text());
  if (position >= text.size()) return;
  const signed char wanted = initialLetterForCharacter(text[position]);
  const auto& games = gameArr[static_cast<std::size_t>(Indexsection)];
  for (std::size_t row = 0; row < games.size(); ++row) {
    const std::u16string name = platform::text::toUtf16(games[row]->Name.stringValue());
    // A name shorter than the text is passed over, which also guarantees that name[position]
    // exists. With "zg" and position 1, the first game whose second character has the initial g
    // wins; without a match the table stays where it is.
    if (name.size() < text.size() || initialLetterForCharacter(name[position]) != wanted) continue;
    if (auto table = tableView.lock())
      table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(row), static_cast<long>(Indexsection)),
                                    ui::TableViewScrollPosition::Top, true);
    return;
  }
}

// ---- the floating index letter

void SearchOrderDetail2View::scrollViewDidScroll(ui::ScrollView& scrollView) {
  auto table = tableView.lock();
  auto letter = indexLabel.lock();
  if (type != kGameLevel || !table || !letter || &scrollView != table.get()) return;
  const auto visible = table->indexPathsForVisibleRows();
  if (visible.empty()) return;
  if (letter->isHidden() && !isIndexShowAnimating) {
    isIndexShowAnimating = true;
    // Shrunk to nothing before it is uncovered, so it does not flash at full size. This also
    // replaces the 0.1 scale left by the last hide.
    letter->setTransform(ui::AffineTransform::makeScale(0, 0));
    letter->setHidden(false);
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animateWithDuration(
        kIndexAnimation, 0, ui::AnimationOption::AllowAnimatedContent,
        [letter] { letter->setTransform(ui::AffineTransform::identity()); },
        [weak](bool) {
          auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
          if (!page) return;
          page->isIndexShowAnimating = false;
          // isIndexShowAnimating must be false by now, or hiddenIndexView would return without
          // scheduling anything. The exchange clears the request so that it is used once.
          if (std::exchange(page->hideWhenShown_, false)) page->hiddenIndexView();
        });
  }
  const auto section = static_cast<std::size_t>(visible.front().section);
  // The letter comes from the game's own group, since the section's index need not equal it.
  if (section < gameArr.size() && !gameArr[section].empty()) letter->setText(titleForGroup(gameArr[section].front()->section));
}

// The flag stays set through the delay and the shrinking, 1.5 + 0.25 = 1.75 seconds, so scrolling
// meanwhile starts no new growth but still updates the letter.
void SearchOrderDetail2View::hiddenIndexView() {
  auto letter = indexLabel.lock();
  if (!letter || letter->isHidden()) return;
  if (isIndexShowAnimating) {
    // A drag can end before the letter has grown: it hides once it has.
    if (!indexHideTimer_) hideWhenShown_ = true;
    return;
  }
  isIndexShowAnimating = true;
  std::weak_ptr<ui::View> weak = weak_from_this();
  indexHideTimer_ = platform::RunLoop::main().post_delayed(kIndexHideDelay, [weak] {
    auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
    if (!page) return;
    page->indexHideTimer_.reset();
    auto shown = page->indexLabel.lock();
    if (!shown) {
      // With the label gone no animation will clear the flag, so it is cleared here.
      page->isIndexShowAnimating = false;
      return;
    }
    ui::View::animateWithDuration(
        kIndexAnimation, 0, ui::AnimationOption::CurveEaseOut,
        [shown] { shown->setTransform(ui::AffineTransform::makeScale(0.1, 0.1)); },
        [weak](bool) {
          auto later = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
          if (!later) return;
          if (auto hidden = later->indexLabel.lock()) hidden->setHidden(true);
          later->isIndexShowAnimating = false;
        });
  });
}

void SearchOrderDetail2View::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  // If the table still glides, scrollViewDidEndDecelerating asks for the hide instead.
  if (!willDecelerate) hiddenIndexView();
}

void SearchOrderDetail2View::scrollViewDidEndDecelerating(ui::ScrollView&) { hiddenIndexView(); }

// Covers animated scrolls made by code, such as a jump to a typed initial, which end without a
// drag.
void SearchOrderDetail2View::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { hiddenIndexView(); }

}  // namespace vorn
