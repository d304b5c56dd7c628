// The remote pictures of a run together: however many a screen asks for and however large a
// server sends them, the downloads at once and the bytes the memory cache and the views hold stay
// within their bounds; the picture on the screen comes first and stays, and one let go shows
// again, from the disk, when its view comes back on the screen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <set>

#include "support/FileSizeLimit.h"
#include "support/pictures/MadePictures.h"
#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/Button.h"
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

// A picture the decoder reads (1200 x 800), followed by what makes it that size, as a server
// sends a photo's original.
std::string photoOfBytes(std::size_t size) {
  std::string bytes = vorn::test::plainPng(1200, 800, {200, 90, 40, 255});
  bytes.resize(size, '\0');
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

  // The server answers every download as it comes with those bytes, until none is left, `afterEach`
  // looking after each answer. A screen that never stops asking (a picture let go and asked for
  // again, over and over) fails the test here, saying so, rather than hanging it.
  void answerAll(const std::string& bytes, const std::function<void()>& afterEach = {}) {
    for (std::size_t answered = 0; !running.empty(); ++answered) {
      if (answered == kMostDownloads) {
        ADD_FAILURE() << "the pictures are still asked for after " << answered << " downloads were answered; "
                      << running.size() << " running, the first " << running.front().url;
        return;
      }
      answerOldestWith(bytes);
      if (afterEach) afterEach();
    }
  }

  // The server answers the oldest download running, then the loop runs what that lets happen.
  void answerOldest(std::size_t bytes = kLarge) {
    ASSERT_FALSE(running.empty());
    answerOldestWith(pictureOfBytes(bytes));
  }
  void answerOldestWith(const std::string& bytes) {
    Download download = std::move(running.front());
    running.erase(running.begin());
    download.done(true, bytes, {});
    runPending();
  }

  // More downloads than any test here asks for: past them, the screen asks without end.
  static constexpr std::size_t kMostDownloads = 200;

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
  // The disk keeps them all here (its own bound is checked below): what is let go comes from it.
  ui::RemoteImages::setDiskLimit(pages * kLarge);
  openPager(pages, shown);
  EXPECT_EQ(running.size(), PictureTransfers::kAtOnce) << "the rest wait their turn";
  answerAll(pictureOfBytes(kLarge), [this] { expectWithinBounds(); });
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
  answerAll(pictureOfBytes(1 << 20), [this] { expectWithinBounds(); });
  EXPECT_EQ(std::count(asked.begin(), asked.end(), address(7)), 0);
  EXPECT_EQ(asked.size(), 7u);
  EXPECT_EQ(PictureTransfers::running(), 0u);
  // Pictures of an ordinary size all stay, and show.
  for (int page : {3, 4, 5, 6}) EXPECT_TRUE(shows(*views[page])) << page;
  EXPECT_FALSE(views[0]->image() && views[0]->image()->source() == address(0)) << "a failure leaves the placeholder";
}

