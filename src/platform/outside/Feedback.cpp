#include "platform/outside/Feedback.h"

#include "platform/core/Reset.h"

namespace platform::outside {

namespace {

struct InstalledFeedback {
  std::shared_ptr<FeedbackService> service;
};

}  // namespace

std::shared_ptr<FeedbackService> FeedbackService::shared() {
  auto installed = sharedInstance<InstalledFeedback>();
  if (!installed->service) installed->service = std::make_shared<LocalFeedbackService>();
  return installed->service;
}

void FeedbackService::install(std::shared_ptr<FeedbackService> service) {
  sharedInstance<InstalledFeedback>()->service = std::move(service);
}

std::shared_ptr<LocalFeedbackService> LocalFeedbackService::installed() {
  return std::dynamic_pointer_cast<LocalFeedbackService>(FeedbackService::shared());
}

void LocalFeedbackService::setAppkey(const std::string& appKey) {
  calls_.push_back("setAppkey");
  appKey_ = appKey;
}

}  // namespace platform::outside
