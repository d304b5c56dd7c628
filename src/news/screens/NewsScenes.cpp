#include "news/screens/NewsScenes.h"

#include "news/screens/NewsDetailViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerNewsScenes() {
  ui::Storyboard::registerScene<NewsDetailViewController>("News", "NewsDetailViewController");
}

}  // namespace vorn
