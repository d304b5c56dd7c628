// Finding the view a key names: by name, shown title or picture, or by a path through the views
// and rows around it; the path by which a shown view is found.
#include "platform/drive/Driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/drive/DriverInternal.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

namespace driver {

namespace {

// Every view under `view` that matches, in the order findIn looks (topmost first).
void collectIn(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match,
               std::vector<std::shared_ptr<View>>& out) {
  // Subviews are walked from last to first and a view is added after everything in it, so a later
  // sibling comes first and a child comes before its parent. The "#N" of a path counts in this
  // order.
  const auto& subs = view->subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) collectIn(*it, match, out);
  if (match(*view)) out.push_back(view);
}

// "Row[2,1]": a table row's cell as a path step.
std::optional<IndexPath> rowStep(const std::string& step) {
  long section = 0;
  long row = 0;
  int consumed = 0;
  // %n is written once the closing bracket has matched; until then consumed stays 0. Comparing it
  // with the length refuses "Row[2,1" (0 against 7) and "Row[2,1]x" (8 against 9), though sscanf
  // reports two numbers for both.
  if (std::sscanf(step.c_str(), "Row[%ld,%ld]%n", &section, &row, &consumed) != 2 ||
      static_cast<std::size_t>(consumed) != step.size())
    return std::nullopt;
  return IndexPath{section, row};
}

// The inverse of rowStep. A cell without an index path gives an empty string, which callers must
// test for before using it as a step.
std::string rowStepOf(const TableViewCell& cell) {
  auto path = cell.indexPath();
  return path ? "Row[" + std::to_string(path->section) + "," + std::to_string(path->row) + "]" : std::string();
}

// The shortest path that tells `view` apart from the other candidates: the anchors that
// narrow them down, nearest first, then "#N" (from 1) among those still left.
std::string pathAmong(const std::shared_ptr<View>& view, const std::string& key,
                      const std::vector<std::shared_ptr<View>>& candidates) {
  // The view must be one of the candidates. Its own anchors are tried, so it stays in `left` while
  // others drop out. With two views "title" in Row[0,0] and Row[0,1], the anchor Row[0,1] leaves
  // one, and the path is "Row[0,1]/title".
  std::vector<std::string> steps;
  auto left = candidates;
  for (const auto& anchor : anchorsOf(*view)) {
    if (left.size() <= 1) break;
    std::vector<std::string> tried = steps;
    // Anchors come nearest first but hasAnchors expects the outermost first, so a new one goes to
    // the front.
    tried.insert(tried.begin(), anchor);
    std::vector<std::shared_ptr<View>> narrowed;
    for (const auto& c : left)
      if (hasAnchors(*c, tried)) narrowed.push_back(c);
    // An anchor that rules nobody out is dropped, which keeps the path short; the next one out is
    // then tried with the steps kept so far.
    if (narrowed.size() < left.size()) {
      steps = std::move(tried);
      left = std::move(narrowed);
    }
  }
  std::string path;
  for (const auto& step : steps) path += step + "/";
  path += key;
  if (left.size() > 1) {
    auto at = std::find(left.begin(), left.end(), view);
    path += "#" + std::to_string(at - left.begin() + 1);
  }
  return path;
}

std::string screenName(const CurrentScreen& cs) {
  return cs.controller ? cs.controller->className() : std::string("the screen");
}

std::string ambiguity(const CurrentScreen& cs, const std::string& key, const std::vector<std::shared_ptr<View>>& found,
                      bool byTitle) {
  std::string text = "\"" + key + "\" " + (byTitle ? "is the title of " : "names ") + std::to_string(found.size()) +
                     " views on " + screenName(cs) + "; say which: ";
  // Every path is worked out against the same list, so the paths in the message differ from one
  // another, if need be by "#N" alone.
  for (std::size_t i = 0; i < found.size(); ++i) text += (i ? ", " : "") + pathAmong(found[i], key, found);
  return text;
}

bool shownTitled(const View& v, const std::string& key) { return onScreen(v) && titleAnswers(v, key); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// An attributed label's text in its two other forms: with its pictures as show prints them, and
// without them and the spaces around them. None for a text that holds no picture or view.
struct PicturedTitle {
  std::string signed_;
  std::string plain;
};
std::optional<PicturedTitle> picturedTitle(const View& v) {
  auto label = dynamic_cast<const AttributedLabel*>(&v);
  if (!label) return std::nullopt;
  // Traced for the runs "Buy ", a picture x and " now": signed_ becomes "Buy [picture x] now". For
  // plain, the picture trims "Buy " to "Buy", the next run loses its leading space, and one space
  // joins them to "Buy now".
  PicturedTitle title;
  bool pictured = false;
  bool afterPicture = false;
  for (const auto& run : label->runs()) {
    if (run.kind != AttributedLabel::Run::Kind::Text) {
      pictured = true;
      // A run that is neither text nor image still counts as a picture and trims the spaces around
      // it, but leaves no mark in signed_.
      if (run.kind == AttributedLabel::Run::Kind::Image) title.signed_ += "[picture " + run.image->description() + "]";
      while (!title.plain.empty() && isSpace(title.plain.back())) title.plain.pop_back();
      afterPicture = true;
      continue;
    }
    title.signed_ += run.text.text;
    std::string_view text = run.text.text;
    if (afterPicture) {
      while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
      // Words a picture stood between stay apart.
      if (!text.empty() && !title.plain.empty()) title.plain += ' ';
    }
    // A run of nothing but spaces leaves the flag set, so the text after it is trimmed and set
    // apart as well.
    if (!text.empty()) afterPicture = false;
    title.plain += text;
  }
  if (!pictured) return std::nullopt;
  return title;
}

bool showsPicture(const View& v, const std::string& key) { return onScreen(v) && pictureKey(v) == key; }

// The segment of a shown segmented control titled `key`.
long segmentTitled(const View& v, const std::string& key) {
  // -1 stands for no such segment, so callers test for >= 0. Where two segments share a title, the
  // first is taken.
  auto control = dynamic_cast<const SegmentedControl*>(&v);
  if (!control || !onScreen(v)) return -1;
  for (long i = 0; i < control->numberOfSegments(); ++i)
    if (control->titleForSegmentAtIndex(i) == key) return i;
  return -1;
}

// Whether something else lies over the view's centre, so that a finger there meets it rather
// than the view (a panel dropped over a list).
bool covered(const View& view) {
  // The hit test starts at the outermost ancestor, so this sees covers in the view's own tree, not
  // those in another window. A view without a superview counts as uncovered.
  std::shared_ptr<View> top = view.superview();
  if (!top) return false;
  while (auto up = top->superview()) top = up;
  const Rect bounds = view.bounds();
  // The centre is taken in the view's own coordinates, so the bounds' origin counts: bounds at (0,
  // 100) sized 200 by 50 have their centre at (100, 125).
  const Point centre = view.convertPoint({bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2},
                                         top.get());
  auto hit = top->hitTest(centre);
  // A hit on a view inside this one, or on one that holds it, is no cover; nor is hitting nothing
  // at all.
  return hit && !within(hit.get(), &view) && !within(&view, hit.get());
}

// Several views answer to a key: the ones a finger can reach, and of those the ones the call
// can act on, when that leaves one.
std::vector<std::shared_ptr<View>> narrowed(std::vector<std::shared_ptr<View>> found, const Fits& fits) {
  // A lone match is returned untested, even when folded away or of a kind the call can't act on;
  // the caller then deals with that view itself.
  if (found.size() < 2) return found;
  for (const auto& keep : {Fits([](const View& v) { return !foldedAway(v) && !covered(v); }), fits}) {
    if (!keep) continue;
    std::vector<std::shared_ptr<View>> left;
    for (const auto& v : found)
      if (keep(*v)) left.push_back(v);
    // A test that would leave nothing is ignored, so a list with matches never becomes empty. Of
    // three views, two reachable and one of those fitting, the one is left; if neither fits, both
    // stay. The order is kept, as "#N" counts in it.
    if (!left.empty()) found = std::move(left);
    if (found.size() == 1) break;
  }
  return found;
}

// A path: steps separated by '/' ending in a name or title, maybe with "#N". None when the key
// is no path or names nothing; `error` says when it names several.
std::optional<Target> locatePath(const CurrentScreen& cs, const std::string& key, std::string& error,
                                 const Fits& fits) {
  // A key without '/' or '#' that isn't a row step is left to the title and picture searches of
  // locate().
  if (key.find('/') == std::string::npos && key.find('#') == std::string::npos && !rowStep(key)) return std::nullopt;
  auto path = splitKey(key);
  if (!path) return std::nullopt;
  const auto& steps = path->steps;
  const std::string& last = path->last;
  const long index = path->index;
  // This local name hides the function within() for the rest of the body; it gathers views that
  // match and have the path's steps as ancestors.
  auto within = [&](const std::function<bool(const View&)>& match) {
    return collect(cs, [&](const View& v) { return match(v) && hasAnchors(v, steps); });
  };
  bool byTitle = false;
  // Names and row steps are tried first, then titles, then pictures, each when the one before
  // found nothing. So "#N" counts matches of one sort, never a mixture.
  auto found = within([&](const View& v) { return onScreen(v) && stepMatches(v, last); });
  if (found.empty()) {
    byTitle = true;
    found = within([&](const View& v) { return shownTitled(v, last); });
  }
  if (found.empty()) found = within([&](const View& v) { return showsPicture(v, last); });
  // Returning none instead of an error lets locate() go on and try the whole key as a title, which
  // may itself hold a '/' or '#'.
  if (found.empty()) return std::nullopt;
  // Narrowing comes before the index is applied, so "#2" means the second of those left.
  // pathAmongReachable numbers views in a list narrowed in the same way.
  found = narrowed(std::move(found), fits);
  if (index > 0) {
    // The index counts from 1: with two views left, "#3" fails here. The empty Target, unlike
    // nullopt, tells locate() to stop and report `error`.
    if (static_cast<std::size_t>(index) > found.size()) {
      error = key + ": there are only " + std::to_string(found.size()) + " of them";
      return Target{};
    }
    return Target{found[static_cast<std::size_t>(index - 1)], nullptr, false};
  }
  if (found.size() > 1) {
    error = ambiguity(cs, key, found, byTitle);
    return Target{};
  }
  return Target{found.front(), nullptr, false};
}

// The view's path among the candidates of its key, as locate() narrows them.
std::string pathAmongReachable(const std::shared_ptr<View>& view, const std::string& key,
                               const std::vector<std::shared_ptr<View>>& candidates) {
  auto reachable = narrowed(candidates, nullptr);
  // A view that narrowing dropped, say a covered one, has no place in the narrowed list, so its
  // path is then worked out among all candidates.
  const bool among = std::find(reachable.begin(), reachable.end(), view) != reachable.end();
  return pathAmong(view, key, among ? reachable : candidates);
}

}  // namespace

std::vector<std::shared_ptr<View>> roots(const CurrentScreen& cs) {
  // Both lists are taken from the back, so the last view of each is searched first.
  std::vector<std::shared_ptr<View>> out(cs.overViews.rbegin(), cs.overViews.rend());
  out.insert(out.end(), cs.screenViews.rbegin(), cs.screenViews.rend());
  if (cs.navigation) {
    if (auto item = cs.navigation->navigationBar()->topItem(); item && item->titleView()) out.push_back(item->titleView());
  }
  return out;
}

std::shared_ptr<View> findIn(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match) {
  const auto& subs = view->subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (auto found = findIn(*it, match)) return found;
  }
  // The view itself is tested after its subviews, so when both match, the inner one is returned.
  return match(*view) ? view : nullptr;
}

