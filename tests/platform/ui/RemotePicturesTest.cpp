// The remote pictures of a run together: however many a screen asks for and however large a
// server sends them, the downloads at once and the bytes the memory cache and the views hold stay
// within their bounds; the picture on the screen comes first and stays, and one let go shows
// again, from the disk, when its view comes back on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Home.h"
#include "platform/http/PictureTransfers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using platform::http::PictureTransfers;

// As a server sends an original where a thumbnail was asked for.
constexpr std::size_t kLarge = std::size_t{15} << 20;

// A picture's bytes of that size: its header, then what the decoder alone would read.
std::string pictureOfBytes(std::size_t size) {
  std::string bytes = ui::RemoteImages::pngBytes(2000, 1500);
  bytes.resize(size, '\x5A');
  return bytes;
}

std::string address(int page) { return "http://img.vorn.test/original-" + std::to_string(page) + ".png"; }

class RemotePicturesTest : public vorn::test::AppTest {
 protected:
  struct Download {
    std::string url;
    ui::RemoteImages::FetchDone done;
  };

  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    // The server: it answers when the test says, as a network takes its time.
    ui::RemoteImages::setFetcher([this](const std::string& url, ui::RemoteImages::FetchDone done) {
      running.push_back({url, std::move(done)});
      asked.push_back(url);
    });
  }

  // The server answers the oldest download running, then the loop runs what that lets happen.
  void answerOldest(std::size_t bytes = kLarge) {
    ASSERT_FALSE(running.empty());
    Download download = std::move(running.front());
    running.erase(running.begin());
    download.done(true, pictureOfBytes(bytes), {});
    runPending();
  }

  // A pager as wide as the window with an image view a page, each asking for its picture, shown
  // at `shownPage` once they asked (as the picture browser opens at the picture tapped).
  void openPager(int pages, int shownPage) {
    const ui::Rect screen = window->bounds();
    pager = std::make_shared<ui::ScrollView>(screen);
    pager->setPagingEnabled(true);
    pager->setContentSize({screen.width() * pages, screen.height()});
    window->addSubview(pager);
    for (int i = 0; i < pages; ++i) {
      auto view = std::make_shared<ui::ImageView>(ui::Rect{screen.width() * i, 0, screen.width(), screen.height()});
      pager->addSubview(view);
      view->setImageWithURL(address(i), ui::Image::imageNamed("placeholder"));
      views.push_back(view);
    }
    showPage(shownPage);
  }

  void showPage(int page) {
    pager->setContentOffset({window->bounds().width() * page, 0});
    runPending();
  }

  // The bytes of pictures the views hold, each counted once.
  std::size_t heldByViews() const {
    std::set<const char*> seen;
    std::size_t total = 0;
    for (const auto& view : views) {
      if (!view || !view->image()) continue;
      const std::string& bytes = view->image()->data();
      if (!bytes.empty() && seen.insert(bytes.data()).second) total += bytes.size();
    }
    return total;
  }

  void expectWithinBounds() {
    EXPECT_LE(running.size(), PictureTransfers::kAtOnce);
    EXPECT_LE(PictureTransfers::running(), PictureTransfers::kAtOnce);
    EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
    EXPECT_LE(heldByViews(), ui::RemoteImages::kMemoryBytes);
  }

  static bool shows(const ui::ImageView& view) {
    return view.image() && view.image()->source() == view.imageURL() && !view.image()->isLetGo() &&
           !view.image()->data().empty();
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ScrollView> pager;
  std::vector<std::shared_ptr<ui::ImageView>> views;
  std::vector<Download> running;
  std::vector<std::string> asked;
};

