#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::outside {

// The analytics service: page timing (a page begins when a screen appears and ends when it
// disappears, named by the screen's class) and user actions sent as fixed event ids. Fire and
// forget: nothing is reported back. Main run loop only.
class Analytics {
 public:
  virtual ~Analytics() = default;

  // The service the app talks to (the local one here); dropped by resetAll().
  static std::shared_ptr<Analytics> shared();

  // Starts the service with the app's key, a report policy and a channel id (empty: none).
  virtual void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId) = 0;
  virtual void setAppVersion(const std::string& version) = 0;
  virtual void beginLogPageView(const std::string& pageName) = 0;
  virtual void endLogPageView(const std::string& pageName) = 0;
  virtual void event(const std::string& eventId) = 0;
  virtual void event(const std::string& eventId, const std::string& label) = 0;
};

// The local service: records every call with the time it was made (the app's clock), and pairs
// page beginnings with their ends as the service would time them.
class LocalAnalytics : public Analytics {
 public:
  static std::shared_ptr<LocalAnalytics> shared();

  // One call as it was made: "start", "appVersion", "beginPage", "endPage" or "event".
  struct Record {
    std::string kind;
    std::string name;   // the key, version, page name or event id
    std::string label;  // an event's label; the start's channel id
    int reportPolicy = 0;
    double at = 0;  // seconds since 1970
  };
  // A timed page: from a beginning to the next end of the same name (none while still open).
  struct PageView {
    std::string name;
    double begin = 0;
    std::optional<double> end;
  };

  void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId) override;
  void setAppVersion(const std::string& version) override;
  void beginLogPageView(const std::string& pageName) override;
  void endLogPageView(const std::string& pageName) override;
  void event(const std::string& eventId) override;
  void event(const std::string& eventId, const std::string& label) override;

  bool isStarted() const { return started_; }
  const std::vector<Record>& records() const { return records_; }
  // Every page view, in the order the pages began.
  const std::vector<PageView>& pageViews() const { return pages_; }
  // The event ids sent, in order.
  std::vector<std::string> eventIds() const;
  // The "beginPage" and "endPage" calls as "begin NAME" / "end NAME", in order.
  std::vector<std::string> pageCalls() const;
  // An end with no open beginning of that name counts here (the service drops it).
  int unmatchedEnds() const { return unmatchedEnds_; }
  void clear();

 private:
  void add(std::string kind, std::string name, std::string label = {}, int reportPolicy = 0);

  bool started_ = false;
  std::vector<Record> records_;
  std::vector<PageView> pages_;
  int unmatchedEnds_ = 0;
};

}  // namespace platform::outside