std::vector<std::shared_ptr<View>> collect(const CurrentScreen& cs, const std::function<bool(const View&)>& match) {
  std::vector<std::shared_ptr<View>> out;
  for (const auto& root : roots(cs)) collectIn(root, match, out);
  return out;
}

std::vector<std::string> anchorsOf(const View& view) {
  std::vector<std::string> anchors;
  for (auto v = view.superview(); v; v = v->superview()) {
    // A cell with an index path is given by its row even when it has a name. Ancestors with
    // neither a row nor a name are passed over.
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v); cell && !rowStepOf(*cell).empty()) {
      anchors.push_back(rowStepOf(*cell));
    } else if (!v->name().empty()) {
      anchors.push_back(v->name());
    }
  }
  return anchors;
}

bool stepMatches(const View& view, const std::string& step) {
  // A step written as a row is compared with index paths alone, so a view merely named "Row[2,1]"
  // doesn't match it.
  if (auto row = rowStep(step)) {
    auto cell = dynamic_cast<const TableViewCell*>(&view);
    auto path = cell ? cell->indexPath() : std::nullopt;
    return path && path->section == row->section && path->row == row->row;
  }
  return view.name() == step;
}

bool hasAnchors(const View& view, const std::vector<std::string>& steps) {
  // Steps are taken from the last one while climbing from the view, and ancestors that don't match
  // are skipped. For "list" and "Row[0,1]", the row must be met first and "list" somewhere above
  // it. No steps at all is a match.
  auto step = steps.rbegin();
  for (auto v = view.superview(); v && step != steps.rend(); v = v->superview()) {
    if (stepMatches(*v, *step)) ++step;
  }
  return step == steps.rend();
}

