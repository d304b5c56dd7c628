#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/pictures/MadePictures.h"

namespace vorn::test {

// A server that sends its originals: every remote picture the app asks for comes as 15 MB (a
// picture the decoder reads, and what makes it that size).
inline void serveEveryPictureAt15Megabytes() {
  std::string photo = plainPng(1200, 800, {30, 120, 200, 255});
  photo.resize(std::size_t{15} << 20, '\0');
  ui::RemoteImages::setFetcher([photo](const std::string&, ui::RemoteImages::FetchDone done) { done(true, photo, {}); });
}

// The remote pictures the views on the screen draw, and how many of them have no bytes to draw.
struct PicturesOnScreen {
  int shown = 0;
  int missing = 0;

  static PicturesOnScreen count() {
    PicturesOnScreen found;
    for (const auto& window : ui::Window::windows()) found.add(window);
    return found;
  }

 private:
  void add(const std::shared_ptr<ui::View>& view) {
    if (!view->isVisibleOnScreen()) return;
    std::vector<std::shared_ptr<ui::Image>> images;
    if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(view)) images.push_back(imageView->image());
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
      images.push_back(button->currentImage());
      images.push_back(button->currentBackgroundImage());
    }
    for (const auto& image : images) {
      if (!image || !image->source().starts_with("http") || !ui::onScreenRect(*view)) continue;
      ++shown;
      if (image->isLetGo() || image->data().empty()) ++missing;
    }
    for (const auto& sub : view->subviews()) add(sub);
  }
};

}  // namespace vorn::test