// A download whose answer asks for the picture again, as a screen that lets each picture go as it
// comes would: answering them fails the test after a bound, naming what is still asked for.
TEST_F(RemotePicturesTest, AnsweringDownloadsStopsWithAFailureWhenTheyNeverEnd) {
  std::function<void()> ask = [this, &ask] {
    running.push_back({address(0), [&ask](bool, std::string, std::string) { ask(); }});
  };
  ask();
  EXPECT_NONFATAL_FAILURE(answerAll("picture"), "still asked for after 200 downloads were answered; 1 running, the first " +
                                                    address(0));
  running.clear();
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

TEST_F(RemotePicturesTest, TwoLoadsOfOneAddressAtOnceAndBytesNoDecoderReadsLeaveEveryViewOnTheScreenItsPicture) {
  // Two views ask for one address before it comes: both downloads come, both views keep it.
  for (int i = 0; i < 2; ++i) {
    views.push_back(std::make_shared<ui::ImageView>(ui::Rect{0, 100.0 * i, 320, 100}));
    window->addSubview(views.back());
    views.back()->setImageWithURL(address(0));
  }
  EXPECT_EQ(running.size(), 2u);
  answerAll(pictureOfBytes(1 << 20));
  for (const auto& view : views) EXPECT_TRUE(shows(*view));

  // Three pictures of 15 MB the decoder cannot read, on the screen together: drawn as their
  // placeholders either way, they keep their size and stay within the bound.
  for (int i = 1; i <= 3; ++i) {
    views.push_back(std::make_shared<ui::ImageView>(ui::Rect{0, 200.0 + 100.0 * i, 320, 100}));
    window->addSubview(views.back());
    views.back()->setImageWithURL(address(i));
  }
  answerAll(pictureOfBytes(kLarge));
  runPending();
  for (const auto& view : views) {
    EXPECT_TRUE(shows(*view)) << view->imageURL();
    EXPECT_EQ(view->image()->size(), (ui::Size{2000, 1500})) << view->imageURL();
  }
  EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
}

// The ways a view comes to show a remote picture: an image view or a button by its address, and a
// button given a picture the messaging library kept in a file (as the chat shows its thumbnails).
enum class Shown { ImageViewByAddress, ButtonByAddress, ButtonFromFile };

class PicturesOnViewTest : public RemotePicturesTest, public ::testing::WithParamInterface<Shown> {
 protected:
  // A view of the kind at that frame in the window, asking for picture `n`.
  std::shared_ptr<ui::View> showPicture(int n, const ui::Rect& frame) {
    const std::string url = address(n);
    if (GetParam() == Shown::ImageViewByAddress) {
      auto view = std::make_shared<ui::ImageView>(frame);
      window->addSubview(view);
      view->setImageWithURL(url, nullptr);
      return view;
    }
    auto button = std::make_shared<ui::Button>(frame);
    window->addSubview(button);
    if (GetParam() == Shown::ButtonByAddress) {
      button->setBackgroundImageWithURL(url, ui::ControlStates::Normal, nullptr);
    } else {
      const auto path = platform::Home::documents() / ("thumbnail-" + std::to_string(n) + ".png");
      EXPECT_TRUE(platform::writeFileAtomically(path, photo));
      button->setBackgroundImage(ui::RemoteImages::imageAtPath(path.string(), "image.jpg"), ui::ControlStates::Normal);
    }
    return button;
  }

  static std::shared_ptr<ui::Image> shownBy(const ui::View& view) {
    if (auto imageView = dynamic_cast<const ui::ImageView*>(&view)) return imageView->image();
    return dynamic_cast<const ui::Button&>(view).backgroundImageForState(ui::ControlStates::Normal);
  }

  // The view draws its picture: bytes the decoder reads, at the picture's own size in points.
  static void expectDrawn(const ui::View& view) {
    const auto image = shownBy(view);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isLetGo());
    EXPECT_EQ(image->size(), (ui::Size{1200, 800}));
    const auto decoded = ui::PictureDecoder::decode(image->data(), 4096, 4096);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    // Decoded no smaller than the view shows it on the device.
    EXPECT_GE(decoded.picture->height(), view.bounds().height() * ui::Screen::mainScreen().scale());
  }

  const std::string photo = photoOfBytes(kLarge);
};

TEST_P(PicturesOnViewTest, PicturesOnViewAreKeptSmallerNotLetGoAndOneMovedOnByItsFrameShowsAgain) {
  // Three pictures of 15 MB on the screen together pass the memory cache's bound; a fourth waits
  // below the screen.
  std::vector<std::shared_ptr<ui::View>> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(showPicture(i, {0, 180.0 * i, 320, 180}));
  answerAll(photo);
  const auto below = showPicture(3, {0, 600, 320, 180});
  answerAll(photo);
  runPending();
  for (const auto& view : shown) {
    SCOPED_TRACE(view->frame().minY());
    expectDrawn(*view);
  }
  EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
  ASSERT_TRUE(shownBy(*below));
  EXPECT_TRUE(shownBy(*below)->isLetGo()) << "the picture off the screen went first";

  // Moved onto the screen by its frame alone (over the first one), it shows again, and the
  // others stay.
  below->setFrame({0, 0, 320, 180});
  runPending();
  answerAll(photo);
  expectDrawn(*below);
  for (const auto& view : shown) expectDrawn(*view);
  EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
}

INSTANTIATE_TEST_SUITE_P(Views, PicturesOnViewTest,
                         ::testing::Values(Shown::ImageViewByAddress, Shown::ButtonByAddress, Shown::ButtonFromFile));