bool onScreen(const View& v) { return v.isVisibleOnScreen() && !liesOffScreen(v); }

std::string titleKey(const View& v) {
  // Text made of pictures alone leaves plain empty; the shown title is used then.
  if (auto pictured = picturedTitle(v); pictured && !pictured->plain.empty()) return pictured->plain;
  return v.shownTitle();
}

bool titleAnswers(const View& v, const std::string& key) {
  // Without this, a view whose shown title is empty would answer to an empty key.
  if (key.empty()) return false;
  if (v.shownTitle() == key) return true;
  auto pictured = picturedTitle(v);
  return pictured && (pictured->plain == key || pictured->signed_ == key);
}

std::string pictureKey(const View& v) {
  std::shared_ptr<Image> image;
  // A button that has a title gives no picture key, as its title names it already.
  if (auto button = dynamic_cast<const Button*>(&v); button && button->currentTitle().empty()) {
    image = button->currentImage();
  } else if (auto picture = dynamic_cast<const ImageView*>(&v)) {
    image = picture->image();
  }
  if (!image) return {};
  std::string text = image->description();
  // Only a description holding "://" is cut to what follows its last slash; other descriptions
  // stay whole, slashes included.
  if (text.find("://") != std::string::npos) text = text.substr(text.rfind('/') + 1);
  return text;
}

