/*
 * Ties each news screen class to a storyboard and an identifier, so screens can be created by
 * name.
 */
#include "news/screens/NewsScenes.h"

#include "news/screens/NewsAddNewsItemsViewController.h"
#include "news/screens/NewsDetailViewController.h"
#include "news/screens/NewsIndexViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

// Screens request each other by these exact identifiers, so keep both sides equal.
void registerNewsScenes() {
  ui::Storyboard::registerScene<NewsDetailViewController>("News", "NewsDetailViewController");
  ui::Storyboard::registerScene<NewsAddNewsItemsViewController>("News", "NewsAddNewsItemsViewController");
  ui::Storyboard::registerScene<NewsIndexViewController>("Main", "NewsIndexViewController");
}

}  // namespace vorn