TEST_F(RemotePicturesTest, APagerOfLargePicturesStaysWithinTheBoundsAndShowsTheOneOnTheScreen) {
  const int pages = 12;
  const int shown = 9;
  openPager(pages, shown);
  EXPECT_EQ(running.size(), PictureTransfers::kAtOnce) << "the rest wait their turn";
  while (!running.empty()) {
    answerOldest();
    expectWithinBounds();
  }
  ASSERT_EQ(asked.size(), static_cast<std::size_t>(pages)) << "each picture was downloaded once";
  // The page on the screen went before the other waiting ones, and its picture stays.
  EXPECT_EQ(asked[PictureTransfers::kAtOnce], address(shown));
  EXPECT_TRUE(shows(*views[shown]));
  // Pictures past the bound draw as missing, and say so.
  EXPECT_TRUE(views[0]->image()->isLetGo());
  ui::ViewDescription line;
  views[0]->describe(line);
  EXPECT_NE(std::find(line.flags.begin(), line.flags.end(), "missing"), line.flags.end());

  // Asked for again, the shown picture comes from the memory cache at once.
  views[shown]->setImageWithURL(address(shown));
  EXPECT_TRUE(shows(*views[shown]));

  // Back on the screen, a picture let go shows again, from the disk: nothing more is downloaded.
  for (int page : {0, 5, 11, shown}) {
    SCOPED_TRACE(page);
    showPage(page);
    EXPECT_TRUE(shows(*views[page]));
    expectWithinBounds();
  }
  EXPECT_EQ(asked.size(), static_cast<std::size_t>(pages));
  EXPECT_TRUE(running.empty());
}

TEST_F(RemotePicturesTest, ADownloadsTurnIsFreedWhateverItEndsInAndAGoneViewsLoadIsDropped) {
  openPager(8, 0);
  ASSERT_EQ(running.size(), PictureTransfers::kAtOnce);
  // A view that goes before its turn: its picture is never asked for.
  views[7]->removeFromSuperview();
  views[7].reset();
  // A failure, a reply larger than a picture may be, and bytes that are no picture each let the
  // next download start.
  Download failed = std::move(running.front());
  running.erase(running.begin());
  failed.done(false, {}, "HTTP 502");
  runPending();
  answerOldest(ui::Image::kMaxDataBytes + 1);
  Download noPicture = std::move(running.front());
  running.erase(running.begin());
  noPicture.done(true, "<html>not found</html>", {});
  runPending();
  EXPECT_EQ(running.size(), PictureTransfers::kAtOnce);
  while (!running.empty()) {
    answerOldest(1 << 20);
    expectWithinBounds();
  }
  EXPECT_EQ(std::count(asked.begin(), asked.end(), address(7)), 0);
  EXPECT_EQ(asked.size(), 7u);
  EXPECT_EQ(PictureTransfers::running(), 0u);
  // Pictures of an ordinary size all stay, and show.
  for (int page : {3, 4, 5, 6}) EXPECT_TRUE(shows(*views[page])) << page;
  EXPECT_FALSE(views[0]->image() && views[0]->image()->source() == address(0)) << "a failure leaves the placeholder";
}

TEST_F(RemotePicturesTest, PicturesTheMessagingLibraryKeptInFilesShareTheBound) {
  const auto folder = platform::Home::documents() / "pictures";
  std::filesystem::create_directories(folder);
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    paths.push_back((folder / ("chat-" + std::to_string(i) + ".png")).string());
    ASSERT_TRUE(platform::writeFileAtomically(paths.back(), pictureOfBytes(kLarge)));
  }
  std::vector<std::shared_ptr<ui::Image>> shown;
  for (const auto& path : paths) {
    shown.push_back(ui::RemoteImages::imageAtPath(path, "image.jpg"));
    ASSERT_TRUE(shown.back());
    EXPECT_EQ(shown.back()->description(), "image.jpg");
    EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
  }
  EXPECT_TRUE(shown[0]->isLetGo());
  EXPECT_FALSE(shown[3]->isLetGo());
  // Asked again, it is read again.
  auto again = ui::RemoteImages::imageAtPath(paths[0], "image.jpg");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->data().size(), kLarge);
  EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
  // A file larger than a picture may be, a missing one and one that holds no picture are none.
  const auto larger = (folder / "larger.png").string();
  ASSERT_TRUE(platform::writeFileAtomically(larger, pictureOfBytes(ui::Image::kMaxDataBytes + 1)));
  const auto text = (folder / "text.png").string();
  ASSERT_TRUE(platform::writeFileAtomically(text, "<html></html>"));
  for (const auto& path : {larger, text, (folder / "missing.png").string(), std::string()})
    EXPECT_FALSE(ui::RemoteImages::imageAtPath(path, "image.jpg")) << path;
}

}  // namespace