bool foldedAway(const View& view) {
  for (const View* v = &view; v; v = v->superview().get()) {
    // One side of zero is enough, in the view or any ancestor: a panel 320 wide and 0 high folds
    // away all it holds.
    const Size size = v->bounds().size;
    if (size.width <= 0 || size.height <= 0) return true;
  }
  return false;
}

bool within(const View* inner, const View* outer) {
  for (const View* v = inner; v; v = v->superview().get())
    if (v == outer) return true;
  return false;
}

std::optional<KeyPath> splitKey(const std::string& key) {
  // "list/Row[0,1]/title#2" gives the steps "list" and "Row[0,1]", the last "title" and the index
  // 2. At least one piece is pushed, so taking the back is valid even for an empty key.
  KeyPath path;
  for (std::size_t at = 0;;) {
    auto slash = key.find('/', at);
    path.steps.push_back(key.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  path.last = path.steps.back();
  path.steps.pop_back();
  for (const auto& step : path.steps)
    if (step.empty()) return std::nullopt;
  if (auto hash = path.last.rfind('#'); hash != std::string::npos && hash + 1 < path.last.size()) {
    char* end = nullptr;
    const long n = std::strtol(path.last.c_str() + hash + 1, &end, 10);
    // The digits must run to the end and be at least 1. Otherwise, as in "title#0" or "title#2x",
    // the '#' stays part of the last step and the index stays 0.
    if (*end == '\0' && n >= 1) {
      path.index = n;
      path.last = path.last.substr(0, hash);
    }
  }
  // "list/" and "#2" both end up here, with nothing left to look for.
  if (path.last.empty()) return std::nullopt;
  return path;
}

Target locate(const std::string& key, std::string* error, const Fits& fits) {
  // The order of the searches decides who wins a shared key: names of views, of bar items and of
  // the back item, then paths, titles, pictures, bar titles, and last what is out of view. Moving
  // a step changes what existing keys reach.
  auto cs = CurrentScreen::capture();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return Target{};
  };
  if (!cs.controller && cs.overViews.empty()) return fail("no screen is shown");
  // By name: only views that show count (pages of a panel that stay folded away may share the
  // names of the screen's own views); several that show are an error naming each by its path.
  auto named = narrowed(collect(cs, [&](const View& v) { return v.name() == key && onScreen(v); }), fits);
  if (named.size() == 1) return {named.front(), nullptr, false};
  if (named.size() > 1) return fail(ambiguity(cs, key, named, false));
  const bool hiddenMatch = !collect(cs, [&](const View& v) { return v.name() == key; }).empty();
  // Used for the wording of the failure alone. When it is read, no view on the screen has answered
  // by name or title, so a match here must be one that lies off it.
  const bool offMatch =
      !collect(cs, [&](const View& v) { return v.isVisibleOnScreen() && (v.name() == key || titleAnswers(v, key)); })
           .empty();
  for (const auto& item : cs.barItems()) {
    if (item->name() == key) return {nullptr, item, false};
  }
  if (cs.navigation && cs.controller) {
    auto bar = cs.navigation->navigationBar();
    // The third field marks the back item, so that callers can tell it from an ordinary bar item.
    if (auto back = bar->shownBackItem(); back && !back->name().empty() && back->name() == key) return {nullptr, back, true};
  }
  std::string pathError;
  if (auto target = locatePath(cs, key, pathError, fits)) {
    // An empty view here means that the path matched but was ambiguous or its "#N" too high;
    // searching on by title would hide that reason.
    if (!target->view) return fail(pathError);
    return *target;
  }
  // By shown title (or a segment's).
  auto titled =
      narrowed(collect(cs, [&](const View& v) { return shownTitled(v, key) || segmentTitled(v, key) >= 0; }), fits);
  // The segment is looked up again for the Target: with segments "Day" and "Week", the key "Week"
  // gives 1. A view matched by its own title gets -1.
  if (titled.size() == 1) return {titled.front(), nullptr, false, segmentTitled(*titled.front(), key)};
  if (titled.size() > 1) return fail(ambiguity(cs, key, titled, true));
  // By the picture a picture-only button or a picture shows.
  auto pictured = narrowed(collect(cs, [&](const View& v) { return showsPicture(v, key); }), fits);
  if (pictured.size() == 1) return {pictured.front(), nullptr, false};
  if (pictured.size() > 1) return fail(ambiguity(cs, key, pictured, true));
  for (const auto& item : cs.barItems()) {
    if (item->shownTitle() == key) return {nullptr, item, false};
  }
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    if (auto back = bar->shownBackItem(); back && back->shownTitle() == key) return {nullptr, back, true};
  }
  if (auto beyond = locateOutOfView(cs, key, fits)) {
    // This still counts as a failure, with no view set; outOfView goes along so that a caller able
    // to scroll can act on it. The message must be built before `beyond` is moved from.
    Target target = fail(outOfViewError(key, *beyond));
    target.outOfView = std::move(beyond);
    return target;
  }
  // Tested before hiddenMatch, which is also true for a named view off the screen and would
  // wrongly report it as not shown.
  if (offMatch) {
    return fail(key + " lies off the screen on " + screenName(cs) +
                " (swipe to bring it into view; show --all lists what lies off the screen)");
  }
  if (hiddenMatch) return fail(key + " is on " + screenName(cs) + " but not shown");
  return fail("nothing named or titled \"" + key + "\" on " + screenName(cs) + ", nor below the fold");
}

}  // namespace driver