// The disk cache's files, counted from the folder itself.
std::uint64_t bytesInCacheFolder() {
  std::uint64_t total = 0;
  for (const auto& file : std::filesystem::directory_iterator(ui::RemoteImages::cacheFolder())) total += file.file_size();
  return total;
}

TEST_F(RemotePicturesTest, TheDiskCacheKeepsItsBoundLeastRecentlyUsedFirstAcrossRestarts) {
  // As 100 pictures of 15 MB against the bound, at a sixteenth of each.
  const std::uint64_t limit = ui::RemoteImages::kDiskBytes / 16;
  const std::string picture = pictureOfBytes(kLarge / 16);
  ui::RemoteImages::setDiskLimit(limit);
  // One on the screen all along, and one used again now and then.
  auto onView = std::make_shared<ui::ImageView>(window->bounds());
  window->addSubview(onView);
  onView->setImageWithURL(address(1000));
  answerOldest(kLarge / 16);
  for (int i = 0; i < 100; ++i) {
    ui::RemoteImages::storeImage(address(i), picture);
    if (i % 4 == 0) EXPECT_TRUE(ui::RemoteImages::imageFromMemoryCache(address(0)) || ui::RemoteImages::imageFromDiskCache(address(0)));
    ASSERT_LE(ui::RemoteImages::diskSize(), limit) << i;
  }
  EXPECT_EQ(ui::RemoteImages::diskSize(), bytesInCacheFolder());
  for (int i : {0, 98, 99, 1000}) EXPECT_TRUE(ui::RemoteImages::diskImageExists(address(i))) << i;
  for (int i : {1, 50, 90}) EXPECT_FALSE(ui::RemoteImages::diskImageExists(address(i))) << i;

  // A disk that refuses the write of a new one keeps what it had, and the picture is still given.
  {
    vorn::test::FileSizeLimit full(picture.size() / 2);
    ui::RemoteImages::storeImage(address(200), picture);
  }
  EXPECT_FALSE(ui::RemoteImages::diskImageExists(address(200)));
  EXPECT_TRUE(ui::RemoteImages::imageFromMemoryCache(address(200)));
  EXPECT_EQ(ui::RemoteImages::diskSize(), bytesInCacheFolder());
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(address(99)));

  // The next run knows the cache's size from the folder, and lets go of its oldest file first.
  const std::size_t files = ui::RemoteImages::diskCount();
  std::filesystem::last_write_time(ui::RemoteImages::cachePath(address(99)),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  window.reset();
  onView.reset();
  platform::resetAll();
  ui::RemoteImages::setDiskLimit(limit);
  EXPECT_EQ(ui::RemoteImages::diskSize(), bytesInCacheFolder());
  EXPECT_EQ(ui::RemoteImages::diskCount(), files);
  ui::RemoteImages::storeImage(address(300), picture);
  ui::RemoteImages::storeImage(address(301), picture);
  EXPECT_FALSE(ui::RemoteImages::diskImageExists(address(99)));
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(address(98)));
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(address(300)));
  EXPECT_LE(ui::RemoteImages::diskSize(), limit);
}

TEST_F(RemotePicturesTest, ACachedPictureTheDiskCannotReadIsDownloadedAgain) {
  ui::RemoteImages::storeImage(address(0), pictureOfBytes(1 << 20));
  ui::RemoteImages::clearMemory();
  // Damaged on the disk, and a file larger than a picture may be.
  for (const std::string& bytes : {std::string("<html></html>"), pictureOfBytes(ui::Image::kMaxDataBytes + 1)}) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(platform::writeFileAtomically(ui::RemoteImages::cachePath(address(0)), bytes));
    ui::RemoteImages::clearMemory();
    asked.clear();
    auto view = std::make_shared<ui::ImageView>(window->bounds());
    window->addSubview(view);
    view->setImageWithURL(address(0));
    runPending();
    ASSERT_EQ(asked, std::vector<std::string>{address(0)});
    answerOldest(1 << 20);
    EXPECT_TRUE(shows(*view));
    EXPECT_EQ(std::filesystem::file_size(ui::RemoteImages::cachePath(address(0))), std::uintmax_t{1} << 20);
    view->removeFromSuperview();
  }
}

}  // namespace