using namespace driver;

std::shared_ptr<View> Driver::findOnScreen(const std::string& nameOrTitle, std::string* error,
                                           const std::function<bool(const View&)>& fits) {
  auto target = locate(nameOrTitle, error, fits);
  // locate() succeeds for a bar item and so leaves no error; without this the caller would get a
  // null view and no reason.
  if (!target.view && target.item && error) *error = nameOrTitle + " is a bar item";
  return target.view;
}

std::optional<std::string> Driver::idOf(const std::shared_ptr<View>& view) {
  if (!view || !view->isVisibleOnScreen()) return std::nullopt;
  auto cs = CurrentScreen::capture();
  // A view off the screen (listed by show --all) has its key, though no command reaches it.
  const bool off = liesOffScreen(*view);
  // The candidates must include the view itself: for one off the screen they take in views both on
  // and off it, else those on it alone.
  auto reach = [off](const View& v) { return off ? v.isVisibleOnScreen() : onScreen(v); };
  if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view); cell && view->name().empty()) {
    const std::string step = rowStepOf(*cell);
    if (step.empty()) return std::nullopt;
    auto rows = collect(cs, [&](const View& v) { return reach(v) && stepMatches(v, step); });
    return pathAmongReachable(view, step, rows);
  }
  if (!view->name().empty()) {
    auto named = collect(cs, [&](const View& v) { return v.name() == view->name() && reach(v); });
    return pathAmongReachable(view, view->name(), named);
  }
  const std::string title = titleKey(*view);
  if (!title.empty()) {
    // Matching is by titleAnswers, as in locate(), so views that show the same words with other
    // pictures are counted as rivals too.
    auto titled = collect(cs, [&](const View& v) { return reach(v) && titleAnswers(v, title); });
    return pathAmongReachable(view, title, titled);
  }
  const std::string picture = pictureKey(*view);
  if (picture.empty()) return std::nullopt;
  auto pictured = collect(cs, [&](const View& v) { return reach(v) && pictureKey(v) == picture; });
  return pathAmongReachable(view, picture, pictured);
}

std::optional<std::string> Driver::idOfRowOutOfView(const View& view, IndexPath row) {
  const std::string rowKey = "Row[" + std::to_string(row.section) + "," + std::to_string(row.row) + "]";
  // A cell that has no superview is the row itself, so the row step is its whole key; anything
  // else is named within the row, as in "Row[3,0]/title".
  if (!view.superview() && dynamic_cast<const TableViewCell*>(&view)) return rowKey;
  std::string key = view.name();
  if (key.empty()) key = titleKey(view);
  if (key.empty()) key = pictureKey(view);
  if (key.empty()) return std::nullopt;
  return rowKey + "/" + key;
}

}  // namespace ui
